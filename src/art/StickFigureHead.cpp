// A figure's head seen from the side: the hair shape of its skin (spikes, manes, crests, domes),
// the face (one eye, a brow and a mouth on the side it faces) and what is worn on the head. Hair
// is a set of small polygons in the head's frame: all of them are stroked in the outline colour
// first and filled after, so each lock reads as one mass with a clean outline.
#include <algorithm>
#include <cmath>

#include "art/StickFigureLooks.h"
#include "platform/render/ShapeBatch.h"
#include "platform/render/WorldPaint.h"

namespace vorlix {
namespace {

using namespace paint;

/// Up to 20 polygons of up to 24 points, stroked then filled together.
struct Locks {
  // Fixed storage, so building hair allocates nothing per shape. The fullest style here, `Wild`,
  // takes 12 slots: one cap and 11 spikes.
  std::array<Outline<24>, 20> shapes;
  std::size_t n = 0;
  // Hands out the next slot, or null once all are used; callers must check and then drop their
  // shape. Slots are not given back, so each drawing starts from a fresh `Locks`.
  Outline<24>* New() { return n < shapes.size() ? &shapes[n++] : nullptr; }
  void Draw(ShapeBatch& b, Color fill, Color outline, float line) const {
    for (std::size_t i = 0; i < n; ++i) b.StrokePolyline(shapes[i].span(), line * 2, outline, true);
    for (std::size_t i = 0; i < n; ++i) b.FillPolygon(shapes[i].span(), fill);
  }
};

/// A spike growing from the head's surface at `base` degrees, `halfWidth` degrees wide at its
/// root, reaching `length` radii beyond the surface toward `tip` degrees.
void Spike(Locks& l, const HeadFrame& h, float base, float halfWidth, float length, float tip) {
  // Head degrees run from 0 at the face through 90 at the crown to 180 at the back. The root lies
  // at 0.85 radii, inside the skull, so no gap opens under the spike. With base 92, half width 15,
  // length 0.95 and tip 108, the root spans 77 to 107 degrees and the point sits at 1.95 radii,
  // leaning backward.
  Outline<24>* o = l.New();
  if (!o) return;
  o->Add(h.center + h.Dir(base - halfWidth) * (h.r * 0.85f));
  o->Add(h.center + h.Dir(base + halfWidth) * (h.r * 0.85f));
  o->Add(h.center + h.Dir(tip) * (h.r * (1 + length)));
}

/// Points enough for an arc of `sweepDeg` at `radius` radii to look round at the head's size on
/// screen (at most 24).
int ArcPoints(const HeadFrame& h, float sweepDeg, float radius) {
  // Without a known screen scale, use the full 24 points.
  if (h.pixelsPerUnit <= 0) return 24;
  // Takes the segment count of a whole circle, scales it to the sweep and adds one for the closing
  // end point: 36 segments over 180 degrees give 19 points. The upper limit matches the capacity
  // of `Outline<24>`, and the lower limit of 5 keeps `n - 1` in `Arc` above zero.
  const float full = static_cast<float>(SegmentsFor(h.r * radius * h.pixelsPerUnit));
  return std::clamp(static_cast<int>(std::ceil(full * std::fabs(sweepDeg) / 360.f)) + 1, 5, 24);
}

/// Adds the points of the arc over the head from `from` to `to` head degrees at `radius` radii.
void Arc(Outline<24>& out, const HeadFrame& h, float from, float to, float radius) {
  // Both ends are included: 20 to 200 degrees with 19 points advances 10 degrees at a time.
  const int n = ArcPoints(h, to - from, radius);
  for (int i = 0; i < n; ++i)
    out.Add(h.center +
            h.Dir(from + (to - from) * static_cast<float>(i) / static_cast<float>(n - 1)) * (h.r * radius));
}

/// A cap hugging the skull from `from` to `to` degrees at `radius` radii (a circle segment).
void Cap(Locks& l, const HeadFrame& h, float from, float to, float radius) {
  // The closed polygon joins the last point to the first with a straight chord. For 20 to 200
  // degrees that chord passes through the head's centre, so the cap covers the half above and
  // behind it and leaves the lower face free.
  if (Outline<24>* o = l.New()) Arc(*o, h, from, to, radius);
}

/// A polygon given in head grid points.
void Shape(Locks& l, const HeadFrame& h, std::initializer_list<Vector2> grid) {
  // Lists must stay within the 24 points of an outline; the longest one here has 13.
  Outline<24>* o = l.New();
  if (!o) return;
  for (Vector2 g : grid) o->Add(h.P(g.x, g.y));
}

// One row of a hair table, in the order `Spike` takes its arguments. All are head degrees except
// `length`, which is in head radii beyond the surface.
struct SpikeDef {
  float base, halfWidth, length, tip;
};

template <std::size_t N>
void Spikes(Locks& l, const HeadFrame& h, const SpikeDef (&defs)[N], float lengthScale = 1) {
  // Each row uses one slot, and rows further down are filled over earlier ones.
  for (const SpikeDef& d : defs) Spike(l, h, d.base, d.halfWidth, d.length * lengthScale, d.tip);
}

// The part of the hair that hangs behind the skull. A style may appear both here and in
// `HairFront`: `LongSpiky` gets its mane here and its spikes there. Styles not listed add nothing,
// and `Draw` then has nothing to paint.
void HairBack(Locks& l, const HeadFrame& h, HairShape hair) {
  switch (hair) {
    case HairShape::LongSpiky:
      // A full mane to the waist, ending in points; fanned from a point inside it.
      Shape(l, h,
            {{-0.75f, 0.2f},
             {-0.2f, 1.0f},
             {-1.0f, 0.85f},
             {-1.55f, 0.1f},
             {-1.95f, -1.2f},
             {-2.25f, -2.9f},
             {-1.8f, -2.4f},
             {-1.75f, -3.9f},
             {-1.3f, -2.8f},
             {-1.0f, -3.5f},
             {-0.8f, -2.2f},
             {-0.5f, -1.1f},
             {-0.15f, -0.35f}});
      break;
    case HairShape::LongStraight:
      Shape(l, h,
            {{-0.2f, 1.05f},
             {-0.95f, 0.55f},
             {-1.15f, -0.6f},
             {-1.05f, -2.3f},
             {-0.25f, -2.2f},
             {-0.1f, -0.9f}});
      break;
    case HairShape::Ponytail:
      Shape(l, h,
            {{-0.8f, 0.55f},
             {-1.25f, 0.45f},
             {-1.75f, -0.4f},
             {-1.8f, -1.6f},
             {-1.45f, -1.7f},
             {-1.2f, -0.5f}});
      break;
    case HairShape::Bob:
      // Sweeps over the crown and down the back to almost straight below the head. The front adds
      // a tighter cap at 1.12 radii and a fringe.
      Cap(l, h, 60, 265, 1.2f);
      break;
    default:
      break;
  }
}

// These shapes are painted after the face, so the lower a cap's `from` angle, the further it comes
// down over the brow.
void HairFront(Locks& l, const HeadFrame& h, HairShape hair) {
  switch (hair) {
    case HairShape::Spiky: {
      // The cap closes the slits between spike roots: the second spike's root ends at 76 degrees
      // and the third's begins at 77. The last row leans the other way, its tip at -10 degrees,
      // and forms a fringe over the forehead.
      Cap(l, h, 25, 205, 1.06f);
      static constexpr SpikeDef k[] = {{35, 12, 0.35f, 20},   {62, 14, 0.7f, 75},    {92, 15, 0.95f, 108},
                                       {122, 15, 0.95f, 140}, {150, 14, 0.85f, 170}, {178, 13, 0.65f, 200},
                                       {205, 11, 0.45f, 225}, {40, 10, 0.25f, -10}};
      Spikes(l, h, k);
      break;
    }
    case HairShape::SpikyGold:
    // Both styles share this front; `LongSpiky` differs by the mane from `HairBack`. The longest
    // spike ends at 2.45 radii, which is why `DrawPortrait` lowers the head for them.
    case HairShape::LongSpiky: {
      Cap(l, h, 20, 200, 1.06f);
      static constexpr SpikeDef k[] = {{40, 12, 0.55f, 55},   {65, 14, 1.15f, 82},  {92, 15, 1.45f, 100},
                                       {120, 15, 1.35f, 118}, {148, 14, 1.1f, 140}, {175, 13, 0.8f, 170},
                                       {200, 11, 0.5f, 205},  {35, 9, 0.3f, -5}};
      Spikes(l, h, k);
      break;
    }
    case HairShape::WidowPeak: {
      Cap(l, h, 30, 195, 1.05f);
      // The tips are squeezed together: bases from 50 to 150 degrees point to tips between only 88
      // and 125, so the hair rises as one flame, up to 2.85 radii from the centre.
      static constexpr SpikeDef k[] = {{50, 14, 1.3f, 88},   {75, 15, 1.75f, 95},  {100, 15, 1.85f, 100},
                                       {125, 15, 1.6f, 108}, {150, 14, 1.2f, 125}, {175, 12, 0.6f, 165},
                                       {38, 10, 0.22f, 8}};
      Spikes(l, h, k);
      break;
    }
    case HairShape::Wild: {
      Cap(l, h, 15, 215, 1.1f);
      for (int i = 0; i < 11; ++i) {
        // Bases run from 20 to 210 degrees in steps of 19, and each tip leans 18 degrees further
        // back. The length depends on the index alone, so the hair looks the same in every frame
        // instead of flickering.
        const float a = 20.f + 19.f * static_cast<float>(i);
        Spike(l, h, a, 13, 0.5f + 0.35f * Hash01(i * 5 + 3), a + 18.f);
      }
      break;
    }
    case HairShape::FlatTop:
      Cap(l, h, 20, 200, 1.06f);
      Shape(l, h, {{-0.75f, 0.65f}, {0.6f, 0.72f}, {0.68f, 2.0f}, {-0.8f, 2.0f}});
      break;
    case HairShape::Mohawk: {
      static constexpr SpikeDef k[] = {{70, 9, 0.55f, 80},
                                       {95, 9, 0.7f, 100},
                                       {120, 9, 0.65f, 125},
                                       {145, 9, 0.5f, 150},
                                       {170, 8, 0.35f, 175}};
      Cap(l, h, 65, 175, 1.06f);
      Spikes(l, h, k);
      break;
    }
    case HairShape::Short:
      Cap(l, h, 20, 200, 1.09f);
      Spike(l, h, 38, 12, 0.18f, 10);
      break;
    // No cap here, so the skull stays bare between the two spikes.
    case HairShape::Horns: {
      static constexpr SpikeDef k[] = {{72, 12, 0.9f, 82}, {112, 12, 0.8f, 118}};
      Spikes(l, h, k);
      break;
    }
    case HairShape::Crest: {
      static constexpr SpikeDef k[] = {{70, 22, 0.55f, 85}, {115, 28, 1.1f, 140}, {160, 22, 0.9f, 185}};
      Spikes(l, h, k);
      break;
    }
    case HairShape::Dome:
      Cap(l, h, 10, 205, 1.05f);
      break;
    // From the front these two are the same cap; what sets them apart is drawn by `HairBack`.
    case HairShape::LongStraight:
    case HairShape::Ponytail:
      Cap(l, h, 20, 205, 1.08f);
      break;
    case HairShape::Bob:
      Cap(l, h, 15, 200, 1.12f);
      Shape(l, h, {{0.35f, 1.0f}, {0.95f, 0.55f}, {1.05f, 0.25f}, {0.4f, 0.55f}});
      break;
    // Listed by name rather than under a `default`, so compilers that warn about unhandled enum
    // values will point out a newly added shape. `Antenna` and `Tentacle` are drawn by
    // `DrawHeadFront` through their own functions.
    case HairShape::None:
    case HairShape::Bald:
    case HairShape::Antenna:
    case HairShape::Tentacle:
      break;
  }
}

void Feelers(ShapeBatch& b, const HeadFrame& h, const HeadLook& look) {
  const Color c = look.palette.hair, ink = look.palette.outline;
  const float w = h.r * 0.09f;
  const Vector2 roots[2] = {h.P(0.25f, 0.9f), h.P(-0.05f, 0.98f)};
  const Vector2 tips[2] = {h.P(0.75f, 1.95f), h.P(0.25f, 2.05f)};
  for (int pass = 0; pass < 2; ++pass)
    for (int i = 0; i < 2; ++i) {
      // Pushing the midpoint 0.12 radii forward bends each feeler. The outer loop inks both
      // feelers completely before colouring either, so neither outline crosses the other.
      const Vector2 mid = Vector2::Lerp(roots[i], tips[i], 0.5f) + h.forward * (h.r * 0.12f);
      const float grow = pass == 0 ? look.line : 0;
      const Color col = pass == 0 ? ink : c;
      b.Capsule(roots[i], mid, w + grow, col);
      b.Capsule(mid, tips[i], w + grow, col);
      b.FillCircle(tips[i], w * 1.9f + grow, col);
    }
}

void Tentacle(ShapeBatch& b, const HeadFrame& h, const HeadLook& look) {
  const Vector2 pts[5] = {h.P(-0.1f, 0.85f), h.P(-0.45f, 1.55f), h.P(-1.0f, 1.85f), h.P(-1.5f, 1.6f),
                          h.P(-1.65f, 1.15f)};
  const float radii[5] = {0.38f, 0.32f, 0.26f, 0.2f, 0.14f};
  // Each segment takes the radius of its far end, going from 0.32 down to 0.14 head radii. It uses
  // the skin colour because it is part of the head, and the skull drawn afterwards hides its root.
  for (int pass = 0; pass < 2; ++pass)
    for (int i = 0; i < 4; ++i)
      b.Capsule(pts[i], pts[i + 1], h.r * radii[i + 1] + (pass == 0 ? look.line : 0),
                pass == 0 ? look.palette.outline : look.palette.skin);
}

void Face(ShapeBatch& b, const HeadFrame& h, const HeadLook& look) {
  const Color ink = look.palette.outline;
  const Vector2 eye = h.P(0.5f, 0.12f);
  // Ink, white and pupil are stacked discs, so their order matters. The pupil is shifted 0.07
  // radii forward with a radius of 0.09, which just touches the rim of the white at 0.16 and makes
  // the eye look ahead.
  b.FillCircle(eye, h.r * 0.2f, ink);
  b.FillCircle(eye, h.r * 0.16f, {1, 1, 1, look.palette.skin.a});
  b.FillCircle(eye + h.forward * (h.r * 0.07f), h.r * 0.09f, ink);
  // A determined brow and a short mouth.
  b.Line(h.P(0.25f, 0.38f), h.P(0.78f, 0.28f), h.r * 0.12f, ink);
  b.Line(h.P(0.55f, -0.5f), h.P(0.82f, -0.44f), h.r * 0.08f, Fade(ink, 0.85f));
}

void Ear(ShapeBatch& b, const HeadFrame& h, const HeadLook& look) {
  b.FillCircle(h.P(-0.08f, -0.05f), h.r * 0.24f + look.line, look.palette.outline);
  b.FillCircle(h.P(-0.08f, -0.05f), h.r * 0.24f, Darken(look.palette.skin, 0.08f));
}

/// An arc band over the head from `from` to `to` head degrees.
void Band(ShapeBatch& b, const HeadFrame& h, float from, float to, float radius, float width, Color c,
          Color ink, float line) {
  // The head frame may be mirrored, so the band is walked point by point rather than by angle.
  Outline<24> pts;
  // `Arc` never produces more than the 24 points this outline holds. The strokes below stay open;
  // closing them would draw a chord across the face.
  Arc(pts, h, from, to, radius);
  b.StrokePolyline(pts.span(), width + line * 2, ink, false);
  b.StrokePolyline(pts.span(), width, c, false);
}

// Reads `look.skin` without a check, so the caller must have a skin. It runs last, on top of face
// and hair, and follows the skin's list order, so a later accessory covers an earlier one.
void HeadGear(ShapeBatch& b, const HeadFrame& h, const HeadLook& look) {
  const Color ink = look.palette.outline;
  const float line = look.line;
  for (const Accessory& a : look.skin->accessories) {
    const Color c = Multiply(a.color, {1, 1, 1, look.palette.skin.a});
    switch (a.kind) {
      case AccessoryKind::Halo: {
        Outline<32> ring;
        for (int i = 0; i < 32; ++i) {
          // An ellipse 0.75 by 0.2 radii, a ring seen almost edge-on. Its points go through the
          // head frame, so it tilts and mirrors with the head.
          const float t = 2 * kPi * static_cast<float>(i) / 32.f;
          ring.Add(h.P(-0.1f + 0.75f * std::cos(t), 1.65f + 0.2f * std::sin(t)));
        }
        b.StrokePolyline(ring.span(), h.r * 0.14f, Fade(Lighten(c, 0.4f), 0.9f), true);
        b.GlowPolygon(ring.span(), h.r * 0.2f, Fade(c, 0.35f));
        break;
      }
      case AccessoryKind::Scouter: {
        const Vector2 lens[4] = {h.P(0.45f, 0.4f), h.P(1.05f, 0.3f), h.P(1.05f, -0.05f), h.P(0.45f, 0.0f)};
        // The lens is translucent, leaving the eye visible behind it. The strut comes before the
        // earpiece discs so that they cover its end; `HasEar` leaves out the natural ear at that
        // spot.
        b.FillPolygon(lens, Fade(c, 0.55f));
        b.StrokePolyline(lens, line * 1.5f, ink, true);
        b.Line(h.P(0.45f, 0.3f), h.P(-0.1f, 0.15f), h.r * 0.1f, ink);
        b.FillCircle(h.P(-0.1f, 0.05f), h.r * 0.26f, ink);
        b.FillCircle(h.P(-0.1f, 0.05f), h.r * 0.19f, Darken(c, 0.3f));
        break;
      }
      case AccessoryKind::Helmet:
        // The wide stroke is centred on 0.98 radii, so the shell spans roughly 0.7 to 1.26 radii
        // and hides the skull's edge.
        Band(b, h, 0, 200, 0.98f, h.r * 0.55f, c, ink, line);
        b.Line(h.P(0.9f, 0.2f), h.P(0.9f, -0.2f), h.r * 0.2f, Lighten(c, 0.3f));
        break;
      case AccessoryKind::Turban: {
        // A separate `Locks`, because the hair has already been drawn; the cloth is painted
        // straight over it and the band then goes over the cloth.
        Locks l;
        Cap(l, h, 0, 200, 1.22f);
        Shape(l, h, {{-0.6f, 0.8f}, {0.2f, 1.05f}, {0.35f, 1.5f}, {-0.2f, 1.75f}, {-0.75f, 1.45f}});
        l.Draw(b, c, ink, line);
        Band(b, h, 10, 190, 1.08f, h.r * 0.18f, Darken(c, 0.2f), ink, line * 0.5f);
        break;
      }
      case AccessoryKind::Hat: {
        Locks l;
        Shape(l, h, {{-0.75f, 0.7f}, {0.75f, 0.8f}, {0.65f, 1.65f}, {-0.65f, 1.6f}});
        // The brim comes second so that its fill covers the lower edge of the crown. Sharing one
        // `Locks` inks both first, which leaves no outline between them.
        Shape(l, h, {{-1.4f, 0.6f}, {1.45f, 0.72f}, {1.45f, 0.92f}, {-1.4f, 0.85f}});
        l.Draw(b, c, ink, line);
        break;
      }
      case AccessoryKind::Headband: {
        Band(b, h, 15, 195, 1.0f, h.r * 0.24f, c, ink, line);
        // The two loose ends of the knot trail behind the head, without an outline.
        b.Line(h.P(-0.95f, 0.35f), h.P(-1.7f, -0.15f), h.r * 0.16f, c);
        b.Line(h.P(-0.95f, 0.35f), h.P(-1.6f, -0.45f), h.r * 0.14f, c);
        break;
      }
      case AccessoryKind::Beard: {
        Locks l;
        Shape(l, h, {{0.9f, -0.25f}, {0.6f, -1.25f}, {0.0f, -1.15f}, {-0.45f, -0.55f}, {0.2f, -0.45f}});
        l.Draw(b, c, ink, line);
        break;
      }
      case AccessoryKind::Mustache:
        b.Line(h.P(0.55f, -0.32f), h.P(1.05f, -0.38f), h.r * 0.18f, c);
        b.Line(h.P(0.55f, -0.32f), h.P(0.3f, -0.6f), h.r * 0.14f, c);
        break;
      case AccessoryKind::Earrings:
        b.FillCircle(h.P(-0.1f, -0.48f), h.r * 0.14f + line, ink);
        b.FillCircle(h.P(-0.1f, -0.48f), h.r * 0.14f, c);
        break;
      case AccessoryKind::Ears: {
        Locks l;
        Shape(l, h, {{-0.35f, 0.2f}, {0.05f, -0.25f}, {-0.85f, 0.75f}});
        l.Draw(b, c, ink, line);
        break;
      }
      case AccessoryKind::ThirdEye:
        b.FillCircle(h.P(0.55f, 0.62f), h.r * 0.14f, ink);
        b.FillCircle(h.P(0.58f, 0.62f), h.r * 0.08f, {1, 1, 1, 1});
        break;
      case AccessoryKind::ForeheadDots:
        // The dots climb toward the crown as they go back: (0.5, 0.62), (0.3, 0.74), (0.1, 0.86).
        for (int i = 0; i < 3; ++i)
          b.FillCircle(h.P(0.5f - 0.2f * static_cast<float>(i), 0.62f + 0.12f * static_cast<float>(i)),
                       h.r * 0.06f, c);
        break;
      case AccessoryKind::EyePatch:
        b.FillCircle(h.P(0.55f, 0.12f), h.r * 0.24f, c);
        b.Line(h.P(0.55f, 0.2f), h.P(-0.9f, 0.55f), h.r * 0.08f, c);
        break;
      case AccessoryKind::Glasses:
        b.Ring(h.P(0.55f, 0.12f), h.r * 0.24f, h.r * 0.07f, c);
        b.Line(h.P(0.32f, 0.14f), h.P(-0.15f, 0.1f), h.r * 0.06f, c);
        break;
      case AccessoryKind::Scar:
        b.Line(h.P(0.35f, 0.45f), h.P(0.75f, -0.2f), h.r * 0.07f, c);
        break;
      case AccessoryKind::FaceMarks:
        b.Line(h.P(0.3f, -0.1f), h.P(0.45f, -0.45f), h.r * 0.08f, c);
        b.Line(h.P(0.5f, -0.05f), h.P(0.65f, -0.4f), h.r * 0.08f, c);
        break;
      default:
        break;
    }
  }
}

// Decides whether the round ear is drawn. It is left out where the hair covers that place or where
// an accessory takes it over. Without a skin the head gets short hair, which leaves the ear
// visible.
bool HasEar(const HeadLook& look) {
  if (!look.skin) return true;
  const HairShape hair = look.skin->hair;
  if (hair == HairShape::LongStraight || hair == HairShape::Bob || hair == HairShape::Dome) return false;
  return !look.skin->Has(AccessoryKind::Ears) && !look.skin->Has(AccessoryKind::Helmet) &&
         !look.skin->Has(AccessoryKind::Scouter);
}

}  // namespace

// Must run before `DrawHeadFront`, whose skull covers the inner edge of this hair. Without a skin
// there is nothing to draw, as the default short hair has no back part.
void DrawHeadBack(ShapeBatch& b, const HeadFrame& h, const HeadLook& look) {
  if (!look.skin) return;
  Locks l;
  HairBack(l, h, look.skin->hair);
  l.Draw(b, look.palette.hair, look.palette.outline, look.line);
  if (look.skin->hair == HairShape::Ponytail)
    b.FillCircle(h.P(-1.1f, 0.35f), h.r * 0.2f, Darken(look.palette.hair, 0.3f));
}

// Paints from back to front: tentacle, skull and jaw, ear, face, hair, then feelers and head gear.
// Moving a step changes what covers what; hair, for instance, has to follow the face to fall over
// the brow.
void DrawHeadFront(ShapeBatch& b, const HeadFrame& h, const HeadLook& look) {
  const HairShape hair = look.skin ? look.skin->hair : HairShape::Short;
  if (hair == HairShape::Tentacle) Tentacle(b, h, look);
  // Skull and jaw are both inked before either is filled, so the two discs merge into one profile
  // with no line where they meet.
  b.FillCircle(h.center, h.r + look.line, look.palette.outline);
  // The jaw leans forward a little, so the face reads as a face.
  b.FillCircle(h.P(0.35f, -0.45f), h.r * 0.55f + look.line, look.palette.outline);
  b.FillCircle(h.center, h.r, look.palette.skin);
  b.FillCircle(h.P(0.35f, -0.45f), h.r * 0.55f, look.palette.skin);
  // A shine on the bare scalp. Its strength scales with the skin's alpha, so it fades with the
  // figure.
  if (hair == HairShape::Bald)
    b.FillCircle(h.P(-0.15f, 0.55f), h.r * 0.22f, Fade({1, 1, 1, 1}, 0.35f * look.palette.skin.a));
  if (HasEar(look)) Ear(b, h, look);
  if (look.face) Face(b, h, look);
  Locks l;
  HairFront(l, h, hair);
  l.Draw(b, look.palette.hair, look.palette.outline, look.line);
  // The dome's shine lies on the hair shape, so it can only be added after the locks are drawn,
  // and it follows the hair's alpha rather than the skin's.
  if (hair == HairShape::Dome)
    b.FillCircle(h.P(-0.1f, 0.65f), h.r * 0.2f, Fade({1, 1, 1, 1}, 0.35f * look.palette.hair.a));
  if (hair == HairShape::Antenna) Feelers(b, h, look);
  if (look.skin) HeadGear(b, h, look);
}

}  // namespace vorlix
