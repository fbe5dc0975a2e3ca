#include "ui/Splash.h"

#include "data/GameParameter.h"
#include "data/Manager.h"
#include "fight/MatchParameters.h"
#include "platform/core/Engine.h"
#include "platform/sdk/AdNetwork.h"
#include "platform/sdk/DeviceId.h"
#include "platform/store/SettingsStore.h"
#include "services/RemoteConfigControl.h"
#include "services/TrackerController.h"
#include "ui/Setting.h"

namespace vorlix {

void Splash::Start() {
  Setting::ApplyStoredShake(engine());
  StartRoutine(Run());
}

Routine Splash::Run() {
  Engine& e = engine();
  const DeviceInfo* device = e.Find<DeviceInfo>();
  const std::string id = device ? device->uniqueId : std::string();
  if (AdNetwork* ads = e.Find<AdNetwork>()) ads->SetUserId(id);
  log().Info("user_id:{}", id);

  co_await Wait(kSeconds);

  const SettingsStore* store = e.Find<SettingsStore>();
  // The menu once reached, or the very first fight already fought (the game was closed on its end
  // panel): the menu, whose first start sets "first_open".
  if (store && (store->GetInt(GameParameter::FirstOpen, 0) != 0 ||
                store->GetInt(GameParameter::FirstFightDone, 0) != 0)) {
    Manager::Instance(e).LoadScene(TypeScene::Menu);
    co_return;
  }
  PrepareFirstFight();
  Manager::Instance(e).LoadScene(TypeScene::Loading);

  Feature_LEVEL_USER level;
  level.value = "0";
  Tracker::LogEvent(e, level);
  USER_PROPERTIES property;
  property.user_properties = USER_PROPERTIES::USER_PROPERTIES_TYPE::level_user;
  property.value = "0";
  Tracker::SetUserProperties(e, property);
}

void Splash::PrepareFirstFight() {
  Engine& e = engine();
  MatchParameters& p = MatchParameters::Of(e);
  if (RemoteConfigControl::IsRestrictedIos(e)) {
    p.heroType = Dodoria;
    p.enemyType = Ginyu;
  } else {
    p.heroType = Goku_SS4;
    p.enemyType = Frieza;
  }
  // Difficulty and stage stay as they are.
  p.gameMode = GAME_MODE::VERSUS;
}

}  // namespace vorlix
