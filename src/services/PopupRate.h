#pragma once
// The rating popup: four or five stars send the player to the game's store page and are remembered
// under "is_rate"; fewer stars only close it, so the prompt can come again later.
#include "platform/core/Component.h"

namespace vorlix {

class GameObject;

class PopupRate : public Component {
 public:
  GameObject* popup = nullptr;  ///< the panel hidden on close (this object when unset)

  /// A star button: `value` stars, 1 to 5.
  void OnRateClick(int value);
  /// The back button: closes the popup.
  void OnBackClick();

  void OnEnable() override;
  void OnDisable() override;

 private:
  void Hide();
};

}  // namespace vorlix
