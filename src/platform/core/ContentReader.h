#pragma once
// Checked reading of the authored content files (content/*.json). Every accessor names what it
// expects; a missing file, a missing or unknown key, or a wrong type throws ContentError with the
// file, the path inside it and what was wrong, e.g. "roster.json: /heroes/3/baseHp: expected an integer".
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace vorlix {

class ContentError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class ContentNode {
 public:
  /// Reads and parses `file`; the messages name it by its file name.
  static ContentNode Load(const std::filesystem::path& file);
  /// Parses `text`; `fileName` names it in messages.
  static ContentNode Parse(std::string_view text, std::string fileName);

  // Required fields of an object.
  int Int(std::string_view key) const;
  float Float(std::string_view key) const;  ///< accepts integers too
  bool Bool(std::string_view key) const;
  std::string String(std::string_view key) const;
  ContentNode Child(std::string_view key) const;  ///< an object or an array
  // Optional fields: `def` when absent, an error when present with a wrong type.
  int Int(std::string_view key, int def) const;
  float Float(std::string_view key, float def) const;
  bool Bool(std::string_view key, bool def) const;
  std::string String(std::string_view key, std::string_view def) const;
  bool Has(std::string_view key) const;
  /// A required integer that must lie in [lo, hi].
  int IntIn(std::string_view key, int lo, int hi) const;

  /// Fails on any key of this object outside `allowed`.
  void AllowOnly(std::initializer_list<std::string_view> allowed) const;
  void AllowOnly(const std::vector<std::string>& allowed) const;

  bool IsObject() const;
  bool IsArray() const;
  /// Elements of an array (fails when not an array).
  std::size_t Size() const;
  ContentNode At(std::size_t i) const;
  /// Keys of an object in file order (fails when not an object).
  std::vector<std::string> Keys() const;

  int AsInt() const;
  float AsFloat() const;
  bool AsBool() const;
  std::string AsString() const;
  /// An array of numbers of exactly `n` elements (any length when n < 0).
  std::vector<float> FloatArray(std::string_view key, int n = -1) const;

  /// Throws a ContentError at this node's path.
  [[noreturn]] void Fail(std::string_view what) const;
  /// Throws a ContentError at the field `key` of this object (whatever its type).
  [[noreturn]] void FailAt(std::string_view key, std::string_view what) const;
  std::string Path() const { return path_.empty() ? "/" : path_; }
  const std::string& fileName() const;

 private:
  struct Doc;
  ContentNode(std::shared_ptr<const Doc> doc, const nlohmann::json* node, std::string path);
  const nlohmann::json& Require(std::string_view key) const;
  ContentNode Sub(std::string_view key, const nlohmann::json& node) const;

  std::shared_ptr<const Doc> doc_;
  const nlohmann::json* node_;
  std::string path_;
};

}  // namespace vorlix
