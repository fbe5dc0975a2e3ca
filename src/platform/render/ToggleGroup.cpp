/*
 * Keeps a toggle's state, its graphic and its group in step. A click goes through SetIsOn, which
 * switches the other members off through the same method. Each side clears its pointer to the
 * other when destroyed.
 */
#include "platform/render/ToggleGroup.h"

#include <algorithm>

#include "platform/core/GameObject.h"

namespace vorlix {

void UIToggle::Awake() {
  ShowGraphic();
}

void UIToggle::ShowGraphic() {
  if (graphic) graphic->SetActive(isOn_);
}

void UIToggle::SetIsOn(bool on, bool notify) {
  ShowGraphic();
  if (on == isOn_) return;
  // The state is stored before the others are switched off, so their listeners, which run first,
  // already see this toggle on.
  isOn_ = on;
  ShowGraphic();
  if (on && group_) group_->TurnOthersOff(*this);
  if (notify) onValueChanged.Invoke(on);
}

void UIToggle::SetGroup(ToggleGroup* group) {
  if (group_) std::erase(group_->toggles_, this);
  group_ = group;
  if (group_) {
    group_->toggles_.push_back(this);
    if (isOn_) group_->TurnOthersOff(*this);
  }
}

void UIToggle::OnPointerUp(const PointerEvent&, bool over) {
  if (!over || !interactable) return;
  if (isOn_ && group_ && !group_->allowSwitchOff) return;
  SetIsOn(!isOn_);
}

void UIToggle::OnDestroy() {
  SetGroup(nullptr);
}

UIToggle* ToggleGroup::ActiveToggle() const {
  for (UIToggle* t : toggles_)
    if (t->isOn()) return t;
  return nullptr;
}

void ToggleGroup::TurnOthersOff(UIToggle& keep) {
  for (UIToggle* t : toggles_)
    if (t != &keep) t->SetIsOn(false);
}

void ToggleGroup::OnDestroy() {
  for (UIToggle* t : toggles_) t->group_ = nullptr;
  toggles_.clear();
}

}  // namespace vorlix
