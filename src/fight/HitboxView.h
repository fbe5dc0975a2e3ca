#pragma once
// The training room's hitbox view: outlines over the fight of every collider of both fighters and
// of every projectile, and of each fighter's strike area while a strike is under way. Strike areas
// and projectiles are red, bodies green, a raised shield blue. It only reads the scene.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/render/WorldDrawable.h"

namespace vorlix {

class Collider2D;

class HitboxView : public Component, public WorldDrawable {
 public:
  static constexpr Color kStrike{1, 0.2f, 0.2f, 0.95f};
  static constexpr Color kBody{0.25f, 1, 0.35f, 0.95f};
  static constexpr Color kShield{0.3f, 0.6f, 1, 0.95f};

  /// Outlines drawn in the latest frame (what a test can see was drawn).
  int outlinesDrawn() const { return drawn_; }

  void DrawWorld(WorldDrawContext& ctx) override;
  int SortingOrder() const override { return 5000; }

 private:
  void Outline(WorldDrawContext& ctx, const Collider2D& c, Color color);
  void Polygon(WorldDrawContext& ctx, const Affine2& toPixels, Color color);
  std::vector<Vector2> points_;
  int drawn_ = 0;
};

}  // namespace vorlix
