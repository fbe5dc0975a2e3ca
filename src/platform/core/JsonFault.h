#pragma once
// Where a JSON text fails to parse, as a path inside the document and a plain problem.
#include <string>
#include <string_view>

namespace vorlix {

struct JsonFault {
  std::string path;     ///< JSON pointer of the value being read when the parse failed, "/" at the top
  std::string problem;  ///< e.g. "number 1e400 is out of range", "byte 12: syntax error ..."
  bool syntax = false;  ///< the text is not JSON at all there (rather than a value JSON cannot hold)
};

/// Parses `text` without building it and reports its first fault; an empty `problem` when the text
/// is valid JSON. Never throws on bad input.
JsonFault FindJsonFault(std::string_view text);

/// The one-line message for the first fault of `text`, read from the file `fileName`:
/// "roster.json: /heroes/3/hp: number 1e400 is out of range" or
/// "roster.json: not valid JSON at /heroes/3 (byte 40: ...)".
std::string DescribeJsonFault(std::string_view fileName, std::string_view text);

}  // namespace vorlix
