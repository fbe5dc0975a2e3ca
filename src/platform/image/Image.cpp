/*
 * Converts between encoded PNG or JPEG bytes and Image pixels, with SDL_image as the codec and
 * plain byte parsing for the checks ahead of it. Decoding goes from the byte limit to the format
 * and size in the header, then to the one matching decoder, and last to a conversion into packed
 * RGBA rows. Encoding wraps the caller's pixels in a surface and lets SDL_image write through a
 * stream backed by a vector. The PNG file writer builds on the in-memory encoder, so the disk is
 * touched only after encoding has succeeded. Nothing is kept between calls.
 */
#include "platform/image/Image.h"

#include <SDL.h>
#include <SDL_image.h>
#include <fmt/core.h>

#include <cstring>
#include <fstream>
#include <optional>
#include <system_error>

namespace vorlix {
namespace {

enum class Format { Png, Jpeg };

// The size a picture claims before it is decoded; DecodeImage limits it first and compares it with
// the decoded surface afterwards.
struct Header {
  Format format;
  std::uint32_t width;
  std::uint32_t height;
};

// Each shifted byte is widened to 32 unsigned bits first, because a plain byte promotes to int and
// a high top byte shifted by 24 would reach the sign bit. The bytes 0, 0, 2, 128 give 2 * 256 +
// 128 = 640.
std::uint32_t ReadBe32(const std::uint8_t* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

std::uint32_t ReadBe16(const std::uint8_t* p) {
  return (std::uint32_t{p[0]} << 8) | p[1];
}

bool ReadPngHeader(std::span<const std::uint8_t> b, Header& h, std::string& error) {
  // Signature, then the first chunk, which must be IHDR: length, "IHDR", width, height.
  if (b.size() < 24 || std::memcmp(b.data() + 12, "IHDR", 4) != 0) {
    error = "PNG is truncated or lacks its IHDR header";
    return false;
  }
  // The 24 bytes checked above are 8 of signature, 4 of chunk length, 4 of chunk type and 4 each
  // for width and height, which puts the two sizes at 16 and 20.
  h = {Format::Png, ReadBe32(b.data() + 16), ReadBe32(b.data() + 20)};
  return true;
}

bool IsJpegFrameMarker(std::uint8_t m) {
  // SOF0..SOF15, leaving out DHT (C4), JPG (C8) and DAC (CC), which share the range.
  return m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC;
}

// Walks the segments until a frame header gives the size. Each turn must begin on an 0xFF; after
// the fill bytes pos stands on the marker code itself, and the offsets below count from there.
// Running out of bytes breaks out to the shared message at the end.
bool ReadJpegHeader(std::span<const std::uint8_t> b, Header& h, std::string& error) {
  std::size_t pos = 2;  // past SOI
  while (pos < b.size()) {
    if (b[pos] != 0xFF) {
      error = "JPEG has a damaged marker sequence";
      return false;
    }
    while (pos < b.size() && b[pos] == 0xFF) ++pos;  // fill bytes
    if (pos >= b.size()) break;
    std::uint8_t marker = b[pos];
    if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) {  // markers without a length
      ++pos;
      continue;
    }
    if (marker == 0xD9 || marker == 0xDA) break;  // end of image or start of scan before any frame
    // Both length bytes, at pos + 1 and pos + 2, must exist before they are read.
    if (pos + 2 >= b.size()) break;
    std::uint32_t length = ReadBe16(b.data() + pos + 1);
    if (length < 2) {
      error = "JPEG has a damaged segment length";
      return false;
    }
    if (IsJpegFrameMarker(marker)) {
      if (pos + 8 > b.size()) break;
      // Two length bytes and one precision byte follow the marker code, then the height at pos + 4
      // and the width at pos + 6, so the order is the reverse of PNG's. The last byte read is pos
      // + 7.
      h = {Format::Jpeg, ReadBe16(b.data() + pos + 6), ReadBe16(b.data() + pos + 4)};
      return true;
    }
    // The length counts its own two bytes but not the marker code, hence the extra 1. With the
    // code at 3 and a length of 16, the next 0xFF is expected at 20.
    pos += 1 + length;
  }
  error = "JPEG is truncated or has no frame header";
  return false;
}

bool ReadHeader(std::span<const std::uint8_t> b, Header& h, std::string& error) {
  static constexpr std::uint8_t kPngMagic[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (b.size() >= 8 && std::memcmp(b.data(), kPngMagic, 8) == 0) return ReadPngHeader(b, h, error);
  // Requiring the third byte to be 0xFF means the walk in ReadJpegHeader, which starts at offset
  // 2, begins on a marker.
  if (b.size() >= 3 && b[0] == 0xFF && b[1] == 0xD8 && b[2] == 0xFF) return ReadJpegHeader(b, h, error);
  error = b.empty() ? "image data is empty" : "image data is neither PNG nor JPEG";
  return false;
}

bool CopyPixels(SDL_Surface* decoded, Image& out, std::string& error) {
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_RGBA32, 0);
  if (!rgba) {
    error = fmt::format("image conversion failed: {}", SDL_GetError());
    return false;
  }
  out.width = rgba->w;
  out.height = rgba->h;
  std::size_t rowBytes = static_cast<std::size_t>(rgba->w) * 4;
  out.rgba.resize(rowBytes * rgba->h);
  if (SDL_MUSTLOCK(rgba)) SDL_LockSurface(rgba);
  const auto* src = static_cast<const std::uint8_t*>(rgba->pixels);
  // The surface's pitch may be larger than width * 4, while Image allows no padding, so the rows
  // are copied one by one.
  for (int y = 0; y < rgba->h; ++y)
    std::memcpy(out.rgba.data() + y * rowBytes, src + y * rgba->pitch, rowBytes);
  if (SDL_MUSTLOCK(rgba)) SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  return true;
}

// A write-only SDL stream that appends into a byte vector, so the encoders never touch a file.
struct VectorSink {
  std::vector<std::uint8_t>* out;
  // Kept apart from the vector's size so that an encoder can seek back and overwrite earlier
  // bytes.
  std::size_t pos = 0;
};

VectorSink& SinkOf(SDL_RWops* rw) {
  return *static_cast<VectorSink*>(rw->hidden.unknown.data1);
}

// The stream holds a bare pointer to the sink, which must outlive it. The caller owns the result
// and ends it with SDL_RWclose, which reaches the close callback below; the vector is left alone.
SDL_RWops* MakeVectorWriter(VectorSink& sink) {
  SDL_RWops* rw = SDL_AllocRW();
  if (!rw) return nullptr;
  rw->type = SDL_RWOPS_UNKNOWN;
  rw->hidden.unknown.data1 = &sink;
  rw->size = [](SDL_RWops* r) -> Sint64 { return static_cast<Sint64>(SinkOf(r).out->size()); };
  rw->seek = [](SDL_RWops* r, Sint64 offset, int whence) -> Sint64 {
    VectorSink& s = SinkOf(r);
    Sint64 base = whence == RW_SEEK_SET   ? 0
                  : whence == RW_SEEK_CUR ? static_cast<Sint64>(s.pos)
                                          : static_cast<Sint64>(s.out->size());
    Sint64 next = base + offset;
    // SDL_SetError returns -1, the failure value of a seek, and the position stays as it was.
    if (next < 0) return SDL_SetError("seek before the start of the buffer");
    s.pos = static_cast<std::size_t>(next);
    return next;
  };
  rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
  rw->write = [](SDL_RWops* r, const void* ptr, size_t size, size_t num) -> size_t {
    VectorSink& s = SinkOf(r);
    std::size_t bytes = size * num;
    // Grows only when the write passes the end. With 100 bytes held, 8 bytes at position 96 grow
    // the vector to 104, while at position 10 they overwrite in place. A gap left by a seek past
    // the end is filled with zeros.
    if (s.pos + bytes > s.out->size()) s.out->resize(s.pos + bytes);
    std::memcpy(s.out->data() + s.pos, ptr, bytes);
    s.pos += bytes;
    return num;
  };
  rw->close = [](SDL_RWops* r) -> int {
    SDL_FreeRW(r);
    return 0;
  };
  return rw;
}

// Shared frame of both encoders: `save` gets the surface and the stream, returns 0 on success and
// must leave both open, since they are released here. `out` must not be the image's own pixel
// vector, because it is cleared first.
template <typename Save>
bool EncodeWith(const Image& image, std::vector<std::uint8_t>& out, std::string& error, const char* what,
                Save save) {
  out.clear();
  if (image.width <= 0 || image.height <= 0) {
    error = fmt::format("cannot encode {}: the image has no pixels", what);
    return false;
  }
  std::size_t expected = static_cast<std::size_t>(image.width) * image.height * 4;
  if (image.rgba.size() != expected) {
    error = fmt::format("cannot encode {}: {}x{} image holds {} bytes, expected {}", what, image.width,
                        image.height, image.rgba.size(), expected);
    return false;
  }
  // SDL only reads the pixels here; the const_cast is for its C signature.
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(image.rgba.data()), image.width,
                                         image.height, 32, image.width * 4, SDL_PIXELFORMAT_RGBA32);
  if (!surface) {
    error = fmt::format("cannot encode {}: {}", what, SDL_GetError());
    return false;
  }
  VectorSink sink{&out};
  SDL_RWops* rw = MakeVectorWriter(sink);
  // A stream that could not be made counts as a failed save, so both cases share the cleanup and
  // the message below.
  int rc = rw ? save(surface, rw) : -1;
  if (rw) SDL_RWclose(rw);
  SDL_FreeSurface(surface);
  if (rc != 0) {
    error = fmt::format("cannot encode {}: {}", what, SDL_GetError());
    // The encoder may have written part of the picture before it failed.
    out.clear();
    return false;
  }
  return true;
}

}  // namespace

