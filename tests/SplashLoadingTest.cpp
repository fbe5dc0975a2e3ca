// The splash, the loading scene and the hub menu: the first-launch fight until the menu has been
// reached once, the loading timings with and without the online search, and the hub's buttons.
#include <gtest/gtest.h>

#include "ShellGame.h"
#include "data/Constant.h"
#include "data/HeroData.h"
#include "data/Manager.h"
#include "fight/GameManager.h"
#include "fight/MatchParameters.h"
#include "platform/anim/Animator.h"
#include "platform/anim/StickSkeleton.h"
#include "platform/core/QuitRequest.h"
#include "platform/render/Display.h"
#include "platform/render/FrameLoop.h"
#include "platform/render/UIButton.h"
#include "platform/render/UIImage.h"
#include "platform/render/UIText.h"
#include "platform/sdk/DeviceId.h"
#include "platform/sdk/HouseAdNetwork.h"
#include "ui/LoadingController.h"
#include "ui/MenuController.h"

namespace vorlix {
namespace {

using testing::ShellGame;
using testing::TempDir;

// Throws instead of returning null, so a missing object, or one without a UIButton, ends the test
// with the name that was looked up.
UIButton& ButtonNamed(Engine& e, std::string_view name) {
  GameObject* o = e.Find(name);
  if (!o || !o->GetComponent<UIButton>()) throw std::runtime_error("no button " + std::string(name));
  return *o->GetComponent<UIButton>();
}

// ---- splash ----

struct FirstFightCase {
  // Printed for a failing case and also used as the test's suffix by the generator below, so it
  // must be unique and hold only characters gtest allows in a test name.
  const char* name;
  bool isIos;
  // Written to the "ios" setting before the splash loads. It changes the expected pair only when
  // isIos is true: 0 gives Dodoria against Ginyu, 1 gives the same pair as Android.
  int storedIos;
  CHARACTER_TYPE hero;
  CHARACTER_TYPE enemy;
  friend void PrintTo(const FirstFightCase& c, std::ostream* os) { *os << c.name; }
};

class FirstLaunch : public ::testing::TestWithParam<FirstFightCase> {};

TEST_P(FirstLaunch, GoesStraightToThePresetVersusFight) {
  const FirstFightCase& c = GetParam();
  TempDir dir;
  ShellGame g(dir.path(), /*firstOpen=*/false);
  // The setting, the isIos flag and the match parameters are all put in place before the scene
  // loads, so the splash finds them from its first frame.
  g.store().SetInt("ios", c.storedIos);
  Manager::Instance(g.engine()).isIos = c.isIos;
  MatchParameters& p = MatchParameters::Of(g.engine());
  // Marker values: the checks for 6 and 3 below show that the preset fight replaces the fighters
  // and the mode but leaves these two fields alone.
  p.difficultyLevel = 6;
  p.mapID = 3;
  g.engine().LoadSceneNow("Splash");

  ASSERT_TRUE(g.UntilScene("Loading", 120));
  EXPECT_EQ(p.heroType, c.hero);
  EXPECT_EQ(p.enemyType, c.enemy);
  EXPECT_EQ(p.gameMode, GAME_MODE::VERSUS);
  EXPECT_EQ(p.difficultyLevel, 6) << "difficulty and stage stay as they were";
  EXPECT_EQ(p.mapID, 3);
  EXPECT_EQ(g.store().GetInt("first_open", 0), 0) << "only the menu marks the first run as over";
  EXPECT_EQ(g.LevelUserEvents("0"), 1);
  bool property = false;
  // The user property is looked for on its own, because the event count above would pass even if
  // the property were never set.
  for (const auto& line : g.Analytics())
    if (line.property == "level_user" && line.value == "0") property = true;
  EXPECT_TRUE(property);
}

INSTANTIATE_TEST_SUITE_P(Splash, FirstLaunch,
                         ::testing::Values(FirstFightCase{"Android", false, 0, Goku_SS4, Frieza},
                                           FirstFightCase{"RestrictedIos", true, 0, Dodoria, Ginyu},
                                           FirstFightCase{"IosOpenedRemotely", true, 1, Goku_SS4, Frieza}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(Splash, EveryLaunchRepeatsTheFirstFightUntilTheMenuWasReached) {
  TempDir dir;
  // Both launches share one folder, so the second starts from what the first stored. Each game is
  // destroyed at the end of its pass, before the next one opens the folder.
  for (int launch = 0; launch < 2; ++launch) {
    ShellGame g(dir.path(), /*firstOpen=*/false, 7 + launch);
    g.engine().LoadSceneNow("Splash");
    ASSERT_TRUE(g.UntilScene("Loading", 120)) << "launch " << launch;
  }
  {
    // Loading the menu directly is what sets first_open to 1 here; the two launches before it
    // stopped at the loading scene.
    ShellGame g(dir.path(), /*firstOpen=*/false, 9);
    g.engine().LoadSceneNow("Menu");
    g.Frames(2);
    EXPECT_EQ(g.store().GetInt("first_open", 0), 1);
  }
  ShellGame g(dir.path(), /*firstOpen=*/false, 10);
  // Read before this game loads any scene, so the 2 comes from the earlier games in the same
  // folder: one event from each splash launch, none from the game that opened only the menu.
  EXPECT_EQ(g.LevelUserEvents("0"), 2) << "one per first-fight launch";
  g.engine().LoadSceneNow("Splash");
  // Still on the splash after 95 frames and in the menu at most 10 later: two seconds is about 100
  // frames, so one frame is close to 0.02 s.
  g.Frames(95);
  EXPECT_EQ(g.SceneName(), "Splash") << "the splash stays two seconds";
  ASSERT_TRUE(g.UntilScene("Menu", 10));
  EXPECT_EQ(g.LevelUserEvents("0"), 2) << "a returning player's splash reports no level";
}

// The very first fight fought to its end panel and the game closed there: the next start does not
// play it again but opens the menu, whose first start ends the first run.
TEST(Splash, AFinishedFirstFightClosedOnItsEndPanelIsNotPlayedAgain) {
  TempDir dir;
  {
    ShellGame g(dir.path(), /*firstOpen=*/false, 7);
    g.engine().LoadSceneNow("Splash");
    ASSERT_TRUE(g.UntilScene("GamePlay", 400));
    GameManager* match = GameManager::Instance(g.engine());
    ASSERT_NE(match, nullptr);
    // Ends the match by calling the victory step directly, so the test does not depend on how a
    // simulated fight turns out.
    match->OnVictoryStart();
    g.Frames(5);
    EXPECT_EQ(g.store().GetInt("first_open", 0), 0) << "the menu has not been reached";
  }  // closed on the end panel
  ShellGame g(dir.path(), /*firstOpen=*/false, 8);
  g.engine().LoadSceneNow("Splash");
  ASSERT_TRUE(g.UntilScene("Menu", 200)) << g.SceneName();
  g.Frames(2);
  EXPECT_EQ(g.store().GetInt("first_open", 0), 1);
}

TEST(Splash, TagsThePlayerForTheAdvertNetwork) {
  TempDir dir;
  ShellGame g(dir.path());
  g.engine().LoadSceneNow("Splash");
  g.Frames(1);
  const std::string id = g.engine().Get<DeviceInfo>().uniqueId;
  // The form of the id is checked first; otherwise two equal but malformed ids would satisfy the
  // comparison below.
  ASSERT_TRUE(IsDeviceId(id));
  EXPECT_EQ(g.engine().Get<HouseAdNetwork>().userId(), id);
  EXPECT_TRUE(g.engine().log().Contains("user_id:" + id));
}

// ---- loading ----

struct LoadingFixture {
  // Login settings and match parameters are written before the loading scene is loaded, so the
  // controller already sees them when it starts.
  explicit LoadingFixture(GAME_MODE mode, uint64_t seed = 7, bool loggedIn = false)
      : g(dir.path(), true, seed) {
    if (loggedIn) {
      g.store().SetInt("auto_login", 1);
      g.store().SetString("fb_name", "Lan");
      g.store().SetString("country_code", "VN");
    }
    MatchParameters& p = MatchParameters::Of(g.engine());
    p.gameMode = mode;
    p.heroType = Vegeta;
    p.enemyType = Cell2;
    g.engine().LoadSceneNow("Loading");
    loading = g.engine().FindObjectOfType<LoadingController>(true);
    g.Frames(1);  // the controller starts
    // Taken after the controller's first frame, so Elapsed() counts from its start and not from
    // the scene load.
    start = g.engine().time().time;
  }
  double Elapsed() { return g.engine().time().time - start; }
  /// Steps until the fight scene starts loading; its time after the start, or -1.
  double UntilLoadBegins(int maxFrames = 600) {
    // The -1 for a load that never begins lies far outside the tolerance of the callers'
    // EXPECT_NEAR, so a timeout fails there too.
    return g.Until([&] { return loading->load() != nullptr; }, maxFrames) ? Elapsed() : -1;
  }

  // Declared before the game because members are built in order and destroyed in reverse: the
  // folder exists before the game opens it and outlives it.
  TempDir dir;
  ShellGame g;
  LoadingController* loading = nullptr;
  double start = 0;
};

TEST(Loading, OutsideTheOnlineModeTheFightLoadsAfterOnePointNineSeconds) {
  for (GAME_MODE mode : {GAME_MODE::VERSUS, GAME_MODE::STORY_MODE, GAME_MODE::TOURNAMENT}) {
    LoadingFixture f(mode);
    LoadingController& l = *f.loading;
    EXPECT_FALSE(l.hero0->gameObject().activeSelf()) << "the stands appear after half a second";
    // The small slack absorbs rounding in the summed frame times; without it a sum just under 0.5
    // would cost one more frame.
    f.g.Until([&] { return f.Elapsed() >= 0.5 - 1e-6; });
    EXPECT_TRUE(l.hero0->gameObject().activeSelf());
    EXPECT_TRUE(l.hero1->gameObject().activeSelf());
    EXPECT_TRUE(l.hero0->IsInState("Change"));
    EXPECT_TRUE(l.anim1->IsInState("Jump"));
    ASSERT_NE(l.heroModel0->skin(), nullptr);
    EXPECT_EQ(l.heroModel0->skin()->name, HeroData::GetSkinName(Vegeta));
    EXPECT_EQ(l.heroModel1->skin()->name, HeroData::GetSkinName(Cell2));
    EXPECT_FALSE(l.online_Loading->activeSelf()) << "no search outside the online mode";

    f.g.Until([&] { return f.Elapsed() >= 1.35; });
    EXPECT_FALSE(l.vs->activeSelf());
    // The tolerance is slightly more than one frame of about 0.02 s, since the load can only be
    // noticed at a frame's end.
    EXPECT_NEAR(f.UntilLoadBegins(), 1.9, 0.021) << GameModeName(mode);
    EXPECT_TRUE(l.vs->activeSelf());
    EXPECT_TRUE(f.g.UntilScene("GamePlay", 3));
  }
}

TEST(Loading, TheOnlineOpponentStaysOffScreenUntilTheSearchEnds) {
  for (uint64_t seed : {7u, 21u, 40u}) {
    LoadingFixture f(GAME_MODE::QUICK_MODE, seed);
    LoadingController& l = *f.loading;
    Transform& foe = l.hero1->transform();
    f.g.Until([&] { return f.Elapsed() >= 0.5 - 1e-6; });
    // The search length depends on the seed, so every later moment is computed from it. With t = 5
    // the opponent is watched until 5.47 s, must be in place by 6.05 s, and the fight loads at
    // about 7.4 s.
    const float t = l.searchSeconds();
    ASSERT_GE(t, 4.f);
    ASSERT_LE(t, 6.f);
    EXPECT_TRUE(l.online_Loading->activeSelf());
    EXPECT_TRUE(l.online_loadingAnim->IsInState("StartLoading"));
    // Stops 0.03 s early, more than one frame, so that the last step inside the loop cannot cross
    // the end of the search.
    while (f.Elapsed() < 0.5 + t - 0.03) {
      ASSERT_FLOAT_EQ(foe.position().x, LoadingController::kOffScreenX) << "at " << f.Elapsed() << " s";
      ASSERT_FALSE(l.vs->activeSelf());
      f.g.Frames(1);
    }
    f.g.Until([&] { return f.Elapsed() >= 0.5 + t + 0.55; });
    EXPECT_FLOAT_EQ(foe.position().x, LoadingController::kOpponentX);
    EXPECT_FLOAT_EQ(foe.position().y, LoadingController::kStandY);
    EXPECT_TRUE(l.online_loadingAnim->IsInState("EndLoading"));
    EXPECT_NEAR(f.UntilLoadBegins(), 0.5 + t + 1.9, 0.021) << "seed " << seed;
  }
}

TEST(Loading, ThePlayersCardShowsTheLoginOrStaysDefault) {
  {
    LoadingFixture f(GAME_MODE::QUICK_MODE);
    f.g.Until([&] { return f.Elapsed() >= 0.6; });
    EXPECT_FALSE(f.loading->flagPlayer1->gameObject().activeSelf()) << "no flag before a login";
    EXPECT_EQ(f.loading->namePlayer1->text, "Player");
    EXPECT_EQ(f.loading->avatarPlayer1->sprite, "Vegeta") << "the card's own avatar";
  }
  LoadingFixture f(GAME_MODE::QUICK_MODE, 7, /*loggedIn=*/true);
  f.g.Until([&] { return f.Elapsed() >= 0.6; });
  EXPECT_TRUE(f.loading->flagPlayer1->gameObject().activeSelf());
  EXPECT_EQ(f.loading->namePlayer1->text, "Lan");
  EXPECT_EQ(f.loading->avatarPlayer1->sprite, "Vegeta") << "no saved avatar file: the default stays";
}

TEST(Loading, BackDuringTheSearchReturnsToTheMenuKeepingTheMatch) {
  LoadingFixture f(GAME_MODE::QUICK_MODE);
  // Two seconds is always inside the search, which starts at 0.5 s and lasts at least 4 s.
  f.g.Until([&] { return f.Elapsed() >= 2; });
  ButtonNamed(f.g.engine(), "btnMenu").Click();
  EXPECT_FALSE(f.loading->online_Loading->activeSelf());
  ASSERT_TRUE(f.g.UntilScene("Menu", 2));
  const MatchParameters& p = MatchParameters::Of(f.g.engine());
  EXPECT_EQ(p.gameMode, GAME_MODE::QUICK_MODE);
  EXPECT_EQ(p.enemyType, Cell2);
  // About 8 s more, which reaches 10 s in all. The longest search would load the fight at 0.5 + 6
  // + 1.9 = 8.4 s, so a sequence that survived the click would have left the menu by now.
  f.g.Frames(400);
  EXPECT_EQ(f.g.SceneName(), "Menu") << "the search's sequences ended with it";
}

// ---- the hub ----

TEST(MenuController, TheFirstStartEndsTheFirstRunOnce) {
  TempDir dir;
  ShellGame g(dir.path(), /*firstOpen=*/false);
  // Confirms that the hero starts locked, so the unlock seen below must come from opening the
  // menu.
  ASSERT_FALSE(Constant::IsUnlockHero(g.engine(), Kirrilin));
  g.engine().LoadSceneNow("Menu");
  g.Frames(2);
  EXPECT_EQ(g.store().GetInt("first_open", 0), 1);
  EXPECT_TRUE(Constant::IsUnlockHero(g.engine(), Kirrilin));
  EXPECT_EQ(g.LevelUserEvents("value_open_menu"), 1);
  EXPECT_EQ(g.sound().Music(), "menu");

  // The second visit finds first_open already at 1, which is the case where nothing may be
  // reported again.
  g.engine().LoadScene("Menu");
  g.Frames(3);
  EXPECT_EQ(g.LevelUserEvents("value_open_menu"), 1) << "only the very first menu reports it";
}

TEST(MenuController, QuitEndsTheFrameLoop) {
  TempDir dir;
  ShellGame g(dir.path());
  std::shared_ptr<Display> display = Display::InstallHeadless(g.engine());
  g.engine().LoadSceneNow("Menu");
  g.Frames(2);
  EXPECT_FALSE(QuitRequest::IsRequested(g.engine()));
  ButtonNamed(g.engine(), "btnQuit").Click();
  EXPECT_TRUE(QuitRequest::IsRequested(g.engine()));
  FrameLoopOptions options;
  // A bound that keeps the test from hanging: if the quit request were ignored, the loop would end
  // at 50 frames and the count of 1 would fail.
  options.maxFrames = 50;
  const FrameLoopResult result = RunFrameLoop(g.engine(), *display, options);
  EXPECT_TRUE(result.quit);
  EXPECT_EQ(result.frames, 1) << "the loop leaves after the frame in which the request stands";
}

}  // namespace
}  // namespace vorlix
