/*
 * Draws outlines over the scene by walking its active objects each time DrawWorld runs. Outline
 * turns a collider into points in the collider's local space, and Polygon converts them to pixels
 * and strokes them. Both share the `points_` buffer, which Polygon overwrites in place, so it has
 * to be refilled before each call.
 */
#include "fight/HitboxView.h"

#include <cmath>

#include "fight/HeroController.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/physics/Collider2D.h"
#include "platform/render/ShapeBatch.h"

namespace vorlix {
namespace {

constexpr float kLineWidth = 2.5f;

/// The fighter an object belongs to (itself or an ancestor), or nullptr.
const HeroController* FighterOf(const GameObject& o) {
  // Starts at the object itself and climbs, so the nearest fighter wins.
  for (const Transform* t = &o.transform(); t; t = t->parent())
    if (auto* h = t->gameObject().GetComponent<HeroController>()) return h;
  return nullptr;
}

}  // namespace

void HitboxView::DrawWorld(WorldDrawContext& ctx) {
  drawn_ = 0;
  Scene* scene = engine().activeScene();
  if (!scene) return;
  for (const auto& o : scene->objects()) {
    if (o->destroyed() || !o->activeInHierarchy()) continue;
    const HeroController* fighter = nullptr;
    bool fighterLooked = false;
    for (const auto& comp : o->components()) {
      auto* c = dynamic_cast<Collider2D*>(comp.get());
      if (!c || !c->IsTouchable()) continue;
      // The climb through the parents is done at most once per object, and only if it has a
      // touchable collider.
      if (!fighterLooked) {
        fighter = FighterOf(*o);
        fighterLooked = true;
      }
      // The tag is tested first, so a projectile parented under a fighter still gets the strike
      // colour.
      if (o->CompareTag("Bullet"))
        Outline(ctx, *c, kStrike);
      else if (fighter)
        Outline(ctx, *c, fighter->state == STATE::SHIELD ? kShield : kBody);
    }
    // A strike lands on a foe within reach on both axes of the striker's centre.
    if (auto* h = o->GetComponent<HeroController>(); h && h->isAttack) {
      // Mirrors the reach test in HeroController::OnAttackHit: a fighter at (3, 1) gets a square
      // from (1.8, -0.2) to (4.2, 2.2). It stays visible while isAttack is set, including the
      // recovery after impact. The corners are in world space, unlike collider points, hence the
      // different transform.
      const Vector2 p = o->transform().position().xy();
      const float r = HeroController::kStrikeReach;
      points_ = {{p.x - r, p.y - r}, {p.x + r, p.y - r}, {p.x + r, p.y + r}, {p.x - r, p.y + r}};
      Polygon(ctx, ctx.worldToPixels, kStrike);
    }
  }
}

void HitboxView::Outline(WorldDrawContext& ctx, const Collider2D& c, Color color) {
  const ColliderShape s = c.Shape();
  points_.clear();
  const Vector2 o = c.offset;
  constexpr int kRound = 20;
  switch (s.kind) {
    case ColliderShape::Kind::Box: {
      const Vector2 h = s.size * 0.5f;
      points_ = {
          {o.x - h.x, o.y - h.y}, {o.x + h.x, o.y - h.y}, {o.x + h.x, o.y + h.y}, {o.x - h.x, o.y + h.y}};
      break;
    }
    case ColliderShape::Kind::Circle:
      for (int i = 0; i < kRound; ++i) {
        // Twenty points lie 18 degrees apart; the loop stops before 360, which would repeat the
        // first point.
        const float a = 6.2831853f * static_cast<float>(i) / kRound;
        points_.push_back({o.x + s.radius * std::cos(a), o.y + s.radius * std::sin(a)});
      }
      break;
    case ColliderShape::Kind::Capsule: {
      const bool vertical = s.direction == CapsuleDirection2D::Vertical;
      const float r = (vertical ? s.size.x : s.size.y) * 0.5f;
      // The distance from the centre to each half circle's centre. A vertical capsule of size (1,
      // 3) has r 0.5 and half 1; one wider than it is tall gets 0 and becomes a circle.
      const float half = std::max(0.f, (vertical ? s.size.y : s.size.x) * 0.5f - r);
      // Two half circles joined: the far end's from 0 to 180 degrees, the near end's from 180 to 360.
      for (int end = 0; end < 2; ++end)
        for (int i = 0; i <= kRound / 2; ++i) {
          const float a = 3.1415927f * (static_cast<float>(i) / (kRound / 2) + static_cast<float>(end));
          const float cx = vertical ? 0 : (end == 0 ? half : -half);
          const float cy = vertical ? (end == 0 ? half : -half) : 0;
          // A horizontal capsule uses the same arcs turned back by 90 degrees, so that the first
          // one bulges towards +x.
          const float ax = vertical ? a : a - 1.5707963f;
          points_.push_back({o.x + cx + r * std::cos(ax), o.y + cy + r * std::sin(ax)});
        }
      break;
    }
  }
  Polygon(ctx, ctx.LocalToPixels(c.transform()), color);
}

void HitboxView::Polygon(WorldDrawContext& ctx, const Affine2& toPixels, Color color) {
  for (Vector2& p : points_) p = toPixels.Apply(Vector3{p.x, p.y, 0}).xy();
  // The points are already in pixels, so the batch gets an identity transform; otherwise they
  // would be transformed twice.
  ctx.batch.SetTransform(Affine2{});
  ctx.batch.StrokePolyline(points_, kLineWidth, color, true);
  ++drawn_;
}

}  // namespace vorlix
