#pragma once
// The layout box of an interface object, placed in its parent's box by anchors (fractions of the
// parent's box), a pivot (the point of this box that sits at its position) and a size. Canvas units
// have their origin at the bottom-left of the canvas, y up. The layout writes the pivot's place into
// the object's Transform each frame; a tween or script that moves the Transform moves the anchored
// position with it, so both views stay one.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/render/RenderTypes.h"

namespace vorlix {

class GameObject;
class Scene;

class UIRect : public Component {
 public:
  Vector2 anchorMin{0.5f, 0.5f};
  Vector2 anchorMax{0.5f, 0.5f};
  Vector2 pivot{0.5f, 0.5f};
  Vector2 anchoredPosition{};   ///< pivot relative to the anchors' reference point, canvas units
  Vector2 sizeDelta{100, 100};  ///< size beyond the anchors' span (the size when the anchors meet)

  /// Anchors both corners at `anchor` (e.g. {0,1} top-left), with the pivot there too.
  UIRect& Anchor(Vector2 anchor);
  /// Anchors at `anchor` and places the pivot at `position` from it with size `size`.
  UIRect& Place(Vector2 anchor, Vector2 position, Vector2 size);
  /// Fills the parent's box, less `inset` on every side.
  UIRect& Stretch(float inset = 0);

  /// The size of the box at the last layout, canvas units.
  Vector2 size() const { return size_; }
  /// The box in its own space (origin at the pivot), at the last layout.
  Rect LocalRect() const { return {-pivot.x * size_.x, -pivot.y * size_.y, size_.x, size_.y}; }
  /// Whether the canvas point `p` lies inside the box as it is turned and scaled on screen.
  bool ContainsCanvasPoint(Vector2 p) const;
  /// The box's bounds in canvas units (axis-aligned around its turned corners).
  Rect CanvasBounds() const;

  /// Places this box in a parent box of `parentSize` whose pivot is `parentPivot`.
  void Layout(Vector2 parentSize, Vector2 parentPivot);

 private:
  Vector2 size_{100, 100};
  Vector2 written_{};
  bool hasWritten_ = false;
};

/// Creates an interface object named `name` under `parent` with a UIRect.
UIRect& CreateUiObject(Scene& scene, std::string name, GameObject& parent);

}  // namespace vorlix
