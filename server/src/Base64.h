#pragma once
#include <string>
#include <string_view>

namespace vorlix::server {
std::string Base64Encode(std::string_view bytes);
/// Decodes standard base64; characters outside the alphabet are skipped.
std::string Base64Decode(std::string_view text);
}  // namespace vorlix::server