bool DecodeImage(std::span<const std::uint8_t> bytes, Image& out, std::string& error) {
  out = Image{};
  if (bytes.size() > kMaxImageBytes) {
    error = fmt::format("image data of {} bytes exceeds the {} byte limit", bytes.size(), kMaxImageBytes);
    return false;
  }
  Header header{};
  if (!ReadHeader(bytes, header, error)) return false;
  // The limit is cast to unsigned rather than the header to int, so a huge PNG width cannot turn
  // negative and slip under it. The largest picture that passes, 4096x4096, takes 64 MiB as RGBA.
  if (header.width == 0 || header.height == 0 || header.width > static_cast<std::uint32_t>(kMaxImageSide) ||
      header.height > static_cast<std::uint32_t>(kMaxImageSide)) {
    error = fmt::format("image of {}x{} pixels is outside the allowed 1..{} per side", header.width,
                        header.height, kMaxImageSide);
    return false;
  }
  // The stream reads the caller's bytes in place. The byte limit above also keeps the size within
  // an int.
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  if (!rw) {
    error = fmt::format("cannot read image data: {}", SDL_GetError());
    return false;
  }
  // Only the decoder the header names: SDL_image's general loader would try every format it knows
  // (SVG, XCF, ...) on bytes that merely start like a JPEG.
  SDL_Surface* decoded = header.format == Format::Png ? IMG_LoadPNG_RW(rw) : IMG_LoadJPG_RW(rw);
  SDL_RWclose(rw);
  if (!decoded) {
    error =
        fmt::format("damaged {} image: {}", header.format == Format::Png ? "PNG" : "JPEG", SDL_GetError());
    return false;
  }
  // A decoder that disagrees with the header it was checked against gets no benefit of the doubt.
  bool sizeMatches = static_cast<std::uint32_t>(decoded->w) == header.width &&
                     static_cast<std::uint32_t>(decoded->h) == header.height;
  // Pixels are copied only when the sizes agree; otherwise CopyPixels has not run and the message
  // is set on the next line.
  bool ok = sizeMatches && CopyPixels(decoded, out, error);
  if (!sizeMatches) error = "decoded image size differs from its header";
  SDL_FreeSurface(decoded);
  if (!ok) out = Image{};
  return ok;
}

