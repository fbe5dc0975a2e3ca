#pragma once
// The on-screen stick: a drag area with a knob. Held, it reports a vector whose length is at most 1
// (so each axis lies in -1..1), the knob following the finger inside the ring; released, it reports
// zero. On a desktop the arrow keys, WASD and a controller's left stick and d-pad drive it while no
// pointer does.
#include <array>

#include "platform/core/Component.h"
#include "platform/render/UiEvent.h"

namespace vorlix {

class UIRect;

class VirtualJoystick : public Component, public PointerHandler {
 public:
  UIRect* knob = nullptr;  ///< moved with the stick; may be null
  /// How far the knob travels, in the stick's own units (canvas units unless it is scaled); 0
  /// takes half the area's smaller side.
  float radius = 0;
  /// Whether keys and a controller stick move it when no pointer holds it.
  bool keyboard = true;
  /// The player's movement keys (scancodes; left, right, up, down) beside the fixed arrow keys,
  /// and controller buttons (SDL_GameControllerButton; the d-pad by default) beside the left stick.
  std::array<int, 4> moveKeys{4, 7, 26, 22};          // A D W S
  std::array<int, 4> movePadButtons{13, 14, 11, 12};  // d-pad left, right, up, down
  UiEvent<Vector2> onMove;                            ///< the vector changed while held (and when first held)
  UiEvent<> onMoveEnd;                                ///< it was let go

  /// The stick vector now (zero when released).
  Vector2 value() const { return value_; }
  /// Whether a pointer or the keys hold it.
  bool isHeld() const { return pointer_ != kNone || keysHeld_; }

  void OnPointerDown(const PointerEvent& e) override;
  void OnPointerDrag(const PointerEvent& e) override;
  void OnPointerUp(const PointerEvent& e, bool over) override;
  void OnPointerCancel() override;
  void Update() override;
  void OnDisable() override;

 private:
  static constexpr long long kNone = -1000000;
  float Radius() const;        // in the stick's own units
  float ScreenRadius() const;  // in canvas units, as drawn
  void Set(Vector2 v);
  void Release();
  long long pointer_ = kNone;
  bool keysHeld_ = false;
  Vector2 value_{};
};

}  // namespace vorlix
