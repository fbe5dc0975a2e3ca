#pragma once
// Menus from the keyboard and a controller alone. A focus group sits on a panel's root: while it is
// the newest group enabled on screen, the arrow keys and the d-pad (or left stick) move a visible
// focus ring between the panel's usable buttons, to the nearest one in the pressed direction;
// Enter, Space or the controller's A clicks the focused button, Escape or B runs `onBack`.
// A pointer press anywhere hides the ring until a key is used again.
#include <vector>

#include "platform/core/Component.h"
#include "platform/render/UiEvent.h"

namespace vorlix {

class UIButton;
class UIRect;

class UiFocusGroup : public Component {
 public:
  UiEvent<> onBack;  ///< Escape / B; nothing happens when it has no listener
  /// The button focused now (nullptr before any key or when the panel has none).
  UIButton* focused() const { return focused_; }
  /// Whether the ring shows (a key moved or pressed since the last pointer press).
  bool ringShown() const { return shown_; }
  /// Focuses `b` (a button under this group) and shows the ring.
  void Focus(UIButton* b);
  /// The usable buttons under the group, in creation order.
  std::vector<UIButton*> Buttons() const;

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void LateUpdate() override;

 private:
  void Move(Vector2 way);
  bool IsTop() const;
  void PlaceRing();
  UIButton* focused_ = nullptr;
  GameObject* ring_ = nullptr;
  bool shown_ = false;
  unsigned long long enabledAt_ = 0;
  int lastStickWay_ = -1;
};

}  // namespace vorlix
