#pragma once
// On/off controls and the group that keeps exactly one of them on (tabs). Clicking a toggle turns it
// on; inside a group that may not be empty, clicking the one already on does nothing.
#include <vector>

#include "platform/core/Component.h"
#include "platform/render/UiEvent.h"

namespace vorlix {

class GameObject;
class ToggleGroup;

class UIToggle : public Component, public PointerHandler {
 public:
  bool interactable = true;
  /// Shown while on (a check mark, a highlighted tab); may be null.
  GameObject* graphic = nullptr;
  /// Runs with the new state each time it changes.
  UiEvent<bool> onValueChanged;

  bool isOn() const { return isOn_; }
  /// Sets the state; a change runs onValueChanged when `notify`, and turning on switches the
  /// group's other toggles off.
  void SetIsOn(bool on, bool notify = true);
  /// Joins `group` (null leaves it).
  void SetGroup(ToggleGroup* group);
  ToggleGroup* group() const { return group_; }

  bool WantsPointer() const override { return interactable; }
  void OnPointerUp(const PointerEvent& e, bool over) override;
  void Awake() override;
  void OnDestroy() override;

 private:
  friend class ToggleGroup;
  void ShowGraphic();
  bool isOn_ = false;
  ToggleGroup* group_ = nullptr;
};

class ToggleGroup : public Component {
 public:
  /// Whether clicking the toggle that is on may turn every toggle off.
  bool allowSwitchOff = false;

  /// The toggle on now, or null.
  UIToggle* ActiveToggle() const;
  const std::vector<UIToggle*>& toggles() const { return toggles_; }
  void OnDestroy() override;

 private:
  friend class UIToggle;
  void TurnOthersOff(UIToggle& keep);
  std::vector<UIToggle*> toggles_;
};

}  // namespace vorlix
