// Pictures from the network (avatars): only small PNG and JPEG decode; everything else is refused
// with a reason, and a decoded picture holds exactly its pixels.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "platform/image/Image.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  vorlix::Image image;
  std::string error;
  const bool ok = vorlix::DecodeImage(std::span<const std::uint8_t>(data, size), image, error);
  if (ok && image.rgba.size() != static_cast<std::size_t>(image.width) * image.height * 4) std::abort();
  if (!ok && (!image.Empty() || error.empty())) std::abort();
  return 0;
}