bool DecodeImage(std::string_view bytes, Image& out, std::string& error) {
  return DecodeImage(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), out,
                     error);
}

bool EncodePngBytes(const Image& image, std::vector<std::uint8_t>& out, std::string& error) {
  // The 0 tells SDL_image not to close the stream, which EncodeWith does itself.
  return EncodeWith(image, out, error, "PNG",
                    [](SDL_Surface* s, SDL_RWops* rw) { return IMG_SavePNG_RW(s, rw, 0); });
}

bool EncodeJpegBytes(const Image& image, int quality, std::vector<std::uint8_t>& out, std::string& error) {
  return EncodeWith(image, out, error, "JPEG",
                    [quality](SDL_Surface* s, SDL_RWops* rw) { return IMG_SaveJPG_RW(s, rw, 0, quality); });
}

bool EncodePng(const Image& image, const std::filesystem::path& path, std::string& error) {
  std::vector<std::uint8_t> bytes;
  if (!EncodePngBytes(image, bytes, error)) return false;
  // Write beside the target and rename over it, so a failed write never destroys the earlier file.
  std::filesystem::path temp = path;
  // Appended to the whole name, so "a.png" is written as "a.png.part" in the same directory, where
  // a rename need not cross file systems.
  temp += ".part";
  {
    std::ofstream file(temp, std::ios::binary | std::ios::trunc);
    if (file)
      file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!file) {
      std::error_code ignored;
      std::filesystem::remove(temp, ignored);
      error = fmt::format("cannot write {}", temp.string());
      return false;
    }
  }
  std::error_code ec;
  std::filesystem::rename(temp, path, ec);
  if (ec) {
    std::filesystem::remove(temp, ec);
    error = fmt::format("cannot replace {}: {}", path.string(), ec.message());
    return false;
  }
  return true;
}

}  // namespace vorlix
