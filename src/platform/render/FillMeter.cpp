/*
 * Adds up the pixels that submitted triangles cover, per drawing source, and turns the sums into
 * average screens per frame. CountTriangles clips triangles to the given bounds and adds their
 * area to the share of their source, while CountClear adds a whole screen. The sums grow from
 * frame to frame until Reset. EndFrame supplies the frame count and screen size that the averages
 * divide by, so they read 0 until it has run.
 */
#include "platform/render/FillMeter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

namespace vorlix {
namespace {

struct Point {
  double x, y;
};

/// Keeps the part of `in` (n points) on the side of one edge where `inside` holds; `cross` gives
/// the point where a segment meets the edge. Returns the new count in `out`.
template <typename Inside, typename Cross>
int ClipEdge(const Point* in, int n, Point* out, Inside inside, Cross cross) {
  int m = 0;
  // Each side runs from p to q, the last one back to corner 0. A kept corner is copied first and
  // the crossing point follows it, which preserves the corner order the area sum needs. `out` must
  // be a different array from `in`, because later corners are still to be read.
  for (int i = 0; i < n; ++i) {
    const Point& p = in[i];
    const Point& q = in[(i + 1) % n];
    const bool pin = inside(p), qin = inside(q);
    if (pin) out[m++] = p;
    if (pin != qin) out[m++] = cross(p, q);
  }
  return m;
}

}  // namespace

double CoveredArea(Vector2 a, Vector2 b, Vector2 c, const PixelRect& bounds) {
  if (bounds.Empty()) return 0;
  const double x0 = bounds.x, y0 = bounds.y, x1 = x0 + bounds.w, y1 = y0 + bounds.h;
  // A triangle clipped by four edges has at most seven corners.
  std::array<Point, 8> p{{{a.x, a.y}, {b.x, b.y}, {c.x, c.y}}}, q{};
  int n = 3;
  const double minX = std::min({p[0].x, p[1].x, p[2].x}), maxX = std::max({p[0].x, p[1].x, p[2].x});
  const double minY = std::min({p[0].y, p[1].y, p[2].y}), maxY = std::max({p[0].y, p[1].y, p[2].y});
  if (maxX <= x0 || minX >= x1 || maxY <= y0 || minY >= y1) return 0;
  // A crossing is computed only when exactly one end is inside, so the two ends differ along the
  // divided axis and the divisor is not zero.
  auto atX = [](double x) {
    return [x](const Point& s, const Point& t) {
      return Point{x, s.y + (t.y - s.y) * (x - s.x) / (t.x - s.x)};
    };
  };
  auto atY = [](double y) {
    return [y](const Point& s, const Point& t) {
      return Point{s.x + (t.x - s.x) * (y - s.y) / (t.y - s.y), y};
    };
  };
  // The triangle's own extents tell which edges can cut it, and the other passes are skipped. Each
  // pass reads p and writes q, then copies back for the next edge.
  if (minX < x0)
    n = ClipEdge(
        p.data(), n, q.data(), [&](const Point& s) { return s.x >= x0; }, atX(x0)),
    p = q;
  if (maxX > x1)
    n = ClipEdge(
        p.data(), n, q.data(), [&](const Point& s) { return s.x <= x1; }, atX(x1)),
    p = q;
  if (minY < y0)
    n = ClipEdge(
        p.data(), n, q.data(), [&](const Point& s) { return s.y >= y0; }, atY(y0)),
    p = q;
  if (maxY > y1)
    n = ClipEdge(
        p.data(), n, q.data(), [&](const Point& s) { return s.y <= y1; }, atY(y1)),
    p = q;
  // Shoelace sum: the cross products of the sides add up to twice the signed area. With bounds 5
  // wide and 10 high at the origin, (0,0), (10,0), (0,10) is clipped to (0,0), (5,0), (5,5),
  // (0,10), giving 0 + 25 + 50 + 0 = 75 and an area of 37.5. If clipping left no corners, the loop
  // does not run and the result is 0.
  double twice = 0;
  for (int i = 0; i < n; ++i) {
    const Point& s = p[static_cast<std::size_t>(i)];
    const Point& t = p[static_cast<std::size_t>((i + 1) % n)];
    twice += s.x * t.y - t.x * s.y;
  }
  return std::fabs(twice) * 0.5;
}

FillMeter::Share& FillMeter::ShareFor(std::string_view source) {
  for (Share& s : shares_)
    if (s.source == source) return s;
  // The returned reference points into shares_, so it is good only until another source is added.
  shares_.push_back({std::string(source), 0, 0, 0});
  return shares_.back();
}

void FillMeter::CountTriangles(std::string_view source, const Vertex* vertices, const int* indices,
                               int indexCount, TextureId texture, BlendMode blend, const PixelRect& bounds) {
  double area = 0;
  for (int i = 0; i + 2 < indexCount; i += 3) {
    const Vertex& a = vertices[indices[i]];
    const Vertex& b = vertices[indices[i + 1]];
    const Vertex& c = vertices[indices[i + 2]];
    area += CoveredArea({a.x, a.y}, {b.x, b.y}, {c.x, c.y}, bounds);
  }
  // A source whose triangles all fall outside the bounds gets no share, and so no line in the
  // report.
  if (area <= 0) return;
  Share& s = ShareFor(source);
  s.pixels += area;
  if (blend != BlendMode::Opaque) s.blended += area;
  if (texture != kNoTexture) s.textured += area;
}

void FillMeter::CountClear(PixelSize screen) {
  ShareFor("clear").pixels += static_cast<double>(screen.w) * screen.h;
}

void FillMeter::EndFrame(PixelSize screen) {
  ++frames_;
  screenPixels_ = static_cast<double>(screen.w) * screen.h;
}

void FillMeter::Reset() {
  shares_.clear();
  frames_ = 0;
}

FillMeter::Share FillMeter::ShareOf(std::string_view source) const {
  for (const Share& s : shares_)
    if (s.source == source) return s;
  return {std::string(source), 0, 0, 0};
}

double FillMeter::pixels() const {
  double total = 0;
  for (const Share& s : shares_) total += s.pixels;
  return total;
}

double FillMeter::blended() const {
  double total = 0;
  for (const Share& s : shares_) total += s.blended;
  return total;
}

double FillMeter::textured() const {
  double total = 0;
  for (const Share& s : shares_) total += s.textured;
  return total;
}

double FillMeter::ScreensPerFrame(double pixels) const {
  // For example, 2764800 pixels over 2 frames of 1280 x 720 (921600 pixels) give 1.5 screens per
  // frame.
  return frames_ > 0 && screenPixels_ > 0 ? pixels / static_cast<double>(frames_) / screenPixels_ : 0;
}

std::string FillMeter::Report() const {
  std::string out;
  char line[160];
  for (const Share& s : shares_) {
    std::snprintf(line, sizeof line, "  %-12s %6.3f screens, %6.3f blended, %6.3f textured\n",
                  s.source.c_str(), ScreensPerFrame(s.pixels), ScreensPerFrame(s.blended),
                  ScreensPerFrame(s.textured));
    out += line;
  }
  std::snprintf(line, sizeof line, "  %-12s %6.3f screens, %6.3f blended, %6.3f textured (%lld frames)\n",
                "total", ScreensPerFrame(pixels()), ScreensPerFrame(blended()), ScreensPerFrame(textured()),
                frames_);
  out += line;
  return out;
}

}  // namespace vorlix
