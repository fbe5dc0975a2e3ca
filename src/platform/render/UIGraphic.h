#pragma once
// The base of everything an interface draws (images, panels, labels): a colour with alpha, whether
// it catches pointers, and the drawing call the renderer makes in hierarchy order.
#include "platform/core/Component.h"
#include "platform/core/Graphic.h"
#include "platform/core/Transform.h"
#include "platform/render/RenderTypes.h"

namespace vorlix {

class ShapeBatch;
class SpriteAtlas;
class TextCache;
class UIRect;

/// What an interface graphic draws with.
struct UiDrawContext {
  ShapeBatch& batch;
  TextCache* text = nullptr;     ///< null: labels draw nothing
  SpriteAtlas* atlas = nullptr;  ///< null: sprites fall back to their shape
  Affine2 canvasToPixels;        ///< canvas units to pixels
  float pixelsPerUnit = 1;       ///< the canvas scale
  Affine2 look;                  ///< an extra canvas-space map (pressed buttons shrink their contents)
  Color tint{1, 1, 1, 1};        ///< multiplies every colour (pressed and disabled looks)
  /// The map from `t`'s local space to pixels.
  Affine2 LocalToPixels(const Transform& t) const { return canvasToPixels * look * t.LocalToWorld(); }
};

class UIGraphic : public Component, public Tintable {
 public:
  Color color{1, 1, 1, 1};
  /// Whether a press on it reaches the controls of this object and its parents (and stops there).
  bool raycastTarget = true;

  Color GetColor() const override { return color; }
  void SetColor(Color c) override { color = c; }
  /// Sets only the alpha.
  void SetAlpha(float a) { color.a = a; }

  /// Draws this graphic into the batch; called by the renderer while the object is active.
  virtual void DrawUi(UiDrawContext& ctx) = 0;
  /// What a fill meter counts its pixels as.
  virtual const char* FillSource() const { return "interface"; }
  /// The layout box of this object (null when it has none).
  UIRect* rect() const;
};

}  // namespace vorlix
