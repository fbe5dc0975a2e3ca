#pragma once
// What the menu's panels (the hero shop, the pet shop, the slot machine, the login calendar, the
// quest lists) ask of the menu they sit in. The menu implements it; a panel holds it as a pointer,
// so the panels never depend on the menu itself. Progress changes do not pass through here: the
// menu follows them through the events of `Progress`.
#include "data/CharacterType.h"

namespace vorlix {

class BtPet;
class Component;

class MenuPanels {
 public:
  virtual ~MenuPanels() = default;
  /// Shows `type` as the menu's hero (a preview: nothing is stored).
  virtual void OnChangeHero(CHARACTER_TYPE type) = 0;
  /// The free-coin popup, offered when coins run short.
  virtual void OpenPopupFreeCoin() = 0;
  /// The rating prompt.
  virtual void ShowPopupRate() = 0;
  /// The gift popup of login day `day` (2, 4 or 7 with the authored calendar).
  virtual void ShowPopupRewardDay(int day) = 0;
  /// A pet button was clicked: preview, equip or offer its unlock.
  virtual void OnPetClick(BtPet& pet) = 0;
  /// The equipped pet's button reports itself when it refreshes.
  virtual void SetCurrentBtnPet(BtPet& pet) = 0;
  /// The level-up burst on the menu's stand, after an upgrade.
  virtual void PlayLevelUp() {}
  /// The menu's own component, which outlives the panels' switching on and off (for routines
  /// that must finish after a panel closes).
  virtual Component& Host() = 0;
};

}  // namespace vorlix
