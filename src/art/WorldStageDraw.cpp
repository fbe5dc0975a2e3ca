// The painted depth of a stage: the sky gradient (stars and a moon at night), a far and a near
// silhouette layer that slide against the camera with parallax, and the floor band with marks
// fixed to the world so a moving camera reads as movement. Outlines are sampled per frame over
// the visible span only, into arrays on the stack. The sky is painted only where neither layer
// stands solid in front of it, a far skyline only where the near one leaves it to be seen, and the
// blocks of a layer fill their insides without blending: filling pixels only to paint over them is
// the costliest thing a software rasteriser does, and blending them the next.
#include <algorithm>
#include <array>
#include <cmath>
#include <tuple>

#include "art/StageBackdrop.h"
#include "art/WorldDraw.h"
#include "platform/render/ShapeBatch.h"
#include "platform/render/WorldPaint.h"

namespace vorlix {
namespace {

using namespace paint;

constexpr float kSkyDepth = 10;         // world units over which the sky turns from bottom to top colour
constexpr float kCameraRestY = 1;       // the fight camera's height at rest
constexpr float kFloorOverlap = 0.05f;  // how far the sky reaches under the floor's top edge
constexpr float kCoverInset = 2.5f;     // pixels: how far inside a layer's outline the sky stops
constexpr float kSkylineMargin = 3;     // pixels: how far under its outline a hidden skyline body stops
constexpr float kNarrowSkyColumn = 48;  // pixels: the width columns of sky are gathered to over a layer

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

/// Where the far layer is solid: from its foot up to `top` between x0 and x1 (world units), a few
/// pixels inside what it paints, so the sky can stop there instead of being painted over.
struct Cover {
  float x0, x1, top;
};

/// Spans left to right, not overlapping.
struct Covers {
  std::array<Cover, 160> c{};
  std::size_t n = 0;
  void Add(float x0, float x1, float top) {
    if (n < c.size() && x1 > x0) c[n++] = {x0, x1, top};
  }
};

/// One column of sky from `bottom` up to `top`: a row at each of the gradient's bends between, so
/// each band is exact.
void SkyColumn(ShapeBatch& b, const StageBackdrop& st, float x0, float x1, float bottom, float top) {
  if (top <= bottom || x1 <= x0) return;
  auto at = [&](float y) {
    return Color::Lerp(st.skyBottom, st.skyTop, Clamp01((y - st.floorY) / kSkyDepth));
  };
  float ys[4];
  Color colors[4];
  int rows = 0;
  for (const float y : {bottom, st.floorY, st.floorY + kSkyDepth, top}) {
    if (y < bottom || y > top || (rows > 0 && y <= ys[rows - 1])) continue;
    ys[rows] = y;
    colors[rows++] = at(y);
  }
  b.FillRows(x0, x1, std::span(ys, static_cast<std::size_t>(rows)),
             std::span(colors, static_cast<std::size_t>(rows)));
}

/// Where a layer hides the sky: its covers, standing on `foot` (world units).
struct Standing {
  const Covers& covers;
  float foot;
};

/// Sky columns side by side, each to be filled from its bottom up to one height. Each column is
/// two more triangles or so, so where a layer stands, a column above `floor` is gathered until it
/// is `narrow` wide, at the lowest of its bottoms.
struct SkyColumns {
  struct Column {
    float x0, x1, bottom;
  };
  std::array<Column, 4 * std::tuple_size_v<decltype(Covers::c)> + 2> c{};
  std::size_t n = 0;
  float floor, narrow;
  void Add(float a, float z, float bottom) {
    if (z <= a) return;
    if (n > 0) {
      Column& last = c[n - 1];
      const bool gathering = bottom > floor && last.bottom > floor && last.x1 - last.x0 < narrow;
      if (last.bottom == bottom || gathering) {
        last.x1 = z;
        last.bottom = std::min(last.bottom, bottom);
        return;
      }
    }
    if (n < c.size()) c[n++] = {a, z, bottom};
  }
};

/// A walk over a layer's covers from left to right: where they change and how high they stand.
struct CoverWalk {
  const Covers& covers;
  std::size_t i = 0;
  /// The next x after `x` where what covers changes (`limit` when none does before it).
  float NextEdge(float x, float limit) {
    while (i < covers.n && covers.c[i].x1 <= x) ++i;
    if (i == covers.n) return limit;
    return std::min(limit, covers.c[i].x0 > x ? covers.c[i].x0 : covers.c[i].x1);
  }
  /// The cover's top over [x, next edge), or false when nothing covers it.
  bool TopAt(float x, float& top) const {
    if (i == covers.n || covers.c[i].x0 > x || covers.c[i].x1 <= x) return false;
    top = covers.c[i].top;
    return true;
  }
};

/// The sky, everywhere the far and the near layer do not hide it. Where the floor shows, it hides
/// everything below its top edge, so the sky stops just under it. Below the far layer's foot the
/// sky is one band of columns that stop where the near layer stands, standing on the floor; above
/// it another, from the highest of the layers' tops to the top of the view.
void DrawSky(ShapeBatch& b, const StageBackdrop& st, const View& v, Standing far, Standing near, float ppu) {
  const float x0 = v.left - 1, x1 = v.right + 1, top = v.top + 1;
  const bool floorShows = v.bottom < st.floorY;
  const float low = floorShows ? st.floorY - kFloorOverlap : v.bottom - 1;
  const float hidden = floorShows ? st.floorY : low;  // what lies below is hidden anyway
  const float foot = std::clamp(far.foot, low, top);
  const float narrow = kNarrowSkyColumn / ppu;
  SkyColumns lower{{}, 0, low, narrow}, upper{{}, 0, foot, narrow};
  CoverWalk farWalk{far.covers}, nearWalk{near.covers};
  for (float x = x0; x < x1;) {
    const float z = std::min(farWalk.NextEdge(x, x1), nearWalk.NextEdge(x, x1));
    float farTop = 0, nearTop = 0;
    const bool farStands = farWalk.TopAt(x, farTop), nearStands = nearWalk.TopAt(x, nearTop);
    float bottom = low;
    if (nearStands && near.foot <= hidden) bottom = std::clamp(nearTop, low, foot);
    lower.Add(x, z, bottom);
    bottom = farStands ? std::max(foot, farTop) : foot;
    if (nearStands && near.foot <= bottom) bottom = std::max(bottom, nearTop);
    upper.Add(x, z, std::min(bottom, top));
    x = z;
  }
  // The sky hides nothing: it replaces rather than blends, and its edges lie off the screen or
  // under the floor and the layers.
  b.SetBlend(BlendMode::Opaque);
  for (std::size_t i = 0; i < lower.n; ++i)
    SkyColumn(b, st, lower.c[i].x0, lower.c[i].x1, lower.c[i].bottom, foot);
  for (std::size_t i = 0; i < upper.n; ++i)
    SkyColumn(b, st, upper.c[i].x0, upper.c[i].x1, upper.c[i].bottom, top);
  b.SetBlend(BlendMode::Alpha);
}

void DrawNightSky(ShapeBatch& b, const StageBackdrop& st, const View& v, float clock, float ppu) {
  const float w = v.right - v.left, h = v.top - v.bottom;
  // Stars hang in the screen with a little parallax, twinkling.
  const float px = v.left * 0.05f;
  for (int i = 0; i < 70; ++i) {
    const float sx =
        v.left + std::fmod(Hash01(i * 3 + st.seed) * w * 1.3f - px + w * 1.3f, w * 1.3f) - w * 0.15f;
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

/// Where a layer stands: how far it has slid with the camera, its baseline and its seed.
struct LayerFrame {
  float shift, base;
  int seed;
};

bool IsSkyline(Silhouette kind) {
  return kind == Silhouette::Mountains || kind == Silhouette::Hills || kind == Silhouette::Dunes;
}

/// A skyline's outline: its height above the baseline at `x` (before the shift), sampled every
/// SkylineStep.
float SkylineHeight(Silhouette kind, float x, int seed) {
  switch (kind) {
    case Silhouette::Mountains: {
      const float ridge = 1 - std::fabs(Noise(x / 3.f, seed) * 2 - 1);
      return 1.5f + 4.5f * ridge * (0.6f + 0.4f * Noise(x / 1.1f, seed + 5));
    }
    case Silhouette::Hills:
      return 1.0f + 0.7f * std::sin(x * 0.33f + static_cast<float>(seed % 17)) + 0.8f * Noise(x / 2.2f, seed);
    case Silhouette::Dunes:
      return 0.7f + 0.45f * std::sin(x * 0.45f + static_cast<float>(seed % 13)) + 0.4f * Noise(x / 3.f, seed);
    default:
      return 0;
  }
}

float SkylineStep(Silhouette kind) {
  return kind == Silhouette::Mountains ? 0.5f : 0.4f;
}

/// The skyline's outline points over the view, in the world.
Outline<256> SkylineOutline(Silhouette kind, const View& v, const LayerFrame& f) {
  Outline<256> top;
  const float step = SkylineStep(kind), x0 = v.left - 1, x1 = v.right + 1;
  for (float x = std::floor((x0 - f.shift) / step) * step; x - step <= x1 - f.shift && top.n < 256; x += step)
    top.Add({x + f.shift, f.base + SkylineHeight(kind, x, f.seed)});
  return top;
}

/// The city's blocks: one in each slot, some with a roof broken off at a slant.
struct Block {
  float x, w, h, broken;
};
constexpr float kBlockSlot = 1.9f;

Block BlockAt(int i, const LayerFrame& f, float minH, float maxH) {
  const float w = kBlockSlot * (0.6f + 0.35f * Hash01(i * 5 + f.seed));
  const float x = static_cast<float>(i) * kBlockSlot + f.shift + (kBlockSlot - w) * Hash01(i * 9 + f.seed);
  const float h = minH + (maxH - minH) * Hash01(i * 13 + f.seed);
  const float broken = Hash01(i * 17 + f.seed) < 0.4f ? h * 0.25f * Hash01(i * 19 + f.seed) : 0;
  return {x, w, h, broken};
}

/// The slots of a layer laid out every `slot` that reach into the view.
std::pair<int, int> SlotsOver(const View& v, float shift, float slot) {
  return {static_cast<int>(std::floor((v.left - shift) / slot)) - 1,
          static_cast<int>(std::ceil((v.right - shift) / slot)) + 1};
}

float CityMin(bool far) {
  return far ? 2.5f : 1.2f;
}
float CityMax(bool far) {
  return far ? 7.f : 3.8f;
}

void Buildings(ShapeBatch& b, const View& v, const LayerFrame& f, Color c, float minH, float maxH,
               bool windows, float ppu) {
  const auto [first, last] = SlotsOver(v, f.shift, kBlockSlot);
  const float base = f.base;
  // The blocks first (their insides unblended), then every lit window as one stamped run.
  for (int pass = 0; pass < (windows ? 2 : 1); ++pass) {
    b.SetStamping(pass == 1);
    if (pass == 0) b.BeginSolidRun();
    for (int i = first; i <= last; ++i) {
      const auto [x, w, h, broken] = BlockAt(i, f, minH, maxH);
      if (pass == 0) {
        const Vector2 shape[4] = {{x, base}, {x + w, base}, {x + w, base + h - broken}, {x, base + h}};
        b.FillPolygon(shape, c);
        continue;
      }
      const float ww = 0.16f, wh = 0.22f;
      for (float wy = base + 0.4f; wy < base + h - broken - 0.4f; wy += 0.55f)
        for (float wx = x + 0.2f; wx < x + w - 0.3f; wx += 0.42f) {
          const int k = static_cast<int>(wx * 7.f + wy * 13.f) + f.seed;
          if (Hash01(k) < 0.62f) continue;
          b.FillRect({wx, wy, std::max(ww, 1.f / ppu), wh}, {1, 0.85f, 0.45f, 0.35f + 0.4f * Hash01(k + 1)});
        }
    }
    if (pass == 0) b.EndSolidRun();
  }
  b.SetStamping(false);
}

/// The spires' rocks: tapering from a foot 0.7 w wide on each side of x to a flat top 0.4 w wide.
struct Rock {
  float x, h, w;
};
constexpr float kRockSlot = 3.1f;

Rock RockAt(int i, const LayerFrame& f) {
  return {static_cast<float>(i) * kRockSlot + f.shift + kRockSlot * 0.4f * Hash01(i * 3 + f.seed),
          2.5f + 4.5f * Hash01(i * 7 + f.seed), 0.6f + 0.6f * Hash01(i * 11 + f.seed)};
}

void Spires(ShapeBatch& b, const View& v, const LayerFrame& f, Color c) {
  const auto [first, last] = SlotsOver(v, f.shift, kRockSlot);
  const float base = f.base;
  // The rocks first (their insides unblended), then all their caps, so the caps are one stamped run.
  for (int pass = 0; pass < 2; ++pass) {
    b.SetStamping(pass == 1);
    if (pass == 0) b.BeginSolidRun();
    for (int i = first; i <= last; ++i) {
      const auto [x, h, w] = RockAt(i, f);
      const Vector2 rock[4] = {
          {x - w * 0.7f, base}, {x + w * 0.7f, base}, {x + w * 0.4f, base + h}, {x - w * 0.4f, base + h}};
      if (pass == 0)
        b.FillPolygon(rock, c);
      else
        b.FillEllipse({x, base + h}, w * 0.9f, w * 0.45f, c);
    }
    if (pass == 0) b.EndSolidRun();
  }
  b.SetStamping(false);
}

/// The temple layer: a long wall kWallHeight tall, and a temple kTempleHalf wide on each side of
/// its middle every kTempleSlot, its hall kHallHeight tall under two stacked roofs.
constexpr float kWallHeight = 1.1f, kTempleSlot = 28, kTempleHalf = 3.2f, kHallHeight = 3.0f;

std::pair<int, int> TemplesOver(const View& v, float shift) {
  return {static_cast<int>(std::floor((v.left - shift - 8) / kTempleSlot)),
          static_cast<int>(std::ceil((v.right - shift + 8) / kTempleSlot))};
}

void Temple(ShapeBatch& b, const View& v, const LayerFrame& f, Color c) {
  const float base = f.base;
  const auto [first, last] = TemplesOver(v, f.shift);
  // The wall and the halls first, their insides unblended; the temples stand apart, so each one's
  // pillars and roofs can follow.
  b.BeginSolidRun();
  b.FillRect({v.left - 1, base, v.right - v.left + 2, kWallHeight}, c);
  for (int i = first; i <= last; ++i)
    b.FillRect(
        {static_cast<float>(i) * kTempleSlot + f.shift - kTempleHalf, base, 2 * kTempleHalf, kHallHeight}, c);
  b.EndSolidRun();
  const Color roof = Darken(c, 0.25f);
  for (int i = first; i <= last; ++i) {
    const float x = static_cast<float>(i) * kTempleSlot + f.shift;
    for (int p = 0; p < 5; ++p)
      b.FillRect({x - 2.9f + 1.4f * static_cast<float>(p), base, 0.3f, 2.6f}, Darken(c, 0.12f));
    const Vector2 roof1[4] = {
        {x - 4.4f, base + 2.9f}, {x + 4.4f, base + 2.9f}, {x + 2.8f, base + 3.9f}, {x - 2.8f, base + 3.9f}};
    b.FillPolygon(roof1, roof);
    b.FillRect({x - 2.2f, base + 3.9f, 4.4f, 1.3f}, c);
    const Vector2 roof2[4] = {
        {x - 3.3f, base + 5.1f}, {x + 3.3f, base + 5.1f}, {x + 0.4f, base + 6.4f}, {x - 0.4f, base + 6.4f}};
    b.FillPolygon(roof2, roof);
  }
}

/// One of a stage's two layers as this frame sees it: a skyline's outline is sampled once, for
/// drawing it and for the sky behind it.
struct Layer {
  Silhouette kind;
  Color color;
  bool far;
  LayerFrame f;
  Outline<256> skyline;
};

Layer LayerOf(const StageBackdrop& st, bool far, const View& v, Vector2 viewCenter) {
  const float slide = 1 - (far ? st.farParallax : st.nearParallax);
  const LayerFrame f{viewCenter.x * slide,
                     st.floorY + (far ? 0.6f : 0.f) + (viewCenter.y - kCameraRestY) * slide * 0.5f,
                     st.seed + (far ? 17 : 71)};
  Layer l{far ? st.far : st.near, far ? st.farColor : st.nearColor, far, f, {}};
  if (IsSkyline(l.kind)) l.skyline = SkylineOutline(l.kind, v, l.f);
  return l;
}

/// Where a layer is solid over the view, `inset` inside its painted edges (see Cover).
Covers CoversOf(const Layer& l, const View& v, float inset) {
  Covers out;
  const LayerFrame& f = l.f;
  const float base = f.base;
  switch (l.kind) {
    case Silhouette::Mountains:
    case Silhouette::Hills:
    case Silhouette::Dunes: {
      // One seamless piece: each outline segment is solid up to its lower end.
      const Outline<256>& top = l.skyline;
      for (std::size_t i = 0; i + 1 < top.n; ++i)
        out.Add(top.p[i].x, top.p[i + 1].x, std::min(top.p[i].y, top.p[i + 1].y) - inset);
      break;
    }
    case Silhouette::City: {
      const auto [first, last] = SlotsOver(v, f.shift, kBlockSlot);
      for (int i = first; i <= last; ++i) {
        const Block k = BlockAt(i, f, CityMin(l.far), CityMax(l.far));
        out.Add(k.x + inset, k.x + k.w - inset, base + k.h - k.broken - inset);
      }
      break;
    }
    case Silhouette::Spires: {
      const auto [first, last] = SlotsOver(v, f.shift, kRockSlot);
      for (int i = first; i <= last; ++i) {  // the upright middle of each rock
        const Rock r = RockAt(i, f);
        out.Add(r.x - r.w * 0.4f + inset, r.x + r.w * 0.4f - inset, base + r.h - inset);
      }
      break;
    }
    case Silhouette::Temple: {
      const auto [first, last] = TemplesOver(v, f.shift);
      float x = v.left - 1;
      for (int i = first; i <= last; ++i) {
        const float mid = static_cast<float>(i) * kTempleSlot + f.shift;
        out.Add(x, mid - kTempleHalf + inset, base + kWallHeight - inset);
        out.Add(mid - kTempleHalf + inset, mid + kTempleHalf - inset, base + kHallHeight - inset);
        x = mid + kTempleHalf - inset;
      }
      out.Add(x, v.right + 1, base + kWallHeight - inset);
      break;
    }
    case Silhouette::None:
      break;
  }
  return out;
}

/// The lowest top of `covers` over [a, b] when they cover all of it without a gap; false otherwise.
/// `from` walks the covers left to right over calls with rising `a`.
bool LowestCoverOver(const Covers& covers, float a, float b, std::size_t& from, float& lowest) {
  while (from < covers.n && covers.c[from].x1 <= a) ++from;
  float x = a;
  lowest = 1e30f;
  for (std::size_t i = from; i < covers.n && covers.c[i].x0 <= x; ++i) {
    lowest = std::min(lowest, covers.c[i].top);
    x = covers.c[i].x1;
    if (x >= b) return true;
  }
  return false;
}

/// How high the body of a skyline (`l`) is hidden at each of its outline's points by the layer in
/// front of it (`front`, standing from `frontFoot`): to the lowest solid top of that layer over the
/// outline's neighbouring points, kept `margin` below the outline there; its own base where the
/// layer in front leaves a gap or stands higher than its foot.
void HiddenBottoms(const Layer& l, const Covers& front, float frontFoot, float margin,
                   std::array<float, 256>& out) {
  const Outline<256>& top = l.skyline;
  const float base = l.f.base - 0.01f;
  std::size_t from = 0;
  for (std::size_t i = 0; i < top.n; ++i) {
    const std::size_t p = i > 0 ? i - 1 : i, q = i + 1 < top.n ? i + 1 : i;
    float hidden = base, lowest = 0;
    if (frontFoot <= base && LowestCoverOver(front, top.p[p].x, top.p[q].x, from, lowest)) {
      const float under = std::min({top.p[p].y, top.p[i].y, top.p[q].y}) - margin;
      hidden = std::max(base, std::min(lowest, under));
    }
    out[i] = hidden;
  }
}

/// Draws a layer; a skyline leaves out its body where `front` (the near layer's covers, standing
/// from `frontFoot`) hides it.
void DrawLayer(ShapeBatch& b, const StageBackdrop& st, const Layer& l, const View& v, float ppu,
               const Covers& front = {}, float frontFoot = 0) {
  if (IsSkyline(l.kind)) {
    std::array<float, 256> bottoms;
    HiddenBottoms(l, front, frontFoot, kSkylineMargin / ppu, bottoms);
    b.FillSkyline(l.skyline.span(), l.f.base - 0.01f, l.color, std::span(bottoms.data(), l.skyline.n));
  } else if (l.kind == Silhouette::Spires) {
    Spires(b, v, l.f, l.color);
  } else if (l.kind == Silhouette::Temple) {
    Temple(b, v, l.f, l.color);
  } else if (l.kind == Silhouette::City) {
    Buildings(b, v, l.f, l.color, CityMin(l.far), CityMax(l.far), st.stars, ppu);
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
  b.FillRows(x0, x1, std::span(ys, static_cast<std::size_t>(rows)),
             std::span(colors, static_cast<std::size_t>(rows)));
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
      b.FillRect({x, y, 0.35f + 0.3f * h, std::max(0.04f, 1.5f / ppu)},
                 Fade(Lighten(st.floorTop, 0.25f), 0.5f));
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
  const Layer far = LayerOf(stage, true, v, ctx.view.center),
              near = LayerOf(stage, false, v, ctx.view.center);
  // The sky stops where the far or the near layer stands solid in front of it.
  const float inset = kCoverInset / ppu;
  const Covers farCovers = far.color.a >= 0.999f ? CoversOf(far, v, inset) : Covers{};
  const Covers nearCovers = near.color.a >= 0.999f ? CoversOf(near, v, inset) : Covers{};
  b.SetFillSource("sky");
  // The far layer's foot reaches into its body by the inset; the near one stands on its base, which at
  // rest lies on the floor's top edge, where the floor's rim covers its lower fringe.
  DrawSky(b, stage, v, {farCovers, far.f.base + inset}, {nearCovers, near.f.base}, ppu);
  // The sky is the widest fill of the frame: the rasteriser starts on it while the rest is sent.
  b.MarkRasterPoint();
  if (stage.stars) {  // small round things: stamped
    b.SetStamping(true);
    DrawNightSky(b, stage, v, clock, ppu);
    b.SetStamping(false);
  }
  b.SetFillSource("far layer");
  DrawLayer(b, stage, far, v, ppu, nearCovers, near.f.base);
  b.SetFillSource("near layer");
  DrawLayer(b, stage, near, v, ppu);
  b.SetFillSource("floor");
  DrawFloor(b, stage, v, ppu);
  b.SetStamping(true);
}

}  // namespace vorlix
