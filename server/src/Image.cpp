#include "Image.h"

#include <jpeglib.h>
#include <png.h>

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstring>
#include <functional>

namespace vorlix::server {
namespace {

constexpr int kMaxDecodedSide = 4096;

bool DecodePng(const std::string& bytes, Rgba* image, std::string* why) {
  png_image png;
  std::memset(&png, 0, sizeof png);
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&png, bytes.data(), bytes.size())) {
    *why = "the PNG file cannot be read";
    return false;
  }
  if (png.width == 0 || png.height == 0 || png.width > kMaxDecodedSide || png.height > kMaxDecodedSide) {
    png_image_free(&png);
    *why = "the picture is larger than 4096x4096";
    return false;
  }
  png.format = PNG_FORMAT_RGBA;
  image->width = static_cast<int>(png.width);
  image->height = static_cast<int>(png.height);
  image->pixels.assign(PNG_IMAGE_SIZE(png), 0);
  if (!png_image_finish_read(&png, nullptr, image->pixels.data(), 0, nullptr)) {
    png_image_free(&png);
    *why = "the PNG file is damaged";
    return false;
  }
  return true;
}

struct JpegError {
  jpeg_error_mgr manager;
  jmp_buf jump;
};

void JpegFail(j_common_ptr info) {
  std::longjmp(reinterpret_cast<JpegError*>(info->err)->jump, 1);
}

bool DecodeJpeg(const std::string& bytes, Rgba* image, std::string* why) {
  jpeg_decompress_struct info;
  JpegError error;
  info.err = jpeg_std_error(&error.manager);
  error.manager.error_exit = JpegFail;
  std::vector<uint8_t> row;
  if (setjmp(error.jump)) {
    jpeg_destroy_decompress(&info);
    *why = "the JPEG file is damaged";
    return false;
  }
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
  jpeg_read_header(&info, TRUE);
  if (info.image_width > kMaxDecodedSide || info.image_height > kMaxDecodedSide) {
    jpeg_destroy_decompress(&info);
    *why = "the picture is larger than 4096x4096";
    return false;
  }
  info.out_color_space = JCS_RGB;
  jpeg_start_decompress(&info);
  image->width = static_cast<int>(info.output_width);
  image->height = static_cast<int>(info.output_height);
  image->pixels.assign(static_cast<size_t>(image->width) * image->height * 4, 255);
  row.resize(static_cast<size_t>(image->width) * 3);
  while (info.output_scanline < info.output_height) {
    JSAMPROW line = row.data();
    size_t y = info.output_scanline;
    jpeg_read_scanlines(&info, &line, 1);
    for (int x = 0; x < image->width; ++x) {
      std::memcpy(&image->pixels[(y * image->width + x) * 4], &row[static_cast<size_t>(x) * 3], 3);
    }
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  return true;
}

// Capital letters, 5 columns by 7 rows, one bit a pixel (bit 4 the left column).
constexpr uint8_t kGlyphs[26][7] = {
    {14, 17, 17, 31, 17, 17, 17}, {30, 17, 17, 30, 17, 17, 30}, {14, 17, 16, 16, 16, 17, 14},
    {30, 17, 17, 17, 17, 17, 30}, {31, 16, 16, 30, 16, 16, 31}, {31, 16, 16, 30, 16, 16, 16},
    {14, 17, 16, 23, 17, 17, 15}, {17, 17, 17, 31, 17, 17, 17}, {14, 4, 4, 4, 4, 4, 14},
    {7, 2, 2, 2, 2, 18, 12},      {17, 18, 20, 24, 20, 18, 17}, {16, 16, 16, 16, 16, 16, 31},
    {17, 27, 21, 21, 17, 17, 17}, {17, 17, 25, 21, 19, 17, 17}, {14, 17, 17, 17, 17, 17, 14},
    {30, 17, 17, 30, 16, 16, 16}, {14, 17, 17, 17, 21, 18, 13}, {30, 17, 17, 30, 20, 18, 17},
    {15, 16, 16, 14, 1, 1, 30},   {31, 4, 4, 4, 4, 4, 4},       {17, 17, 17, 17, 17, 17, 14},
    {17, 17, 17, 17, 17, 10, 4},  {17, 17, 17, 21, 21, 21, 10}, {17, 17, 10, 4, 10, 17, 17},
    {17, 17, 10, 4, 4, 4, 4},     {31, 1, 2, 4, 8, 16, 31},
};

std::string Initials(const std::string& name) {
  std::string initials;
  bool wordStart = true;
  for (char c : name) {
    char upper = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    if (wordStart && upper >= 'A' && upper <= 'Z' && initials.size() < 2) initials += upper;
    wordStart = (c == ' ' || c == '-' || c == '_' || c == '.');
  }
  return initials;
}

void HsvToRgb(double h, double s, double v, uint8_t* rgb) {
  double c = v * s, x = c * (1 - std::fabs(std::fmod(h / 60.0, 2) - 1)), m = v - c;
  double r = 0, g = 0, b = 0;
  int sector = static_cast<int>(h / 60) % 6;
  const double table[6][3] = {{c, x, 0}, {x, c, 0}, {0, c, x}, {0, x, c}, {x, 0, c}, {c, 0, x}};
  r = table[sector][0], g = table[sector][1], b = table[sector][2];
  rgb[0] = static_cast<uint8_t>((r + m) * 255), rgb[1] = static_cast<uint8_t>((g + m) * 255);
  rgb[2] = static_cast<uint8_t>((b + m) * 255);
}

}  // namespace

