#pragma once
// Small helpers shared by the world's drawing routines: colour mixing and outlines built into
// fixed-size arrays on the stack (nothing is allocated while drawing).
#include <array>
#include <cmath>
#include <span>

#include "platform/core/Math.h"
#include "platform/render/RenderTypes.h"

namespace vorlix::paint {

inline constexpr float kPi = 3.14159265f;

/// `c` moved toward white by `t` (0..1), alpha kept.
inline Color Lighten(Color c, float t) {
  return {Lerp(c.r, 1, t), Lerp(c.g, 1, t), Lerp(c.b, 1, t), c.a};
}
/// `c` moved toward black by `t` (0..1), alpha kept.
inline Color Darken(Color c, float t) {
  return {c.r * (1 - t), c.g * (1 - t), c.b * (1 - t), c.a};
}
/// `c` with its alpha multiplied by `a`.
inline Color Fade(Color c, float a) {
  return {c.r, c.g, c.b, c.a * a};
}
/// `c` with alpha `a`.
inline Color WithAlpha(Color c, float a) {
  return {c.r, c.g, c.b, a};
}

/// A point `r` away from `c` at `deg` degrees.
inline Vector2 Polar(Vector2 c, float r, float deg) {
  return {c.x + r * std::cos(deg * kDeg2Rad), c.y + r * std::sin(deg * kDeg2Rad)};
}

/// A small outline kept on the stack.
template <std::size_t N>
struct Outline {
  std::array<Vector2, N> p{};
  std::size_t n = 0;
  void Add(Vector2 v) {
    if (n < N) p[n++] = v;
  }
  void Clear() { n = 0; }
  std::span<const Vector2> span() const { return {p.data(), n}; }
};

/// An ellipse of `segments` points (at most N).
template <std::size_t N>
void Ellipse(Outline<N>& out, Vector2 c, float rx, float ry, int segments, float startDeg = 0) {
  out.Clear();
  const int n = std::min<int>(segments, static_cast<int>(N));
  for (int i = 0; i < n; ++i) {
    const float a = (startDeg + 360.f * static_cast<float>(i) / static_cast<float>(n)) * kDeg2Rad;
    out.Add({c.x + rx * std::cos(a), c.y + ry * std::sin(a)});
  }
}

/// A cheap repeatable hash of an integer to 0..1.
inline float Hash01(int i) {
  unsigned x = static_cast<unsigned>(i) * 747796405u + 2891336453u;
  x = ((x >> ((x >> 28u) + 4u)) ^ x) * 277803737u;
  x = (x >> 22u) ^ x;
  return static_cast<float>(x & 0xffffffu) / 16777215.f;
}

/// Segments for an ellipse whose larger radius covers `pixels` on screen.
inline int SegmentsFor(float pixels) {
  return std::clamp(static_cast<int>(pixels * 0.6f) + 12, 12, 64);
}

}  // namespace vorlix::paint
