// The ad manager: interstitial pacing, rewarded videos paying only after the reward and 0.2 s of
// real time, not-ready reports, the click and completion counters, load retries, and the desktop
// house-advert network driven as a UI would drive it.
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <optional>

#include "ServicesTestSupport.h"
#include "platform/sdk/HouseAdNetwork.h"
#include "platform/sdk/ScriptedAdNetwork.h"
#include "platform/sdk/UrlOpener.h"
#include "services/AdManager.h"
#include "services/DailyQuestList.h"
#include "services/RemoteConfigControl.h"

namespace vorlix {
namespace {

using testing::GameRun;
using testing::ParamTexts;
using testing::TempDir;

class AdManagerTest : public ::testing::Test {
 protected:
  AdManagerTest() {
    GameConfig config;
    config.adsAppKey = "0a1b2c3d";
    // The run is built in the constructor's body because its configuration has to be filled in
    // first.
    run.emplace(dir.path(), config);
  }

  Engine& engine() { return run->engine; }
  ScriptedAdNetwork& net() { return *run->twins.ads; }
  // Creates the manager on its first call. The stored flag is written before that; the block
  // length is set after it but before any frame runs, in time for the arming one second later.
  AdManager& Start(float interstitialTime = 3, bool firstOpen = true) {
    if (firstOpen) run->store->SetInt("first_open", 1);
    AdManager& ads = AdManager::GetInstance(engine());
    ads.interstitialTime = interstitialTime;
    return ads;
  }
  int Count(std::string_view event) const {
    return static_cast<int>(run->twins.analytics->Events(event).size());
  }

