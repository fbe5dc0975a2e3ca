// Nothing runs behind a popup: while an advert card, the rating prompt or the help panel covers a
// fight, its time stands still, and once the popup goes the fight runs again at the speed it had.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "ServicesTestSupport.h"
#include "app/DesktopControls.h"
#include "app/FightSetup.h"
#include "app/GameScript.h"
#include "app/GameSetup.h"
#include "fight/FightServices.h"
#include "fight/GameManager.h"
#include "fight/HeroController.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/render/Display.h"
#include "platform/sdk/HouseAdNetwork.h"
#include "services/AdManager.h"
#include "support/DesktopFight.h"

namespace vorlix {
namespace {

/// A real game with a headless display and the desktop controls, a versus fight under way.
class FightBehindPopups : public testing::DesktopFight {
 protected:
  // A failed ASSERT in SetUp makes gtest skip the test body, so the tests may take a started match
  // for granted.
  void SetUp() override {
    // The house adverts are the popups under test.
    OpenGame({.seed = 5, .desktopServices = true, .standInScenes = true, .art = false});
    LoadFight();
    e().StepSeconds(6);  // the countdown is over, the computer is coming
    ASSERT_TRUE(match().isStart);
  }
  // Throws where an ASSERT cannot be used, since the function returns a reference; gtest reports
  // the exception as a failure of the running test.
  HouseAdNetwork& house() {
    HouseAdNetwork* network = e().Find<HouseAdNetwork>();
    if (!network) throw std::logic_error("the game has no house adverts");
    return *network;
  }

