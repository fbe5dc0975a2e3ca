/*
 * Paints the moving advert pictures and the close glyph from plain shapes, working out each frame
 * afresh from `clock`, so nothing is carried from one frame to the next. DrawUi sets the transform
 * and the clip, then hands over to the duel or the orbs according to `look`. In the duel the
 * loop's phase goes through Pulse to fill two Poses, Solve turns each into joints, and DrawFighter
 * mirrors, scales and paints them. Shapes go down back to front, so the order of the calls decides
 * what covers what.
 */
#include "ui/AdCardArt.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/render/ShapeBatch.h"
#include "platform/render/UIRect.h"

namespace vorlix {
namespace {

constexpr float kTau = 6.2831853f;

// Smoothstep: the slope is flat at both ends, so movements start and stop without a jerk. `a` and
// `b` must differ, as their difference is the divisor. Smooth(0.1, 0.2, 0.15) has t = 0.5 and
// gives 0.5.
float Smooth(float a, float b, float x) {
  const float t = Clamp01((x - a) / (b - a));
  return t * t * (3 - 2 * t);
}

// 0 before a, rising to 1 by b, held until c, back to 0 by d.
float Pulse(float u, float a, float b, float c, float d) {
  // The edges must come in the order a < b <= c < d, or the two ramps overlap and the peak stays
  // below 1. With 0.1, 0.2, 0.28, 0.42 and u = 0.35 the first factor is 1 and the second 0.5.
  return Smooth(a, b, u) * (1 - Smooth(c, d, u));
}

// Rounding down keeps negative input in range too: -0.25 becomes 0.75, which lets orbs drifting
// left come back in on the right.
float Fract(float x) {
  return x - std::floor(x);
}

// Scales the alpha the colour already has instead of replacing it, so calls can be stacked: the
// grid's 0.28 times 0.4 gives 0.112.
Color WithAlpha(Color c, float a) {
  return {c.r, c.g, c.b, c.a * a};
}

Color Shade(Color c, float f) {
  return {c.r * f, c.g * f, c.b * f, c.a};
}

Vector2 Rotate(Vector2 v, float rad) {
  const float c = std::cos(rad), s = std::sin(rad);
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}

// The middle joint of a limb from `root` reaching for `target`, bending to the side of `bend`
// (+1 turns left of the reach, -1 right). An unreachable target is met at full stretch.
Vector2 Joint(Vector2 root, Vector2 target, float upper, float lower, float bend) {
  // The law of cosines gives the angle at the root between the upper bone and the reach; turning
  // the reach by it and going one upper length along finds the joint.
  Vector2 reach = target - root;
  float d = reach.Length();
  const float most = (upper + lower) * 0.999f;
  // A target on top of the root has no direction and would divide by zero below, so the joint
  // simply hangs straight down.
  if (d < 1e-4f) return root + Vector2{0, -upper};
  // Shortens the distance for the angle alone; the caller still draws the hand or foot at its
  // target, even when that lies beyond the limb.
  if (d > most) d = most;
  // The clamp keeps acos in its domain. With two bones of 0.255 and d = 0.4 the cosine is about
  // 0.784, a bend of roughly 38 degrees.
  const float cosA = Clamp((upper * upper + d * d - lower * lower) / (2 * upper * d), -1.f, 1.f);
  return root + Rotate(reach.Normalized(), bend * std::acos(cosA)) * upper;
}

// A fighter's stance at one moment, in body units (1 = the fighter's height).
struct Pose {
  float lean = 0;    ///< radians forward
  float punch = 0;   ///< 0 guard .. 1 front fist thrown
  float kick = 0;    ///< 0 standing .. 1 front foot at head height
  float recoil = 0;  ///< 0 .. 1 knocked back by a blow
  float bob = 0;     ///< up and down of the guard bounce
  float step = 0;    ///< forward shift
};

// The joints of a stick fighter, in body units with x forward and y up, feet on y = 0.
struct Skeleton {
  Vector2 head, neck, shoulder, hip;
  Vector2 frontElbow, frontHand, backElbow, backHand;
  Vector2 frontKnee, frontFoot, backKnee, backFoot;
};

// Works from the feet up: hip, trunk, head, hand targets, and the elbows and knees last, since
// Joint needs both ends of a limb. A default Pose puts the hip at 0.455, the neck at 0.765 and the
// head's centre at 0.88.
Skeleton Solve(const Pose& p) {
  constexpr float kArm = 0.18f, kLeg = 0.255f;
  Skeleton s;
  const float shift = p.step - 0.14f * p.recoil;
  // Both a blow taken and a kick tip the trunk back, against the forward lean of the guard.
  const float lean = p.lean - 0.45f * p.recoil - 0.3f * p.kick;
  s.backFoot = {-0.17f + shift, 0};
  // The foot travels in a straight line from the floor to 0.52, a little above the hip, which a
  // full kick lifts to 0.485 before the bob.
  s.frontFoot = Vector2::Lerp({0.17f + shift, 0}, {0.52f + shift, 0.52f}, p.kick);
  s.hip = {shift - 0.04f * p.kick, 0.455f + p.bob + 0.03f * p.kick};
  s.neck = s.hip + Vector2{std::sin(lean), std::cos(lean)} * 0.31f;
  const float headLean = lean - 0.35f * p.recoil;
  s.head = s.neck + Vector2{std::sin(headLean), std::cos(headLean)} * 0.115f;
  s.shoulder = s.hip + Vector2{std::sin(lean), std::cos(lean)} * 0.28f;

  // Hand targets are offsets from the shoulder, so the arms follow lean, step and bob without
  // further work.
  const Vector2 guard = s.shoulder + Vector2{0.15f, 0.05f};
  const Vector2 thrown = s.shoulder + Vector2{0.36f, 0.04f};
  const Vector2 flung = s.shoulder + Vector2{-0.1f, 0.22f};
  // Recoil is blended last and so wins over the punch: at recoil 1 the hand is flung back whatever
  // `punch` says.
  s.frontHand = Vector2::Lerp(Vector2::Lerp(guard, thrown, p.punch), flung, p.recoil);
  const Vector2 backGuard = s.shoulder + Vector2{0.09f, -0.03f};
  const Vector2 backFlung = s.shoulder + Vector2{-0.22f, 0.08f};
  s.backHand = Vector2::Lerp(backGuard, backFlung, std::max(p.recoil, 0.5f * p.kick));
  // For a forward reach -1 drops the elbow below the arm; for a leg reaching down +1 pushes the
  // knee forward. The signs suit both fighters because mirroring happens later, in DrawFighter.
  s.frontElbow = Joint(s.shoulder, s.frontHand, kArm, kArm, -1);
  s.backElbow = Joint(s.shoulder, s.backHand, kArm, kArm, -1);
  s.frontKnee = Joint(s.hip, s.frontFoot, kLeg, kLeg, 1);
  s.backKnee = Joint(s.hip, s.backFoot, kLeg, kLeg, 1);
  return s;
}

// Draws a fighter whose feet stand at `base`, `height` units tall, facing +x (facing = 1) or -x.
void DrawFighter(ShapeBatch& b, const Skeleton& s, Vector2 base, float height, float facing, Color body,
                 Color glow) {
  // Mirrors x about the base after the joints are solved, so the bends of elbows and knees flip
  // along with the body.
  auto at = [&](Vector2 p) { return Vector2{base.x + facing * p.x * height, base.y + p.y * height}; };
  const float limb = 0.05f * height, outline = 0.022f * height;
  const Color ink = Rgb(8, 6, 20, 235);
  const Color far = Shade(body, 0.62f);
  struct Bone {
    Vector2 a, b;
    bool back;
  };
  // The order is the paint order: the back limbs come first, so the trunk and front limbs cover
  // them.
  const std::array<Bone, 9> bones{{{s.shoulder, s.backElbow, true},
                                   {s.backElbow, s.backHand, true},
                                   {s.hip, s.backKnee, true},
                                   {s.backKnee, s.backFoot, true},
                                   {s.hip, s.neck, false},
                                   {s.hip, s.frontKnee, false},
                                   {s.frontKnee, s.frontFoot, false},
                                   {s.shoulder, s.frontElbow, false},
                                   {s.frontElbow, s.frontHand, false}}};
  const float headR = 0.082f * height;
  b.Glow(at(s.head), headR, 0.09f * height, WithAlpha(glow, 0.35f));
  // All the ink goes down before any body colour; outlining bone by bone would leave dark seams
  // across the joints.
  for (const Bone& bone : bones) b.Line(at(bone.a), at(bone.b), limb + 2 * outline, ink);
  b.FillCircle(at(s.head), headR + outline, ink);
  for (const Bone& bone : bones) b.Line(at(bone.a), at(bone.b), limb, bone.back ? far : body);
  b.FillCircle(at(s.head), headR, body);
  b.FillCircle(at(s.frontHand), limb * 0.85f, body);
}

// A burst where a blow lands: a flash, a widening ring and rays, fading over `life` seconds.
void DrawImpact(ShapeBatch& b, Vector2 at, float age, float life, float size, Color color) {
  // A negative age means the blow has not landed yet, so callers can pass the time since impact
  // unchecked.
  if (age < 0 || age > life) return;
  const float k = age / life, fade = 1 - k;
  b.Glow(at, size * (0.25f + 0.35f * k), size * 0.9f, WithAlpha(color, 0.9f * fade));
  b.FillCircle(at, size * 0.18f * fade, WithAlpha({1, 1, 1, 1}, fade));
  b.Ring(at, size * (0.3f + 0.9f * k), size * 0.06f * fade + 1, WithAlpha(color, fade));
  for (int i = 0; i < 8; ++i) {
    // The extra 0.06 of a turn, 21.6 degrees, keeps the eight rays off the horizontal and
    // vertical.
    const Vector2 dir = Rotate({1, 0}, kTau * (static_cast<float>(i) / 8 + 0.06f));
    // The inner end moves outward while the length shrinks to nothing, so the rays seem to fly
    // off.
    const float inner = size * (0.35f + 0.6f * k), outer = inner + size * 0.45f * fade;
    b.Line(at + dir * inner, at + dir * outer, size * 0.05f * fade + 1, WithAlpha({1, 0.95f, 0.8f, 1}, fade));
  }
}

constexpr std::array<Color, 4> kOrbColors{
    {Rgb(90, 220, 255), Rgb(255, 150, 60), Rgb(190, 110, 255), Rgb(120, 255, 160)}};

// The arena: a dusk sky, a glowing horizon, far ridges and a neon floor grid that scrolls toward
// the viewer. `floorY` is where the fighters stand.
void DrawArena(ShapeBatch& b, const Rect& r, float floorY, float t, Color skyTop, Color skyBottom,
               Color accent) {
  const float h = r.h, cx = r.center().x;
  b.FillRectGradient({r.x, floorY, r.w, r.yMax() - floorY}, skyBottom, skyBottom, skyTop, skyTop);
  b.Glow({cx, floorY + 0.05f * h}, 0.16f * h, 0.28f * h, WithAlpha(accent, 0.3f));
  const Color ridge = Color::Lerp(skyTop, skyBottom, 0.45f);
  for (int i = 0; i < 9; ++i) {
    // Peaks stand an eighth of the width apart but each base spans 0.22 of it, so neighbours
    // overlap into an unbroken range. Heights come from the index, not from chance, and so stay
    // the same each frame.
    const float x = r.x + r.w * (static_cast<float>(i) - 0.5f) / 8;
    const float peak = floorY + h * (0.1f + 0.07f * std::fabs(std::sin(static_cast<float>(i) * 1.7f)));
    const std::array<Vector2, 3> tri{{{x - 0.11f * r.w, floorY}, {x + 0.11f * r.w, floorY}, {x, peak}}};
    b.FillPolygon(tri, ridge);
  }
  const Color ground = Shade(skyTop, 0.7f);
  b.FillRectGradient({r.x, r.y, r.w, floorY - r.y}, Shade(ground, 0.5f), Shade(ground, 0.5f), ground, ground);
  const Color grid = WithAlpha(accent, 0.28f);
  for (int k = -10; k <= 10; ++k) {
    const float kx = static_cast<float>(k);
    b.Line({cx + kx * 0.05f * r.w, floorY}, {cx + kx * 0.2f * r.w, r.y}, 2, grid);
  }
  // When this wraps from 1 to 0, each line has just reached the place of the next one, so the
  // scroll has no visible jump.
  const float scroll = Fract(t * 0.6f);
  for (int j = 0; j < 6; ++j) {
    const float f = (static_cast<float>(j) + scroll) / 6;
    // Squaring crowds the lines near the horizon: f = 0.5 lies a quarter of the way down.
    const float y = floorY - (floorY - r.y) * f * f;
    b.Line({r.x, y}, {r.xMax(), y}, 1.5f + 1.5f * f, WithAlpha(grid, 0.4f + 0.6f * f));
  }
  b.Line({r.x, floorY}, {r.xMax(), floorY}, 3, WithAlpha(accent, 0.9f));
  b.Glow({cx, floorY}, 2, 0.012f * h, WithAlpha(accent, 0.4f));
}

// Energy orbs hopping across the arena, each with its shadow on the floor.
void DrawHoppingOrbs(ShapeBatch& b, const Rect& r, float floorY, float t) {
  const float h = r.h;
  for (int i = 0; i < 7; ++i) {
    const float fi = static_cast<float>(i);
    const float drift = (i % 2 ? 1.f : -1.f) * (0.025f + 0.01f * fi);
    const float x = r.x + r.w * Fract(0.07f + fi * 0.151f + t * drift);
    // The absolute sine turns round sharply at the floor and gently at the top, like a bounce.
    const float hop = std::fabs(std::sin(t * (1.4f + 0.23f * fi) + fi * 1.3f));
    const float radius = h * (0.014f + 0.006f * static_cast<float>(i % 3));
    const Vector2 c{x, floorY + radius + hop * h * (0.16f + 0.05f * static_cast<float>(i % 4))};
    const Color oc = kOrbColors[static_cast<std::size_t>(i) % kOrbColors.size()];
    // The shadow narrows and fades as its orb rises, from 1.6 radii to 0.8 and from alpha 0.25 to
    // 0.
    b.FillEllipse({x, floorY - 0.012f * h}, radius * (1.6f - 0.8f * hop), radius * 0.3f,
                  WithAlpha(oc, 0.25f * (1 - hop)));
    b.Glow(c, radius, radius * 2.6f, WithAlpha(oc, 0.75f));
    b.FillCircle(c, radius * 0.6f, Color::Lerp(oc, {1, 1, 1, 1}, 0.7f));
  }
}

}  // namespace

void AdCardArt::DrawUi(UiDrawContext& ctx) {
  const UIRect* box = rect();
  if (!box || color.a <= 0) return;
  const Rect r = box->LocalRect();
  if (r.w <= 0 || r.h <= 0) return;
  const Affine2 m = ctx.LocalToPixels(transform());
  ctx.batch.SetTransform(m);
  // Takes the pixel bounds of two opposite corners, with min and fabs because the transform may
  // flip an axis: corners at y 300 and 100 give a start of 100 and a height of 200. This fits a
  // box that is not rotated.
  const PixelRect clip = [&] {
    const Vector3 p0 = m.Apply(Vector3{r.x, r.y, 0}), p1 = m.Apply(Vector3{r.xMax(), r.yMax(), 0});
    const float x0 = std::min(p0.x, p1.x), y0 = std::min(p0.y, p1.y);
    return PixelRect{static_cast<int>(std::floor(x0)), static_cast<int>(std::floor(y0)),
                     static_cast<int>(std::ceil(std::fabs(p1.x - p0.x))),
                     static_cast<int>(std::ceil(std::fabs(p1.y - p0.y)))};
  }();
  ctx.batch.PushClip(clip);
  if (look == AdCardLook::Duel)
    DrawDuel(ctx, r);
  else
    DrawOrbs(ctx, r);
  ctx.batch.PopClip();
}

void AdCardArt::DrawDuel(UiDrawContext& ctx, const Rect& r) {
  ShapeBatch& b = ctx.batch;
  const float t = clock, h = r.h, cx = r.center().x;
  const float floorY = r.y + 0.2f * h;
  DrawArena(b, r, floorY, t, skyTop, skyBottom, accent);
  DrawHoppingOrbs(b, r, floorY, t);

  // One exchange: the left fighter throws a punch, the right one answers with a kick.
  const float period = kExchangeSeconds;
  // The phase of the loop, 0 to 1 over 2.6 seconds; u = 0.2 is 0.52 s in.
  const float u = Fract(t / period);
  const float bounce = 0.012f;
  Pose left, right;
  // The timings are tied together: the punch is full at 0.2, where the right fighter's recoil and
  // the first burst begin, and the kick at 0.66, where the left one's do. Move one and the others
  // must follow. Each pulse is back at 0 before u wraps, so the loop closes smoothly.
  left.punch = Pulse(u, 0.1f, 0.2f, 0.28f, 0.42f);
  left.step = 0.09f * Pulse(u, 0.04f, 0.2f, 0.3f, 0.48f);
  left.lean = 0.12f + 0.16f * left.punch;
  left.recoil = Pulse(u, 0.66f, 0.7f, 0.74f, 0.92f);
  // The bob runs on `t` rather than `u`, because 1.7 bounces a second do not fit evenly into one
  // exchange and would jump at the wrap.
  left.bob = bounce * std::sin(t * kTau * 1.7f);
  right.kick = Pulse(u, 0.54f, 0.66f, 0.72f, 0.86f);
  right.step = 0.05f * right.kick;
  right.lean = 0.12f;
  right.recoil = Pulse(u, 0.2f, 0.24f, 0.28f, 0.46f);
  right.bob = bounce * std::sin(t * kTau * 1.7f + 1.9f);

  const float size = 0.44f * h, gap = 0.34f * size;
  const Vector2 leftBase{cx - gap, floorY}, rightBase{cx + gap, floorY};
  const Skeleton ls = Solve(left), rs = Solve(right);
  for (const Vector2 base : {leftBase, rightBase})
    b.FillEllipse({base.x, floorY - 0.01f * h}, 0.22f * size, 0.035f * size, {0, 0, 0, 0.45f});
  const Color red = Rgb(255, 96, 80), blue = Rgb(80, 190, 255);
  DrawFighter(b, ls, leftBase, size, 1, Rgb(255, 244, 236), red);
  DrawFighter(b, rs, rightBase, size, -1, Rgb(226, 240, 255), blue);

  // Trails on the blow in flight and a burst where it lands.
  auto place = [&](Vector2 p, Vector2 base, float facing) {
    // Must match the mapping in DrawFighter, or the glows and bursts drift away from the fist and
    // foot.
    return Vector2{base.x + facing * p.x * size, base.y + p.y * size};
  };
  const Vector2 fist = place(ls.frontHand, leftBase, 1);
  const Vector2 foot = place(rs.frontFoot, rightBase, -1);
  b.Glow(fist, 0.03f * size, 0.12f * size * left.punch, WithAlpha(red, 0.8f * left.punch));
  b.Glow(foot, 0.03f * size, 0.12f * size * right.kick, WithAlpha(blue, 0.8f * right.kick));
  // The phase since impact is turned into seconds. The burst's 0.38 s are about 0.146 of the loop,
  // so this one ends near u = 0.35.
  DrawImpact(b, fist, (u - 0.2f) * period, 0.38f, 0.32f * size, Rgb(255, 200, 90));
  DrawImpact(b, foot, (u - 0.66f) * period, 0.38f, 0.32f * size, Rgb(140, 220, 255));
}

void AdCardArt::DrawOrbs(UiDrawContext& ctx, const Rect& r) {
  ShapeBatch& b = ctx.batch;
  const float t = clock, h = r.h;
  b.FillRectGradient(r, skyBottom, skyBottom, skyTop, skyTop);
  const Vector2 c = r.center();
  // Rings widening from the middle, one after another.
  for (int i = 0; i < 3; ++i) {
    // The rings run a third of a cycle apart, and each has faded to nothing by the time it starts
    // again at the middle.
    const float k = Fract(t * 0.35f + static_cast<float>(i) / 3);
    b.Ring(c, h * (0.1f + 0.55f * k), 2 + 4 * (1 - k), WithAlpha(accent, 0.5f * (1 - k)));
  }
  // Orbs drifting up in lazy waves, some large and soft, some small and bright.
  for (int i = 0; i < 14; ++i) {
    const float fi = static_cast<float>(i);
    const float rise = Fract(fi * 0.137f + t * (0.05f + 0.012f * static_cast<float>(i % 5)));
    const float x = r.x + r.w * Fract(fi * 0.311f + 0.04f * std::sin(t * 0.8f + fi));
    // The path runs from 0.1 of the height below the box to 0.1 above it, and `fade` is zero at
    // both ends, so the jump back down goes unseen.
    const float y = r.y - 0.1f * h + rise * 1.2f * h;
    const float radius = h * (i % 4 == 0 ? 0.05f : 0.015f + 0.005f * static_cast<float>(i % 3));
    const float fade = std::sin(rise * 3.14159f);
    const Color oc = i % 3 == 0 ? accent : kOrbColors[static_cast<std::size_t>(i) % kOrbColors.size()];
    b.Glow({x, y}, radius, radius * 2.2f, WithAlpha(oc, 0.55f * fade));
    b.FillCircle({x, y}, radius * 0.55f, WithAlpha(Color::Lerp(oc, {1, 1, 1, 1}, 0.6f), 0.9f * fade));
  }
  b.Glow(c, 0.06f * h, 0.2f * h, WithAlpha(accent, 0.35f + 0.1f * std::sin(t * 3)));
}

void AdCardCloseGlyph::DrawUi(UiDrawContext& ctx) {
  const UIRect* box = rect();
  if (!box) return;
  const Rect r = box->LocalRect();
  // The glyph takes on the tint of its surroundings; fully transparent, it draws nothing.
  const Color c = Multiply(color, ctx.tint);
  if (c.a <= 0 || r.w <= 0) return;
  ShapeBatch& b = ctx.batch;
  b.SetTransform(ctx.LocalToPixels(transform()));
  const Vector2 mid = r.center();
  const float half = 0.5f * std::min(r.w, r.h);
  if (cross) {
    const float arm = 0.42f * half, width = std::max(2.f, 0.16f * half);
    b.Line(mid + Vector2{-arm, -arm}, mid + Vector2{arm, arm}, width, c);
    b.Line(mid + Vector2{-arm, arm}, mid + Vector2{arm, -arm}, width, c);
    return;
  }
  const float thickness = std::max(2.f, 0.12f * half), radius = 0.78f * half;
  b.Ring(mid, radius, thickness, WithAlpha(c, 0.25f));
  // The bright arc lies over the dim full ring and shortens as `wait` falls: 0.25 leaves a sweep
  // of 90 degrees.
  b.Arc(mid, radius, 90, -360 * Clamp01(wait), thickness, c);
}

}  // namespace vorlix
