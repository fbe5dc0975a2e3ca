#pragma once
// A scrolling area: its `content` child moves under a drag or the mouse wheel and is clipped to
// the area's box. A drag that starts on a button inside takes the pointer from the button once it
// moves past the interface system's drag threshold. Runs in real time (it scrolls while paused).
#include "platform/core/Component.h"
#include "platform/render/UiEvent.h"

namespace vorlix {

class UIRect;

class UIScrollView : public Component, public PointerHandler {
 public:
  UIRect* content = nullptr;  ///< the moving child (its box is usually taller or wider than the area)
  bool vertical = true;
  bool horizontal = false;
  float wheelStep = 60;  ///< canvas units per wheel notch
  bool inertia = true;
  float decelerationRate = 0.135f;  ///< share of the speed kept after one second of coasting

  /// Where the content stands: 0 at the top (or left) end, 1 at the other.
  float NormalizedPosition() const;
  /// Moves the content to `t` (0 top/left .. 1 bottom/right).
  void SetNormalizedPosition(float t);
  /// Scrolls just far enough that `child` (a box inside the content) lies within the area.
  void ShowChild(const UIRect& child);
  /// How far the content can move along each axis, canvas units.
  Vector2 ScrollRange() const;
  Vector2 velocity() const { return velocity_; }

  bool ClaimsDrags() const override { return true; }
  void OnPointerDown(const PointerEvent& e) override;
  void OnPointerDrag(const PointerEvent& e) override;
  void OnPointerUp(const PointerEvent& e, bool over) override;
  void OnPointerCancel() override { dragging_ = false; }
  void OnScroll(float notches) override;
  void LateUpdate() override;

 private:
  void MoveContent(Vector2 delta);
  /// Keeps the content's edges from leaving the area's edges.
  void ClampContent();
  bool dragging_ = false;
  Vector2 velocity_{};
  Vector2 lastDelta_{};
  float lastDragTime_ = 0;
};

}  // namespace vorlix
