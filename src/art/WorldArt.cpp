/*
 * Chooses a drawing routine for a world component by its dynamic type and leaves unknown types to
 * the engine's world renderer held in world_. Claims, FillSource and Paint repeat the same chain
 * of casts, so a new component type needs a branch in each of them. Apart from that reference the
 * class holds no state, and even the animation clock is read from world_.
 */
#include "art/WorldArt.h"

#include "art/StageBackdrop.h"
#include "art/WorldDraw.h"
#include "art/WorldShape.h"
#include "platform/anim/StickSkeleton.h"
#include "platform/core/Engine.h"
#include "platform/render/Renderer.h"
#include "platform/render/ShapeBatch.h"
#include "platform/render/WorldRenderer.h"

namespace vorlix {

WorldArt& WorldArt::Install(Engine& engine) {
  if (auto* existing = engine.Find<WorldArt>()) return *existing;
  WorldRenderer& world = WorldRenderer::Install(engine);
  auto art = std::make_shared<WorldArt>(world);
  engine.Provide<WorldArt>(art);
  // The renderer gets a bare pointer; the shared pointer given to the engine keeps the object
  // alive. The Renderer must exist by the first Install, since later calls return early.
  if (auto* renderer = engine.Find<Renderer>()) renderer->SetWorldPainter(art.get());
  return *art;
}

void WorldArt::BeginWorld(Renderer& renderer) {
  world_.BeginWorld(renderer);
}

bool WorldArt::CoversScreen(const Component& c) const {
  // A stage's sky and floor fill the whole view without blending.
  return dynamic_cast<const StageBackdrop*>(&c) != nullptr || world_.CoversScreen(c);
}

bool WorldArt::Claims(const Component& c, int& order) const {
  if (auto* shape = dynamic_cast<const WorldShape*>(&c)) {
    order = shape->order;
    // A nearly transparent shape is refused without asking world_, although order has already been
    // written.
    return shape->color.a > 0.002f;
  }
  if (dynamic_cast<const StickSkeleton*>(&c)) {
    order = kFigureOrder;
    return true;
  }
  if (dynamic_cast<const StageBackdrop*>(&c)) {
    order = kStageOrder;
    return true;
  }
  return world_.Claims(c, order);
}

const char* WorldArt::FillSource(const Component& c) const {
  if (auto* shape = dynamic_cast<const WorldShape*>(&c)) {
    switch (shape->kind) {
      case ShapeKind::Creature:
        return "pets";
      case ShapeKind::Rect:
        return IsScreenOverlay(*shape) ? "overlay" : "props";
      case ShapeKind::Circle:
      case ShapeKind::Cloud:
        return "props";
      default:
        return "effects";
    }
  }
  if (dynamic_cast<const StickSkeleton*>(&c)) return "fighters";
  if (dynamic_cast<const StageBackdrop*>(&c)) return "stage";
  return world_.FillSource(c);
}

void WorldArt::Paint(const Component& c, WorldDrawContext& ctx) {
  const float clock = world_.clock();
  if (auto* shape = dynamic_cast<const WorldShape*>(&c)) {
    if (shape->kind == ShapeKind::Creature)
      DrawCreature(*shape, ctx, clock);
    else
      DrawWorldShape(*shape, ctx, clock);
  } else if (auto* figure = dynamic_cast<const StickSkeleton*>(&c)) {
    DrawStickFigure(*figure, ctx);
  } else if (auto* stage = dynamic_cast<const StageBackdrop*>(&c)) {
    DrawStage(*stage, ctx, clock);
  } else {
    world_.Paint(c, ctx);
    return;
  }
  // Some shape routines blend additively, so alpha blending is put back for whatever is painted
  // next.
  ctx.batch.SetBlend(BlendMode::Alpha);
}

}  // namespace vorlix
