/*
 * Paints icons and flags by stacking filled shapes in a ShapeBatch, back to front, so the order of
 * the calls decides what covers what. DrawIcon lays a tinted disc and a glow, then one switch case
 * adds the motif, mostly in coordinates where the disc has radius 1. Ball, Bolt and Star are the
 * pieces that several motifs share, and DrawFlag uses Star too. No state is kept between calls:
 * everything follows from the arguments, with y pointing up.
 */
#include "art/IconArt.h"

#include <algorithm>
#include <cmath>

#include "platform/render/ShapeBatch.h"
#include "platform/render/WorldPaint.h"

namespace vorlix {
namespace {

using namespace paint;

// The two lighter discs are shifted up and to the right to suggest a light from there. Their
// offsets and radii keep them inside the ball: the middle one reaches about 0.79 of `r` from the
// centre, the highlight about 0.61.
void Ball(ShapeBatch& b, Vector2 c, float r, Color main, Color accent) {
  b.Glow(c, r, r * 0.6f, Fade(main, 0.6f));
  b.FillCircle(c, r, main);
  b.FillCircle(c + Vector2{r * 0.12f, r * 0.12f}, r * 0.62f, Color::Lerp(main, accent, 0.6f));
  b.FillCircle(c + Vector2{r * 0.22f, r * 0.22f}, r * 0.3f, Lighten(accent, 0.7f));
}

// Direction matters: the bright core starts 30% of the way along and the round head sits at `to`,
// so `from` is the fading tail.
void Bolt(ShapeBatch& b, Vector2 from, Vector2 to, float w, Color main, Color accent) {
  b.Capsule(from, to, w, main);
  b.Capsule(Vector2::Lerp(from, to, 0.3f), to, w * 0.5f, Lighten(accent, 0.6f));
  b.FillCircle(to, w * 1.3f, Lighten(accent, 0.3f));
}

// `inner` is the notch radius as a fraction of `r`, and `spin` is in degrees, with 0 putting a tip
// straight up. The outline holds the centre plus 2 * points + 1 rim vertices, so its 41 places
// allow at most 19 points.
void Star(ShapeBatch& b, Vector2 c, float r, float inner, int points, float spin, Color col) {
  Outline<41> s;
  s.Add(c);
  // Even steps are tips and odd ones notches; with 5 points they lie 36 degrees apart, at 90, 126,
  // 162 and so on. The last step repeats the first tip to close the fan around the centre.
  for (int i = 0; i <= points * 2; ++i)
    s.Add(Polar(c, i % 2 ? r * inner : r,
                spin + 90.f + 180.f / static_cast<float>(points) * static_cast<float>(i)));
  b.FillPolygon(s.span(), col);
}

}  // namespace

void DrawIcon(ShapeBatch& b, IconArt art, const Rect& r, Color main, Color accent) {
  const Vector2 c = r.center();
  // Half the shorter side, so the icon stays round and centred in a rectangle that is not square.
  const float s = std::min(r.w, r.h) * 0.5f;
  // Maps unit coordinates to the batch: in a 64 by 64 rectangle at the origin, P(0.5, 0) is (48,
  // 32).
  auto P = [&](float x, float y) { return Vector2{c.x + x * s, c.y + y * s}; };
  b.FillCircle(c, s, Color::Lerp({0.08f, 0.09f, 0.16f, 1}, main, 0.18f));
  b.Glow(c, s * 0.35f, s * 0.55f, Fade(main, 0.35f));
  // There is no default case, so a value without a case would leave just the backdrop and glow.
  switch (art) {
    case IconArt::Beam:
      b.FillRect({c.x - s * 0.55f, c.y - s * 0.2f, s * 1.5f, s * 0.4f}, main, s * 0.2f);
      b.FillRect({c.x - s * 0.55f, c.y - s * 0.09f, s * 1.5f, s * 0.18f}, Lighten(accent, 0.8f), s * 0.09f);
      // Drawn after the beam to cover its square left end: the beam starts at -0.55 and the ball
      // spans -0.82 to -0.18.
      Ball(b, P(-0.5f, 0), s * 0.32f, main, accent);
      break;
    case IconArt::Whirlwind:
      // Three arcs with radii 0.25, 0.45 and 0.65, each sweeping 250 degrees. Starting each 120
      // degrees further on turns the gaps against each other, which gives the spiral.
      for (int i = 0; i < 3; ++i) {
        const float rr = s * (0.25f + 0.2f * static_cast<float>(i));
        b.Arc(c, rr, 120.f * static_cast<float>(i), 250, s * 0.1f,
              Color::Lerp(main, accent, static_cast<float>(i) * 0.4f));
      }
      b.FillCircle(c, s * 0.14f, Lighten(accent, 0.8f));
      break;
    case IconArt::Flash:
      Star(b, c, s * 0.8f, 0.3f, 8, 0, Fade(Lighten(main, 0.5f), 0.9f));
      // Eight points put tips and notches 22.5 degrees apart, so this spin sets the small star's
      // tips over the notches of the large one.
      Star(b, c, s * 0.5f, 0.35f, 8, 22.5f, Lighten(accent, 0.8f));
      b.FillCircle(c, s * 0.18f, {1, 1, 1, 1});
      break;
    case IconArt::Bomb:
      Ball(b, P(0, 0.22f), s * 0.5f, main, accent);
      b.Capsule(P(-0.45f, -0.75f), P(-0.3f, -0.28f), s * 0.08f, {0.96f, 0.8f, 0.62f, 1});
      b.Capsule(P(0.45f, -0.75f), P(0.3f, -0.28f), s * 0.08f, {0.96f, 0.8f, 0.62f, 1});
      break;
    case IconArt::Homing:
      b.Ring(c, s * 0.55f, s * 0.08f, accent);
      b.Ring(c, s * 0.25f, s * 0.06f, accent);
      for (int i = 0; i < 4; ++i) {
        // The bolts come in along the diagonals, from 0.9 to 0.45 of the radius, so their heads
        // end between the two rings.
        const float a = 45.f + 90.f * static_cast<float>(i);
        Bolt(b, Polar(c, s * 0.9f, a), Polar(c, s * 0.45f, a), s * 0.07f, main, accent);
      }
      break;
    case IconArt::Disc: {
      // One outline serves both ellipses, so the glow and fill of the outer one must be issued
      // before the second Ellipse call.
      Outline<40> e;
      Ellipse(e, c, s * 0.75f, s * 0.28f, 40, 0);
      b.GlowPolygon(e.span(), s * 0.15f, Fade(main, 0.6f));
      b.FillPolygon(e.span(), main);
      Ellipse(e, c, s * 0.45f, s * 0.15f, 32, 0);
      b.FillPolygon(e.span(), Lighten(accent, 0.6f));
      break;
    }
    case IconArt::DarkBall:
      Ball(b, c, s * 0.55f, main, accent);
      b.Arc(c, s * 0.66f, 30, 120, s * 0.07f, Fade(accent, 0.8f));
      b.Arc(c, s * 0.66f, 210, 120, s * 0.07f, Fade(accent, 0.8f));
      break;
    case IconArt::LightBall:
      Star(b, c, s * 0.85f, 0.45f, 6, 0, Fade(Lighten(accent, 0.5f), 0.7f));
      Ball(b, c, s * 0.5f, main, accent);
      break;
    case IconArt::Explosion:
      Star(b, c, s * 0.85f, 0.55f, 10, 0, main);
      // With ten points, 18 degrees is half the distance between tips, so the inner star points
      // into the gaps of the outer one.
      Star(b, c, s * 0.55f, 0.55f, 10, 18, accent);
      b.FillCircle(c, s * 0.22f, Lighten(accent, 0.8f));
      break;
    case IconArt::KiBlast:
      Bolt(b, P(-0.6f, -0.35f), P(0.45f, 0.3f), s * 0.16f, main, accent);
      break;
    case IconArt::Barrage:
      for (int i = 0; i < 3; ++i) {
        const float y = -0.45f + 0.45f * static_cast<float>(i);
        Bolt(b, P(-0.65f, y - 0.1f), P(0.5f, y + 0.1f), s * 0.1f, main, accent);
      }
      break;
    case IconArt::Special:
      Ball(b, P(0.1f, 0.05f), s * 0.35f, main, accent);
      for (int i = 0; i < 6; ++i)
        b.Line(Polar(P(0.1f, 0.05f), s * 0.45f, 60.f * static_cast<float>(i)),
               Polar(P(0.1f, 0.05f), s * 0.75f, 60.f * static_cast<float>(i)), s * 0.07f,
               Lighten(accent, 0.5f));
      break;
    case IconArt::Fist:
      b.FillRect({c.x - s * 0.45f, c.y - s * 0.35f, s * 0.8f, s * 0.65f}, main, s * 0.18f);
      for (int i = 0; i < 3; ++i)
        b.Line(P(0.1f, 0.18f - 0.2f * static_cast<float>(i)), P(0.35f, 0.18f - 0.2f * static_cast<float>(i)),
               s * 0.06f, Darken(main, 0.35f));
      b.Capsule(P(-0.5f, -0.1f), P(-0.9f, -0.1f), s * 0.2f, accent);
      break;
    case IconArt::Charge:
      for (int i = 0; i < 5; ++i) {
        const float x = -0.5f + 0.25f * static_cast<float>(i);
        // The columns are highest in the middle: the tops are 0.65 at x = 0, 0.53 at 0.25 to
        // either side and 0.41 at 0.5. Each column stops 0.15 below its star, clear of the star's
        // 0.1 radius.
        const float top = 0.35f + 0.3f * (1 - std::fabs(x) * 1.6f);
        Star(b, P(x, top), s * 0.1f, 0.4f, 4, 0, Lighten(accent, 0.6f));
        b.Capsule(P(x, -0.6f), P(x, top - 0.15f), s * 0.07f, main);
      }
      break;
    case IconArt::Shield:
      b.FillCircle(c, s * 0.68f, Fade(main, 0.5f));
      b.Ring(c, s * 0.68f, s * 0.1f, Lighten(accent, 0.4f));
      b.Arc(c, s * 0.5f, 100, 60, s * 0.08f, {1, 1, 1, 0.9f});
      break;
    case IconArt::Padlock: {
      const float w = s * 0.13f;
      b.Arc(P(0, 0.12f), s * 0.27f, 0, 180, w, accent);
      b.Capsule(P(-0.27f, 0.12f), P(-0.27f, -0.05f), w * 0.5f, accent);
      b.Capsule(P(0.27f, 0.12f), P(0.27f, -0.05f), w * 0.5f, accent);
      // Drawn after the shackle because its top edge, at 0.02, hides the shackle's legs, which run
      // down to -0.05.
      b.FillRect({c.x - s * 0.42f, c.y - s * 0.58f, s * 0.84f, s * 0.6f}, main, s * 0.1f);
      b.FillRect({c.x - s * 0.42f, c.y - s * 0.1f, s * 0.84f, s * 0.08f}, Lighten(main, 0.35f), s * 0.04f);
      // Nearly the backdrop's own mix, so the keyhole looks cut through the body.
      const Color hole = Color::Lerp({0.08f, 0.09f, 0.16f, 1}, main, 0.2f);
      b.FillCircle(P(0, -0.25f), s * 0.09f, hole);
      b.FillRect({c.x - s * 0.035f, c.y - s * 0.45f, s * 0.07f, s * 0.2f}, hole, s * 0.03f);
      break;
    }
    case IconArt::Tick: {
      const float w = s * 0.16f;
      // Both strokes share the point (-0.1, -0.28), so the corner has no gap.
      b.Capsule(P(-0.38f, 0.02f), P(-0.1f, -0.28f), w * 0.5f, main);
      b.Capsule(P(-0.1f, -0.28f), P(0.42f, 0.36f), w * 0.5f, main);
      break;
    }
    case IconArt::Crown: {
      // Drawn as a fan from a point above the band, which sees every edge of the outline.
      Outline<9> crown;
      // The two outer tips and the taller middle one are used again below to place the jewels.
      // With the inner point first and the lower left corner repeated to close the shape, the nine
      // vertices fill the outline exactly.
      const Vector2 tips[3] = {P(-0.58f, 0.34f), P(0, 0.52f), P(0.58f, 0.34f)};
      for (Vector2 v : {P(0, -0.15f), P(-0.5f, -0.32f), tips[0], P(-0.26f, 0.02f), tips[1], P(0.26f, 0.02f),
                        tips[2], P(0.5f, -0.32f), P(-0.5f, -0.32f)})
        crown.Add(v);
      b.Glow(c, s * 0.45f, s * 0.3f, Fade(main, 0.45f));
      b.FillPolygon(crown.span(), main);
      b.FillRect({c.x - s * 0.52f, c.y - s * 0.5f, s * 1.04f, s * 0.2f}, Lighten(main, 0.25f), s * 0.06f);
      for (Vector2 tip : tips) b.FillCircle(tip, s * 0.09f, accent);
      b.FillCircle(P(0, -0.4f), s * 0.07f, accent);
      break;
    }
  }
}

void DrawFlag(ShapeBatch& b, const FlagLook& f, const Rect& r) {
  // Keeps the division below away from zero and the index within the three colours.
  const int n = std::clamp(f.stripes, 1, 3);
  // Reaches one unit beyond `r` on every side; the caller has to leave room for it.
  b.FillRect({r.x - 1, r.y - 1, r.w + 2, r.h + 2}, {0.1f, 0.1f, 0.12f, 1});
  for (int i = 0; i < n; ++i) {
    // `k` is where the stripe starts, as a fraction of the flag. With y up, horizontal stripes are
    // measured down from yMax: at height 60 with three stripes, the first covers the top 20 units
    // and the last ends at r.y.
    const float k = static_cast<float>(i) / static_cast<float>(n);
    const float step = 1.f / static_cast<float>(n);
    // Horizontal stripes run top to bottom, vertical ones left to right.
    const Rect part = f.vertical ? Rect{r.x + r.w * k, r.y, r.w * step, r.h}
                                 : Rect{r.x, r.yMax() - r.h * (k + step), r.w, r.h * step};
    b.FillRect(part, f.colors[static_cast<std::size_t>(i)]);
  }
  const Vector2 c = r.center();
  const float s = std::min(r.w, r.h);
  switch (f.emblem) {
    case FlagLook::Emblem::None:
      break;
    case FlagLook::Emblem::Disc:
      b.FillCircle(c, s * 0.3f, f.emblemColor);
      break;
    case FlagLook::Emblem::Star:
      Star(b, c, s * 0.32f, 0.4f, 5, 0, f.emblemColor);
      break;
    case FlagLook::Emblem::Cross:
      b.FillRect({r.x, c.y - s * 0.1f, r.w, s * 0.2f}, f.emblemColor);
      // The upright bar begins a third of the way across, so it stands left of the centre: on a 92
      // by 60 flag it covers about 30 to 42, with the middle at 46.
      b.FillRect({r.x + r.w * 0.33f, r.y, s * 0.2f, r.h}, f.emblemColor);
      break;
    case FlagLook::Emblem::Canton: {
      // Starting at 46% of the height and being 54% tall, it ends at the top edge, in the upper
      // left corner.
      const Rect canton{r.x, r.y + r.h * 0.46f, r.w * 0.42f, r.h * 0.54f};
      b.FillRect(canton, f.emblemColor);
      // Nine dots in a 3 by 3 grid: i % 3 picks the column, at 0.15, 0.5 or 0.85 of the width, and
      // i / 3 the row, at 0.2, 0.5 or 0.8 of the height.
      for (int i = 0; i < 9; ++i)
        b.FillCircle({canton.x + canton.w * (0.15f + 0.35f * static_cast<float>(i % 3)),
                      canton.y + canton.h * (0.2f + 0.3f * static_cast<float>(i / 3))},
                     s * 0.03f, {1, 1, 1, 1});
      break;
    }
    case FlagLook::Emblem::Triangle: {
      // The base is the whole left edge, and the apex lies 45% of the way across at mid-height.
      const Vector2 tri[3] = {{r.x, r.y}, {r.x + r.w * 0.45f, c.y}, {r.x, r.yMax()}};
      b.FillPolygon(tri, f.emblemColor);
      break;
    }
  }
}

}  // namespace vorlix
