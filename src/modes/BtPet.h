#pragma once
// One pet's button in the menu's pet shop: its lock while the pet is not owned (never for "no
// pet"), and its selection mark while it is the pet the player takes into fights.
#include "data/CharacterType.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace vorlix {

class GameObject;
class MenuPanels;

class BtPet : public Component {
 public:
  PET_TYPE petType = NoPet;
  GameObject* lockImg = nullptr;
  GameObject* selected = nullptr;
  int adsUnlock = 0;           ///< adverts needed to unlock the pet
  MenuPanels* menu = nullptr;  ///< the menu that previews, equips and unlocks it

  /// The lock and the selection mark follow the store when made and whenever shown; the lock
  /// goes as soon as the pet is unlocked.
  void Awake() override;
  void OnEnable() override { Init(); }
  /// Refreshes both; the equipped pet's button reports itself to the menu.
  void Init();
  /// Marks the button and hands it to the menu, then plays "button".
  void OnClick();
  void HideSelected();
  void Unlock();

 private:
  Subscription unlocked_;
};

}  // namespace vorlix
