#pragma once
// Something drawn in the world (a fighter, an effect, a stage layer), below the interface. A
// component implements this beside Component; the renderer finds it on active objects each frame
// and draws in rising `SortingOrder`, then farther (higher z) first, then in creation order.
#include "platform/core/Transform.h"
#include "platform/render/RenderTypes.h"
#include "platform/render/ViewTransform.h"

namespace vorlix {

class Component;
class Renderer;
class ShapeBatch;
class SpriteAtlas;
class TextCache;

struct WorldDrawContext {
  ShapeBatch& batch;
  SpriteAtlas* atlas = nullptr;
  TextCache* text = nullptr;
  ViewTransform view;
  Affine2 worldToPixels;  ///< world units to pixels
  float pixelsPerUnit = 1;
  PixelSize screen;
  /// The map from `t`'s local space to pixels.
  Affine2 LocalToPixels(const Transform& t) const { return worldToPixels * t.LocalToWorld(); }
};

class WorldDrawable {
 public:
  virtual ~WorldDrawable() = default;
  /// Draws into ctx.batch (set the batch's transform first); called once per frame while active.
  virtual void DrawWorld(WorldDrawContext& ctx) = 0;
  /// Lower orders draw first (backgrounds negative, effects above fighters positive).
  virtual int SortingOrder() const { return 0; }
  /// What a fill meter counts its pixels as.
  virtual const char* FillSource() const { return "world"; }
};

/// Draws components that know nothing of drawing (a stick figure, a world shape, a stage): the
/// renderer offers it every enabled component of an active object that is not a WorldDrawable,
/// and draws the ones it claims in the same order as the drawables.
class WorldPainter {
 public:
  virtual ~WorldPainter() = default;
  /// Once per frame before anything is drawn: may set the renderer's view and clear colour.
  virtual void BeginWorld(Renderer& /*renderer*/) {}
  /// Whether this painter draws `c`; if so sets its sorting order.
  virtual bool Claims(const Component& c, int& order) const = 0;
  /// Whether drawing the claimed `c` paints every pixel of the screen without blending (then the
  /// frame needs no clear: a software rasteriser would spend a whole pass filling it).
  virtual bool CoversScreen(const Component& /*c*/) const { return false; }
  /// Draws a claimed component into ctx.batch.
  virtual void Paint(const Component& c, WorldDrawContext& ctx) = 0;
  /// What a fill meter counts the pixels of the claimed `c` as (a string that outlives the frame;
  /// Paint may name parts of its drawing apart with ShapeBatch::SetFillSource).
  virtual const char* FillSource(const Component& /*c*/) const { return "world"; }
};

}  // namespace vorlix