  // Declared before `run` so that the directory outlives the run that stores its data there.
  TempDir dir;
  std::optional<GameRun> run;
};

TEST_F(AdManagerTest, StartUpInitialisesTheSdkLoadsAnInterstitialAndArmsPacingAfterOneSecond) {
  AdManager& ads = Start();
  // No frame has run yet, so all of this has happened while the manager was being created.
  EXPECT_EQ(net().inits, 1);
  EXPECT_EQ(net().appKey, "0a1b2c3d");
  EXPECT_TRUE(net().units.rewardedVideo && net().units.interstitial);
  EXPECT_TRUE(net().trackNetworkState);
  EXPECT_EQ(net().integrationChecks, 1);
  EXPECT_EQ(net().interstitialLoads, 1);
  EXPECT_TRUE(net().callbacks().onInterstitialAdClosed);
  EXPECT_EQ(ads.gameObject().name, "Plugin3rdParty");
  // Until the first arming both pacing values are 0.
  EXPECT_EQ(ads.countdown, 0);
  EXPECT_EQ(ads.timeAdsCount, 0);

  // One frame past the second, so the arming has just happened and the countdown still shows its
  // full length.
  engine().StepSeconds(1.02f);
  EXPECT_EQ(ads.countdown, 3);
  EXPECT_EQ(ads.timeAdsCount, 2);  // the remote default without a remote configuration
  engine().StepSeconds(3.02f);
  // A block that has run out rests at -1 and not at 0.
  EXPECT_EQ(ads.countdown, -1);
}

TEST_F(AdManagerTest, OneInstanceSurvivesSceneLoadsAndDuplicatesRemoveThemselves) {
  AdManager& ads = Start();
  // The scene brings a second manager of its own, which must give way to the one that survived the
  // load.
  engine().RegisterScene("Other",
                         [](Scene& s) { s.Create("Plugin3rdParty copy").AddComponent<AdManager>(); });
  engine().LoadScene("Other");
  // Leaves time for the load and for the duplicate to be removed.
  engine().StepFrames(2);
  EXPECT_EQ(&AdManager::GetInstance(engine()), &ads);
  EXPECT_EQ(engine().activeScene()->FindObjectOfType<AdManager>(), nullptr);
  // A duplicate that initialised the network before removing itself would make this 2.
  EXPECT_EQ(net().inits, 1);
}

TEST_F(AdManagerTest, TheBudgetComesFromTheRemoteValue) {
  // Has to exist before the first second is over, because the budget is read when the pacing is
  // armed.
  auto& remote = run->scene().Create("Remote").AddComponent<RemoteConfigControl>();
  remote.adsCount = 5;
  AdManager& ads = Start();
  engine().StepSeconds(1.02f);
  EXPECT_EQ(ads.timeAdsCount, 5);
}

// A remote budget far below zero (the server once sent -5555555553, kept as the smallest int)
// spends like an empty one: the next request is shown, and counting down never wraps around.
TEST_F(AdManagerTest, ANegativeRemoteBudgetActsAsAnEmptyOne) {
  for (int budget : {-1, std::numeric_limits<int>::min()}) {
    SCOPED_TRACE(budget);
    // The old run is closed before a new one opens the same directory, so each budget starts with
    // a fresh manager and fresh network counters.
    run.reset();
    run.emplace(dir.path());
    auto& remote = run->scene().Create("Remote").AddComponent<RemoteConfigControl>();
    remote.adsCount = budget;
    // A block of 100 s cannot run out here, so only the empty budget can let the request through.
    AdManager& ads = Start(100);
    net().interstitialReady = true;
    engine().StepSeconds(1.1f);
    // The remote value is raised to 0 on the way in. Taking one away from the smallest int would
    // overflow.
    EXPECT_EQ(ads.timeAdsCount, 0);
    ads.ShowAdUnit("end_game_STORY_MODE");
    EXPECT_EQ(net().interstitialShows, 1);
  }
}

// One request sequence after start-up: each step waits, then asks for an interstitial.
struct PacingCase {
  const char* name;
  float interstitialTime;
  // A wait of 0 puts a request in the same frame as the one before it.
  std::vector<float> waitsBeforeRequests;  // seconds of game time before each request
  std::vector<bool> shown;                 // whether each request showed an interstitial
};

TEST_F(AdManagerTest, InterstitialPacingFollowsTheBudgetAndTheCountdown) {
  const PacingCase cases[] = {
      // Budget 2 → 1 while the block runs: refused; the next spends it: shown (and re-arms to 2).
      {"budget spent inside the block", 100, {1.1f, 0, 0, 0}, {false, true, false, true}},
      // Once the block has run out a request shows one, which arms the block again.
      {"block expired", 0.5f, {2, 0.1f, 0.1f}, {true, false, true}},
      // Before the first arming the budget is 0, so the first request goes through.
      {"before the first arming", 100, {0}, {true}},
      // The arming at 1 s ends the block at 4 s although a show re-armed it at 1.1 s (until 4.1 s).
      {"earlier end still runs", 3, {1.1f, 0, 2.95f}, {false, true, true}},
  };
  // In "block expired" the first request comes after the half-second block has ended. The second
  // falls inside the new block and takes the budget from 2 to 1; the third spends the rest and is
  // shown, although the block still runs. In "earlier end still runs" the last request comes at
  // 4.05 s with a budget of 2, which alone would refuse it, so only the end of the first block at
  // 4 s lets it through.
  for (const PacingCase& c : cases) {
    SCOPED_TRACE(c.name);
    run.reset();
    run.emplace(dir.path());
    AdManager& ads = Start(c.interstitialTime);
    net().interstitialReady = true;
    for (std::size_t i = 0; i < c.waitsBeforeRequests.size(); ++i) {
      engine().StepSeconds(c.waitsBeforeRequests[i]);
      // Comparing with the count just before the request ties each result to that one request.
      const int before = net().interstitialShows;
      ads.ShowAdUnit("end_game_STORY_MODE");
      EXPECT_EQ(net().interstitialShows - before, c.shown[i] ? 1 : 0) << "request " << i;
    }
    // An advert was ready throughout, so the refusals came from the pacing, which reports nothing.
    EXPECT_EQ(Count("InterstitialAdNotReady"), 0);
  }
}

TEST_F(AdManagerTest, NoInterstitialBeforeTheMenuWasReachedOnce) {
  AdManager& ads = Start(3, /*firstOpen=*/false);
  net().interstitialReady = true;
  engine().StepSeconds(1.1f);
  // Two requests would use up a budget of 2 and show an interstitial if the flag were not looked
  // at first.
  ads.ShowAdUnit("end_game_VERSUS");
  ads.ShowAdUnit("end_game_VERSUS");
  EXPECT_EQ(ads.timeAdsCount, 2);  // untouched
  EXPECT_EQ(net().interstitialShows, 0);
  // A request refused for this reason is not reported as an advert that was not ready.
  EXPECT_TRUE(run->Events().empty());
}

TEST_F(AdManagerTest, AnInterstitialNotReadyIsReportedWithItsPlacement) {
  AdManager& ads = Start();
  // Made before the first arming, when the budget is 0, so pacing lets it through and it meets a
  // network with nothing loaded.
  ads.ShowAdUnit("pause_quitgame_TOURNAMENT");
  EXPECT_EQ(net().interstitialShows, 0);
  EXPECT_EQ(ads.forceAdsPosition, "pause_quitgame_TOURNAMENT");
  ASSERT_EQ(run->Events(), (std::vector<std::string>{"InterstitialAdNotReady", "ads_impress"}));
  EXPECT_EQ(ParamTexts(run->twins.analytics->Events("ads_impress")[0].params),
            (std::vector<std::string>{"action_name=force_ads", "status_Ad_position=pause_quitgame_TOURNAMENT",
                                      "status_Ads=False", "status_internet=1"}));
}

TEST_F(AdManagerTest, InterstitialCallbacksReportAndReload) {
  AdManager& ads = Start();
  net().interstitialReady = true;
  ads.ShowAdUnit("end_game_QUICK_MODE");
  // The test plays the network's part and fires the callbacks by hand, so their order and number
  // are under its control.
  const auto& cb = net().callbacks();
  cb.onInterstitialAdOpened();
  cb.onInterstitialAdShowSucceeded();
  cb.onInterstitialAdClosed();
  cb.onInterstitialAdShowFailed("broken");
  EXPECT_EQ(run->Events(), (std::vector<std::string>{
                               "InterstitialAdOpenedEvent", "InterstitialAdShowSucceededEvent", "ads_impress",
                               "InterstitialAdClosedEvent", "InterstitialAdShowFailedEvent", "ads_impress"}));
  // Each impression carries action, placement, result and connection in that order, so index 1 is
  // the placement and index 2 the result.
  auto impressions = run->twins.analytics->Events("ads_impress");
  EXPECT_EQ(ParamTexts(impressions[0].params)[1], "status_Ad_position=end_game_QUICK_MODE");
  EXPECT_EQ(ParamTexts(impressions[0].params)[2], "status_Ads=True");
  EXPECT_EQ(ParamTexts(impressions[1].params)[2], "status_Ads=False");
  // Only the close asks for another advert; the failed show that follows it does not.
  EXPECT_EQ(net().interstitialLoads, 2);  // start-up, and after the close
}

TEST_F(AdManagerTest, FailedLoadsAreRetriedTwicePerRun) {
  Start();
  // Every failure is counted, but only the first two ask again: one load at start-up and two
  // retries make 3.
  for (int i = 0; i < 4; ++i) net().callbacks().onInterstitialAdLoadFailed("no fill");
  EXPECT_EQ(AdManager::instance(engine())->failTime, 4);
  EXPECT_EQ(net().interstitialLoads, 3);  // start-up and two retries
  // The limit on retries does not apply to the load after a close.
  net().callbacks().onInterstitialAdClosed();
  EXPECT_EQ(net().interstitialLoads, 4);  // a close still asks for the next one
}

TEST_F(AdManagerTest, TheRewardRunsOnlyAfterTheRewardCallbackAndTwoTenthsOfRealTime) {
  AdManager& ads = Start();
  net().rewardedAvailable = true;
  int paid = 0;
  ads.ShowRewardVideo([&] { ++paid; }, "x2_coin");
  ASSERT_EQ(net().rewardedShows, std::vector<std::string>{"x2_coin"});
  const auto& cb = net().callbacks();
  // Opening, starting and ending do not pay. The 20 frames after them are 0.4 s, twice the reward
  // delay, so a payment wrongly tied to one of these would have shown.
  cb.onRewardedVideoAdOpened();
  cb.onRewardedVideoAdStarted();
  cb.onRewardedVideoAdEnded();
  engine().StepFrames(20);
  EXPECT_EQ(paid, 0);

  engine().time().timeScale = 0;  // the revive offer stops the game; the reward still arrives
  cb.onRewardedVideoAdRewarded("x2_coin");
  EXPECT_EQ(paid, 0);
  engine().StepFrames(9);  // 0.18 s
  EXPECT_EQ(paid, 0);
  // 11 frames in all are 0.22 s, just past the delay.
  engine().StepFrames(2);
  EXPECT_EQ(paid, 1);
  cb.onRewardedVideoAdClosed();
  // The close must neither pay again nor cancel anything already paid.
  engine().StepFrames(20);
  EXPECT_EQ(paid, 1);

  EXPECT_EQ(run->store->GetInt("CountRewardAdsSuccess"), 1);
  EXPECT_EQ(run->store->GetInt("CountFirstRewardAds"), 1);
  // The started and ended callbacks leave no event of their own, and the impression is logged with
  // the reward and not with the opening.
  EXPECT_EQ(run->Events(),
            (std::vector<std::string>{"RewardedVideoAdOpenedEvent", "RewardedVideoAdRewardedEvent",
                                      "ads_impress", "RewardedVideoAdClosedEvent"}));
  EXPECT_EQ(ParamTexts(run->twins.analytics->Events("ads_impress")[0].params),
            (std::vector<std::string>{"action_name=ads_reward", "status_Ad_position=x2_coin",
                                      "status_Ads=True", "status_internet=1"}));
}

TEST_F(AdManagerTest, AVideoClosedBeforeItsRewardPaysNothing) {
  AdManager& ads = Start();
  net().rewardedAvailable = true;
  int paid = 0;
  ads.ShowRewardVideo([&] { ++paid; }, "revive");
  net().callbacks().onRewardedVideoAdOpened();
  // Closed without a reward callback in between. The 50 frames that follow are a full second, five
  // times the delay.
  net().callbacks().onRewardedVideoAdClosed();
  engine().StepFrames(50);
  EXPECT_EQ(paid, 0);
  EXPECT_EQ(run->store->GetInt("CountRewardAdsSuccess"), 0);
}

TEST_F(AdManagerTest, ARewardedVideoNotReadyKeepsThePreviousActionAndDoesNotRunIt) {
  AdManager& ads = Start();
  net().rewardedAvailable = true;
  // Collects names where a counter would do elsewhere, because the test has to tell which of the
  // two actions ran.
  std::vector<std::string> paid;
  ads.ShowRewardVideo([&] { paid.push_back("first"); }, "UnlockHero");
  // The second request is refused. It replaces the stored placement, which the report uses, but
  // not the stored action.
  net().rewardedAvailable = false;
  ads.ShowRewardVideo([&] { paid.push_back("second"); }, "Unlock_Pet");
  engine().StepFrames(20);
  EXPECT_TRUE(paid.empty());
  EXPECT_EQ(ads.rewardAdsPosition, "Unlock_Pet");
  EXPECT_EQ(net().rewardedShows.size(), 1u);
  EXPECT_EQ(run->Events(), (std::vector<std::string>{"RewardedVideoAdNotReady", "ads_impress"}));
  EXPECT_EQ(ParamTexts(run->twins.analytics->Events("ads_impress")[0].params)[1],
            "status_Ad_position=Unlock_Pet");

  // The SDK may still deliver the first video's reward: the kept action is the one that pays.
  net().callbacks().onRewardedVideoAdRewarded("UnlockHero");
  engine().StepFrames(11);
  EXPECT_EQ(paid, std::vector<std::string>{"first"});
}

TEST_F(AdManagerTest, TheFifthTenthFifteenthAndTwentiethClickAreReported) {
  Start();
  // Odd clicks come from rewarded videos and even ones from interstitials, so 5 and 15 are reached
  // by the one kind and 10 and 20 by the other. The 21st click shows that the reports stop after
  // 20.
  for (int click = 1; click <= 21; ++click) {
    // Both kinds count towards the same counter.
    if (click % 2)
      net().callbacks().onRewardedVideoAdClicked("ra_free_coin_menu");
    else
      net().callbacks().onInterstitialAdClicked();
  }
  EXPECT_EQ(run->Events(), (std::vector<std::string>{"CountClickAds5", "CountClickAds10", "CountClickAds15",
                                                     "CountClickAds20"}));
  EXPECT_EQ(run->store->GetInt("CountClickAds"), 21);
}

TEST_F(AdManagerTest, TheTenthTwentiethAndThirtiethCompletedVideoAreReported) {
  Start();
  // The rewards arrive without any video having been asked for, so the counting does not depend on
  // a waiting action.
  for (int video = 1; video <= 31; ++video) net().callbacks().onRewardedVideoAdRewarded("x2_coin");
  // Each reward logs other events too, so only names that begin with the counter's prefix are
  // kept. The 31st video must add none.
  std::vector<std::string> counters;
  for (const auto& name : run->Events())
    if (name.rfind("CountRewardAdsSuccess", 0) == 0) counters.push_back(name);
  EXPECT_EQ(counters, (std::vector<std::string>{"CountRewardAdsSuccess10", "CountRewardAdsSuccess20",
                                                "CountRewardAdsSuccess30"}));
  EXPECT_EQ(run->store->GetInt("CountRewardAdsSuccess"), 31);
}

// A component, so that the scene can hold and find it, and at the same time a quest list that only
// counts how often it is told to refresh.
struct QuestList : Component, DailyQuestList {
  int checks = 0;
  void CheckDailyQuest() override { ++checks; }
};

TEST_F(AdManagerTest, ARewardInTheMenuRefreshesTheDailyQuests) {
  AdManager& ads = Start();
  engine().RegisterScene("Menu", [](Scene& s) { s.Create("Quests").AddComponent<QuestList>(); });
  engine().LoadScene("Menu");
  // The scene change takes effect with the next frame, so the quest list can be looked up only
  // after it.
  engine().StepFrames(1);
  auto* quests = engine().activeScene()->FindObjectOfType<QuestList>();
  ASSERT_NE(quests, nullptr);
  net().rewardedAvailable = true;
  // Both rewards arrive without a frame between them, so the second comes while the delay of the
  // first is still running. Neither may swallow the other's refresh.
  for (int i = 0; i < 2; ++i) {
    ads.ShowRewardVideo([] {}, "ra_x2_coin_quest");
    net().callbacks().onRewardedVideoAdRewarded("ra_x2_coin_quest");
  }
  engine().StepFrames(11);
  EXPECT_EQ(quests->checks, 2);
  // In spite of its name this counter goes up with every reward here, not just with the first.
  EXPECT_EQ(run->store->GetInt("CountFirstRewardAds"), 2);
}

// The desktop network under the manager, driven through its card as the UI drives it.
class HouseAdsTest : public ::testing::Test {
 protected:
  // Builds the whole chain anew for one test. A fill of 0 means no advert ever loads, and 1 means
  // that each load succeeds.
  void Build(float fill, float loadSeconds = 1) {
    run.emplace(dir.path());
    run->store->SetInt("first_open", 1);
    HouseAdOptions options;
    options.fill = fill;
    options.loadSeconds = loadSeconds;
    options.videoSeconds = 2;
    options.interstitialCloseSeconds = 1;
    options.clickUrl = "market://details?id=com.vorlix.skyrunner";
    house = std::make_shared<HouseAdNetwork>(run->engine, options, run->twins.links.get());
    // Must come before the manager is asked for, because the manager takes its network and starts
    // the first loads when it is created.
    run->engine.Provide<AdNetwork>(house);
    ads = &AdManager::GetInstance(run->engine);
  }

