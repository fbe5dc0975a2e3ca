#pragma once
// Menus from the keyboard and a controller alone. A focus group sits on a panel's root: while it is
// the newest group enabled on screen, the arrow keys and the d-pad (or left stick) move a visible
// focus ring between the panel's usable buttons and tabs, to the nearest one in the pressed
// direction; Enter or the controller's A presses the focused one, Escape or B goes back.
// A pointer press anywhere hides the ring until a key is used again.
//
// A button belongs to the nearest group above it, and the keys reach only the newest group's
// buttons: a hotkey or a controller binding of a button under an older panel (or of a fight's
// button while any panel is up) does nothing. Within its group, a button whose hotkey is "Return"
// is the panel's default (the first focus, and what Enter presses before any arrow is used) and one
// whose hotkey is "Escape" is its back button (what Escape presses when `onBack` has no listener).
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/render/UiEvent.h"

namespace vorlix {

class UIButton;
class UIRect;

class UiFocusGroup : public Component {
 public:
  /// Escape / B. Without a listener, the group's back button is pressed, or its only button.
  UiEvent<> onBack;
  /// A key and a controller button (SDL names) that go back as Escape and B do; empty for none.
  std::string backKey, backPad;
  /// While set, the group answers only its back press and leaves every other key to the panel (a
  /// page waiting for a key to bind); it still keeps the keys from what lies under it.
  bool keysTaken = false;

  /// The focused button or tab now (nullptr before any key or when the panel has none).
  Component* focused() const { return focused_; }
  /// Whether the ring shows (a key moved or pressed since the last pointer press).
  bool ringShown() const { return shown_; }
  /// Focuses `target` (a button or tab under this group) and shows the ring.
  void Focus(Component* target);
  /// The usable buttons and tabs of the group (not those of a group inside it), in creation order.
  std::vector<Component*> Targets() const;
  /// Whether this group answers the keys now (it is the newest shown).
  bool answering() const;

  /// The group answering keys now, nullptr while none shows.
  static UiFocusGroup* Top(Engine& engine);
  /// The nearest shown group at or above `o`, or nullptr.
  static UiFocusGroup* Owner(const GameObject& o);
  /// Whether keys and controller buttons may work `o` now: its group answers them, or it belongs
  /// to none and no group shows.
  static bool KeysReach(const GameObject& o);
  /// Whether a group acted on a key in this frame (the press is used up).
  static bool KeyTaken(Engine& engine);

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void LateUpdate() override;

 private:
  void Move(Vector2 way);
  void Press();
  void Back();
  UIButton* ButtonWithHotkey(const char* key) const;
  void PlaceRing();
  Component* focused_ = nullptr;
  GameObject* ring_ = nullptr;
  bool shown_ = false;
  unsigned long long enabledAt_ = 0;
  int lastStickWay_ = -1;
};

}  // namespace vorlix
