#include "platform/render/VirtualJoystick.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/render/UIRect.h"
#include "platform/render/UiFocus.h"

namespace vorlix {

// An explicit radius wins; otherwise a 240 by 200 area gives 100. The floor of 1 keeps callers
// from dividing by zero.
float VirtualJoystick::Radius() const {
  if (radius > 0) return radius;
  const UIRect* r = gameObject().GetComponent<UIRect>();
  const float side = r ? std::min(r->size().x, r->size().y) : 200.f;
  return std::max(side * 0.5f, 1.f);
}

float VirtualJoystick::ScreenRadius() const {
  // A scaled stick (the player's touch layout) is as far to push as it looks.
  const float s = std::fabs(transform().lossyScale().x);
  return std::max(Radius() * (s > 1e-4f ? s : 1.f), 1e-3f);
}

void VirtualJoystick::Set(Vector2 v) {
  // Only the length is cut, so the direction stays: (3, 4) becomes (0.6, 0.8), while a shorter
  // vector passes unchanged. The clamp below catches rounding just past 1.
  if (v.SqrLength() > 1) v = v.Normalized();
  v = {Clamp(v.x, -1, 1), Clamp(v.y, -1, 1)};
  if (knob) {
    // The knob sits at the area's centre when at rest.
    knob->anchorMin = knob->anchorMax = {0.5f, 0.5f};
    knob->anchoredPosition = v * Radius();  // the layout moves it this frame
  }
  const bool changed = !(v == value_);
  // Stored before the event, so a listener that reads value() sees the new vector.
  value_ = v;
  if (changed) onMove.Invoke(v);
}

void VirtualJoystick::OnPointerDown(const PointerEvent& e) {
  if (pointer_ != kNone) return;
  pointer_ = e.pointerId;
  keysHeld_ = false;
  const Vector2 center = transform().position().xy();
  const Vector2 v = (e.position - center) / ScreenRadius();
  if (v == value_) onMove.Invoke(v);  // a press at the centre still starts a move
  Set(v);
}

void VirtualJoystick::OnPointerDrag(const PointerEvent& e) {
  if (e.pointerId != pointer_) return;
  Set((e.position - transform().position().xy()) / ScreenRadius());
}

void VirtualJoystick::OnPointerUp(const PointerEvent& e, bool) {
  if (e.pointerId == pointer_) Release();
}

void VirtualJoystick::OnPointerCancel() {
  if (pointer_ != kNone) Release();
}

// Clears all state before the event, so listeners find the stick at rest. onMove does not report
// the return to zero; onMoveEnd stands for it.
void VirtualJoystick::Release() {
  pointer_ = kNone;
  keysHeld_ = false;
  value_ = {};
  if (knob) knob->anchoredPosition = {};
  onMoveEnd.Invoke();
}

// Ends a move in progress, so listeners are not left with a stick that seems held.
void VirtualJoystick::OnDisable() {
  if (isHeld()) Release();
}

void VirtualJoystick::Update() {
  if (!keyboard || pointer_ != kNone) return;
  const Input* in = engine().Find<Input>();
  if (!in) return;
  static const int kLeft = Input::ScancodeFromName("Left"), kRight = Input::ScancodeFromName("Right");
  static const int kUp = Input::ScancodeFromName("Up"), kDown = Input::ScancodeFromName("Down");
  const std::array<int, 4> arrows{kLeft, kRight, kUp, kDown};
  static constexpr Vector2 kWay[4] = {{-1, 0}, {1, 0}, {0, 1}, {0, -1}};
  Vector2 v;
  // Under a panel with a focus group (a pause or an end panel) the keys work the panel instead.
  if (UiFocusGroup::KeysReach(gameObject())) {
    for (int i = 0; i < 4; ++i)
      if (in->GetKey(arrows[i]) || in->GetKey(moveKeys[i]) || in->GetPadButton(movePadButtons[i]))
        v += kWay[i];
    v += in->GetPadStick();
  }
  if (v.SqrLength() > 1e-6f) {
    keysHeld_ = true;
    Set(v);
  } else if (keysHeld_) {
    Release();
  }
}

}  // namespace vorlix
