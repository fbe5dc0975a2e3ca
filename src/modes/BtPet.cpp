/*
 * Keeps one pet button in step with the stored progress: Init rereads the lock and the mark, while
 * an unlock event, filtered by pet type, only takes the lock away.
 */
#include "modes/BtPet.h"

#include "data/Progress.h"
#include "fight/FightServices.h"
#include "modes/MenuPanels.h"
#include "platform/core/GameObject.h"

namespace vorlix {

void BtPet::Awake() {
  Init();
  unlocked_ = Progress::Of(engine()).petUnlocked.Subscribe([this](PET_TYPE type) {
    if (type == petType) Unlock();
  });
}

void BtPet::Init() {
  const Progress& progress = Progress::Of(engine());
  if (lockImg) lockImg->SetActive(petType != NoPet && !progress.IsPetUnlocked(petType));
  const bool equipped = progress.CurrentPet() == petType;
  if (selected) selected->SetActive(equipped);
  if (equipped && menu) menu->SetCurrentBtnPet(*this);
}

void BtPet::OnClick() {
  // Clearing the mark on the previously chosen button is left to whoever calls HideSelected on it.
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
