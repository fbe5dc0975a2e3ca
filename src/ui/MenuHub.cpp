#include "ui/MenuHub.h"

#include <string>

#include "data/Constant.h"
#include "data/GameParameter.h"
#include "data/Manager.h"
#include "fight/FightServices.h"
#include "platform/core/Engine.h"
#include "platform/core/QuitRequest.h"
#include "platform/render/AnimationPopup.h"
#include "platform/render/UIText.h"
#include "platform/store/SettingsStore.h"
#include "platform/tween/Tweens.h"
#include "services/RemoteConfigControl.h"
#include "services/TrackerController.h"
#include "ui/Setting.h"

namespace vorlix {

namespace {
constexpr float kVersusPopupSeconds = 0.2f;

bool FirstOpenSet(Engine& e) {
  const SettingsStore* store = e.Find<SettingsStore>();
  return store && store->GetInt(GameParameter::FirstOpen, 0) != 0;
}

/// The first use of a screen: its flag `key` is stored as 1 and sent as the "level_user" value.
void MarkFirstOpen(Engine& e, std::string_view key) {
  SettingsStore& store = e.Get<SettingsStore>();
  if (store.GetInt(key, 0) != 0) return;
  store.SetInt(key, 1);
  Feature_LEVEL_USER level;
  level.value = std::string(key);
  Tracker::LogEvent(e, level);
}
}  // namespace

void MenuHub::Awake() {
  if (!FirstOpenSet(engine())) Constant::UnlockHero(engine(), Kirrilin);
}

void MenuHub::Start() {
  Engine& e = engine();
  SetTimeScale(e, 1);
  UpdateCurrentCoin();
  if (heroText) heroText->SetText("Hero  角色   " + std::string(CharacterName(Constant::GetCurrentHero(e))));
  PlayMusic(e, "menu");
  if (!FirstOpenSet(e)) {
    USER_PROPERTIES property;
    property.user_properties = USER_PROPERTIES::USER_PROPERTIES_TYPE::level_user;
    property.value = "1";
    Tracker::SetUserProperties(e, property);
    Feature_LEVEL_USER level;
    level.value = std::string(GameParameter::VALUE_OPEN_MENU);
    Tracker::LogEvent(e, level);
    e.Get<SettingsStore>().SetInt(GameParameter::FirstOpen, 1);
  }
  const RemoteConfigControl* remote = RemoteConfigControl::instance(e);
  log().Info("config IOS : {}", remote ? remote->ios : 0);
}

void MenuHub::OnStoryClick() {
  Engine& e = engine();
  PlaySound(e, "button");
  MarkFirstOpen(e, GameParameter::VALUE_OPEN_STORY);
  Manager::Instance(e).LoadScene(TypeScene::StoryMode);
}

void MenuHub::OnVersusClick() {
  Engine& e = engine();
  PlaySound(e, "button");
  MarkFirstOpen(e, GameParameter::VALUE_OPEN_VERSUS);
  if (!versusView) return;
  if (modeButtons) modeButtons->SetActive(false);
  AnimationPopup::ShowPopup(*versusView, TypePopup::Scale, kVersusPopupSeconds);
}

void MenuHub::OnVersusBack() {
  PlaySound(engine(), "button");
  if (versusView) AnimationPopup::HidePopup(*versusView, TypePopup::Scale, kVersusPopupSeconds);
  if (modeButtons) modeButtons->SetActive(true);
}

void MenuHub::OnSettingClick() {
  if (setting) setting->Active();
}

void MenuHub::OnQuitClick() {
  PlaySound(engine(), "button");
  QuitRequest::Request(engine());
}

void MenuHub::UpdateCurrentCoin() {
  if (coinText) coinText->SetText(std::to_string(Constant::GetCurrentCoin(engine())));
}

void MenuHub::ButtonCheat() {
  Engine& e = engine();
  Constant::AddCoin(e, 100000);
  UpdateCurrentCoin();
  for (int pet = OoLong; pet < Max; ++pet) Constant::UnlockPet(e, static_cast<PET_TYPE>(pet));
  Manager::Instance(e).ShowMessage(kCheatMessage);
}

void MenuHub::ScaleIconCoin() {
  if (!coinIcon) return;
  TweenRunner& tweens = Tweens::Of(engine());
  Transform& icon = coinIcon->transform();
  tweens.KillAll(*coinIcon);
  icon.localScale = {1, 1, 1};
  tweens.Scale(icon, 1.25f, 0.08f).OnComplete([&tweens, &icon] { tweens.Scale(icon, 1.f, 0.12f); });
}

}  // namespace vorlix
