/*
 * Keeps a pet button's lock and selection mark in step with the stored progress, and passes clicks
 * on to the menu.
 */
#include "modes/BtPet.h"

#include "data/Constant.h"
#include "fight/FightServices.h"
#include "platform/core/GameObject.h"
#include "ui/MenuHub.h"

namespace vorlix {

void BtPet::Init() {
  Engine& e = engine();
  if (lockImg) lockImg->SetActive(petType != NoPet && !Constant::IsUnlockPet(e, petType));
  const bool equipped = Constant::GetCurrentPet(e) == petType;
  // Set both ways, so a button whose pet is no longer equipped loses its mark.
  if (selected) selected->SetActive(equipped);
  if (equipped && menu) menu->SetCurrentBtnPet(*this);
}

void BtPet::OnClick() {
  if (selected) selected->SetActive(true);
  if (menu) menu->OnPetClick(*this);
  PlaySound(engine(), "button");
}

void BtPet::HideSelected() {
  if (selected) selected->SetActive(false);
}

void BtPet::Unlock() {
  if (lockImg) lockImg->SetActive(false);
}

}  // namespace vorlix