  TempDir dir;
  std::optional<GameRun> run;
  std::shared_ptr<HouseAdNetwork> house;
  AdManager* ads = nullptr;
};

TEST_F(HouseAdsTest, WithNoFillNothingIsEverReady) {
  Build(0);
  // Ten times the load time, so an advert that was merely slow would be ready by now.
  run->engine.StepSeconds(10);
  EXPECT_FALSE(ads->IsReady());
  EXPECT_FALSE(ads->IsReadySkip());
  ads->ShowRewardVideo([] {}, "x2_coin");
  ads->ShowAdUnit("end_game_VERSUS");
  EXPECT_FALSE(house->view().showing);
  EXPECT_EQ(run->Events(), (std::vector<std::string>{"RewardedVideoAdNotReady", "ads_impress",
                                                     "InterstitialAdNotReady", "ads_impress"}));
}

TEST_F(HouseAdsTest, AdvertsBecomeReadyAfterTheirLoadTime) {
  Build(1, 1.5f);
  // 1.4 s and then 1.6 s bracket the load time of 1.5 s for both kinds of advert.
  run->engine.StepSeconds(1.4f);
  EXPECT_FALSE(ads->IsReady());
  EXPECT_FALSE(ads->IsReadySkip());
  run->engine.StepSeconds(0.2f);
  EXPECT_TRUE(ads->IsReady());
  EXPECT_TRUE(ads->IsReadySkip());
}

TEST_F(HouseAdsTest, ARewardedCardPaysWhenWatchedToItsEnd) {
  Build(1);
  run->engine.StepSeconds(1.1f);
  int paid = 0;
  ads->ShowRewardVideo([&] { ++paid; }, "upgrade_hero");
  // A reference into the network and not a copy, so the later checks read the card's current
  // state.
  const HouseAdView& view = house->view();
  ASSERT_TRUE(view.showing);
  EXPECT_EQ(view.kind, HouseAdKind::Rewarded);
  EXPECT_EQ(view.placement, "upgrade_hero");
  // A rewarded card may be closed from the start; closing early only costs the reward.
  EXPECT_TRUE(view.canClose);
  // The one loaded video is used up by showing it, and none is loaded while the card is up.
  EXPECT_FALSE(ads->IsReady());
  run->engine.StepSeconds(1);
  EXPECT_NEAR(view.secondsLeft, 1, 0.03f);
  EXPECT_EQ(paid, 0);
  // 1 s and 1.3 s make 2.3 s, just past the 2 s of video and the 0.2 s of delay.
  run->engine.StepSeconds(1.3f);  // the card ends, then 0.2 s of real time
  EXPECT_TRUE(view.rewardEarned);
  EXPECT_EQ(paid, 1);
  EXPECT_TRUE(house->Close());
  EXPECT_FALSE(view.showing);
  EXPECT_EQ(run->Events(),
            (std::vector<std::string>{"RewardedVideoAdOpenedEvent", "RewardedVideoAdRewardedEvent",
                                      "ads_impress", "RewardedVideoAdClosedEvent"}));
  // A new load begins after the close and takes 1 s.
  run->engine.StepSeconds(1.1f);
  EXPECT_TRUE(ads->IsReady());  // the next video loaded
}

TEST_F(HouseAdsTest, ARewardedCardClosedEarlyPaysNothing) {
  Build(1);
  run->engine.StepSeconds(1.1f);
  int paid = 0;
  ads->ShowRewardVideo([&] { ++paid; }, "revive");
  run->engine.StepSeconds(1);
  EXPECT_TRUE(house->Close());
  // Longer than the whole video and the delay together, so a reward that came late would be seen.
  run->engine.StepSeconds(3);
  EXPECT_EQ(paid, 0);
  EXPECT_EQ(run->twins.analytics->Events("RewardedVideoAdRewardedEvent").size(), 0u);
}

TEST_F(HouseAdsTest, AnInterstitialClosesOnlyAfterItsWaitAndCountsClicks) {
  Build(1);
  run->engine.StepSeconds(1.1f);
  ads->ShowAdUnit("end_game_STORY_MODE");  // inside the block: refused
  EXPECT_FALSE(house->view().showing);
  ads->ShowAdUnit("end_game_STORY_MODE");  // the budget is spent: shown
  const HouseAdView& view = house->view();
  ASSERT_TRUE(view.showing);
  EXPECT_EQ(view.kind, HouseAdKind::Interstitial);
  // Closing reports its refusal by returning false and leaves the card up, and the click that
  // follows still works.
  EXPECT_FALSE(house->Close());
  EXPECT_TRUE(house->Click());
  EXPECT_EQ(run->twins.links->opened, std::vector<std::string>{"market://details?id=com.vorlix.skyrunner"});
  EXPECT_EQ(run->store->GetInt("CountClickAds"), 1);
  // One frame past the wait of 1 s.
  run->engine.StepSeconds(1.02f);
  EXPECT_TRUE(view.canClose);
  EXPECT_TRUE(house->Close());
  // The next advert is only being loaded at this point, and that takes another second.
  EXPECT_FALSE(ads->IsReadySkip());
  run->engine.StepSeconds(1.1f);
  EXPECT_TRUE(ads->IsReadySkip());  // the close asked for the next one
  EXPECT_EQ(run->Events(),
            (std::vector<std::string>{"InterstitialAdOpenedEvent", "InterstitialAdShowSucceededEvent",
                                      "ads_impress", "InterstitialAdClosedEvent"}));
}

TEST_F(HouseAdsTest, APausedApplicationFreezesTheCard) {
  Build(1);
  run->engine.StepSeconds(1.1f);
  ads->ShowRewardVideo([] {}, "x2_coin");
  NotifyApplicationPause(run->engine, true);
  // Two and a half times the length of the video, so a card that kept running during the pause
  // would have finished.
  run->engine.StepSeconds(5);
  EXPECT_FALSE(house->view().rewardEarned);
  NotifyApplicationPause(run->engine, false);
  // The video still needs its full 2 s after the pause, because none of the paused time was
  // counted.
  run->engine.StepSeconds(2.1f);
  EXPECT_TRUE(house->view().rewardEarned);
}

}  // namespace
}  // namespace vorlix
