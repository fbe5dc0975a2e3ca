// What a figure wears on its body, placed along its bones: capes, tails, wings, shells, swords
// and coats behind it; armour, vests, sashes, collars, scarves, emblems, spots and fur on the
// torso; wristbands and a staff on the arms. Directions: `along` runs up the spine, `fwd` toward
// the side the figure faces.
#include <algorithm>
#include <cmath>

#include "art/StickFigureLooks.h"
#include "platform/render/ShapeBatch.h"
#include "platform/render/WorldPaint.h"

namespace vorlix {
namespace {

using namespace paint;

// The frame that torso gear is placed in. `At(t, f)` mixes two units: `t` is a fraction of the
// hip-to-chest length, and `f` is a world distance toward the facing side, usually given as a
// multiple of the torso radius. Values outside 0 to 1 are allowed: with `len` 0.5, a `t` of -1
// lies 0.5 below the hips along the spine.
struct Torso {
  Vector2 hips, chest, along, fwd;
  float len;
  Vector2 At(float t, float f) const { return hips + along * (len * t) + fwd * f; }
};

Torso TorsoOf(const FigurePose& p) {
  Torso t;
  t.hips = p.S(BoneId::Hips);
  t.chest = p.E(BoneId::Spine);
  const Vector2 d = t.chest - t.hips;
  // The floor keeps the division finite when hips and chest coincide. `along` and `fwd` are then
  // zero vectors, so the gear shrinks onto the hips instead of spreading NaNs.
  t.len = std::max(d.Length(), 1e-4f);
  t.along = d / t.len;
  // One of the two normals of the spine, flipped below if it points away from the facing side. An
  // upright spine (0, 1) gives (1, 0); a figure facing -x has a dot product of -1 and gets (-1,
  // 0). Negative `f` therefore means behind the back for both facings, and no gear needs its own
  // mirroring.
  t.fwd = {t.along.y, -t.along.x};
  if (Vector2::Dot(t.fwd, p.forward) < 0) t.fwd = -t.fwd;
  return t;
}

// Takes only the alpha from the palette: gear keeps its own hue when the figure is tinted, yet
// fades together with the body.
Color Worn(const Accessory& a, const FigurePalette& pal) {
  return Multiply(a.color, {1, 1, 1, pal.body.a});
}

// The stroke straddles the edge, so it is twice `line` wide and the fill then covers its inner
// half. Filling first would let the ink eat into the shape.
void Filled(ShapeBatch& b, std::span<const Vector2> pts, Color fill, Color ink, float line) {
  b.StrokePolyline(pts, line * 2, ink, true);
  b.FillPolygon(pts, fill);
}

// Draws a tapering limb, with all ink before all fills so that no outline crosses a joint. Each
// segment has one radius, taken at its far end: five points give steps of 0.25, 0.5, 0.75 and 1
// from `r0` to `r1`, so the first segment is already a quarter thinner toward `r1`. Fewer than two
// points draw nothing, and the division by `n - 1` is never reached.
void Chain(ShapeBatch& b, std::span<const Vector2> pts, float r0, float r1, Color c, Color ink, float line) {
  const std::size_t n = pts.size();
  for (int pass = 0; pass < 2; ++pass)
    for (std::size_t i = 0; i + 1 < n; ++i) {
      const float r = Lerp(r0, r1, static_cast<float>(i + 1) / static_cast<float>(n - 1));
      b.Capsule(pts[i], pts[i + 1], r + (pass == 0 ? line : 0), pass == 0 ? ink : c);
    }
}

}  // namespace

// `DrawStickFigure` calls this after the ghosts and before the limbs, so the body covers whatever
// overlaps it. Accessories are drawn in the order of the skin's list, later ones on top; kinds
// that belong to another pass fall through to `default`.
void DrawGearBehind(ShapeBatch& b, const FigurePose& p, const Skin& skin, const FigurePalette& pal) {
  const Torso t = TorsoOf(p);
  const Color ink = pal.outline;
  const float tr = p.torso;
  for (const Accessory& a : skin.accessories) {
    const Color c = Worn(a, pal);
    switch (a.kind) {
      case AccessoryKind::Cape: {
        const Vector2 pts[5] = {t.At(1.0f, tr * 0.3f), t.At(1.05f, -tr), t.At(-0.9f, -tr * 4.2f),
                                t.At(-1.05f, -tr * 2.2f), t.At(-0.2f, tr * 0.2f)};
        Filled(b, pts, Darken(c, 0.1f), ink, p.line);
        break;
      }
      case AccessoryKind::Tail: {
        const Vector2 pts[5] = {t.At(0.05f, -tr * 0.6f), t.At(-0.15f, -tr * 2.4f), t.At(0.05f, -tr * 3.8f),
                                t.At(0.4f, -tr * 3.6f), t.At(0.55f, -tr * 2.9f)};
        Chain(b, pts, p.limb * 0.95f, p.limb * 0.55f, c, ink, p.line);
        break;
      }
      case AccessoryKind::Wings:
        // Only the second point, the raised tip, depends on `side`: it lies 5.5 torso radii behind
        // the spine for -1 and 3.925 for -0.55. The first wing is darkened and drawn first, so it
        // reads as the far one.
        for (float side : {-1.f, -0.55f}) {
          const Vector2 pts[5] = {t.At(0.85f, -tr * 0.5f), t.At(1.7f, tr * side * 3.5f - tr * 2.f),
                                  t.At(1.05f, -tr * 4.5f), t.At(0.55f, -tr * 3.8f), t.At(0.4f, -tr * 1.0f)};
          Filled(b, pts, side < -0.9f ? Darken(c, 0.2f) : c, ink, p.line);
        }
        break;
      case AccessoryKind::Shell: {
        Outline<32> e;
        // The centre sits 1.05 radii behind the spine and the ellipse is 0.95 radii deep, so its
        // front edge stops 0.1 radii behind the spine line. The torso drawn later hides that front
        // part, and only the bulge shows.
        const Vector2 c0 = t.At(0.5f, -tr * 1.05f);
        for (int i = 0; i < 32; ++i) {
          const float ang = 2 * kPi * static_cast<float>(i) / 32.f;
          e.Add(c0 + t.along * (t.len * 0.62f * std::sin(ang)) + t.fwd * (tr * 0.95f * std::cos(ang)));
        }
        Filled(b, e.span(), c, ink, p.line);
        b.Line(t.At(0.1f, -tr * 1.3f), t.At(0.9f, -tr * 1.3f), p.line * 1.5f, Darken(c, 0.35f));
        break;
      }
      case AccessoryKind::Sword: {
        // The blade slants from behind the shoulder to the hips, and the torso later covers its
        // middle. Blade colour is fixed and borrows just the body's alpha; the accessory colour
        // goes to the guard and, darkened, to the grip.
        b.Capsule(t.At(1.55f, -tr * 1.6f), t.At(-0.3f, -tr * 0.2f), p.limb * 0.45f + p.line, ink);
        b.Capsule(t.At(1.55f, -tr * 1.6f), t.At(-0.3f, -tr * 0.2f), p.limb * 0.45f,
                  {0.85f, 0.87f, 0.92f, pal.body.a});
        b.Capsule(t.At(1.3f, -tr * 2.2f), t.At(1.3f, -tr * 0.7f), p.limb * 0.4f, c);  // the guard
        b.Capsule(t.At(1.55f, -tr * 1.6f), t.At(1.85f, -tr * 2.0f), p.limb * 0.5f, Darken(c, 0.3f));
        break;
      }
      case AccessoryKind::LongCoat: {
        // The hem hangs from the knees, where the lower leg bones start, while the other three
        // points follow the spine. This lets the coat move with the stride.
        const Vector2 knee = p.S(BoneId::LowerLegL), knee2 = p.S(BoneId::LowerLegR);
        const Vector2 pts[5] = {t.At(0.9f, -tr * 1.1f), t.At(0.9f, tr * 1.1f), knee2 + t.fwd * tr,
                                knee - t.fwd * (tr * 1.6f), t.At(0.0f, -tr * 1.6f)};
        Filled(b, pts, c, ink, p.line);
        break;
      }
      default:
        break;
    }
  }
}

// Runs between `DrawTorso` and the near leg, so the near leg, neck, head and near arm all overlap
// this gear.
void DrawGearOnTorso(ShapeBatch& b, const FigurePose& p, const Skin& skin, const FigurePalette& pal) {
  const Torso t = TorsoOf(p);
  const Color ink = pal.outline;
  const float tr = p.torso;
  for (const Accessory& a : skin.accessories) {
    const Color c = Worn(a, pal);
    switch (a.kind) {
      case AccessoryKind::ArmorPlates: {
        b.Capsule(t.At(0.35f, 0), t.At(0.95f, 0), tr * 1.08f + p.line, ink);
        b.Capsule(t.At(0.35f, 0), t.At(0.95f, 0), tr * 1.08f, c);
        b.Capsule(t.At(0.55f, tr * 0.4f), t.At(0.85f, tr * 0.45f), tr * 0.35f, Fade(Lighten(c, 0.4f), 0.6f));
        // Shoulder pads.
        b.FillCircle(t.At(1.0f, -tr * 0.1f), tr * 0.8f + p.line, ink);
        b.FillCircle(t.At(1.0f, -tr * 0.1f), tr * 0.8f, Lighten(c, 0.12f));
        break;
      }
      case AccessoryKind::Vest: {
        b.Capsule(t.At(0.3f, -tr * 0.1f), t.At(0.97f, -tr * 0.1f), tr * 1.05f + p.line, ink);
        b.Capsule(t.At(0.3f, -tr * 0.1f), t.At(0.97f, -tr * 0.1f), tr * 1.05f, c);
        // Painted in the body colour after the vest. It reaches 1.0 radii forward near its lower
        // end, past the vest's front edge at 0.95, so the shirt seems to show through the opening.
        b.Capsule(t.At(0.32f, tr * 0.7f), t.At(0.9f, tr * 0.75f), tr * 0.3f, pal.body);  // open front
        break;
      }
      case AccessoryKind::Sash: {
        const Vector2 band[4] = {t.At(0.05f, -tr * 1.05f), t.At(0.05f, tr * 1.05f), t.At(0.25f, tr * 1.05f),
                                 t.At(0.25f, -tr * 1.05f)};
        Filled(b, band, c, ink, p.line * 0.5f);
        b.Capsule(t.At(0.12f, -tr), t.At(-0.45f, -tr * 1.8f), p.limb * 0.7f, c);
        break;
      }
      case AccessoryKind::Collar:
        b.Capsule(t.At(1.0f, -tr * 0.9f), t.At(1.02f, tr * 0.7f), p.limb * 1.15f + p.line, ink);
        b.Capsule(t.At(1.0f, -tr * 0.9f), t.At(1.02f, tr * 0.7f), p.limb * 1.15f, c);
        break;
      case AccessoryKind::Scarf:
        b.Capsule(t.At(1.02f, -tr * 0.8f), t.At(1.02f, tr * 0.8f), p.limb * 1.2f + p.line, ink);
        b.Capsule(t.At(1.02f, -tr * 0.8f), t.At(1.02f, tr * 0.8f), p.limb * 1.2f, c);
        b.Capsule(t.At(1.0f, -tr * 0.8f), t.At(0.7f, -tr * 2.6f), p.limb * 0.8f, c);
        break;
      case AccessoryKind::Emblem:
        b.FillCircle(t.At(0.72f, tr * 0.45f), tr * 0.34f + p.line * 0.5f, ink);
        b.FillCircle(t.At(0.72f, tr * 0.45f), tr * 0.34f, c);
        break;
      case AccessoryKind::Spots:
        b.FillCircle(t.At(0.6f, tr * 0.3f), tr * 0.28f, c);
        b.FillCircle(t.At(0.3f, -tr * 0.4f), tr * 0.22f, c);
        b.FillCircle(t.At(0.85f, -tr * 0.45f), tr * 0.2f, c);
        break;
      case AccessoryKind::Fur:
        // The tufts sit at -1, -0.5, 0, 0.5 and 1 torso radii and overlap, since each has a radius
        // of 0.42. Inking them all before the second loop fills them keeps outlines from cutting
        // across neighbours.
        for (int i = 0; i < 5; ++i) {
          const float f = (static_cast<float>(i) / 4.f - 0.5f) * 2.f * tr;
          b.FillCircle(t.At(0.12f, f), tr * 0.42f + p.line, ink);
        }
        for (int i = 0; i < 5; ++i) {
          const float f = (static_cast<float>(i) / 4.f - 0.5f) * 2.f * tr;
          b.FillCircle(t.At(0.12f, f), tr * 0.42f, c);
        }
        break;
      default:
        break;
    }
  }
}

// Called once per arm, each time right after that arm is drawn, so the gear lies over the sleeve
// and glove.
void DrawGearOnArms(ShapeBatch& b, const FigurePose& p, const Skin& skin, const FigurePalette& pal,
                    bool nearSide) {
  const BoneId lo = nearSide ? BoneId::LowerArmR : BoneId::LowerArmL;
  const BoneId hand = nearSide ? BoneId::HandR : BoneId::HandL;
  // Equals the shade `DrawStickFigure` passes to `DrawArm` for the far arm; change the two
  // together or the gear will stand out from its arm.
  const float shade = nearSide ? 0.f : 0.18f;
  for (const Accessory& a : skin.accessories) {
    const Color c = Darken(Worn(a, pal), shade);
    if (a.kind == AccessoryKind::Wristbands) {
      b.Capsule(p.At(lo, 0.72f), p.At(lo, 0.95f), p.limb * 1.2f + p.line, pal.outline);
      b.Capsule(p.At(lo, 0.72f), p.At(lo, 0.95f), p.limb * 1.2f, c);
    } else if (a.kind == AccessoryKind::Staff && nearSide) {
      // The staff crosses the hand at right angles to the forearm, reaching six torso radii each
      // way. It is drawn over the finished glove, which is why a disc in the glove colour follows.
      // Restricting it to the near arm avoids a second staff.
      const Vector2 d = (p.E(lo) - p.S(lo)).Normalized();
      const Vector2 across{-d.y, d.x};
      const Vector2 h = p.S(hand);
      const float reach = p.torso * 6.f;
      b.Capsule(h - across * reach, h + across * reach, p.limb * 0.45f + p.line, pal.outline);
      b.Capsule(h - across * reach, h + across * reach, p.limb * 0.45f, c);
      // The hand closes over it again.
      b.FillCircle(h + d * (p.limb * 0.5f), p.limb * 1.4f, pal.gloves);
    }
  }
}

// Builds a bust without a skeleton, from fractions of the largest square centred in `r`, with y
// pointing up. It sets no transform, so `r` is in whatever space the batch is currently using. A
// null skin is accepted: the palette and head functions have their own fallbacks.
void DrawPortrait(ShapeBatch& b, const Skin* skin, const Rect& r, Color tint) {
  const FigurePalette pal = FigurePalette::Of(skin, tint);
  const float side = std::min(r.w, r.h);
  const Vector2 c = r.center();
  // A round backdrop in the character's aura colour.
  b.FillCircle(c, side * 0.5f,
               Multiply(Color::Lerp(pal.aura, {0.1f, 0.12f, 0.2f, 1}, 0.55f), {1, 1, 1, tint.a}));
  b.Glow(c + Vector2{0, side * 0.05f}, side * 0.22f, side * 0.2f, Fade(pal.aura, 0.45f));
  // Shoulders and the top of the torso.
  const float line = std::max(side * 0.018f, 1.f);
  const Vector2 neck{c.x - side * 0.02f, c.y - side * 0.2f};
  b.Capsule({c.x - side * 0.3f, c.y - side * 0.42f}, {c.x + side * 0.22f, c.y - side * 0.42f},
            side * 0.16f + line, pal.outline);
  b.Capsule({c.x - side * 0.3f, c.y - side * 0.42f}, {c.x + side * 0.22f, c.y - side * 0.42f}, side * 0.16f,
            pal.body);
  b.Capsule(neck, {neck.x, neck.y - side * 0.12f}, side * 0.07f, pal.skin);
  HeadFrame h;
  // Limits the head radius to between 0.16 and 0.26 of the side, so an extreme skin still fits the
  // round backdrop.
  const float headSize = skin ? std::clamp(skin->headSize, 0.8f, 1.3f) : 1.f;
  h.r = side * 0.2f * headSize;
  h.center = {c.x - side * 0.02f, c.y + side * 0.02f};
  h.forward = {1, 0};
  h.up = {0, 1};
  // Tall hair would leave the frame: the head sits lower for the spiky forms.
  if (skin && (skin->hair == HairShape::SpikyGold || skin->hair == HairShape::LongSpiky ||
               skin->hair == HairShape::WidowPeak || skin->hair == HairShape::FlatTop ||
               skin->hair == HairShape::Antenna))
    h.center.y -= side * 0.08f;
  HeadLook look{skin, pal, line, true};
  // Comes after the shoulders, so long back hair falls over them, and before the front, whose
  // skull must cover the roots of that hair.
  DrawHeadBack(b, h, look);
  DrawHeadFront(b, h, look);
}

}  // namespace vorlix
