/*
 * Stops game time while the panel is shown and works its switches, its ways out and its hidden
 * button. OnEnable saves the running time scale before setting it to 0, and OnDisable gives it
 * back. The four ways out all pass through Leave, which raises `leaving_` so that hiding the panel
 * on the way does not bring the old scale back. The shake switch lives in the settings store under
 * `kShakeKey`, while the sound and music states come from the SoundManager.
 */
#include "ui/Setting.h"

#include <string>

#include "data/CharacterType.h"
#include "data/Manager.h"
#include "fight/FightControls.h"
#include "fight/FightServices.h"
#include "fight/GameManager.h"
#include "fight/MatchParameters.h"
#include "platform/audio/SoundManager.h"
#include "platform/core/Engine.h"
#include "platform/input/Bindings.h"
#include "platform/render/CameraShaker.h"
#include "platform/render/UiFocus.h"
#include "platform/store/SettingsStore.h"
#include "services/AdManager.h"
#include "services/TrackerController.h"
#include "ui/DeveloperShortcut.h"

namespace vorlix {

namespace {

void Show(GameObject* o, bool on) {
  if (o) o->SetActive(on);
}

// The two objects are the two faces of one switch, so they get opposite states. Either may be
// null.
void ShowSwitch(GameObject* on, GameObject* off, bool state) {
  Show(on, state);
  Show(off, !state);
}

Feature_PLAY_MODE::TypeMode TypeModeOf(GAME_MODE mode) {
  using T = Feature_PLAY_MODE::TypeMode;
  switch (mode) {
    case GAME_MODE::STORY_MODE:
      return T::_story;
    case GAME_MODE::QUICK_MODE:
      return T::_online;
    case GAME_MODE::VERSUS:
      return T::_versus;
    case GAME_MODE::TOURNAMENT:
      return T::_tournament;
  }
  // Reached for a mode that is none of the four above.
  return T::NONE;
}

}  // namespace

bool Setting::IsShake(Engine& engine) {
  const SettingsStore* store = engine.Find<SettingsStore>();
  // Without a store, or with nothing stored yet, shakes count as on. A stored number other than 0
  // also means on.
  return !store || store->GetInt(kShakeKey, 1) != 0;
}

void Setting::ApplyStoredShake(Engine& engine) {
  CameraShaker::Of(engine).SetEnabled(IsShake(engine));
}

void Setting::Awake() {
  RefreshLooks();
}

void Setting::RefreshLooks() {
  const SoundManager* sound = engine().Find<SoundManager>();
  // With no SoundManager both sound switches show as on.
  ShowSwitch(onSoundfx, offSoundfx, !sound || sound->IsSound());
  ShowSwitch(onMusic, offMusic, !sound || sound->IsMusic());
  ShowSwitch(onShake, offShake, IsShake(engine()));
}

void Setting::OnEnable() {
  leaving_ = false;
  if (!isMenu) {
    const GAME_MODE mode = MatchParameters::Of(engine()).gameMode;
    // The quit buttons and the replay/menu pair exclude each other: a tournament shows only
    // `btnQuit`, an online fight only `btnQuitOnline`, story and versus only `btnReplay` and
    // `btnMenu`.
    const bool classic = mode == GAME_MODE::STORY_MODE || mode == GAME_MODE::VERSUS;
    Show(btnQuit, mode == GAME_MODE::TOURNAMENT);
    Show(btnQuitOnline, mode == GAME_MODE::QUICK_MODE);
    Show(btnReplay, classic);
    Show(btnMenu, classic);
    // The pause key and button close the panel again, as they opened it.
    if (auto* focus = gameObject().GetComponent<UiFocusGroup>()) {
      const Bindings& keys = FightBindings(engine());
      focus->backKey = keys.Key("pause");
      focus->backPad = keys.Pad("pause");
    }
  }
  currentTime = BaseTimeScale(engine());  // not the zero of a hit-stop's blink or of an advert
  // Comes after the save above, because `currentTime` is what closing the panel gives back.
  SetTimeScale(engine(), 0);
}

void Setting::OnDisable() {
  // After a way out was taken Leave sets the scale itself, and putting `currentTime` back here
  // could undo that.
  if (!leaving_) SetTimeScale(engine(), currentTime);
}

void Setting::Active() {
  gameObject().SetActive(true);
  PlaySound(engine(), "button");
}

void Setting::OnSoundClick() {
  if (auto* sound = engine().Find<SoundManager>()) ShowSwitch(onSoundfx, offSoundfx, sound->SwitchSound());
}

void Setting::OnMusicClick() {
  auto* sound = engine().Find<SoundManager>();
  if (!sound) return;
  // The state returned by the switch drives both the look and whether a track is started below.
  const bool on = sound->SwitchMusic();
  ShowSwitch(onMusic, offMusic, on);
  if (!on) return;
  const Scene* active = engine().activeScene();
  // With no active scene the name is empty, matches neither scene below, and no track starts.
  const std::string_view name = active ? std::string_view(active->name()) : std::string_view();
  if (name == "Menu")
    sound->PlayBG("menu");
  else if (name == "GamePlay")
    sound->PlayBG("gameplay");
}

void Setting::OnSceenShakeClick() {
  const bool on = !IsShake(engine());
  if (auto* store = engine().Find<SettingsStore>()) store->SetInt(kShakeKey, on ? 1 : 0);
  // The stored value alone would not reach the running shaker, so it is told here as well.
  CameraShaker::Of(engine()).SetEnabled(on);
  ShowSwitch(onShake, offShake, on);
}

void Setting::OnBack() {
  PlaySound(engine(), "button");
  gameObject().SetActive(false);
  SetTimeScale(engine(), currentTime);
}

void Setting::OnReplayClick() {
  Leave(Way::Replay);
}
void Setting::OnMenuClick() {
  Leave(Way::Menu);
}
void Setting::OnQuitTournament() {
  Leave(Way::QuitTournament);
}
void Setting::OnQuitOnlineMode() {
  Leave(Way::QuitOnline);
}

// The shared path of all ways out: log the event, book a loss where the mode needs one, ask for
// the next scene, then let time run and offer the advert.
void Setting::Leave(Way way) {
  Engine& e = engine();
  const MatchParameters& p = MatchParameters::Of(e);
  // Must be set before a scene is loaded, since OnDisable reads it when the panel goes.
  leaving_ = true;
  // The training room is no fight: leaving it is no play-mode action and shows no advert.
  const GameManager* match = GameManager::Instance(e);
  const bool practice = match && match->practice;

  Feature_PLAY_MODE event;
  event.action_type = Feature_PLAY_MODE::ActionType::_action;
  event.type_mode = TypeModeOf(p.gameMode);
  event.from = Feature_PLAY_MODE::From::_pause;
  // Replay is the one way logged as a replay. The other three are logged as a quit and are told
  // apart by `type_mode`.
  event.action_name =
      way == Way::Replay ? Feature_PLAY_MODE::ActionName::_replay : Feature_PLAY_MODE::ActionName::_quit;
  if (!practice) Tracker::LogEvent(e, event);
  PlaySound(e, "button");

  Manager& manager = Manager::Instance(e);
  switch (way) {
    case Way::Menu:
      manager.LoadScene(TypeScene::Menu);
      break;
    case Way::Replay:
      e.ReloadScene();
      break;
    case Way::QuitTournament:
      // The loss is booked before the tournament scene is asked for. The online case below keeps
      // the same order.
      manager.LoseTournament();
      manager.LoadScene(TypeScene::Tournament);
      break;
    case Way::QuitOnline:
      manager.SaveDataTrackingOnline(CharacterName(p.heroType), false);
      manager.LoadScene(TypeScene::Menu);
      break;
  }
  // OnEnable left time at 0. The next scene gets plain 1 and not `currentTime`, which may hold
  // another speed from this fight.
  SetTimeScale(e, 1);
  if (!practice)
    AdManager::GetInstance(e).ShowAdUnit("pause_quitgame_" + std::string(GameModeName(p.gameMode)), false);
}

void Setting::BtnCheat() {
  // With `count` at 10, ten presses bring it to 0 and the eleventh gets past this block. It then
  // stays at 0, so later presses act at once.
  if (count > 0) {
    --count;
    return;
  }
  auto* shortcut = engine().FindObjectOfType<DeveloperShortcut>();
  if (!shortcut) return;
  shortcut->ButtonCheat();
  OnBack();
}

}  // namespace vorlix
