/*
 * Turns JSON text into a tree and hands out light nodes that check each read. A node is a shared
 * hold on the document, a pointer to one value in it and the path to that value. Reads by key go
 * through Require, which finds the value, then Sub, which extends the path, then an As method,
 * which checks the type, so a type error names the field and not its parent.
 */
#include "platform/core/ContentReader.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/core/JsonFault.h"

namespace vorlix {

using nlohmann::json;

// Shared by every node made from one text: the raw node pointers stay valid as long as one of
// those nodes lives, even after the root node is gone.
struct ContentNode::Doc {
  std::string fileName;
  json root;
};

ContentNode::ContentNode(std::shared_ptr<const Doc> doc, const json* node, std::string path)
    : doc_(std::move(doc)), node_(node), path_(std::move(path)) {}

ContentNode ContentNode::Load(const std::filesystem::path& file) {
  const std::string name = file.filename().string();
  std::ifstream in(file, std::ios::binary);
  if (!in) throw ContentError(name + ": cannot open " + file.string());
  std::stringstream ss;
  ss << in.rdbuf();
  return Parse(ss.str(), name);
}

ContentNode ContentNode::Parse(std::string_view text, std::string fileName) {
  auto doc = std::make_shared<Doc>();
  doc->fileName = std::move(fileName);
  // With exceptions off, a bad text gives a discarded value, so the failure leaves here as a
  // ContentError and not as the library's own exception.
  doc->root = json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
  if (doc->root.is_discarded()) {
    // Any fault of the text (syntax, a number no double holds, bad UTF-8) is told with its place.
    throw ContentError(DescribeJsonFault(doc->fileName, text));
  }
  // Taken before the move: arguments are evaluated in no fixed order, so doc could already be
  // empty when its root is read. The Doc itself does not move, so the pointer stays good.
  const json* root = &doc->root;
  return ContentNode(std::move(doc), root, "");
}

const std::string& ContentNode::fileName() const {
  return doc_->fileName;
}

void ContentNode::Fail(std::string_view what) const {
  throw ContentError(doc_->fileName + ": " + Path() + ": " + std::string(what));
}

// With limits 1 to 5, a 7 under "level" in the root object fails as "/level: 7 is outside 1 to 5".
int ContentNode::IntIn(std::string_view key, int lo, int hi) const {
  const int v = Int(key);
  if (v < lo || v > hi)
    FailAt(key, std::to_string(v) + " is outside " + std::to_string(lo) + " to " + std::to_string(hi));
  return v;
}

// Builds the path from text alone, so the key need not exist. It uses path_ and not Path(), whose
// "/" for the root would double the slash.
void ContentNode::FailAt(std::string_view key, std::string_view what) const {
  throw ContentError(doc_->fileName + ": " + path_ + "/" + std::string(key) + ": " + std::string(what));
}

// Only the address of `node` is kept, so it must be a value inside doc_'s tree, never a temporary.
ContentNode ContentNode::Sub(std::string_view key, const json& node) const {
  return ContentNode(doc_, &node, path_ + "/" + std::string(key));
}

// A missing key is reported at the object that lacks it, as in "/heroes/3: missing key".
const json& ContentNode::Require(std::string_view key) const {
  if (!node_->is_object()) Fail("expected an object");
  auto it = node_->find(key);
  if (it == node_->end()) Fail("missing key \"" + std::string(key) + "\"");
  return *it;
}

namespace {
// Whole floats count as integers: 3.0 passes, 3.5 does not. The size limit here is for floats
// only; a large integer literal passes and is left to AsInt's range check.
bool IsInteger(const json& j) {
  if (j.is_number_integer()) return true;
  if (j.is_number_float()) {
    const double d = j.get<double>();
    return std::floor(d) == d && std::fabs(d) < 2147483647.0;
  }
  return false;
}
}  // namespace

int ContentNode::AsInt() const {
  if (!IsInteger(*node_)) Fail("expected an integer");
  // A double holds each 32-bit integer exactly, and 3000000000 arrives as itself and fails the
  // range check, where reading it as an int could wrap.
  const auto v = node_->get<double>();
  if (v < -2147483648.0 || v > 2147483647.0) Fail("integer out of range");
  return static_cast<int>(v);
}
float ContentNode::AsFloat() const {
  if (!node_->is_number()) Fail("expected a number");
  const double v = node_->get<double>();
  // Checked before narrowing, since 1e39 fits a double but no float; the negated comparison
  // refuses NaN too.
  if (!(std::fabs(v) <= static_cast<double>(std::numeric_limits<float>::max()))) Fail("number out of range");
  return static_cast<float>(v);
}
// No conversion from numbers: 0 and 1 are refused.
bool ContentNode::AsBool() const {
  if (!node_->is_boolean()) Fail("expected true or false");
  return node_->get<bool>();
}
std::string ContentNode::AsString() const {
  if (!node_->is_string()) Fail("expected a text");
  return node_->get<std::string>();
}

int ContentNode::Int(std::string_view key) const {
  return Sub(key, Require(key)).AsInt();
}
float ContentNode::Float(std::string_view key) const {
  return Sub(key, Require(key)).AsFloat();
}
bool ContentNode::Bool(std::string_view key) const {
  return Sub(key, Require(key)).AsBool();
}
std::string ContentNode::String(std::string_view key) const {
  return Sub(key, Require(key)).AsString();
}
ContentNode ContentNode::Child(std::string_view key) const {
  const json& j = Require(key);
  ContentNode n = Sub(key, j);
  if (!j.is_object() && !j.is_array()) n.Fail("expected an object or an array");
  return n;
}

// A key whose value is null counts as present, so an optional read of it fails on the type and
// does not fall back to the default. On a node that is not an object the answer is false, which
// gives the default.
bool ContentNode::Has(std::string_view key) const {
  return node_->is_object() && node_->contains(key);
}

int ContentNode::Int(std::string_view key, int def) const {
  return Has(key) ? Int(key) : def;
}
float ContentNode::Float(std::string_view key, float def) const {
  return Has(key) ? Float(key) : def;
}
bool ContentNode::Bool(std::string_view key, bool def) const {
  return Has(key) ? Bool(key) : def;
}
std::string ContentNode::String(std::string_view key, std::string_view def) const {
  return Has(key) ? String(key) : std::string(def);
}

void ContentNode::AllowOnly(std::initializer_list<std::string_view> allowed) const {
  if (!node_->is_object()) Fail("expected an object");
  for (auto it = node_->begin(); it != node_->end(); ++it)
    if (std::find(allowed.begin(), allowed.end(), it.key()) == allowed.end())
      Fail("unknown key \"" + it.key() + "\"");
}

// An empty list refuses every key, so only an empty object passes.
void ContentNode::AllowOnly(const std::vector<std::string>& allowed) const {
  if (!node_->is_object()) Fail("expected an object");
  for (auto it = node_->begin(); it != node_->end(); ++it)
    if (std::find(allowed.begin(), allowed.end(), it.key()) == allowed.end())
      Fail("unknown key \"" + it.key() + "\"");
}

bool ContentNode::IsObject() const {
  return node_->is_object();
}
bool ContentNode::IsArray() const {
  return node_->is_array();
}

std::size_t ContentNode::Size() const {
  // The library gives a plain value such as a number the size 1, so without this check it would
  // pass for a list of one.
  if (!node_->is_array()) Fail("expected an array");
  return node_->size();
}

ContentNode ContentNode::At(std::size_t i) const {
  if (!node_->is_array()) Fail("expected an array");
  // The library's own indexing of a const array does not check bounds.
  if (i >= node_->size()) Fail("index " + std::to_string(i) + " out of range");
  return ContentNode(doc_, &(*node_)[i], path_ + "/" + std::to_string(i));
}

std::vector<std::string> ContentNode::Keys() const {
  if (!node_->is_object()) Fail("expected an object");
  std::vector<std::string> keys;
  for (auto it = node_->begin(); it != node_->end(); ++it) keys.push_back(it.key());
  return keys;
}

// Child already refuses plain values, so the array check here is for objects. With n = 0 the array
// must be empty.
std::vector<float> ContentNode::FloatArray(std::string_view key, int n) const {
  ContentNode arr = Child(key);
  if (!arr.IsArray()) arr.Fail("expected an array");
  if (n >= 0 && arr.Size() != static_cast<std::size_t>(n))
    arr.Fail("expected " + std::to_string(n) + " numbers, found " + std::to_string(arr.Size()));
  std::vector<float> out;
  // Each element is read through its own node, so a bad third number is reported at the array's
  // path plus "/2".
  for (std::size_t i = 0; i < arr.Size(); ++i) out.push_back(arr.At(i).AsFloat());
  return out;
}

}  // namespace vorlix
