// The pets: four small procedural creatures drawn in their body's local space, facing +x (a
// negative x scale on the pet mirrors them). Units: the shape's size is the creature's full
// width; everything below is laid out on a grid from -1 to 1 across it.
#include <algorithm>
#include <cmath>
#include <string_view>

#include "art/StickFigureLooks.h"
#include "art/WorldDraw.h"
#include "art/WorldShape.h"
#include "platform/core/GameObject.h"
#include "platform/render/ShapeBatch.h"
#include "platform/render/WorldPaint.h"

namespace vorlix {
namespace {

using namespace paint;

constexpr Color kInk{0.1f, 0.08f, 0.1f, 1};

struct Pen {
  ShapeBatch& b;
  float s;      // local units per grid unit
  float line;   // outline width, local units
  float alpha;  // the shape's alpha
  float clock;

  Vector2 P(float x, float y) const { return {x * s, y * s}; }
  Color A(Color c) const { return Fade(c, alpha); }
  /// An outlined ellipse centred on grid point (x, y), turned by `tiltDeg`.
  void Blob(float x, float y, float rx, float ry, Color fill, float tiltDeg = 0) const {
    // Drawn in a frame centred on the ellipse and turned with it.
    const Affine2 saved = b.transform();
    Affine2 turn;
    turn.a = turn.d = std::cos(tiltDeg * kDeg2Rad);
    turn.b = std::sin(tiltDeg * kDeg2Rad);
    turn.c = -turn.b;
    turn.tx = x * s;
    turn.ty = y * s;
    b.SetTransform(saved * turn);
    b.FillEllipse({0, 0}, rx * s + line, ry * s + line, A(kInk));
    b.FillEllipse({0, 0}, rx * s, ry * s, A(fill));
    b.SetTransform(saved);
  }
  /// A filled triangle with an outline.
  void Tri(Vector2 a, Vector2 c, Vector2 d, Color fill) const {
    const Vector2 t[3] = {P(a.x, a.y), P(c.x, c.y), P(d.x, d.y)};
    b.StrokePolyline(t, line * 2, A(kInk), true);
    b.FillPolygon(t, A(fill));
  }
  void Dot(float x, float y, float r, Color c) const { b.FillCircle(P(x, y), r * s, A(c)); }
  void Stroke(Vector2 a, Vector2 c, float w, Color col) const {
    b.Line(P(a.x, a.y), P(c.x, c.y), w * s, A(col));
  }
  /// An eye looking forward: white, pupil, glint.
  void Eye(float x, float y, float r) const {
    Dot(x, y, r * 1.15f, kInk);
    Dot(x, y, r, {1, 1, 1, 1});
    Dot(x + r * 0.3f, y, r * 0.6f, kInk);
    Dot(x + r * 0.45f, y + r * 0.25f, r * 0.2f, {1, 1, 1, 1});
  }
};

void DrawOoLong(const Pen& p) {
  const Color pink{0.98f, 0.68f, 0.74f, 1}, snout{1, 0.8f, 0.84f, 1}, suit{0.25f, 0.45f, 0.3f, 1};
  p.Stroke({-0.25f, -0.55f}, {-0.3f, -0.85f}, 0.16f, kInk);  // legs
  p.Stroke({0.2f, -0.55f}, {0.22f, -0.85f}, 0.16f, kInk);
  p.Stroke({-0.25f, -0.55f}, {-0.3f, -0.83f}, 0.1f, pink);
  p.Stroke({0.2f, -0.55f}, {0.22f, -0.83f}, 0.1f, pink);
  // A curly tail behind.
  p.b.Arc(p.P(-0.62f, -0.15f), 0.12f * p.s, 0, 300, 0.06f * p.s, p.A(pink));
  p.Blob(0, -0.25f, 0.55f, 0.42f, suit);                        // round body in its jacket
  p.Blob(0.02f, -0.2f, 0.18f, 0.3f, {0.9f, 0.85f, 0.7f, 1});    // shirt front
  p.Blob(0.12f, 0.35f, 0.45f, 0.4f, pink);                      // head
  p.Tri({-0.2f, 0.62f}, {-0.05f, 0.95f}, {0.1f, 0.68f}, pink);  // ears
  p.Tri({0.12f, 0.7f}, {0.35f, 0.95f}, {0.38f, 0.66f}, pink);
  p.Blob(0.55f, 0.28f, 0.16f, 0.14f, snout);  // snout with nostrils
  p.Dot(0.6f, 0.32f, 0.035f, kInk);
  p.Dot(0.6f, 0.22f, 0.035f, kInk);
  p.Eye(0.32f, 0.48f, 0.07f);
  p.Stroke({0.3f, 0.1f}, {0.42f, 0.08f}, 0.03f, kInk);  // a grin
}

void DrawPuar(const Pen& p) {
  const Color blue{0.45f, 0.68f, 0.95f, 1}, belly{0.78f, 0.88f, 1, 1};
  const float bob = 0.06f * std::sin(p.clock * 5.f);
  // Flapping little wings show it flies.
  const float flap = 20.f * std::sin(p.clock * 16.f);
  p.Blob(-0.35f, 0.05f + bob, 0.28f, 0.1f, {0.9f, 0.95f, 1, 0.9f}, 35 + flap);
  p.b.Arc(p.P(-0.55f, -0.3f + bob), 0.2f * p.s, 200, 220, 0.07f * p.s, p.A(blue));  // curled tail
  p.Blob(0, -0.25f + bob, 0.3f, 0.3f, blue);                                        // small body
  p.Blob(0.05f, -0.28f + bob, 0.16f, 0.18f, belly);
  p.Blob(0.05f, 0.3f + bob, 0.45f, 0.38f, blue);                                  // big head
  p.Tri({-0.3f, 0.5f + bob}, {-0.25f, 0.98f + bob}, {0.02f, 0.64f + bob}, blue);  // tall cat ears
  p.Tri({0.12f, 0.64f + bob}, {0.4f, 0.98f + bob}, {0.45f, 0.5f + bob}, blue);
  p.Eye(0.28f, 0.36f + bob, 0.09f);
  p.Dot(0.47f, 0.22f + bob, 0.04f, {0.95f, 0.45f, 0.55f, 1});        // nose
  p.Stroke({0.5f, 0.18f + bob}, {0.75f, 0.22f + bob}, 0.02f, kInk);  // whiskers
  p.Stroke({0.5f, 0.14f + bob}, {0.75f, 0.1f + bob}, 0.02f, kInk);
}

void DrawChaozu(const Pen& p) {
  const Color face{0.99f, 0.97f, 0.95f, 1}, robe{0.85f, 0.25f, 0.2f, 1}, trim{0.98f, 0.82f, 0.3f, 1};
  p.Stroke({-0.12f, -0.6f}, {-0.15f, -0.9f}, 0.14f, kInk);
  p.Stroke({0.12f, -0.6f}, {0.14f, -0.9f}, 0.14f, kInk);
  p.Blob(0, -0.35f, 0.32f, 0.34f, robe);  // a robe
  p.Stroke({0, -0.05f}, {0, -0.65f}, 0.05f, trim);
  p.Stroke({0.2f, -0.3f}, {0.48f, -0.2f}, 0.14f, robe);  // sleeve and a little white hand
  p.Dot(0.52f, -0.19f, 0.08f, face);
  p.Blob(0.03f, 0.33f, 0.48f, 0.46f, face);          // the big round white face
  p.Dot(0.35f, 0.2f, 0.1f, {1, 0.55f, 0.6f, 0.8f});  // red cheeks
  p.Dot(-0.22f, 0.2f, 0.1f, {1, 0.55f, 0.6f, 0.8f});
  p.Eye(0.2f, 0.38f, 0.06f);
  p.Eye(-0.04f, 0.38f, 0.06f);
  p.Stroke({0.05f, 0.14f}, {0.16f, 0.14f}, 0.03f, kInk);
  // A round cap with a red top.
  p.Blob(0.03f, 0.75f, 0.36f, 0.13f, {0.3f, 0.3f, 0.5f, 1});
  p.Dot(0.03f, 0.9f, 0.08f, robe);
}

void DrawKolin(const Pen& p) {
  const Color fur{0.97f, 0.96f, 0.92f, 1}, staff{0.55f, 0.36f, 0.18f, 1};
  p.Stroke({0.62f, -0.95f}, {0.48f, 0.85f}, 0.1f, kInk);  // the staff, held in front
  p.Stroke({0.62f, -0.93f}, {0.48f, 0.83f}, 0.06f, staff);
  p.b.Arc(p.P(-0.55f, -0.45f), 0.25f * p.s, 150, 200, 0.08f * p.s, p.A(fur));  // tail
  p.Blob(-0.05f, -0.4f, 0.36f, 0.45f, fur);                                    // the body, sitting up
  p.Blob(0.0f, -0.45f, 0.18f, 0.25f, {0.92f, 0.88f, 0.8f, 1});
  p.Stroke({0.15f, -0.2f}, {0.5f, -0.05f}, 0.12f, fur);        // arm to the staff
  p.Blob(0.05f, 0.32f, 0.4f, 0.35f, fur);                      // head
  p.Tri({-0.3f, 0.5f}, {-0.28f, 0.9f}, {-0.02f, 0.62f}, fur);  // pointed ears
  p.Tri({0.12f, 0.62f}, {0.34f, 0.9f}, {0.4f, 0.5f}, fur);
  // Half-closed wise eyes, a nose and whiskers.
  p.Stroke({0.12f, 0.38f}, {0.24f, 0.36f}, 0.035f, kInk);
  p.Stroke({-0.1f, 0.38f}, {0.0f, 0.36f}, 0.035f, kInk);
  p.Dot(0.38f, 0.24f, 0.04f, {0.95f, 0.5f, 0.55f, 1});
  p.Stroke({0.4f, 0.2f}, {0.7f, 0.26f}, 0.02f, kInk);
  p.Stroke({0.4f, 0.16f}, {0.7f, 0.12f}, 0.02f, kInk);
  p.Stroke({-0.05f, 0.12f}, {0.1f, 0.02f}, 0.04f, {0.85f, 0.85f, 0.85f, 1});  // a little beard
}

void DrawNamed(const Pen& p, std::string_view creature) {
  if (creature == "OoLong")
    DrawOoLong(p);
  else if (creature == "Puar")
    DrawPuar(p);
  else if (creature == "Chaozu")
    DrawChaozu(p);
  else if (creature == "Kolin")
    DrawKolin(p);
}

}  // namespace

void DrawCreatureIcon(ShapeBatch& b, std::string_view creature, const Rect& r) {
  const Affine2 saved = b.transform();
  Affine2 at;
  at.tx = r.x + r.w / 2;
  at.ty = r.y + r.h / 2;
  b.SetTransform(saved * at);
  DrawNamed(Pen{b, std::min(r.w, r.h) * 0.45f, 2.5f, 1, 0}, creature);
  b.SetTransform(saved);
}

void DrawCreature(const WorldShape& shape, WorldDrawContext& ctx, float clock) {
  ShapeBatch& b = ctx.batch;
  b.SetTransform(ctx.LocalToPixels(shape.transform()));
  const float s = std::max(shape.size.x, 0.01f) * 0.5f;
  // Outlines about 1.5 pixels wide at any zoom.
  const float line = 1.5f / std::max(b.PixelScale(), 1e-3f);
  DrawNamed(Pen{b, s, line, shape.color.a, clock}, shape.creature);
}

}  // namespace vorlix
