// The glowing shapes of the fight: bolts, beams, energy balls, discs, blasts, flashes, auras,
// sparks, stun stars and shield bubbles, and the plain props (rectangles, discs, clouds). Every
// shape is drawn in its object's local space, so rotation, scale and mirroring come from the
// transform; `age` (seconds since the object appeared) animates it.
#include <algorithm>
#include <cmath>

#include "art/WorldDraw.h"
#include "art/WorldShape.h"
#include "platform/core/GameObject.h"
#include "platform/render/ShapeBatch.h"
#include "platform/render/WorldPaint.h"

namespace vorlix {
namespace {

using namespace paint;

// Everything one shape routine needs for a single draw call. It holds references to the batch and
// the shape, so it must not outlive that call.
struct ShapeFrame {
  ShapeBatch& b;
  const WorldShape& s;
  Color c;           // the shape's colour
  float glow;        // 0..1
  float t;           // age, seconds
  float clock;       // real seconds
  float pixelScale;  // pixels per local unit
};

// The size is the full length and thickness, centred on the origin. The head's centre sits one
// radius short of the front end so that the round nose lands exactly on it: with length 2 and
// thickness 0.4, r is 0.2, the centre is at x 0.8 and the nose at x 1.
void DrawBolt(ShapeFrame& f) {
  const float len = std::max(f.s.size.x, 0.01f), th = std::max(f.s.size.y, 0.01f);
  const float r = th * 0.5f;
  // A teardrop: a round head at +x and a pointed tail behind it.
  Outline<40> drop;
  const Vector2 head{len * 0.5f - r, 0};
  for (int i = 0; i <= 16; ++i) drop.Add(Polar(head, r, -90.f + 180.f * static_cast<float>(i) / 16.f));
  drop.Add({-len * 0.5f, 0});
  const float flicker = 0.85f + 0.15f * std::sin(f.t * 45.f);
  f.b.GlowPolygon(drop.span(), th * 0.9f * f.glow, Fade(f.c, 0.55f * f.glow));
  f.b.FillPolygon(drop.span(), f.c);
  Outline<40> core;
  // The bright core is the same outline squeezed and shifted forward by 8% of the length. It runs
  // from -0.32 to 0.48 of the length, so it sits close to the nose and leaves more of the tail in
  // the plain colour.
  for (std::size_t i = 0; i < drop.n; ++i)
    core.Add({drop.p[i].x * 0.8f + len * 0.08f, drop.p[i].y * 0.45f * flicker});
  f.b.FillPolygon(core.span(), Lighten(f.c, 0.85f));
}

// Unlike the bolt, the beam starts at the local origin and extends along +x, so the object's
// position is where the beam leaves the hand.
void DrawBeam(ShapeFrame& f) {
  const float full = std::max(f.s.size.x, 0.01f), th = std::max(f.s.size.y, 0.01f);
  // The beam starts at 15% of its length and reaches all of it after about 0.1 s (0.85 x 0.12);
  // the min holds it there.
  const float len = full * std::min(1.f, 0.15f + f.t / 0.12f);  // shoots out from the hand
  const float pulse = 1.f + 0.08f * std::sin(f.t * 38.f) + 0.04f * std::sin(f.t * 91.f);
  const float half = th * 0.5f * pulse;
  const Rect body{0, -half, len, half * 2};
  Outline<4> glowBox;
  glowBox.Add({0, -half});
  glowBox.Add({len, -half});
  glowBox.Add({len, half});
  glowBox.Add({0, half});
  f.b.GlowPolygon(glowBox.span(), th * 0.6f * f.glow, Fade(f.c, 0.45f * f.glow));
  f.b.FillRect(body, Fade(f.c, 0.9f), half);
  f.b.FillRect({0, -half * 0.55f, len, half * 1.1f}, Lighten(f.c, 0.55f), half * 0.55f);
  f.b.FillRect({0, -half * 0.25f, len, half * 0.5f}, Lighten(f.c, 0.95f), half * 0.25f);
  // Ripples running along the beam, and the ball of energy at the hands and at the head.
  for (int i = 0; i < 6; ++i) {
    // Six ripples a sixth of the beam apart travel 1.6 full lengths a second and wrap at the full
    // length. At 0.5 s ripple 0 is at 0.8 of the length, and ripple 3 wraps from 1.3 to 0.3. While
    // the beam is still growing, those beyond its current tip are skipped.
    const float x = std::fmod(f.t * full * 1.6f + static_cast<float>(i) * full / 6.f, full);
    if (x > len) continue;
    f.b.Ring({x, 0}, half * 0.8f, half * 0.14f, Fade(Lighten(f.c, 0.7f), 0.3f));
  }
  const float ball = th * 0.45f * pulse;
  f.b.Glow({0, 0}, ball, ball * 0.8f * f.glow, Fade(f.c, 0.6f));
  f.b.FillCircle({0, 0}, ball, f.c);
  f.b.FillCircle({0, 0}, ball * 0.6f, Lighten(f.c, 0.9f));
  f.b.FillCircle({len, 0}, half * 1.15f, Lighten(f.c, 0.4f));
  f.b.Glow({len, 0}, half * 1.2f, half * 1.4f * f.glow, Fade(f.c, 0.6f));
}

void DrawBall(ShapeFrame& f) {
  // The size's x alone sets the diameter, and the radius breathes by 5% either way.
  const float r = std::max(f.s.size.x, 0.01f) * 0.5f * (1.f + 0.05f * std::sin(f.t * 20.f));
  f.b.Glow({0, 0}, r, r * 0.8f * f.glow, Fade(f.c, 0.55f * f.glow));
  f.b.FillCircle({0, 0}, r, f.c);
  f.b.FillCircle({r * 0.08f, r * 0.08f}, r * 0.68f, Lighten(f.c, 0.45f));
  f.b.FillCircle({r * 0.15f, r * 0.15f}, r * 0.38f, Lighten(f.c, 0.9f));
  // Energy crackling over the surface.
  for (int i = 0; i < 3; ++i) {
    // The three arcs start 120 degrees apart but turn at 160, 200 and 240 degrees a second, so
    // their spacing keeps changing and the surface doesn't look like one rigid wheel.
    const float a = f.t * (160.f + 40.f * static_cast<float>(i)) + 120.f * static_cast<float>(i);
    f.b.Arc({0, 0}, r * 0.9f, a, 70.f, r * 0.07f, Fade(Lighten(f.c, 0.8f), 0.7f));
  }
}

void DrawDisc(ShapeFrame& f) {
  const float rx = std::max(f.s.size.x, 0.01f) * 0.5f, ry = std::max(f.s.size.y, 0.01f) * 0.5f;
  f.b.GlowEllipse({0, 0}, rx, ry, ry * 1.2f * f.glow, Fade(f.c, 0.5f * f.glow));
  f.b.FillEllipse({0, 0}, rx, ry, Fade(f.c, 0.85f));
  f.b.FillEllipse({0, 0}, rx * 0.65f, ry * 0.55f, Fade(Lighten(f.c, 0.6f), 0.9f));
  // The spin: bright marks running round the rim.
  for (int i = 0; i < 3; ++i) {
    // 900 degrees a second is two and a half turns. Scaling cosine by rx and sine by ry keeps the
    // marks on the flattened rim.
    const float a = (f.t * 900.f + 120.f * static_cast<float>(i)) * kDeg2Rad;
    const Vector2 p{rx * 0.8f * std::cos(a), ry * 0.8f * std::sin(a)};
    f.b.FillCircle(p, ry * 0.35f, Fade(Lighten(f.c, 0.95f), 0.9f));
  }
}

// The explosion is a cycle of 0.8 s driven by age, so an object left enabled for longer shows it
// again from the start.
void DrawBlast(ShapeFrame& f) {
  const float R = std::max(f.s.size.x, 0.01f) * 0.5f;
  const float period = 0.8f;
  const float p = std::fmod(f.t, period) / period;
  // Eases out: the ring leaps outward at first and slows as it nears full size. At 0.4 s p is 0.5,
  // which gives a grow of 0.75 and a radius of 0.825 R, with fade down to 0.5.
  const float grow = 1.f - (1.f - p) * (1.f - p);
  const float fade = 1.f - p;
  const float r = R * (0.3f + 0.7f * grow);
  f.b.SetBlend(BlendMode::Additive);
  // The hot centre lives only for the first 35% of the cycle, 0.28 s, and shrinks to nothing by
  // then, so leaving this branch causes no visible jump.
  if (p < 0.35f) {
    const float core = (1.f - p / 0.35f);
    f.b.Glow({0, 0}, r * 0.7f, R * 0.4f, Fade(Lighten(f.c, 0.6f), core * 0.8f));
    f.b.FillCircle({0, 0}, r * 0.6f * core, Fade(Lighten(f.c, 0.9f), core));
  }
  f.b.Ring({0, 0}, r, R * 0.22f * fade + R * 0.03f, Fade(f.c, fade));
  f.b.Ring({0, 0}, r * 0.92f, R * 0.08f * fade, Fade(Lighten(f.c, 0.8f), fade));
  // Flames licking outward from the ring.
  for (int i = 0; i < 10; ++i) {
    // Each flame swings up to 13 degrees around its own 36 degree slot. Adding the index to the
    // sine's phase keeps the ten from swinging together.
    const float a = 36.f * static_cast<float>(i) + 13.f * std::sin(f.clock * 7.f + static_cast<float>(i));
    const float l = R * 0.25f * fade * (0.6f + 0.4f * Hash01(i));
    const Vector2 base = Polar({0, 0}, r, a);
    const Vector2 tip = Polar({0, 0}, r + l, a);
    f.b.Line(base, tip, R * 0.06f * fade + 0.01f, Fade(Lighten(f.c, 0.3f), fade * 0.8f));
  }
  // The additive mode set above belongs to the shared batch, so it has to be undone before
  // returning.
  f.b.SetBlend(BlendMode::Alpha);
}

void DrawFlash(ShapeFrame& f) {
  const float R = std::max(f.s.size.x, 0.01f) * 0.5f;
  // Full strength for 0.15 s, then an exponential decay: about 0.2 one second later, and under the
  // 0.01 cut-off roughly 3 s after the object was enabled.
  const float strength = f.t < 0.15f ? 1.f : std::exp(-(f.t - 0.15f) * 1.6f);
  if (strength < 0.01f) return;
  const Color c = Fade(f.c, strength);
  f.b.FillCircle({0, 0}, R * 0.55f, Fade(Lighten(c, 0.6f), 0.55f));
  f.b.Glow({0, 0}, R * 0.2f, R * 0.8f, Fade(c, 0.8f));
  // Rays turning slowly.
  const float spin = f.t * 25.f;
  for (int i = 0; i < 12; ++i) {
    const float a = spin + 30.f * static_cast<float>(i);
    // Ray lengths are picked by index alone, so a ray keeps its length while the whole burst
    // turns.
    const float l = R * (0.55f + 0.45f * Hash01(i * 7 + 3));
    const Vector2 tri[3] = {Polar({0, 0}, R * 0.08f, a - 90.f), Polar({0, 0}, l, a),
                            Polar({0, 0}, R * 0.08f, a + 90.f)};
    f.b.FillPolygon(tri, Fade(Lighten(c, 0.8f), 0.7f));
  }
  f.b.FillCircle({0, 0}, R * 0.18f, Lighten(c, 1));
}

void DrawAura(ShapeFrame& f) {
  // Flames from about the feet of the figure whose chest the aura sits on, rising above its head.
  const float w = std::max(f.s.size.x, 0.01f), h = std::max(f.s.size.y, 0.01f);
  // The flames' foot lies 60% of the height below the origin: an aura 2 units high spans from -1.2
  // to 0.8.
  const float base = -h * 0.6f;
  // Flames and sparks run on the shared clock instead of age, so enabling the object again doesn't
  // restart their motion.
  const float ck = f.clock;
  f.b.GlowEllipse({0, base + h * 0.48f}, w * 0.42f, h * 0.48f, w * 0.3f * f.glow, Fade(f.c, 0.3f * f.glow));
  constexpr int kTongues = 9;
  // The wide layer in the plain colour goes first, then a narrower, paler one at 80% of its height
  // on top, which forms the hot inside of the flame.
  for (int layer = 0; layer < 2; ++layer) {
    const Color c = layer == 0 ? Fade(f.c, 0.42f) : Fade(Lighten(f.c, 0.55f), 0.45f);
    const float spread = layer == 0 ? 0.85f : 0.5f;
    for (int i = 0; i < kTongues; ++i) {
      const float fi = static_cast<float>(i);
      const float u = fi / (kTongues - 1) - 0.5f;    // -0.5 .. 0.5 across
      // The middle tongue (u = 0) gets 1 and the outermost ones (u = 0.5 either way) get 0.35.
      // Before flicker, that makes them 100% and about 58% of the aura's height.
      const float tall = 1.f - std::fabs(u) * 1.3f;  // tallest in the middle
      // Flicker ranges from 0.5 to 1. The hash gives tongues differing speeds and the layer offset
      // separates the two layers, so they don't pulse in step.
      const float flick = 0.75f + 0.25f * std::sin(ck * (11.f + 2.7f * Hash01(i + layer * 31)) + fi * 1.9f);
      const float top = base + h * (0.35f + 0.65f * tall) * flick * (layer == 0 ? 1.f : 0.8f);
      const float sway = std::sin(ck * 7.f + fi * 1.3f) * w * 0.12f;
      f.b.Tongue(u * w * spread, base, top, w * (layer == 0 ? 0.15f : 0.1f), sway, c);
    }
  }
  // Sparks rising through it.
  f.b.SetBlend(BlendMode::Additive);
  for (int i = 0; i < 8; ++i) {
    // The fraction is a spark's progress from foot to top, wrapping back to 0. The second hash
    // staggers the starts; size and opacity shrink with height, which hides the wrap.
    const float p = std::fmod(ck * (0.9f + 0.3f * Hash01(i)) + Hash01(i + 11), 1.f);
    const Vector2 at{(Hash01(i + 5) - 0.5f) * w * 0.8f, base + p * h};
    f.b.FillCircle(at, w * 0.025f * (1.f - p) + 0.01f, Fade(Lighten(f.c, 0.8f), (1.f - p) * 0.9f));
  }
  f.b.SetBlend(BlendMode::Alpha);
}

void DrawSpark(ShapeFrame& f) {
  const float R = std::max(f.s.size.x, 0.01f) * 0.5f;
  // A spark lasts 0.35 s from the moment the object is enabled. After that p stays at 1, fade is 0
  // and nothing is drawn, even if the object remains active.
  const float p = std::min(f.t / 0.35f, 1.f);
  const float fade = 1.f - p;
  if (fade <= 0) return;
  f.b.Glow({0, 0}, R * 0.3f * (1 + p), R * 0.5f, Fade(f.c, fade * 0.8f));
  for (int i = 0; i < 8; ++i) {
    const float a = 45.f * static_cast<float>(i) + 20.f * Hash01(i);
    // Both ends move outward, and odd streaks reach only 70% as far. Halfway through, the inner
    // end is at 0.15 R and the outer at 0.675 R, or about 0.47 R for an odd streak.
    const float inner = R * 0.3f * p, outer = R * (0.35f + 0.65f * p) * (i % 2 ? 0.7f : 1.f);
    f.b.Line(Polar({0, 0}, inner, a), Polar({0, 0}, outer, a), R * 0.12f * fade + 0.01f,
             Fade(Lighten(f.c, 0.7f), fade));
  }
}

void DrawStar(ShapeBatch& b, Vector2 c, float r, float spin, Color color) {
  Outline<11> star;
  star.Add(c);
  for (int i = 0; i <= 10; ++i)
    star.Add(Polar(c, i % 2 ? r * 0.45f : r, spin + 90.f + 36.f * static_cast<float>(i)));
  b.FillPolygon(star.span(), color);
}

void DrawStars(ShapeFrame& f) {
  const float rx = f.s.size.x * 0.5f, ry = f.s.size.y * 0.5f;
  for (int i = 0; i < 3; ++i) {
    // The stars keep a third of a turn between them and complete an orbit in 1.5 s.
    const float a = (f.clock * 240.f + 120.f * static_cast<float>(i)) * kDeg2Rad;
    const float depth = 0.5f + 0.5f * std::sin(a);  // 1 in front, 0 behind the head
    // The minus sign ties height to depth: a star in front (sine 1) hangs at -0.6 ry, one at the
    // back (sine -1) at +0.6 ry. This makes the flat orbit look tilted toward the viewer.
    const Vector2 at{rx * std::cos(a), -ry * std::sin(a) * 0.6f};
    const float r = std::max(rx, 0.05f) * (0.2f + 0.08f * depth);
    // A dark star a quarter larger is drawn first with the same spin, so its edge remains visible
    // as an outline.
    DrawStar(f.b, at, r * 1.25f, f.clock * 200.f, Fade({0.3f, 0.2f, 0.05f, 1}, f.c.a * 0.6f));
    DrawStar(f.b, at, r, f.clock * 200.f, Fade(f.c, 0.55f + 0.45f * depth));
  }
}

void DrawBubble(ShapeFrame& f) {
  const float pulse = 1.f + 0.03f * std::sin(f.clock * 8.f);
  const float rx = f.s.size.x * 0.5f * pulse, ry = f.s.size.y * 0.5f * pulse;
  // The segment count follows the bubble's radius in pixels, not in local units, so the rim's
  // smoothness depends on how large it appears.
  const int seg = SegmentsFor(std::max(rx, ry) * f.pixelScale);
  Outline<64> e;
  Ellipse(e, {0, 0}, rx, ry, seg);
  f.b.FillEllipse({0, 0}, rx, ry, Fade(f.c, 0.55f));
  f.b.GlowEllipse({0, 0}, rx, ry, rx * 0.12f * f.glow, Fade(f.c, 0.5f));
  // The rim, brighter on top, and a glint.
  f.b.StrokePolyline(e.span(), std::max(0.04f, rx * 0.05f),
                     Fade(Lighten(f.c, 0.6f), std::min(1.f, f.c.a * 2.4f)), true);
  Outline<16> glint;
  for (int i = 0; i < 10; ++i) {
    // The glint is an open arc from 105 to 155 degrees at 78% of the radii, which places it inside
    // the rim at the upper left in local space.
    const float a = (105.f + 50.f * static_cast<float>(i) / 9.f) * kDeg2Rad;
    glint.Add({rx * 0.78f * std::cos(a), ry * 0.78f * std::sin(a)});
  }
  f.b.StrokePolyline(glint.span(), std::max(0.05f, rx * 0.06f),
                     Fade({1, 1, 1, 1}, std::min(1.f, f.c.a * 2.f)), false);
}

void DrawCloud(ShapeFrame& f, PixelSize screen) {
  const float w = f.s.size.x, h = f.s.size.y;
  const Color c = f.c;
  // Clouds drift above the fight, often wholly out of the view: those send nothing.
  const Rect box =
      TransformedBounds(f.b.transform(), {-0.5f * w - 0.7f * h, -0.6f * h, w + 1.4f * h, 1.4f * h});
  // The batch's transform already maps to pixels, so the box compares directly with the screen
  // size. The box must enclose all the puffs: the highest one reaches 0.75 h against the box's 0.8
  // h. Enlarging or moving a puff may require a larger box, or clouds would vanish while still
  // partly in view.
  if (box.xMax() < 0 || box.yMax() < 0 || box.x > static_cast<float>(screen.w) ||
      box.y > static_cast<float>(screen.h))
    return;
  // Puffs along a flat base, the middle ones biggest.
  static constexpr float kPuffs[][3] = {{-0.36f, -0.05f, 0.32f},
                                        {-0.15f, 0.15f, 0.45f},
                                        {0.1f, 0.2f, 0.5f},
                                        {0.32f, 0.02f, 0.36f},
                                        {0.0f, -0.12f, 0.4f}};
  // A row holds x as a share of the width, y as a share of the height and a radius as a share of
  // the height. For a 4 x 2 cloud the third puff is centred at (0.4, 0.4) with radii 1.2 and 1.1.
  for (const auto& p : kPuffs) f.b.FillEllipse({p[0] * w, p[1] * h}, p[2] * h * 1.2f, p[2] * h * 1.1f, c);
  f.b.FillRect({-w * 0.4f, -h * 0.4f, w * 0.8f, h * 0.35f}, c, h * 0.17f);
  f.b.FillEllipse({0.05f * w, 0.28f * h}, h * 0.35f, h * 0.22f, Fade(Lighten(c, 0.6f), 0.5f));
}

void DrawRect(ShapeFrame& f) {
  const float w = f.s.size.x, h = f.s.size.y;
  const Rect r{-w * 0.5f, -h * 0.5f, w, h};
  if (IsScreenOverlay(f.s)) {
    // A whole screen of plain colour fills faster without sampling the stamps' white patch.
    f.b.SetStamping(false);
    f.b.FillRect(r, f.c);
    // Stamping is a setting of the shared batch, so it must be on again for the shapes drawn after
    // this overlay.
    f.b.SetStamping(true);
    return;
  }
  // Props get corners of 18% of the shorter side, so a 2 x 1 crate has a corner of 0.18. The
  // darker rectangle drawn first extends 0.04 units on each side and shows as the border.
  const float corner = std::min(w, h) * 0.18f;
  f.b.FillRect({r.x - 0.04f, r.y - 0.04f, w + 0.08f, h + 0.08f}, Darken(f.c, 0.55f), corner);
  f.b.FillRect(r, f.c, corner);
  f.b.FillRect({r.x + w * 0.12f, r.y + h * 0.05f, w * 0.22f, h * 0.88f}, Lighten(f.c, 0.25f), corner * 0.5f);
  f.b.FillRect({r.x + w * 0.66f, r.y + h * 0.05f, w * 0.24f, h * 0.9f}, Darken(f.c, 0.2f), corner * 0.5f);
  // WorldShape's glow defaults to 1, so a prop has a halo unless its glow is set to 0.
  if (f.glow > 0)
    f.b.GlowPolygon(
        std::array<Vector2, 4>{{{r.x, r.y}, {r.xMax(), r.y}, {r.xMax(), r.yMax()}, {r.x, r.yMax()}}},
        std::min(w, h) * 0.3f * f.glow, Fade(f.c, 0.4f));
}

void DrawCircle(ShapeFrame& f) {
  const float rx = f.s.size.x * 0.5f, ry = f.s.size.y * 0.5f;
  // The halo's width follows the smaller radius, which keeps it in proportion on a very flat
  // ellipse.
  if (f.glow > 0) f.b.GlowEllipse({0, 0}, rx, ry, std::min(rx, ry) * 0.5f * f.glow, Fade(f.c, 0.5f * f.glow));
  f.b.FillEllipse({0, 0}, rx, ry, f.c);
}

}  // namespace

// One side above 30 units is enough, and exactly 30 still counts as a prop. WorldArt::FillSource
// and DrawRect both ask this function, so the label and the way of drawing agree.
bool IsScreenOverlay(const WorldShape& shape) {
  return shape.kind == ShapeKind::Rect && (shape.size.x > 30 || shape.size.y > 30);
}

// Sets the transform, gathers the frame and passes it to the routine for the shape's kind. The
// switch has no default, so a new ShapeKind draws nothing until it gets a case here.
void DrawWorldShape(const WorldShape& shape, WorldDrawContext& ctx, float clock) {
  ShapeBatch& b = ctx.batch;
  const Affine2 m = ctx.LocalToPixels(shape.transform());
  b.SetTransform(m);
  // PixelScale is read after SetTransform because it has to describe this shape's own scale. Glow
  // is clamped here, so the routines can multiply by it without checking its range.
  ShapeFrame f{b, shape, shape.color, Clamp01(shape.glow), shape.age, clock, b.PixelScale()};
  switch (shape.kind) {
    case ShapeKind::Bolt:
      DrawBolt(f);
      break;
    case ShapeKind::Beam:
      DrawBeam(f);
      break;
    case ShapeKind::Ball:
      DrawBall(f);
      break;
    case ShapeKind::Disc:
      DrawDisc(f);
      break;
    case ShapeKind::Blast:
      DrawBlast(f);
      break;
    case ShapeKind::Flash:
      DrawFlash(f);
      break;
    case ShapeKind::Aura:
      DrawAura(f);
      break;
    case ShapeKind::Effect:
      DrawSpark(f);
      break;
    case ShapeKind::Rect:
      DrawRect(f);
      break;
    case ShapeKind::Circle:
      DrawCircle(f);
      break;
    case ShapeKind::Cloud:
      DrawCloud(f, ctx.screen);
      break;
    case ShapeKind::Bubble:
      DrawBubble(f);
      break;
    case ShapeKind::Stars:
      DrawStars(f);
      break;
    // WorldArt::Paint sends creatures straight to DrawCreature; this case gives direct callers the
    // same result.
    case ShapeKind::Creature:
      DrawCreature(shape, ctx, clock);
      break;
  }
}

}  // namespace vorlix
