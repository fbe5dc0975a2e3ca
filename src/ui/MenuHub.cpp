#include "ui/MenuHub.h"

#include <string>

#include "data/Constant.h"
#include "data/GameParameter.h"
#include "data/Manager.h"
#include "fight/FightServices.h"
#include "modes/ShopHero.h"
#include "platform/core/Engine.h"
#include "platform/core/QuitRequest.h"
#include "platform/render/AnimationPopup.h"
#include "platform/render/UIText.h"
#include "platform/store/SettingsStore.h"
#include "services/RemoteConfigControl.h"
#include "services/TrackerController.h"
#include "ui/Setting.h"

namespace vorlix {

namespace {
constexpr float kPanelPopupSeconds = 0.2f;

bool FirstOpenSet(Engine& e) {
  const SettingsStore* store = e.Find<SettingsStore>();
  return store && store->GetInt(GameParameter::FirstOpen, 0) != 0;
}
}  // namespace

void MenuHub::Awake() {
  if (!FirstOpenSet(engine())) Constant::UnlockHero(engine(), Kirrilin);
}

void MenuHub::Start() {
  Engine& e = engine();
  SetTimeScale(e, 1);
  UpdateCurrentCoin();
  OnChangeHero(Constant::GetCurrentHero(e));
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

void MenuHub::FirstTime(std::string_view flag) {
  Engine& e = engine();
  SettingsStore& store = e.Get<SettingsStore>();
  if (store.GetInt(flag, 0) != 0) return;
  store.SetInt(flag, 1);
  Feature_LEVEL_USER level;
  level.value = std::string(flag);
  Tracker::LogEvent(e, level);
}

void MenuHub::OpenPanel(GameObject* panel) {
  if (!panel) return;
  if (modeButtons) modeButtons->SetActive(false);
  AnimationPopup::ShowPopup(*panel, TypePopup::Scale, kPanelPopupSeconds);
}

void MenuHub::ClosePanel(GameObject* panel) {
  if (panel) AnimationPopup::HidePopup(*panel, TypePopup::Scale, kPanelPopupSeconds);
  if (modeButtons) modeButtons->SetActive(true);
}

void MenuHub::OnVersusClick() {
  PlaySound(engine(), "button");
  FirstTime(GameParameter::VALUE_OPEN_VERSUS);
  OpenPanel(versusView);
}

void MenuHub::OnVersusBack() {
  PlaySound(engine(), "button");
  ClosePanel(versusView);
}

void MenuHub::OnHeroShopClick() {
  PlaySound(engine(), "button");
  FirstTime(GameParameter::VALUE_OPEN_HERO);
  OpenPanel(shopView);
  if (ShopHero* shop = ShopHero::Existing(engine())) shop->OnActive();
}

void MenuHub::OnHeroShopClose() {
  Engine& e = engine();
  PlaySound(e, "button");
  ClosePanel(shopView);
  OnChangeHero(Constant::GetCurrentHero(e));
}

void MenuHub::OnChangeHero(CHARACTER_TYPE type) {
  if (heroText) heroText->SetText("Hero  角色   " + std::string(CharacterName(type)));
}

void MenuHub::ShowMessage(std::string_view text) {
  Manager::Instance(engine()).ShowMessage(text);
}

void MenuHub::OnTournamentClick() {
  PlaySound(engine(), "button");
  FirstTime(GameParameter::VALUE_OPEN_TOURNAMENT);
  Manager::Instance(engine()).LoadScene(TypeScene::Tournament);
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
  if (coinIcon) BumpCoinIcon(*coinIcon, 1.25f, 0.08f, 0.12f);
}

}  // namespace vorlix