  /// What a running fight changes from frame to frame.
  struct Snapshot {
    double clock;
    int playerHp, enemyHp;
    float playerX, enemyX;
    // The comparison is exact, floats included: under a popup nothing may drift, not even by
    // rounding. A field added here joins the check by itself.
    bool operator==(const Snapshot&) const = default;
  };
  // Both fighters must exist, as their hit points and positions are read directly. The clock is
  // game time, which stands still at a time scale of 0.
  Snapshot Now() {
    return {e().time().time, match().player->data.HP, match().enemy->data.HP,
            match().player->transform().position().x, match().enemy->transform().position().x};
  }
};

// Declared ahead because the two types need each other: PopupCase names the fixture in its
// functions, and the fixture takes PopupCase as its parameter type.
class EveryPopup;

struct PopupCase {
  const char* name;
  float speed;  // the fight's time scale when the popup opens
  // The cases are built before a fixture exists, so the lambdas capture nothing and get the
  // running test as their argument.
  std::function<void(EveryPopup&)> open, close;
  // gtest finds this by argument lookup and prints the case's name instead of its raw bytes.
  friend void PrintTo(const PopupCase& c, std::ostream* os) { *os << c.name; }
};

// The using declarations make protected members of the base public, because the lambdas in the
// case list stand outside the class and could not call them otherwise.
class EveryPopup : public FightBehindPopups, public ::testing::WithParamInterface<PopupCase> {
 public:
  using FightBehindPopups::e;
  using FightBehindPopups::house;
  using FightBehindPopups::match;
  Input& input() { return display->input(); }
};

TEST_P(EveryPopup, StopsTheFightBehindItAndGivesItsSpeedBack) {
  const PopupCase& c = GetParam();
  // Set before the popup opens, so that there is a speed to give back. The case at 0.3 tells
  // restoring the old speed from merely resetting it to 1.
  SetTimeScale(e(), c.speed);
  c.open(*this);
  // One frame passes before the snapshot, so whatever still moves while the popup takes hold is
  // not counted against it.
  e().StepFrames(1);
  const Snapshot covered = Now();
  EXPECT_EQ(e().time().timeScale, 0);
  e().StepSeconds(20);  // long enough to lose a fight
  EXPECT_EQ(Now(), covered) << "the fight went on behind the popup";

  c.close(*this);
  e().StepFrames(1);
  EXPECT_FLOAT_EQ(e().time().timeScale, c.speed);
  e().StepSeconds(1);
  // One real second at speed 0.3 adds about 0.3 s to the game clock and more than 0.27 s is asked
  // for; the tenth left over is slack for frame steps.
  EXPECT_GT(e().time().time, covered.clock + 0.9 * c.speed) << "the fight runs again";
}

INSTANTIATE_TEST_SUITE_P(
    Fight, EveryPopup,
    ::testing::Values(PopupCase{"Interstitial", 1,
                                [](EveryPopup& test) {
                                  // An ASSERT inside a lambda leaves the lambda and not the test,
                                  // so the test body still runs on after a failure here.
                                  ASSERT_TRUE(test.house().IsInterstitialReady());
                                  test.house().ShowInterstitial();
                                },
                                [](EveryPopup& test) {
                                  test.house().Finish();
                                  ASSERT_TRUE(test.house().Close());
                                }},
                      PopupCase{"RewardedInSlowMotion", 0.3f,
                                [](EveryPopup& test) {
                                  ASSERT_TRUE(test.house().IsRewardedVideoAvailable());
                                  // The reward callback is empty because the case looks at time
                                  // alone.
                                  AdManager::GetInstance(test.e()).ShowRewardVideo([] {}, "x2_coin");
                                },
                                [](EveryPopup& test) {
                                  test.house().Finish();
                                  ASSERT_TRUE(test.house().Close());
                                }},
                      PopupCase{"RatingPrompt", 1,
                                [](EveryPopup& test) { test.match().popupRate->SetActive(true); },
                                [](EveryPopup& test) { test.match().popupRate->SetActive(false); }},
                      PopupCase{"HelpPanel", 1,
                                [](EveryPopup& test) {
                                  // The same key opens and closes the panel. The frame after it
                                  // lets the key press be handled before HelpShowing is asked.
                                  test.input().TapKey("F1");
                                  test.e().StepFrames(1);
                                  ASSERT_TRUE(HelpShowing(test.e()));
                                },
                                [](EveryPopup& test) {
                                  test.input().TapKey("F1");
                                  test.e().StepFrames(1);
                                  ASSERT_FALSE(HelpShowing(test.e()));
                                }}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(FightBehindPopups, TwoPopupsAtOnceHoldTheFightUntilTheLastOneGoes) {
  match().popupRate->SetActive(true);
  house().ShowInterstitial();
  e().StepFrames(1);
  house().Finish();
  ASSERT_TRUE(house().Close());
  // The advert is gone and the prompt remains; two seconds give a fight that was released too
  // early time to show it.
  e().StepSeconds(2);
  EXPECT_EQ(e().time().timeScale, 0) << "the rating prompt is still up";
  match().popupRate->SetActive(false);
  // No frame is stepped in between, so hiding the prompt has to bring the speed back at once.
  EXPECT_EQ(e().time().timeScale, 1);
}

TEST_F(FightBehindPopups, AnInterstitialAfterNextHoldsTheNextFightUntilItCloses) {
  match().OnVictoryStart();
  e().StepSeconds(3.2f);
  // The press happens inside the condition: it is tried again at each step until it reports
  // success, because the button may not be there yet.
  ASSERT_TRUE(e().StepUntil([&] { return PressButton(e(), "btNext"); }, 600));
  ASSERT_TRUE(house().view().showing) << "the end panel's interstitial";
  const double clock = e().time().time;
  e().StepSeconds(20);
  EXPECT_EQ(e().time().timeScale, 0);
  EXPECT_EQ(e().time().time, clock) << "nothing ran behind the advert";
  EXPECT_NE(e().activeScene()->name(), "GamePlay") << "the next fight waits to load";

  house().Finish();
  ASSERT_TRUE(house().Close());
  ASSERT_TRUE(e().StepUntil([&] { return e().activeScene()->name() == "GamePlay"; }, 400));
  EXPECT_EQ(e().time().timeScale, 1);
  // Fetched after GamePlay has become the active scene, so that this is the manager of the new
  // fight.
  GameManager& next = *GameManager::Instance(e());
  const int hp = next.player->data.HP_MAX;
  EXPECT_EQ(next.player->data.HP, hp) << "the new fight starts whole";
  e().StepSeconds(1);
  // The game clock carries on across the scene change, so the reading taken under the advert still
  // serves as the base.
  EXPECT_GT(e().time().time, clock + 1) << "and runs";
}

}  // namespace
}  // namespace vorlix
