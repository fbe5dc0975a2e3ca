// The settings and pause panel: game time stops while it is open and comes back as it was, the ways
// out by mode with their records, events and advert, the switches (sound, music, camera shakes),
// and the hidden button's eleventh press.
#include <gtest/gtest.h>

#include "ShellGame.h"
#include "data/Constant.h"
#include "data/Manager.h"
#include "fight/CameraForcus.h"
#include "fight/FightServices.h"
#include "fight/GameManager.h"
#include "fight/MatchParameters.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/CameraShaker.h"
#include "platform/render/Display.h"
#include "platform/render/Toast.h"
#include "platform/render/UIButton.h"
#include "services/AdManager.h"
#include "ui/Setting.h"

namespace vorlix {
namespace {

using testing::ShellGame;
using testing::TempDir;

// Runs the settings panel in headless games and checks what it does to time, scenes, stored data
// and sound. PausedFight sets the match parameters, loads GamePlay and keeps pointers to the
// panel, while the switch and hidden button tests that need a menu load Menu instead. A test opens
// the panel, presses a button found by ButtonIn or calls a Setting handler directly, then steps
// frames before reading anything that changes with them. ButtonIn throws when the path has no
// button, so a renamed object stops the test with its path. The store lives in the data folder,
// which is how one run's switches reach the next.
UIButton& ButtonIn(GameObject& root, std::string_view path) {
  GameObject* o = root.FindChild(path);
  if (!o || !o->GetComponent<UIButton>()) throw std::runtime_error("no button " + std::string(path));
  return *o->GetComponent<UIButton>();
}

/// A fight in `mode` with its pause panel, a few seconds in.
struct PausedFight {
  // Without `shared` the fight gets its own fresh folder; with it, the run opens the caller's
  // folder and sees what an earlier run stored there. `dir` is made in both cases and simply stays
  // unused in the second.
  explicit PausedFight(GAME_MODE mode, const std::filesystem::path* shared = nullptr)
      : g(shared ? *shared : dir.path()) {
    display = Display::InstallHeadless(g.engine());
    // An empty scene is enough here: the way out of a tournament only has to land on this name.
    g.engine().RegisterScene("Tournament", [](Scene&) {});
    // Mode and fighters are written before GamePlay loads, so that they are in place when the
    // fight starts.
    MatchParameters& p = MatchParameters::Of(g.engine());
    p.gameMode = mode;
    p.heroType = Goku_SS3;
    p.enemyType = Broly;
    g.engine().LoadSceneNow("GamePlay");
    g.Frames(2);
    // The panel is still closed at this point, so the search is told to take in inactive objects
    // too.
    setting = g.engine().FindObjectOfType<Setting>(true);
    panel = &setting->gameObject();
  }
  UIButton& Pause() { return *g.engine().Find("btnPause")->GetComponent<UIButton>(); }
  // The frame after the click lets the opened panel settle before a test looks at its buttons or
  // at time.
  void Open() {
    Pause().Click();
    g.Frames(1);
  }
  Input& input() { return display->input(); }

