#pragma once
// The hit counter of the player's combo: hits less than two seconds apart build one combo.
#include "platform/core/Component.h"

namespace vorlix {

class UIText;
class Animator;

class ComboCount : public Component {
 public:
  static constexpr float COOLDOWN = 2.0f;
  UIText* textCount = nullptr;
  Animator* anim = nullptr;
  float countdown = 2;
  int comboCountTime = 0;

  /// One more hit taken by the opponent.
  void AddCombo();
  void Update() override;

 private:
  void ShowCounter(bool on);
  char label_[32] = {};
};

}  // namespace vorlix
