#include "platform/render/UIButton.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/render/UiFocus.h"

namespace vorlix {

bool UIButton::Click() {
  if (!interactable || !isActiveAndEnabled()) return false;
  onClick.Invoke();
  return true;
}

void UIButton::OnPointerDown(const PointerEvent& e) {
  if (!interactable || isPressed()) return;
  pressedBy_ = e.pointerId;
  onPress.Invoke();
}

void UIButton::OnPointerUp(const PointerEvent& e, bool over) {
  if (pressedBy_ != e.pointerId) return;
  Release(over && interactable);
}

void UIButton::OnPointerCancel() {
  if (pressedBy_ != kHotkey) Release(false);
}

void UIButton::Release(bool click) {
  if (!isPressed()) return;
  pressedBy_ = kNone;
  onRelease.Invoke();
  if (click) onClick.Invoke();
}

void UIButton::Update() {
  if (hotkey.empty()) return;
  const Input* input = engine().Find<Input>();
  if (!input) return;
  if (hotkey != resolvedHotkey_) {
    resolvedHotkey_ = hotkey;
    hotkeyCode_ = Input::ScancodeFromName(hotkey);
    if (hotkeyCode_ < 0) log().Warn("button {}: unknown hotkey \"{}\"", gameObject().name, hotkey);
  }
  if (input->GetKeyDown(hotkeyCode_) && interactable && !isPressed() && HotkeyReaches()) {
    pressedBy_ = kHotkey;
    onPress.Invoke();
  }
  // A held key taken by a blocking overlay lets go without a click.
  if (pressedBy_ == kHotkey && !input->GetKey(hotkeyCode_)) Release(interactable && !input->blockKeys);
}

bool UIButton::HotkeyReaches() const {
  // Enter and Escape of a button on a panel with a focus group are the group's to give.
  static const int kReturn = Input::ScancodeFromName("Return"), kEscape = Input::ScancodeFromName("Escape");
  if ((hotkeyCode_ == kReturn || hotkeyCode_ == kEscape) && UiFocusGroup::Owner(gameObject())) return false;
  return UiFocusGroup::KeysReach(gameObject()) && !UiFocusGroup::KeyTaken(engine());
}

void UIButton::OnDisable() {
  // A hidden button lets go without a click, so a held control never stays stuck down.
  Release(false);
}

}  // namespace vorlix
