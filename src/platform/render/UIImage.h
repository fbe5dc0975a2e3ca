#pragma once
// An interface picture: a sprite from the atlas by name, or a procedural shape, tinted by its
// colour, optionally filled in part (a bar that empties sideways, a cool-down cover that sweeps
// round) and with a scrolling texture offset (the slot machine's reels).
#include <string>

#include "platform/core/Graphic.h"
#include "platform/render/UIGraphic.h"

namespace vorlix {

/// The shape drawn when no sprite is set (or the sprite is unknown).
enum class ImageShape { Rect, RoundedRect, Circle, Ring, Capsule };

/// How much of the image fillAmount shows.
enum class FillMethod { None, Horizontal, Vertical, Radial360 };

/// Where a radial fill starts (its origin).
enum class FillOrigin360 { Bottom = 0, Right = 1, Top = 2, Left = 3 };

class UIImage : public UIGraphic, public TextureScroller {
 public:
  std::string sprite;  ///< a name in the SpriteAtlas; empty draws `shape`
  ImageShape shape = ImageShape::Rect;
  float cornerRadius = 12;  ///< for RoundedRect, canvas units
  float ringThickness = 6;  ///< for Ring, canvas units
  Color outlineColor{0, 0, 0, 0};
  float outlineWidth = 0;  ///< a border drawn over the shape when above 0
  FillMethod fillMethod = FillMethod::None;
  /// Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial360: a FillOrigin360 value.
  int fillOrigin = 0;
  bool fillClockwise = true;  ///< the way a radial fill turns

  /// The shown part, 0..1.
  float fillAmount() const { return fillAmount_; }
  /// Sets the shown part, clamped to 0..1.
  void SetFillAmount(float amount);

  Vector2 GetTextureOffset() const override { return textureOffset_; }
  void SetTextureOffset(Vector2 offset) override { textureOffset_ = offset; }

  void DrawUi(UiDrawContext& ctx) override;

 private:
  void DrawShape(UiDrawContext& ctx, const Rect& r, Color c);
  void DrawFilledShape(UiDrawContext& ctx, const Rect& r, Color c);
  bool DrawSprite(UiDrawContext& ctx, const Rect& r, Color c);
  float fillAmount_ = 1;
  Vector2 textureOffset_{};
};

/// A panel: a rounded, dark, translucent image behind a group of controls.
class UIPanel : public UIImage {
 public:
  UIPanel() {
    shape = ImageShape::RoundedRect;
    cornerRadius = 18;
    color = {0.08f, 0.09f, 0.14f, 0.88f};
  }
};

}  // namespace vorlix
