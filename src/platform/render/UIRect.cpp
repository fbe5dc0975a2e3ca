/*
 * Turns anchors, pivot and size into a box and a Transform position, and answers hit and bounds
 * queries from the result. Layout needs the parent's size, so parents must be laid out before
 * their children. It remembers the position it wrote, which lets the next call tell an outside
 * move from its own.
 */
#include "platform/render/UIRect.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/render/ShapeBatch.h"

namespace vorlix {

UIRect& UIRect::Anchor(Vector2 anchor) {
  anchorMin = anchorMax = pivot = anchor;
  return *this;
}

UIRect& UIRect::Place(Vector2 anchor, Vector2 position, Vector2 size) {
  anchorMin = anchorMax = anchor;
  anchoredPosition = position;
  sizeDelta = size;
  // Lets size() and LocalRect() give the new size before the next layout runs.
  size_ = size;
  return *this;
}

UIRect& UIRect::Stretch(float inset) {
  anchorMin = {0, 0};
  anchorMax = {1, 1};
  anchoredPosition = {};
  sizeDelta = {-2 * inset, -2 * inset};
  return *this;
}

void UIRect::Layout(Vector2 parentSize, Vector2 parentPivot) {
  Transform& t = transform();
  // A move of the Transform since the last layout came from a script or a tween: keep it.
  if (hasWritten_) {
    const Vector2 now = t.localPosition.xy();
    // The difference goes into anchoredPosition; otherwise the write below would undo the move.
    if (!(now == written_)) anchoredPosition += now - written_;
  }
  // The parent's lower-left corner, measured from its pivot: a 400 by 300 parent with a centred
  // pivot gives (-200, -150). A child stretched over it with inset 10 has span 400 by 300 and size
  // 380 by 280.
  const Vector2 parentMin{-parentPivot.x * parentSize.x, -parentPivot.y * parentSize.y};
  const Vector2 aMin{parentMin.x + anchorMin.x * parentSize.x, parentMin.y + anchorMin.y * parentSize.y};
  const Vector2 aMax{parentMin.x + anchorMax.x * parentSize.x, parentMin.y + anchorMax.y * parentSize.y};
  const Vector2 span = aMax - aMin;
  // A negative sizeDelta larger than the span gives an empty box, not a negative size.
  size_ = {std::max(0.f, span.x + sizeDelta.x), std::max(0.f, span.y + sizeDelta.y)};
  const Vector2 reference{aMin.x + span.x * pivot.x, aMin.y + span.y * pivot.y};
  written_ = reference + anchoredPosition;
  // z is left alone, since the layout works in the plane.
  t.localPosition.x = written_.x;
  t.localPosition.y = written_.y;
  hasWritten_ = true;
}

bool UIRect::ContainsCanvasPoint(Vector2 p) const {
  const Affine2 m = transform().LocalToWorld();
  // A map with no area has no inverse, so such a box contains no point.
  if (std::fabs(m.Determinant()) < 1e-9f) return false;  // scaled to nothing
  const Vector3 local = m.Inverse().Apply(Vector3{p.x, p.y, 0});
  return LocalRect().Contains(local.xy());
}

Rect UIRect::CanvasBounds() const {
  return TransformedBounds(transform().LocalToWorld(), LocalRect());
}

UIRect& CreateUiObject(Scene& scene, std::string name, GameObject& parent) {
  GameObject& obj = scene.Create(std::move(name), &parent);
  return obj.AddComponent<UIRect>();
}

}  // namespace vorlix
