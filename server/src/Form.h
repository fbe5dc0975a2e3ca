#pragma once
// Reading URL-encoded form bodies and checking their fields.
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace vorlix::server {

using FormFields = std::map<std::string, std::string>;

/// Parses "a=1&b=x+y"; false with *why for bad escapes, invalid UTF-8 or a repeated field.
bool ParseForm(std::string_view body, FormFields* fields, std::string* why);
bool ValidUtf8(std::string_view text);
/// Digits only, no sign, at most 15 of them (fits every counter with room to spare).
std::optional<int64_t> NonNegativeInteger(std::string_view text);
/// Code points in the text (the text must be valid UTF-8).
size_t Utf8Length(std::string_view text);

}  // namespace vorlix::server
