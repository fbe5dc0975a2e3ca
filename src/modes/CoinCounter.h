#pragma once
// A screen's coin total. It follows the player's coins: a gain counts up from the old total with
// the label's pulse (and bumps the coin icon when there is one), a spend shows the new total at
// once. No screen refreshes it by hand.
#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace vorlix {

class EffectUpScore;
class GameObject;
class UIText;

class CoinCounter : public Component {
 public:
  UIText* text = nullptr;           ///< the total
  EffectUpScore* effect = nullptr;  ///< the count-up; without one a gain shows at once too
  GameObject* icon = nullptr;       ///< bumps on a gain when set

  /// Shows the stored total and starts following changes.
  void Awake() override;

 private:
  void OnCoins(int oldValue, int newValue);
  Subscription coins_;
};

}  // namespace vorlix
