/*
 * Finds where and why a JSON text fails to parse, and words it as one message for a named file.
 * The parser reports each event to PathTracker, whose stack of open containers gives the path when
 * a fault comes; that fault stops the parse. An empty `problem` in the result means no fault was
 * found.
 */
#include "platform/core/JsonFault.h"

#include <cstddef>
#include <nlohmann/json.hpp>
#include <vector>

namespace vorlix {
namespace {

using nlohmann::json;

// Follows the parse as a path of keys and indices, and keeps the path and reason of the first fault.
class PathTracker final : public nlohmann::json_sax<json> {
 public:
  JsonFault fault;

  bool null() override { return Value(); }
  bool boolean(bool) override { return Value(); }
  bool number_integer(number_integer_t) override { return Value(); }
  bool number_unsigned(number_unsigned_t) override { return Value(); }
  bool number_float(number_float_t, const string_t&) override { return Value(); }
  bool string(string_t&) override { return Value(); }
  bool binary(binary_t&) override { return Value(); }
  bool start_object(std::size_t) override {
    frames_.push_back({false, 0, "", false});
    return true;
  }
  bool key(string_t& k) override {
    frames_.back().key = k;
    frames_.back().hasKey = true;
    return true;
  }
  bool end_object() override { return End(); }
  bool start_array(std::size_t) override {
    frames_.push_back({true, 0, "", false});
    return true;
  }
  bool end_array() override { return End(); }
  bool parse_error(std::size_t position, const std::string& lastToken,
                   const nlohmann::detail::exception& ex) override {
    // For {"a":[1,2,x]} the key a is still set and the two values have moved the index to 2, so
    // the path is /a/2.
    fault.path = Path();
    if (ex.id == 406) {  // a number too large for a double
      fault.problem = "number " + lastToken + " is out of range";
    } else {
      fault.problem = "byte " + std::to_string(position) + ": " + ex.what();
      fault.syntax = true;
    }
    return false;
  }

 private:
  struct Frame {
    bool array;
    std::size_t index;
    std::string key;
    bool hasKey;
  };

  // A value just ended inside the innermost container: move on to its next slot.
  bool Value() {
    if (!frames_.empty()) {
      Frame& f = frames_.back();
      if (f.array)
        ++f.index;
      else
        f.hasKey = false;
    }
    return true;
  }
  bool End() {
    // The closed container was itself a value of its parent, so the parent moves on too.
    frames_.pop_back();
    return Value();
  }

  static std::string Escape(const std::string& key) {
    std::string out;
    // JSON Pointer escapes, made one character at a time so that a new ~ is not escaped again:
    // a/b~c becomes a~1b~0c.
    for (char c : key) out += c == '~' ? std::string("~0") : c == '/' ? std::string("~1") : std::string(1, c);
    return out;
  }

  // An object between two values has no current key and adds nothing, so the path then names the
  // object itself; at the top level it is /.
  std::string Path() const {
    std::string path;
    for (const Frame& f : frames_) {
      if (f.array)
        path += "/" + std::to_string(f.index);
      else if (f.hasKey)
        path += "/" + Escape(f.key);
    }
    return path.empty() ? "/" : path;
  }

  std::vector<Frame> frames_;
};

}  // namespace

JsonFault FindJsonFault(std::string_view text) {
  PathTracker tracker;
  try {
    json::sax_parse(text.begin(), text.end(), &tracker);
  } catch (const std::exception& e) {  // the parser reports through parse_error; this is a last guard
    if (tracker.fault.problem.empty()) tracker.fault = {"/", e.what(), true};
  }
  return tracker.fault;
}

std::string DescribeJsonFault(std::string_view fileName, std::string_view text) {
  const JsonFault fault = FindJsonFault(text);
  const std::string file(fileName);
  // Even a text in which no fault is found gets this message, so call this only for one that
  // failed to parse.
  if (fault.problem.empty()) return file + ": not valid JSON";
  if (fault.syntax) return file + ": not valid JSON at " + fault.path + " (" + fault.problem + ")";
  return file + ": " + fault.path + ": " + fault.problem;
}

}  // namespace vorlix
