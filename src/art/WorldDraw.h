#pragma once
// The drawing routines of this game's world art, one file per kind of thing drawn. Each draws into
// ctx.batch in world units (the batch's transform is set by the routine) and allocates nothing.
#include "platform/render/WorldDrawable.h"

namespace vorlix {

class StageBackdrop;
class StickSkeleton;
class WorldShape;

/// A stage's sky, stars, far and near silhouettes with parallax, and floor band; `clock` is real
/// seconds (stars twinkle).
void DrawStage(const StageBackdrop& stage, WorldDrawContext& ctx, float clock);
/// Whether `shape` is a plain rectangle wider or taller than any view: a screen-wide overlay.
bool IsScreenOverlay(const WorldShape& shape);
/// Any world shape at its object's transform; `clock` is real seconds.
void DrawWorldShape(const WorldShape& shape, WorldDrawContext& ctx, float clock);
/// A pet body (ShapeKind::Creature) in its local space, `size` units across, facing +x.
void DrawCreature(const WorldShape& shape, WorldDrawContext& ctx, float clock);
/// A stick figure with its skin, facing, tint and afterimage trail.
void DrawStickFigure(const StickSkeleton& figure, WorldDrawContext& ctx);

}  // namespace vorlix
