#pragma once
// A pressable control. A press, a release and a click (a release still above the button) each run
// their listeners; a button that is not interactable refuses all three and looks dimmed. While
// pressed, its contents draw slightly darker and smaller. `isPressed` can be read every frame, so
// the same button serves as a hold-button (charge, shield). A `hotkey` lets the keyboard press it.
#include <string>

#include "platform/core/Component.h"
#include "platform/render/UiEvent.h"

namespace vorlix {

class UIButton : public Component, public PointerHandler {
 public:
  bool interactable = true;
  /// Whether the keys and a controller may focus it on its panel (a hidden button may not).
  bool focusable = true;
  UiEvent<> onPress;    ///< a pointer (or the hotkey) went down on it
  UiEvent<> onRelease;  ///< that pointer went up (anywhere) or was taken away
  UiEvent<> onClick;    ///< the pointer went up still above it
  /// An SDL key name that presses it while held (desktop play); empty for none. It answers only
  /// while the button's panel takes the keys (see UiFocusGroup).
  std::string hotkey;
  float pressedScale = 0.94f;
  Color pressedTint{0.78f, 0.78f, 0.78f, 1};
  Color disabledTint{0.5f, 0.5f, 0.5f, 0.85f};

  /// Whether a pointer or the hotkey holds it down now.
  bool isPressed() const { return pressedBy_ != kNone; }
  /// Clicks it from code (scripts, tests) when it is interactable; returns whether it did.
  bool Click();

  bool WantsPointer() const override { return interactable; }
  void OnPointerDown(const PointerEvent& e) override;
  void OnPointerUp(const PointerEvent& e, bool over) override;
  void OnPointerCancel() override;
  void Update() override;
  void OnDisable() override;

 private:
  static constexpr long long kNone = -1000000;
  static constexpr long long kHotkey = -1000001;
  void Release(bool click);
  bool HotkeyReaches() const;
  long long pressedBy_ = kNone;
  std::string resolvedHotkey_;  // the name hotkeyCode_ was resolved from
  int hotkeyCode_ = -1;
};

}  // namespace vorlix
