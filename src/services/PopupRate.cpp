#include "services/PopupRate.h"

#include "data/GameParameter.h"
#include "fight/FightServices.h"
#include "platform/core/Engine.h"
#include "platform/store/SettingsStore.h"
#include "services/GameConfig.h"
#include "services/OpenLink.h"

namespace vorlix {

void PopupRate::OnRateClick(int value) {
  if (value > 3) {
    engine().Get<SettingsStore>().SetInt(GameParameter::KeyStar, value);
    const GameConfig& config = GameConfig::Of(engine());
    OpenLink(engine(), config.StoreLink(config.appPackage));
  }
  // Runs for any value: 4 is stored and opens the link first, 3 comes straight here. The result of
  // OpenLink is not used, so the popup closes even if the link did not open.
  Hide();
}

void PopupRate::OnEnable() {
  // Over a fight, the fight waits for the answer; the menu's machines may go on behind it.
  if (scene().name() == "GamePlay") HoldTimeFor(engine(), this, true);
}

void PopupRate::OnDisable() {
  HoldTimeFor(engine(), this, false);
}

void PopupRate::OnBackClick() {
  Hide();
}

void PopupRate::Hide() {
  (popup ? *popup : gameObject()).SetActive(false);
}

}  // namespace vorlix
