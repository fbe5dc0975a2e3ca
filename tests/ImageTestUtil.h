#pragma once
// Small pictures made in the tests, and header patches that fake larger ones.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/image/Image.h"

namespace vorlix::testing {

/// A `w` x `h` image whose every pixel differs: R = x*40, G = y*40, B = 200, A = 255 - x - y.
inline Image GradientImage(int w, int h) {
  Image img{w, h, std::vector<std::uint8_t>(static_cast<std::size_t>(w) * h * 4)};
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      std::uint8_t* p = img.rgba.data() + (static_cast<std::size_t>(y) * w + x) * 4;
      p[0] = static_cast<std::uint8_t>(x * 40);
      p[1] = static_cast<std::uint8_t>(y * 40);
      p[2] = 200;
      p[3] = static_cast<std::uint8_t>(255 - x - y);
    }
  return img;
}

/// A `w` x `h` image of one opaque colour.
inline Image SolidImage(int w, int h, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  Image img{w, h, {}};
  for (int i = 0; i < w * h; ++i) img.rgba.insert(img.rgba.end(), {r, g, b, 255});
  return img;
}

inline std::vector<std::uint8_t> PngBytes(const Image& img) {
  std::vector<std::uint8_t> out;
  std::string error;
  EncodePngBytes(img, out, error);
  return out;
}

inline std::vector<std::uint8_t> JpegBytes(const Image& img) {
  std::vector<std::uint8_t> out;
  std::string error;
  EncodeJpegBytes(img, 90, out, error);
  return out;
}

inline void PutBe32(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (24 - 8 * i));
}

/// `png` with the width and height of its IHDR header rewritten (its checksum is left stale on purpose).
inline std::vector<std::uint8_t> WithPngSize(std::vector<std::uint8_t> png, std::uint32_t w,
                                             std::uint32_t h) {
  PutBe32(png, 16, w);
  PutBe32(png, 20, h);
  return png;
}

/// `jpeg` with the width and height of its baseline frame header rewritten; unchanged if it has none.
inline std::vector<std::uint8_t> WithJpegSize(std::vector<std::uint8_t> jpeg, std::uint16_t w,
                                              std::uint16_t h) {
  for (std::size_t i = 0; i + 9 < jpeg.size(); ++i) {
    if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xC0) {
      jpeg[i + 5] = static_cast<std::uint8_t>(h >> 8);
      jpeg[i + 6] = static_cast<std::uint8_t>(h);
      jpeg[i + 7] = static_cast<std::uint8_t>(w >> 8);
      jpeg[i + 8] = static_cast<std::uint8_t>(w);
      break;
    }
  }
  return jpeg;
}

inline std::string AsString(const std::vector<std::uint8_t>& b) {
  return std::string(b.begin(), b.end());
}

}  // namespace vorlix::testing