  // The order of these members matters: `dir` is built before `g`, which opens its store there,
  // and is destroyed after it, so the folder is removed only once the game is gone.
  TempDir dir;
  ShellGame g;
  std::shared_ptr<Display> display;
  Setting* setting = nullptr;
  GameObject* panel = nullptr;
};

// The scale is 0.3 and not 1 before the pause, so a panel that just set time to 1 on closing would
// fail here.
TEST(PausePanel, StopsTimeAndGivesBackTheScaleItFound) {
  PausedFight f(GAME_MODE::VERSUS);
  SetTimeScale(f.g.engine(), 0.3f);  // slow motion when the player pauses
  f.Open();
  EXPECT_TRUE(f.panel->activeSelf());
  EXPECT_EQ(f.g.engine().time().timeScale, 0);
  // Frames go on being stepped during the pause; only the scaled game time has to stay the same
  // over the next twenty.
  const double gameTime = f.g.engine().time().time;
  f.g.Frames(20);
  EXPECT_DOUBLE_EQ(f.g.engine().time().time, gameTime) << "the fight stands still";
  ButtonIn(*f.panel, "content/btnBack").Click();
  EXPECT_FALSE(f.panel->activeSelf());
  EXPECT_FLOAT_EQ(f.g.engine().time().timeScale, 0.3f);

  // Escape opens the panel and closes it again.
  SetTimeScale(f.g.engine(), 1);
  // One key does both jobs, so what a tap does depends on whether the panel is open. The scale was
  // set to 1 first, which makes 1 the value the second tap must bring back.
  f.input().TapKey("Escape");
  f.g.Frames(3);
  EXPECT_TRUE(f.panel->activeSelf());
  EXPECT_EQ(f.g.engine().time().timeScale, 0);
  f.input().TapKey("Escape");
  f.g.Frames(3);
  EXPECT_FALSE(f.panel->activeSelf());
  EXPECT_EQ(f.g.engine().time().timeScale, 1);
}

// One row per mode. `replayAndMenu` covers two buttons because they are shown or hidden together,
// and in each row exactly one of the three flags is true. PrintTo makes a failure show the row's
// name instead of its raw bytes.
struct ExitCase {
  const char* name;
  GAME_MODE mode;
  bool quit, quitOnline, replayAndMenu;
  friend void PrintTo(const ExitCase& c, std::ostream* os) { *os << c.name; }
};

class PauseExits : public ::testing::TestWithParam<ExitCase> {};

TEST_P(PauseExits, OfferTheWaysOutOfTheMode) {
  const ExitCase& c = GetParam();
  PausedFight f(c.mode);
  f.Open();
  EXPECT_EQ(f.setting->btnQuit->activeSelf(), c.quit);
  EXPECT_EQ(f.setting->btnQuitOnline->activeSelf(), c.quitOnline);
  EXPECT_EQ(f.setting->btnReplay->activeSelf(), c.replayAndMenu);
  EXPECT_EQ(f.setting->btnMenu->activeSelf(), c.replayAndMenu);
}

// The lambda turns each row's name into the test's suffix, so names must be unique and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Setting, PauseExits,
                         ::testing::Values(ExitCase{"Tournament", GAME_MODE::TOURNAMENT, true, false, false},
                                           ExitCase{"Online", GAME_MODE::QUICK_MODE, false, true, false},
                                           ExitCase{"Story", GAME_MODE::STORY_MODE, false, false, true},
                                           ExitCase{"Versus", GAME_MODE::VERSUS, false, false, true}),
                         [](const auto& test) { return std::string(test.param.name); });

// `button` is the object's name under "content/", and `scene` is where the game must be after the
// advert closes. `typeMode` and `actionName` are the values the play_mode event must carry.
struct WayOutCase {
  const char* name;
  GAME_MODE mode;
  const char* button;
  const char* scene;
  const char* typeMode;
  const char* actionName;
  friend void PrintTo(const WayOutCase& c, std::ostream* os) { *os << c.name; }
};

class PauseWayOut : public ::testing::TestWithParam<WayOutCase> {};

TEST_P(PauseWayOut, LeavesWithTheEventTheAdvertAndTimeAtOne) {
  const WayOutCase& c = GetParam();
  PausedFight f(c.mode);
  f.g.Frames(250);  // past the advert pacing of the start
  // Marked rather than remembered by address: a new fight's manager may reuse the old one's memory.
  GameManager::Instance(f.g.engine())->gameObject().tag = "fight-before-the-way-out";
  SetTimeScale(f.g.engine(), 0.3f);  // the player pauses in a slow motion
  f.Open();
  // Three stages follow: the click brings up the advert with time still at 0, closing it sets time
  // to 1, and one more frame completes the change of scene.
  ButtonIn(*f.panel, std::string("content/") + c.button).Click();
  // The way out asks for an interstitial; the game waits behind it and runs at one once it closes.
  ASSERT_TRUE(f.g.AdvertShowing());
  EXPECT_EQ(f.g.engine().time().timeScale, 0);
  ASSERT_TRUE(f.g.CloseAdvert());
  EXPECT_EQ(f.g.engine().time().timeScale, 1);
  f.g.Frames(1);
  EXPECT_EQ(f.g.SceneName(), c.scene);
  // A replay goes from GamePlay to GamePlay, so the scene's name proves nothing. The tag put on
  // the old manager does: a freshly built one doesn't carry it.
  if (std::string(c.scene) == "GamePlay") {
    EXPECT_NE(GameManager::Instance(f.g.engine())->gameObject().tag, "fight-before-the-way-out")
        << "a new fight";
  }
  // The pause began at 0.3. If the panel restored its saved scale while being destroyed, the new
  // scene would run at 0.3 instead of 1.
  EXPECT_EQ(f.g.engine().time().timeScale, 1) << "the panel going with its scene does not restore the pause";

  int events = 0;
  for (const auto& line : f.g.Analytics()) {
    // Other events, and play_mode events sent from elsewhere, are passed over. A parameter that is
    // absent reads as an empty string and so fails the comparisons below.
    if (line.event != "play_mode" || line.params.value("from", "") != "_pause") continue;
    ++events;
    EXPECT_EQ(line.params.value("action_type", ""), "_action");
    EXPECT_EQ(line.params.value("type_mode", ""), c.typeMode);
    EXPECT_EQ(line.params.value("action_name", ""), c.actionName);
  }
  // The count catches an event sent twice, and also one never sent, in which case the checks in
  // the loop would not have run at all.
  EXPECT_EQ(events, 1);
  EXPECT_EQ(AdManager::GetInstance(f.g.engine()).forceAdsPosition,
            "pause_quitgame_" + std::string(GameModeName(c.mode)));
}

INSTANTIATE_TEST_SUITE_P(
    Setting, PauseWayOut,
    ::testing::Values(
        WayOutCase{"Menu", GAME_MODE::VERSUS, "btnMenu", "Menu", "_versus", "_quit"},
        WayOutCase{"Replay", GAME_MODE::STORY_MODE, "btnReplay", "GamePlay", "_story", "_replay"},
        WayOutCase{"QuitTournament", GAME_MODE::TOURNAMENT, "btnQuit", "Tournament", "_tournament", "_quit"},
        WayOutCase{"QuitOnline", GAME_MODE::QUICK_MODE, "btnQuitOnline", "Menu", "_online", "_quit"}),
    [](const auto& test) { return std::string(test.param.name); });

// Calls the handler directly, so no advert or scene change is involved. The result is checked
// twice, in the live tournament data and in the text written to the store, since only the latter
// outlasts the run.
TEST(PausePanel, QuittingATournamentLosesIt) {
  PausedFight f(GAME_MODE::TOURNAMENT);
  Manager& manager = Manager::Instance(f.g.engine());
  ASSERT_FALSE(manager.dataTournament.isLose);
  f.Open();
  f.setting->OnQuitTournament();
  EXPECT_TRUE(manager.dataTournament.isLose);
  EXPECT_EQ(manager.dataTournament.currentRound, 3);
  EXPECT_FALSE(manager.dataTournament.listWin[0]) << "the player's match counts as lost";
  EXPECT_NE(f.g.store().GetString("data_tournamentmode").find("\"isLose\":true"), std::string::npos);
}

TEST(PausePanel, QuittingAnOnlineFightCountsALoss) {
  PausedFight f(GAME_MODE::QUICK_MODE);
  // Copied by value on purpose: the handler changes the tracking data in place, so a reference
  // would show the new numbers on both sides.
  const DataTracking before = Manager::Instance(f.g.engine()).dataTracking;
  f.Open();
  f.setting->OnQuitOnlineMode();
  const DataTracking& after = Manager::Instance(f.g.engine()).dataTracking;
  // A loss shows as one more fight with the number of wins unchanged, for example from 0 fights
  // and 0 wins to 1 and 0.
  EXPECT_EQ(after.total, before.total + 1);
  EXPECT_EQ(after.totalWin, before.totalWin);
  EXPECT_EQ(after.characters[Goku_SS3], before.characters[Goku_SS3] + 1);
  EXPECT_NE(f.g.store().GetString("data_tracking").find("\"total\":1"), std::string::npos);
}

TEST(SettingSwitches, SoundAndMusicFlipTheirStoredSwitchAndLooks) {
  TempDir dir;
  ShellGame g(dir.path());
  g.engine().LoadSceneNow("Menu");
  g.Frames(2);
  Setting* setting = g.engine().FindObjectOfType<Setting>(true);
  setting->Active();
  g.Frames(1);
  EXPECT_TRUE(setting->onSoundfx->activeSelf());
  EXPECT_FALSE(setting->offSoundfx->activeSelf());

  setting->OnSoundClick();
  // The fallback is 1, so a switch that was never written would read as on and fail; 0 proves the
  // click stored it.
  EXPECT_EQ(g.store().GetInt("sound", 1), 0);
  EXPECT_TRUE(setting->offSoundfx->activeSelf());
  EXPECT_FALSE(setting->onSoundfx->activeSelf());

  // Forgets the calls made while the menu was loading, so the count below covers the music click
  // alone.
  g.sound().ClearCalls();
  setting->OnMusicClick();
  EXPECT_EQ(g.store().GetInt("music", 1), 0);
  EXPECT_TRUE(setting->offMusic->activeSelf());
  EXPECT_EQ(g.sound().Count(AudioCall::Kind::PlayMusic, "menu"), 0) << "switching off starts no track";
  EXPECT_EQ(g.sound().Music(), "");
  setting->OnMusicClick();
  EXPECT_TRUE(setting->onMusic->activeSelf());
  EXPECT_EQ(g.sound().Music(), "menu") << "back on, the menu's own track plays";
}

// Two runs share one folder, and the first ends with its block before the second begins. The store
// is therefore the only way for the switch to get from one to the other.
TEST(SettingSwitches, TheShakeSwitchStopsShakesAndIsReadAtStart) {
  TempDir dir;
  const std::filesystem::path folder = dir.path();
  {
    PausedFight f(GAME_MODE::VERSUS, &folder);
    CameraShaker& shaker = CameraShaker::Of(f.g.engine());
    ASSERT_TRUE(shaker.enabled()) << "shakes are on by default";
    f.Open();
    EXPECT_TRUE(f.setting->onShake->activeSelf());
    f.setting->OnSceenShakeClick();
    EXPECT_EQ(f.g.store().GetInt("screen_shake", 1), 0);
    EXPECT_TRUE(f.setting->offShake->activeSelf());
    // Closing the panel lets time run again, so the missing shake is due to the switch and not to
    // a stopped clock.
    f.setting->OnBack();
    CameraForcus::Instance(f.g.engine())->Shake("ShakeNormal");  // a strong hit's shake
    f.g.Frames(3);
    EXPECT_FALSE(shaker.shaking());
    EXPECT_EQ(CameraForcus::Instance(f.g.engine())->gameCamera->shakeOffset(), (Vector2{0, 0}));
    // Only shakes that were really applied are counted, so a request that was noted and refused
    // does not matter.
    EXPECT_EQ(shaker.CountRecords("ShakeNormal", /*appliedOnly=*/true), 0);
  }
  {
    PausedFight f(GAME_MODE::VERSUS, &folder);
    CameraShaker& shaker = CameraShaker::Of(f.g.engine());
    EXPECT_FALSE(shaker.enabled()) << "the next run starts with shakes off";
    EXPECT_FALSE(shaker.Shake("ShakeSmall"));
    f.Open();
    EXPECT_TRUE(f.setting->offShake->activeSelf());
    // Switching shakes back on must work within the same run, without a restart.
    f.setting->OnSceenShakeClick();
    f.setting->OnBack();
    CameraForcus::Instance(f.g.engine())->Shake("ShakeNormal");
    f.g.Frames(2);
    EXPECT_TRUE(shaker.shaking());
    EXPECT_NE(CameraForcus::Instance(f.g.engine())->gameCamera->shakeOffset(), (Vector2{0, 0}));
  }
}

TEST(SettingHiddenButton, TheEleventhPressInTheMenuFillsTheAccount) {
  TempDir dir;
  ShellGame g(dir.path());
  g.engine().LoadSceneNow("Menu");
  g.Frames(2);
  Setting* setting = g.engine().FindObjectOfType<Setting>(true);
  setting->Active();
  g.Frames(1);
  UIButton& secret = ButtonIn(setting->gameObject(), "content/title");
  const int coins = Constant::GetCurrentCoin(g.engine());
  // Ten presses must leave coins, panel and pets as they were; the one after the loop is the
  // eleventh.
  for (int press = 1; press <= 10; ++press) secret.Click();
  EXPECT_EQ(Constant::GetCurrentCoin(g.engine()), coins);
  EXPECT_TRUE(setting->gameObject().activeSelf());
  EXPECT_FALSE(Constant::IsUnlockPet(g.engine(), Chaozu));

  secret.Click();
  EXPECT_EQ(Constant::GetCurrentCoin(g.engine()), coins + 100000);
  for (PET_TYPE pet : {OoLong, Puar, Chaozu, Kolin}) EXPECT_TRUE(Constant::IsUnlockPet(g.engine(), pet));
  EXPECT_FALSE(setting->gameObject().activeSelf()) << "the shortcut closes the panel";
  // The toast is looked up in the persistent scene, which is separate from the scene that is
  // showing.
  const Toast* toast = g.engine().persistentScene().FindObjectOfType<Toast>();
  ASSERT_NE(toast, nullptr);
  EXPECT_TRUE(toast->isShowing()) << "the notice is on screen, over whichever scene is showing";
  EXPECT_EQ(toast->text(), "Cheat xong roi ! Test thoi ae.");
}

TEST(SettingHiddenButton, WithoutAMenuThePressDoesNothing) {
  PausedFight f(GAME_MODE::VERSUS);
  f.Open();
  const int coins = Constant::GetCurrentCoin(f.g.engine());
  // Twelve presses go one beyond the eleventh, so the threshold is certainly passed and only the
  // absence of a menu can explain that nothing happens.
  for (int press = 1; press <= 12; ++press) ButtonIn(*f.panel, "content/title").Click();
  EXPECT_EQ(Constant::GetCurrentCoin(f.g.engine()), coins);
  EXPECT_TRUE(f.panel->activeSelf());
  EXPECT_EQ(f.g.engine().time().timeScale, 0);
}

}  // namespace
}  // namespace vorlix
