#pragma once
// Decoded pictures (avatars from the network, the cached avatar file) and the PNG/JPEG codec around them.
// Bytes from the network are untrusted: they are size-checked and their header dimensions read before any
// full decode.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vorlix {

/// A picture in memory: `width` x `height` pixels, 4 bytes each (R, G, B, A), rows top to bottom, no padding.
struct Image {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;

  /// True when the image holds no pixels (the default, and the state after a failed decode).
  bool Empty() const { return width <= 0 || height <= 0 || rgba.empty(); }
  /// The 4 bytes of pixel (x, y); x and y must lie inside the image.
  const std::uint8_t* Pixel(int x, int y) const {
    return rgba.data() + (static_cast<std::size_t>(y) * width + x) * 4;
  }
};

/// The largest encoded picture DecodeImage accepts, in bytes.
inline constexpr std::size_t kMaxImageBytes = 8u * 1024u * 1024u;
/// The largest width and height, in pixels, DecodeImage accepts.
inline constexpr int kMaxImageSide = 4096;

/// Decodes a PNG or JPEG held in `bytes` into `out`. Anything else, a body over kMaxImageBytes, a header
/// whose dimensions exceed kMaxImageSide or a damaged picture returns false with the reason in `error`
/// and leaves `out` empty.
bool DecodeImage(std::span<const std::uint8_t> bytes, Image& out, std::string& error);
/// Same as above for bytes held in a string (an HTTP body).
bool DecodeImage(std::string_view bytes, Image& out, std::string& error);

/// Writes `image` as a PNG file at `path`, replacing an earlier file only once the new one is complete.
/// Returns false with the reason in `error` (the earlier file, if any, is then left as it was).
bool EncodePng(const Image& image, const std::filesystem::path& path, std::string& error);
/// Encodes `image` as PNG bytes into `out`. Returns false with the reason in `error`.
bool EncodePngBytes(const Image& image, std::vector<std::uint8_t>& out, std::string& error);
/// Encodes `image` as JPEG bytes (quality 1..100) into `out`. Returns false with the reason in `error`.
bool EncodeJpegBytes(const Image& image, int quality, std::vector<std::uint8_t>& out, std::string& error);

}  // namespace vorlix
