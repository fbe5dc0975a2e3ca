#pragma once
// Plain types shared by the drawing code: vertices, pixel rectangles, texture handles, blend modes.
// No SDL here: the SDL device maps these onto its own types.
#include <cstdint>

#include "platform/core/Math.h"

namespace vorlix {

/// One vertex of a triangle: position in pixels, 8-bit colour, texture coordinates (0..1).
/// Laid out exactly like SDL_Vertex so a batch goes to the device without a copy.
struct Vertex {
  float x = 0, y = 0;
  std::uint8_t r = 255, g = 255, b = 255, a = 255;
  float u = 0, v = 0;
};

/// A rectangle in whole pixels, top-left origin, y down.
struct PixelRect {
  int x = 0, y = 0, w = 0, h = 0;
  constexpr bool operator==(const PixelRect&) const = default;
  bool Empty() const { return w <= 0 || h <= 0; }
  /// The overlap of two rectangles (empty when they do not meet).
  static PixelRect Intersect(const PixelRect& p, const PixelRect& q);
};

/// A size in pixels.
struct PixelSize {
  int w = 0, h = 0;
  constexpr bool operator==(const PixelSize&) const = default;
};

/// An axis-aligned rectangle in some float space (local units, canvas units, pixels).
struct Rect {
  float x = 0, y = 0, w = 0, h = 0;
  constexpr float xMax() const { return x + w; }
  constexpr float yMax() const { return y + h; }
  constexpr Vector2 center() const { return {x + w * 0.5f, y + h * 0.5f}; }
  constexpr bool Contains(Vector2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
  constexpr bool operator==(const Rect&) const = default;
};

/// A texture owned by a render device; 0 means none (plain coloured geometry).
using TextureId = std::uint32_t;
inline constexpr TextureId kNoTexture = 0;

/// How drawn colour meets what is already on screen.
enum class BlendMode : std::uint8_t {
  Alpha,     ///< ordinary transparency
  Additive,  ///< adds light: glows, flashes, energy
  Opaque,    ///< replaces what is behind (a backdrop: cheaper to fill than a blend)
};

/// Horizontal and vertical alignment of text inside its box.
enum class HAlign : std::uint8_t { Left, Center, Right };
enum class VAlign : std::uint8_t { Top, Middle, Bottom };

/// Per-frame counters of a device, cleared by Clear().
struct RenderStats {
  int drawCalls = 0;     ///< geometry submissions this frame
  int vertices = 0;      ///< vertices submitted this frame
  int indices = 0;       ///< indices submitted this frame
  int flushes = 0;       ///< hand-overs to the rasteriser before the end of this frame
  long long frames = 0;  ///< frames presented since creation
};

/// Colour channel 0..1 to 0..255, clamped and rounded.
inline std::uint8_t ToByte(float c) {
  return static_cast<std::uint8_t>(Clamp01(c) * 255.f + 0.5f);
}

/// `c` with every channel multiplied by `m` (tint stacking).
inline Color Multiply(Color c, Color m) {
  return {c.r * m.r, c.g * m.g, c.b * m.b, c.a * m.a};
}

/// A colour from 0..255 channels.
constexpr Color Rgb(int r, int g, int b, int a = 255) {
  return {static_cast<float>(r) / 255.f, static_cast<float>(g) / 255.f, static_cast<float>(b) / 255.f,
          static_cast<float>(a) / 255.f};
}

}  // namespace vorlix