std::string EncodePng(const Rgba& image) {
  png_image png;
  std::memset(&png, 0, sizeof png);
  png.version = PNG_IMAGE_VERSION;
  png.width = static_cast<png_uint_32>(image.width);
  png.height = static_cast<png_uint_32>(image.height);
  png.format = PNG_FORMAT_RGBA;
  png_alloc_size_t size = 0;
  if (!png_image_write_to_memory(&png, nullptr, &size, 0, image.pixels.data(), 0, nullptr)) return {};
  std::string out(size, '\0');
  if (!png_image_write_to_memory(&png, out.data(), &size, 0, image.pixels.data(), 0, nullptr)) return {};
  out.resize(size);
  return out;
}

bool DecodeImage(const std::string& bytes, Rgba* image, std::string* why) {
  static const char kPngSignature[] = "\x89PNG\r\n\x1a\n";
  if (bytes.size() > 8 && bytes.compare(0, 8, kPngSignature, 8) == 0) return DecodePng(bytes, image, why);
  if (bytes.size() > 3 && static_cast<uint8_t>(bytes[0]) == 0xFF && static_cast<uint8_t>(bytes[1]) == 0xD8 &&
      static_cast<uint8_t>(bytes[2]) == 0xFF) {
    return DecodeJpeg(bytes, image, why);
  }
  *why = "the avatar must be a PNG or JPEG picture";
  return false;
}

Rgba SquareAvatar(const Rgba& image, int size) {
  int side = std::min(image.width, image.height);
  int left = (image.width - side) / 2, top = (image.height - side) / 2;
  Rgba out{size, size, std::vector<uint8_t>(static_cast<size_t>(size) * size * 4)};
  for (int y = 0; y < size; ++y) {
    int y0 = top + y * side / size, y1 = std::max(y0 + 1, top + (y + 1) * side / size);
    for (int x = 0; x < size; ++x) {
      int x0 = left + x * side / size, x1 = std::max(x0 + 1, left + (x + 1) * side / size);
      uint32_t sum[4] = {0, 0, 0, 0};
      for (int sy = y0; sy < y1; ++sy) {
        for (int sx = x0; sx < x1; ++sx) {
          const uint8_t* p = &image.pixels[(static_cast<size_t>(sy) * image.width + sx) * 4];
          for (int c = 0; c < 4; ++c) sum[c] += p[c];
        }
      }
      uint32_t count = static_cast<uint32_t>((y1 - y0) * (x1 - x0));
      for (int c = 0; c < 4; ++c) out.pixels[(static_cast<size_t>(y) * size + x) * 4 + c] = sum[c] / count;
    }
  }
  return out;
}

Rgba GeneratedAvatar(const std::string& id, const std::string& name, int size) {
  size_t seed = std::hash<std::string>{}(id);
  uint8_t disc[3];
  HsvToRgb(static_cast<double>(seed % 360), 0.55, 0.80, disc);
  Rgba out{size, size, std::vector<uint8_t>(static_cast<size_t>(size) * size * 4, 0)};
  double centre = (size - 1) / 2.0, radius = size / 2.0 - 1;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      double d = std::hypot(x - centre, y - centre);
      double alpha = std::clamp(radius - d + 0.5, 0.0, 1.0);  // anti-aliased rim
      uint8_t* p = &out.pixels[(static_cast<size_t>(y) * size + x) * 4];
      p[0] = disc[0], p[1] = disc[1], p[2] = disc[2], p[3] = static_cast<uint8_t>(alpha * 255);
    }
  }
  std::string initials = Initials(name);
  if (initials.empty()) return out;
  int scale = size / 20, glyphWidth = 5 * scale, gap = scale;
  int textWidth =
      static_cast<int>(initials.size()) * glyphWidth + (static_cast<int>(initials.size()) - 1) * gap;
  int left = (size - textWidth) / 2, top = (size - 7 * scale) / 2;
  for (size_t i = 0; i < initials.size(); ++i) {
    const uint8_t* glyph = kGlyphs[initials[i] - 'A'];
    for (int gy = 0; gy < 7; ++gy) {
      for (int gx = 0; gx < 5; ++gx) {
        if (!(glyph[gy] & (16 >> gx))) continue;
        for (int py = 0; py < scale; ++py) {
          for (int px = 0; px < scale; ++px) {
            int x = left + static_cast<int>(i) * (glyphWidth + gap) + gx * scale + px,
                y = top + gy * scale + py;
            uint8_t* p = &out.pixels[(static_cast<size_t>(y) * size + x) * 4];
            p[0] = p[1] = p[2] = 255;
          }
        }
      }
    }
  }
  return out;
}

}  // namespace vorlix::server
