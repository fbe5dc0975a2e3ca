// A fighter's stick figure from its skeleton: the afterimage trail behind it, then the far limbs,
// the torso, the near leg, the head and the near arm, each part a round-capped thick line with an
// outline, in the colours of its skin and tinted by the figure's tint. Facing comes from the
// transform (a mirrored figure faces -x), read through the bones' world positions.
#include <algorithm>
#include <cmath>

#include "art/StickFigureLooks.h"
#include "art/WorldDraw.h"
#include "platform/anim/StickSkeleton.h"
#include "platform/core/GameObject.h"
#include "platform/render/ShapeBatch.h"
#include "platform/render/WorldPaint.h"

namespace vorlix {
namespace {

using namespace paint;

struct Build {
  float limb, torso;
};

Build BuildOf(const Skin* skin) {
  switch (skin ? skin->build : BodyBuild::Normal) {
    case BodyBuild::Slim:
      return {0.052f, 0.1f};
    case BodyBuild::Normal:
      return {0.062f, 0.125f};
    case BodyBuild::Bulky:
      return {0.08f, 0.165f};
    case BodyBuild::Round:
      return {0.072f, 0.2f};
  }
  return {0.062f, 0.125f};
}

/// Outlines of a chain of parts first, then their fills, so joints show no seams.
struct Part {
  Vector2 a, b;
  float r;
  Color c;
};

template <std::size_t N>
void DrawParts(ShapeBatch& b, const std::array<Part, N>& parts, std::size_t n, float line, Color outline) {
  for (std::size_t i = 0; i < n; ++i) b.Capsule(parts[i].a, parts[i].b, parts[i].r + line, outline);
  for (std::size_t i = 0; i < n; ++i) b.Capsule(parts[i].a, parts[i].b, parts[i].r, parts[i].c);
}

void DrawLeg(ShapeBatch& b, const FigurePose& p, const FigurePalette& pal, bool nearSide, float shade) {
  const BoneId up = nearSide ? BoneId::UpperLegR : BoneId::UpperLegL;
  const BoneId lo = nearSide ? BoneId::LowerLegR : BoneId::LowerLegL;
  const BoneId ft = nearSide ? BoneId::FootR : BoneId::FootL;
  const Color legs = Darken(pal.legs, shade), boots = Darken(pal.boots, shade);
  const std::array<Part, 4> parts{{{p.S(up), p.E(up), p.limb * 1.15f, legs},
                                   {p.S(lo), p.At(lo, 0.55f), p.limb * 1.05f, legs},
                                   {p.At(lo, 0.5f), p.E(lo), p.limb * 1.05f, boots},
                                   {p.S(ft), p.E(ft), p.limb * 1.1f, boots}}};
  DrawParts(b, parts, parts.size(), p.line, pal.outline);
}

void DrawArm(ShapeBatch& b, const FigurePose& p, const FigurePalette& pal, bool nearSide, float shade) {
  const BoneId up = nearSide ? BoneId::UpperArmR : BoneId::UpperArmL;
  const BoneId lo = nearSide ? BoneId::LowerArmR : BoneId::LowerArmL;
  const BoneId hd = nearSide ? BoneId::HandR : BoneId::HandL;
  const Color skin = Darken(pal.skin, shade), sleeve = Darken(pal.body, shade),
              glove = Darken(pal.gloves, shade);
  const std::array<Part, 4> parts{{{p.S(up), p.E(up), p.limb, skin},
                                   {p.S(up), p.At(up, 0.35f), p.limb * 1.18f, sleeve},
                                   {p.S(lo), p.E(lo), p.limb * 0.95f, skin},
                                   {p.S(hd), p.E(hd), p.limb * 1.28f, glove}}};
  DrawParts(b, parts, parts.size(), p.line, pal.outline);
}

void DrawTorso(ShapeBatch& b, const FigurePose& p, const Skin* skin, const FigurePalette& pal) {
  const Vector2 hips = p.S(BoneId::Hips), chest = p.E(BoneId::Spine);
  const Vector2 waist = p.E(BoneId::Hips);
  if (skin && skin->build == BodyBuild::Round) {
    // A wide belly: a big disc low on the spine.
    const Vector2 belly = Vector2::Lerp(hips, chest, 0.35f);
    b.FillCircle(belly, p.torso * 1.35f + p.line, pal.outline);
    b.FillCircle(belly, p.torso * 1.35f, pal.body);
  }
  b.Capsule(hips, chest, p.torso + p.line, pal.outline);
  b.Capsule(hips + (chest - hips) * 0.1f, chest, p.torso, pal.body);
  b.Capsule(hips, waist, p.torso * 0.95f, pal.legs);
  // The belt, as a band across the waist.
  const Vector2 along = (chest - hips).Normalized();
  const Vector2 across{-along.y, along.x};
  const float w = p.torso * 1.02f;
  const Vector2 c0 = waist - along * (p.torso * 0.18f), c1 = waist + along * (p.torso * 0.22f);
  const Vector2 band[4] = {c0 - across * w, c0 + across * w, c1 + across * w, c1 - across * w};
  b.FillPolygon(band, pal.belt);
  // A highlight down the chest gives the torso some roundness.
  b.Capsule(Vector2::Lerp(hips, chest, 0.45f) + p.forward * (p.torso * 0.35f),
            chest + p.forward * (p.torso * 0.3f) - along * (p.torso * 0.5f), p.torso * 0.28f,
            Fade(Lighten(pal.body, 0.35f), 0.45f));
}

HeadFrame HeadOf(const FigurePose& p, float headLength, float headScale) {
  const Vector2 s = p.S(BoneId::Head), e = p.E(BoneId::Head);
  Vector2 up = e - s;
  const float len = up.Length();
  up = len > 1e-5f ? up / len : Vector2{0, 1};
  // The face is on the side the figure faces: the forward normal of the head's direction.
  Vector2 fwd{up.y, -up.x};
  if (Vector2::Dot(fwd, p.forward) < 0) fwd = -fwd;
  HeadFrame h;
  h.r = std::max(len, headLength) * 0.62f * headScale;
  h.center = s + up * (h.r * 0.92f);
  h.forward = fwd;
  h.up = up;
  return h;
}

void DrawGhosts(ShapeBatch& b, const StickSkeleton& fig, const FigurePose& pose, const FigurePalette& pal) {
  // A copy is a flat silhouette: each limb one stroked line, which keeps a trail of five copies
  // to a few hundred triangles.
  for (int i = fig.ghostCount() - 1; i >= 0; --i) {
    const GhostCopy& g = fig.Ghost(i);
    if (g.alpha <= 0.01f) continue;
    const Color c = Fade(pal.aura, 0.42f * g.alpha);
    auto at = [&](BoneId id, bool end) { return (end ? g.end : g.start)[static_cast<std::size_t>(id)]; };
    auto chain = [&](BoneId upper, BoneId lower, float width) {
      const Vector2 pts[3] = {at(upper, false), at(lower, false), at(lower, true)};
      b.StrokePolyline(pts, width, c, false);
    };
    const Vector2 spine[2] = {at(BoneId::Hips, false), at(BoneId::Spine, true)};
    b.StrokePolyline(spine, pose.torso * 2, c, false);
    chain(BoneId::UpperArmL, BoneId::LowerArmL, pose.limb * 2);
    chain(BoneId::UpperArmR, BoneId::LowerArmR, pose.limb * 2);
    chain(BoneId::UpperLegL, BoneId::LowerLegL, pose.limb * 2.2f);
    chain(BoneId::UpperLegR, BoneId::LowerLegR, pose.limb * 2.2f);
    const Vector2 head = at(BoneId::Head, false), top = at(BoneId::Head, true);
    b.FillCircle(Vector2::Lerp(head, top, 0.55f), Vector2::Distance(head, top) * 0.62f, c);
  }
}

}  // namespace

void DrawStickFigure(const StickSkeleton& fig, WorldDrawContext& ctx) {
  ShapeBatch& b = ctx.batch;
  b.SetTransform(ctx.worldToPixels);
  const Skin* skin = dynamic_cast<const Skin*>(fig.skin());  // the looks of this game are skins
  const FigurePalette pal = FigurePalette::Of(skin, fig.GetColor());
  if (pal.body.a <= 0.002f) return;
  // Body proportions follow the object's scale (the skeleton's world positions include it).
  const Transform& t = fig.transform();
  const Vector3 ls = t.lossyScale();
  const float scale = std::max(std::fabs(ls.y), 1e-3f) * (skin ? skin->height : 1.f);
  const Build build = BuildOf(skin);
  FigurePose pose{&fig.worldStarts(), &fig.worldEnds()};
  // Far from the camera the figure stays readable: limbs keep a few pixels of thickness.
  const float pixel = 1.f / std::max(ctx.pixelsPerUnit, 1e-3f);
  pose.limb = std::max(build.limb * scale, 3.f * pixel);
  pose.torso = std::max(build.torso * scale, 5.5f * pixel);
  // Outlines stay at least 1.5 pixels wide when zoomed out.
  pose.line = std::max(0.022f * scale, 1.5f / std::max(ctx.pixelsPerUnit, 1e-3f));
  pose.forward = fig.mirrored() ? Vector2{-1, 0} : Vector2{1, 0};

  DrawGhosts(b, fig, pose, pal);
  if (skin) DrawGearBehind(b, pose, *skin, pal);
  DrawLeg(b, pose, pal, false, 0.18f);
  DrawArm(b, pose, pal, false, 0.18f);
  if (skin) DrawGearOnArms(b, pose, *skin, pal, false);
  DrawTorso(b, pose, skin, pal);
  if (skin) DrawGearOnTorso(b, pose, *skin, pal);
  DrawLeg(b, pose, pal, true, 0);

  const float headLength = 0.28f * scale * (skin ? skin->headSize : 1.f);
  HeadFrame head = HeadOf(pose, headLength, 1.f);
  head.pixelsPerUnit = b.PixelScale();
  HeadLook look{skin, pal, pose.line, true};
  b.Capsule(pose.S(BoneId::Neck), pose.E(BoneId::Neck), pose.limb * 1.1f + pose.line, pal.outline);
  b.Capsule(pose.S(BoneId::Neck), pose.E(BoneId::Neck), pose.limb * 1.1f, pal.skin);
  DrawHeadBack(b, head, look);
  DrawHeadFront(b, head, look);
  DrawArm(b, pose, pal, true, 0);
  if (skin) DrawGearOnArms(b, pose, *skin, pal, true);
}

FigurePalette FigurePalette::Of(const Skin* skin, Color tint) {
  FigurePalette p;
  if (skin) {
    const SkinColors& c = skin->colors;
    p = {c.skin, c.body, c.legs, c.belt, c.boots, c.gloves, c.hair, c.outline, c.aura};
  } else {
    p = {{0.96f, 0.8f, 0.62f, 1}, {0.9f, 0.5f, 0.2f, 1},  {0.9f, 0.5f, 0.2f, 1},
         {0.2f, 0.3f, 0.6f, 1},   {0.2f, 0.25f, 0.5f, 1}, {0.96f, 0.8f, 0.62f, 1},
         {0.1f, 0.1f, 0.1f, 1},   {0.1f, 0.1f, 0.1f, 1},  {0.8f, 0.9f, 1, 1}};
  }
  for (Color* c : {&p.skin, &p.body, &p.legs, &p.belt, &p.boots, &p.gloves, &p.hair, &p.outline, &p.aura})
    *c = Multiply(*c, tint);
  return p;
}

Vector2 HeadFrame::Dir(float deg) const {
  const float a = deg * kDeg2Rad;
  return forward * std::cos(a) + up * std::sin(a);
}

}  // namespace vorlix
