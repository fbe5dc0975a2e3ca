/*
 * Converts between bytes and padded standard base64 through libsodium. Decoding skips spaces and
 * newlines; any other foreign character or missing padding gives an empty string, just as empty
 * input does.
 */
#include "Base64.h"

#include <sodium.h>

namespace vorlix::server {

std::string Base64Encode(std::string_view bytes) {
  std::string out(sodium_base64_ENCODED_LEN(bytes.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
  sodium_bin2base64(out.data(), out.size(), reinterpret_cast<const unsigned char*>(bytes.data()),
                    bytes.size(), sodium_base64_VARIANT_ORIGINAL);
  out.resize(out.size() - 1);  // the terminating zero
  return out;
}

std::string Base64Decode(std::string_view text) {
  // Room to spare: 8 characters reserve 9 bytes and decode to at most 6.
  std::string out(text.size() / 4 * 3 + 3, '\0');
  size_t length = 0;
  if (sodium_base642bin(reinterpret_cast<unsigned char*>(out.data()), out.size(), text.data(), text.size(),
                        " \n", &length, nullptr, sodium_base64_VARIANT_ORIGINAL) != 0) {
    return {};
  }
  out.resize(length);
  return out;
}

}  // namespace vorlix::server
