/*
 * Handles the online side of the menu: the Facebook login and profile panel, the quick battle and
 * the ranking popup. A login click leads through FacebookManager to its logged-in event, whose
 * handler pays the gift, stores the profile and downloads the avatar, and InitFacebook then
 * redraws the panel from what was stored. The listener lives from OnEnable to OnDisable, and
 * OnDestroy also cancels the requests this object owns. Actions that need a connection pass
 * through CheckInternet, which shows the no-internet popup when there is none.
 */
#include "ui/MenuOnline.h"

#include "data/Constant.h"
#include "data/GameParameter.h"
#include "data/HeroData.h"
#include "data/Manager.h"
#include "data/Progress.h"
#include "fight/FightServices.h"
#include "fight/MatchParameters.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/render/SpriteAtlas.h"
#include "platform/render/UIImage.h"
#include "platform/render/UIText.h"
#include "platform/store/SettingsStore.h"
#include "services/FacebookManager.h"
#include "services/RemoteConfigControl.h"
#include "services/TrackerController.h"
#include "services/TrackerRecords.h"
#include "ui/MenuController.h"
#include "ui/UIRankingManager.h"

namespace vorlix {

namespace {
// An empty roster to pass on when no dataStorage is set, since DrawOnlineOpponent takes a
// reference.
const HeroDataStore kNoRoster;
void Show(GameObject* o, bool on) {
  if (o) o->SetActive(on);
}
}  // namespace

void MenuOnline::OnEnable() {
  // A listener_ of -1 means not registered. Without this test a second enable would add a second
  // listener, and one login would pay the gift twice.
  if (listener_ >= 0) return;
  listener_ = FacebookManager::Instance(engine()).onLoggedIn.Add([this] { FacebookManager_onLoggedIn(); });
}

void MenuOnline::OnDisable() {
  if (listener_ < 0) return;
  // Looks only for an existing manager, so that shutting down does not create a new one.
  if (auto* fb = FacebookManager::Existing(engine())) fb->onLoggedIn.Remove(listener_);
  listener_ = -1;
}

void MenuOnline::OnDestroy() {
  OnDisable();
  // The avatar download's callback uses this object, so a request still running must be dropped
  // before the object goes.
  if (auto* http = engine().Find<HttpClient>()) http->CancelOwner(this);
}

// In the menu the profile panel is refreshed by the menu's start-up, in its order.
void MenuOnline::Start() {
  if (!hub) InitFacebook();
}

void MenuOnline::ShowAvatar(const Image& image) {
  auto* atlas = engine().Find<SpriteAtlas>();
  // The photo is registered under one fixed sprite name, and the widget is changed only if that
  // succeeds, so a failed registration leaves the old picture.
  if (fbAvatar && atlas && atlas->RegisterImage(kPlayerAvatarSprite, image)) {
    fbAvatar->sprite = kPlayerAvatarSprite;
    fbAvatar->color = {1, 1, 1, 1};  // a photo shows in its own colours
  }
}

void MenuOnline::InitFacebook() {
  Engine& e = engine();
  const auto& store = e.Get<SettingsStore>();
  // Only a stored 1 counts as logged in; a missing value reads as 0 and shows the login button
  // instead of the profile.
  const bool loggedIn = store.GetInt("auto_login", 0) == 1;
  Show(btnLoginFacebook, !loggedIn);
  Show(panelProfileFacebook, loggedIn);
  if (!loggedIn) return;
  Manager& manager = Manager::Instance(e);
  Image local;
  manager.CheckInternet(
      [&] {
        const FacebookManager* fb = FacebookManager::Existing(e);
        // Online, the photo already held by the player record comes first, and the locally saved
        // one is the fallback.
        if (fb && fb->player && !fb->player->avatar.Empty())
          ShowAvatar(fb->player->avatar);
        else if (manager.SetAvatarLocal(local))
          ShowAvatar(local);
      },
      [&] {
        ShowPopupNoInternet();
        if (manager.SetAvatarLocal(local)) ShowAvatar(local);
      });
  // A missing name or flag falls back to what the widget shows already, so the panel never goes
  // blank for lack of a stored value.
  if (fbName) fbName->SetText(store.GetString("fb_name", fbName->text));
  if (imgFlag)
    imgFlag->sprite = manager.GetFlagSprite(store.GetString("country_code", "")).value_or(imgFlag->sprite);
}

void MenuOnline::OnFbClick() {
  PlaySound(engine(), "button");
  Manager::Instance(engine()).CheckInternet(
      [this] {
        FacebookManager::Instance(engine()).OnLoginClick();
        StartRoutine(CountryCode());
      },
      [this] { ShowPopupNoInternet(); });
}

Routine MenuOnline::CountryCode() {
  // There is no co_await here, so the routine ends as soon as it has asked for the country code.
  FacebookManager::Instance(engine()).LoadCountryCode();
  co_return;
}

void MenuOnline::FacebookManager_onLoggedIn() {
  Engine& e = engine();
  Show(btnLoginFacebook, false);
  Show(panelProfileFacebook, true);
  Progress::Of(e).AddCoins(kLoginCoins);  // the menu's coin counter counts the gift up
  ++loginsPaid;
  Feature_LOGIN_FB event;
  event.action_name = Feature_LOGIN_FB::ActionName::_click_login;
  Tracker::LogEvent(e, event);
  USER_PROPERTIES property;
  property.user_properties = USER_PROPERTIES::USER_PROPERTIES_TYPE::login_fb;
  property.value = "1";
  Tracker::SetUserProperties(e, property);
  FacebookManager& fb = FacebookManager::Instance(e);
  // The gift and the analytics above need no player record; everything below reads from it.
  if (!fb.player) return;
  auto& store = e.Get<SettingsStore>();
  store.SetString("fb_name", fb.player->userName);
  store.SetString("fb_userID", fb.player->userID);
  // The id is copied for the callback, because another player may be logged in when the image
  // arrives; the photo then must not land in that player's record.
  const std::string id = fb.player->userID;
  BackendClient(e).LoadImg(this, fb.player->avatarURL, [this, id](const Image& image) {
    Engine& en = engine();
    FacebookManager& client = FacebookManager::Instance(en);
    if (client.player && client.player->userID == id) client.player->avatar = image;
    const auto dir = en.config().dataDir;
    std::string error;
    // Without a data folder nothing is written and no warning is logged. The panel is redrawn only
    // after the file has been saved.
    if (dir.empty() || !EncodePng(image, dir / Manager::kAvatarFile, error)) {
      if (!dir.empty()) log().Warn("avatar not saved: {}", error);
      return;
    }
    InitFacebook();
  });
}

void MenuOnline::OnQuitckBattleClick() {
  Engine& e = engine();
  PlaySound(e, "button");
  Tracker::LogFirstUse(e, GameParameter::VALUE_OPEN_ONLINE);
  MatchParameters& p = MatchParameters::Of(e);
  Manager& manager = Manager::Instance(e);
  // This branch needs no connection: it sets up a fixed versus match against Ginyu at difficulty 0
  // and does not touch the quick-battle count.
  if (RemoteConfigControl::IsRestrictedIos(e)) {
    p.heroType = Constant::GetCurrentHero(e);
    p.enemyType = Ginyu;
    p.difficultyLevel = 0;
    p.gameMode = GAME_MODE::VERSUS;
    manager.LoadScene(TypeScene::Loading);
    return;
  }
  manager.CheckInternet(
      [this, &e, &p, &manager] {
        p.heroType = Constant::GetCurrentHero(e);
        DrawOnlineOpponent(e, dataStorage ? *dataStorage : kNoRoster);
        // The match parameters are filled in before the scene change, so that the next scene finds
        // them complete.
        p.gameMode = GAME_MODE::QUICK_MODE;
        manager.LoadScene(TypeScene::Loading);
      },
      [this] { ShowPopupNoInternet(); });
}

void MenuOnline::DrawOnlineOpponent(Engine& e, const HeroDataStore& roster) {
  MatchParameters& p = MatchParameters::Of(e);
  auto& store = e.Get<SettingsStore>();
  // The count is raised and stored when the opponent is drawn, so a battle counts even if it is
  // never finished. Stored values 0, 1 and 2 become 1, 2 and 3 and give a weak hero at difficulty
  // 0; a stored 3 becomes 4 and gives a random hero with a random difficulty.
  const int count = store.GetInt("quick_bt", 0) + 1;
  store.SetInt("quick_bt", count);
  if (count > 3) {
    p.enemyType = HeroData::GetRandomHero(e);
    p.difficultyLevel = e.random().Range(2, 11);
  } else {
    p.enemyType = HeroData::GetRandomWeakHero(e, roster);
    p.difficultyLevel = 0;
  }
}

void MenuOnline::ShowPopupRanking() {
  PlaySound(engine(), "button");
  Manager::Instance(engine()).CheckInternet(
      [this] {
        Tracker::LogFirstUse(engine(), GameParameter::VALUE_OPEN_RANKING);
        Show(popupRanking, true);
        // The online tab is selected after the popup is shown, on every opening, whichever tab was
        // used last.
        if (ranking) ranking->ButtonOnlineTab();
      },
      [this] { ShowPopupNoInternet(); });
}

void MenuOnline::ClosePopupRanking() {
  Show(popupRanking, false);
}
void MenuOnline::ShowPopupNoInternet() {
  Show(popupNoInternet, true);
}
void MenuOnline::ClosePopupNoInternet() {
  Show(popupNoInternet, false);
}

}  // namespace vorlix
