// The painted depth of a stage: the sky gradient (stars and a moon at night), a far and a near
// silhouette layer that slide against the camera with parallax, and the floor band with marks
// fixed to the world so a moving camera reads as movement. Outlines are sampled per frame over
// the visible span only, into arrays on the stack.
#include <algorithm>
#include <cmath>

#include "platform/render/ShapeBatch.h"
#include "platform/render/StageBackdrop.h"
#include "platform/render/WorldDraw.h"
#include "platform/render/WorldPaint.h"

namespace vorlix {
namespace {

using namespace paint;

constexpr float kSkyDepth = 10;     // world units over which the sky turns from bottom to top colour
constexpr float kCameraRestY = 1;  // the fight camera's height at rest
constexpr float kFloorOverlap = 0.05f;  // how far the sky reaches under the floor's top edge

/// The visible world rectangle.
struct View {
  float left, right, bottom, top;
};

View VisibleWorld(const WorldDrawContext& ctx) {
  const float hh = ctx.view.halfHeight;
  const float hw = hh * static_cast<float>(ctx.screen.w) / static_cast<float>(std::max(ctx.screen.h, 1));
  return {ctx.view.center.x - hw, ctx.view.center.x + hw, ctx.view.center.y - hh, ctx.view.center.y + hh};
}

/// Smooth value noise in 0..1.
float Noise(float x, int seed) {
  const float fl = std::floor(x);
  const int i = static_cast<int>(fl);
  const float t = x - fl;
  const float s = t * t * (3 - 2 * t);
  return Lerp(Hash01(i * 131 + seed), Hash01((i + 1) * 131 + seed), s);
}

void DrawSky(ShapeBatch& b, const StageBackdrop& st, const View& v) {
  auto at = [&](float y) { return Color::Lerp(st.skyBottom, st.skyTop, Clamp01((y - st.floorY) / kSkyDepth)); };
  const float x0 = v.left - 1, x1 = v.right + 1;
  // Up to three bands: flat below the horizon, the gradient, flat above it. Where the floor shows,
  // it hides everything below its top edge, so the sky stops just under it.
  const float low = v.bottom < st.floorY ? st.floorY - kFloorOverlap : v.bottom - 1;
  const float cuts[4] = {low, std::clamp(st.floorY, low, v.top + 1), std::clamp(st.floorY + kSkyDepth, low, v.top + 1),
                         v.top + 1};
  float ys[4];
  Color colors[4];
  int rows = 0;
  for (const float y : cuts) {
    if (rows > 0 && y <= ys[rows - 1]) continue;
    ys[rows] = y;
    colors[rows++] = at(y);
  }
  // The sky covers the whole view and hides nothing: it replaces rather than blends, and its
  // edges lie off the screen or under the floor.
  b.SetBlend(BlendMode::Opaque);
  b.FillRows(x0, x1, std::span(ys, static_cast<std::size_t>(rows)), std::span(colors, static_cast<std::size_t>(rows)));
  b.SetBlend(BlendMode::Alpha);
}

void DrawNightSky(ShapeBatch& b, const StageBackdrop& st, const View& v, float clock, float ppu) {
  const float w = v.right - v.left, h = v.top - v.bottom;
  // Stars hang in the screen with a little parallax, twinkling.
  const float px = v.left * 0.05f;
  for (int i = 0; i < 70; ++i) {
    const float sx = v.left + std::fmod(Hash01(i * 3 + st.seed) * w * 1.3f - px + w * 1.3f, w * 1.3f) - w * 0.15f;
    const float sy = v.bottom + h * (0.35f + 0.65f * Hash01(i * 7 + 1 + st.seed));
    const float tw = 0.55f + 0.45f * std::sin(clock * (1.5f + 2.f * Hash01(i + 99)) + static_cast<float>(i));
    const float r = (0.8f + 1.4f * Hash01(i * 11 + 5)) / ppu;
    b.FillCircle({sx, sy}, r, {1, 1, 0.92f, 0.4f + 0.6f * tw});
  }
  const Vector2 moon{v.left + w * 0.78f - v.left * 0.03f, v.bottom + h * 0.8f};
  b.Glow(moon, 0.9f, 1.6f, {0.5f, 0.5f, 0.7f, 0.35f});
  b.FillCircle(moon, 0.9f, {0.95f, 0.94f, 0.85f, 1});
  // Its seas.
  b.FillCircle(moon + Vector2{-0.3f, 0.2f}, 0.25f, {0.82f, 0.81f, 0.74f, 1});
  b.FillCircle(moon + Vector2{0.25f, -0.3f}, 0.18f, {0.84f, 0.83f, 0.76f, 1});
  b.FillCircle(moon + Vector2{0.3f, 0.3f}, 0.12f, {0.85f, 0.84f, 0.77f, 1});
}

/// A skyline from the baseline up to heights sampled every `step`, as one seamless piece.
template <typename HeightFn>
void Skyline(ShapeBatch& b, float x0, float x1, float step, float base, float shift, Color c, HeightFn height) {
  Outline<256> top;
  for (float x = std::floor((x0 - shift) / step) * step; x - step <= x1 - shift && top.n < 256; x += step)
    top.Add({x + shift, base + height(x)});
  b.FillSkyline(top.span(), base - 0.01f, c);
}

void Buildings(ShapeBatch& b, const View& v, float shift, float base, Color c, int seed, float minH, float maxH,
               bool windows, float ppu) {
  const float slot = 1.9f;
  const int first = static_cast<int>(std::floor((v.left - shift) / slot)) - 1;
  const int last = static_cast<int>(std::ceil((v.right - shift) / slot)) + 1;
  // The blocks first, then every lit window as one stamped run.
  for (int pass = 0; pass < (windows ? 2 : 1); ++pass) {
    b.SetStamping(pass == 1);
    for (int i = first; i <= last; ++i) {
      const float w = slot * (0.6f + 0.35f * Hash01(i * 5 + seed));
      const float x = static_cast<float>(i) * slot + shift + (slot - w) * Hash01(i * 9 + seed);
      const float h = minH + (maxH - minH) * Hash01(i * 13 + seed);
      // Ruins: some roofs are broken off at a slant.
      const float broken = Hash01(i * 17 + seed) < 0.4f ? h * 0.25f * Hash01(i * 19 + seed) : 0;
      if (pass == 0) {
        const Vector2 shape[4] = {{x, base}, {x + w, base}, {x + w, base + h - broken}, {x, base + h}};
        b.FillPolygon(shape, c);
        continue;
      }
      const float ww = 0.16f, wh = 0.22f;
      for (float wy = base + 0.4f; wy < base + h - broken - 0.4f; wy += 0.55f)
        for (float wx = x + 0.2f; wx < x + w - 0.3f; wx += 0.42f) {
          const int k = static_cast<int>(wx * 7.f + wy * 13.f) + seed;
          if (Hash01(k) < 0.62f) continue;
          b.FillRect({wx, wy, std::max(ww, 1.f / ppu), wh}, {1, 0.85f, 0.45f, 0.35f + 0.4f * Hash01(k + 1)});
        }
    }
  }
  b.SetStamping(false);
}

void Spires(ShapeBatch& b, const View& v, float shift, float base, Color c, int seed) {
  const float slot = 3.1f;
  const int first = static_cast<int>(std::floor((v.left - shift) / slot)) - 1;
  const int last = static_cast<int>(std::ceil((v.right - shift) / slot)) + 1;
  // The rocks first, then all their caps, so the caps are one stamped run.
  for (int pass = 0; pass < 2; ++pass) {
    b.SetStamping(pass == 1);
    for (int i = first; i <= last; ++i) {
      const float x = static_cast<float>(i) * slot + shift + slot * 0.4f * Hash01(i * 3 + seed);
      const float h = 2.5f + 4.5f * Hash01(i * 7 + seed);
      const float w = 0.6f + 0.6f * Hash01(i * 11 + seed);
      const Vector2 rock[4] = {{x - w * 0.7f, base}, {x + w * 0.7f, base}, {x + w * 0.4f, base + h}, {x - w * 0.4f, base + h}};
      if (pass == 0)
        b.FillPolygon(rock, c);
      else
        b.FillEllipse({x, base + h}, w * 0.9f, w * 0.45f, c);
    }
  }
  b.SetStamping(false);
}

void Temple(ShapeBatch& b, const View& v, float shift, float base, Color c) {
  // A long wall, and a temple with two stacked roofs every 28 units.
  b.FillRect({v.left - 1, base, v.right - v.left + 2, 1.1f}, c);
  const Color roof = Darken(c, 0.25f);
  const float slot = 28;
  const int first = static_cast<int>(std::floor((v.left - shift - 8) / slot));
  const int last = static_cast<int>(std::ceil((v.right - shift + 8) / slot));
  for (int i = first; i <= last; ++i) {
    const float x = static_cast<float>(i) * slot + shift;
    b.FillRect({x - 3.2f, base, 6.4f, 3.0f}, c);
    for (int p = 0; p < 5; ++p) b.FillRect({x - 2.9f + 1.4f * static_cast<float>(p), base, 0.3f, 2.6f}, Darken(c, 0.12f));
    const Vector2 roof1[4] = {{x - 4.4f, base + 2.9f}, {x + 4.4f, base + 2.9f}, {x + 2.8f, base + 3.9f}, {x - 2.8f, base + 3.9f}};
    b.FillPolygon(roof1, roof);
    b.FillRect({x - 2.2f, base + 3.9f, 4.4f, 1.3f}, c);
    const Vector2 roof2[4] = {{x - 3.3f, base + 5.1f}, {x + 3.3f, base + 5.1f}, {x + 0.4f, base + 6.4f}, {x - 0.4f, base + 6.4f}};
    b.FillPolygon(roof2, roof);
  }
}

void DrawLayer(ShapeBatch& b, const StageBackdrop& st, Silhouette kind, Color c, float parallax, bool far,
               const View& v, float viewX, float viewY, float ppu) {
  const float shift = viewX * (1 - parallax);
  const float base = st.floorY + (far ? 0.6f : 0.f) + (viewY - kCameraRestY) * (1 - parallax) * 0.5f;
  const int seed = st.seed + (far ? 17 : 71);
  switch (kind) {
    case Silhouette::Mountains:
      Skyline(b, v.left - 1, v.right + 1, 0.5f, base, shift, c, [seed](float x) {
        const float ridge = 1 - std::fabs(Noise(x / 3.f, seed) * 2 - 1);
        return 1.5f + 4.5f * ridge * (0.6f + 0.4f * Noise(x / 1.1f, seed + 5));
      });
      break;
    case Silhouette::Hills:
      Skyline(b, v.left - 1, v.right + 1, 0.4f, base, shift, c, [seed](float x) {
        return 1.0f + 0.7f * std::sin(x * 0.33f + static_cast<float>(seed % 17)) + 0.8f * Noise(x / 2.2f, seed);
      });
      break;
    case Silhouette::Dunes:
      Skyline(b, v.left - 1, v.right + 1, 0.4f, base, shift, c, [seed](float x) {
        return 0.7f + 0.45f * std::sin(x * 0.45f + static_cast<float>(seed % 13)) + 0.4f * Noise(x / 3.f, seed);
      });
      break;
    case Silhouette::Spires: Spires(b, v, shift, base, c, seed); break;
    case Silhouette::Temple: Temple(b, v, shift, base, c); break;
    case Silhouette::City:
      Buildings(b, v, shift, base, c, seed, far ? 2.5f : 1.2f, far ? 7.f : 3.8f, st.stars, ppu);
      break;
    case Silhouette::None: break;
  }
}

void DrawFloor(ShapeBatch& b, const StageBackdrop& st, const View& v, float ppu) {
  if (v.bottom >= st.floorY) return;
  const float x0 = v.left - 1, x1 = v.right + 1;
  const float depth = std::max(st.floorY - v.bottom, 0.5f) + 1;
  const float bottom = st.floorY - depth;
  const Color deep = Color::Lerp(st.floorTop, st.floorBottom, std::min(depth / 4.f, 1.f));
  // Bands that suggest a ground seen at a low angle, from the lowest up.
  struct Band {
    float lo, hi;
    Color color;
  };
  const Band bands[] = {{st.floorY - 1.9f, st.floorY - 1.8f, Fade(Darken(st.floorTop, 0.25f), 0.45f)},
                        {st.floorY - 0.75f, st.floorY - 0.69f, Fade(Darken(st.floorTop, 0.2f), 0.5f)},
                        {st.floorY - 0.14f, st.floorY - 0.08f, Fade(Darken(st.floorTop, 0.35f), 0.6f)}};
  // The ground and its bands are one unblended gradient (like the sky): each band is mixed into
  // the ground's colour at its own rows, its edges soft over one pixel. The top edge lies under the
  // rim drawn next.
  constexpr int kRows = 2 + 4 * static_cast<int>(sizeof(bands) / sizeof(bands[0]));
  const float pixel = 1 / ppu;
  float ys[kRows] = {bottom, st.floorY};
  int rows = 2;
  for (const Band& band : bands)
    for (const float y : {band.lo - pixel / 2, band.lo + pixel / 2, band.hi - pixel / 2, band.hi + pixel / 2})
      ys[rows++] = std::clamp(y, bottom, st.floorY);
  std::sort(ys, ys + rows);
  rows = static_cast<int>(std::unique(ys, ys + rows) - ys);
  Color colors[kRows];
  for (int i = 0; i < rows; ++i) {
    const float y = ys[i];
    Color c = Color::Lerp(deep, st.floorTop, (y - bottom) / depth);
    for (const Band& band : bands) {  // the band's share of the pixel row centred on y
      const float share =
          std::clamp((std::min(y + pixel / 2, band.hi) - std::max(y - pixel / 2, band.lo)) / pixel, 0.f, 1.f);
      c = Color::Lerp(c, {band.color.r, band.color.g, band.color.b, 1}, band.color.a * share);
    }
    colors[i] = c;
  }
  b.SetBlend(BlendMode::Opaque);
  b.FillRows(x0, x1, std::span(ys, static_cast<std::size_t>(rows)), std::span(colors, static_cast<std::size_t>(rows)));
  b.SetBlend(BlendMode::Alpha);
  // The rim, and tufts and stones fixed to the world, small enough to stamp.
  b.SetStamping(true);
  b.FillRect({x0, st.floorY - 0.08f, x1 - x0, 0.12f}, Lighten(st.floorTop, 0.2f));
  const int first = static_cast<int>(std::floor(x0 / 0.9f)), last = static_cast<int>(std::ceil(x1 / 0.9f));
  for (int i = first; i <= last; ++i) {
    const float h = Hash01(i * 29 + st.seed);
    const float x = static_cast<float>(i) * 0.9f + 0.6f * Hash01(i * 31 + st.seed);
    const float y = st.floorY - 0.15f - 2.2f * Hash01(i * 37 + st.seed);
    if (h < 0.45f)
      b.FillCircle({x, y}, 0.05f + 0.06f * h, Fade(Darken(st.floorTop, 0.3f), 0.7f));
    else if (h < 0.8f)
      b.FillRect({x, y, 0.35f + 0.3f * h, std::max(0.04f, 1.5f / ppu)}, Fade(Lighten(st.floorTop, 0.25f), 0.5f));
  }
}

}  // namespace

void DrawStage(const StageBackdrop& stage, WorldDrawContext& ctx, float clock) {
  ShapeBatch& b = ctx.batch;
  b.SetTransform(ctx.worldToPixels);
  const View v = VisibleWorld(ctx);
  const float ppu = std::max(ctx.pixelsPerUnit, 1e-3f);
  // Wide plain areas fill faster untextured; only the backdrop's small pieces are stamped.
  b.SetStamping(false);
  DrawSky(b, stage, v);
  // The sky is the widest fill of the frame: the rasteriser starts on it while the rest is sent.
  b.MarkRasterPoint();
  if (stage.stars) {  // small round things: stamped
    b.SetStamping(true);
    DrawNightSky(b, stage, v, clock, ppu);
    b.SetStamping(false);
  }
  DrawLayer(b, stage, stage.far, stage.farColor, stage.farParallax, true, v, ctx.view.center.x, ctx.view.center.y, ppu);
  DrawLayer(b, stage, stage.near, stage.nearColor, stage.nearParallax, false, v, ctx.view.center.x, ctx.view.center.y,
            ppu);
  DrawFloor(b, stage, v, ppu);
  b.SetStamping(true);
}

}  // namespace vorlix
