// The menu's achievements and daily quests: progress and claims, the tripled reward, the badge and
// the all-claimed notice, and the daily lists starting again on a new day.
#include <gtest/gtest.h>

#include "ShellGame.h"
#include "data/Constant.h"
#include "data/GameParameter.h"
#include "modes/UIQuestManager.h"
#include "platform/core/Clock.h"
#include "platform/core/Engine.h"
#include "platform/render/UIButton.h"
#include "platform/render/UIText.h"
#include "platform/sdk/HouseAdNetwork.h"

namespace vorlix {
namespace {

using testing::ShellGame;
using testing::TempDir;

// Every test gets its own ShellGame over an empty temporary directory. Counters are written to the
// store before StartMenu, so that the menu finds them when it loads. The two list pointers are
// null until StartMenu has run.
class Quests : public ::testing::Test {
 protected:
  // A fixed morning makes the stored day comparable as text and leaves the change of day to the
  // test.
  void SetUp() override { e().clock().Set({2026, 12, 21, 9, 0, 0}); }
  Engine& e() { return g.engine(); }
  void StartMenu() {
    e().LoadSceneNow("Menu");
    g.Frames(3);
    // Looked up again after each load, so a second StartMenu in one test works with the lists of
    // the newly loaded scene.
    achievements = UIQuestManager::Existing(e());
    daily = UIDailyQuestManager::Existing(e());
    ASSERT_NE(achievements, nullptr);
    ASSERT_NE(daily, nullptr);
  }
  /// Claims entry `i` of `list` and takes the reward as it is.
  void ClaimAndTake(QuestList& list, int i) {
    ASSERT_TRUE(list.listQuest[static_cast<std::size_t>(i)]->btnClaim->Click());
    g.Frames(15);
    g.Click("btnTake");
    g.Frames(15);
  }

  // Declared before the game, which is built from its path; members are destroyed in reverse, so
  // the game ends before its directory goes.
  TempDir dir;
  ShellGame g{dir.path()};
  UIQuestManager* achievements = nullptr;
  UIDailyQuestManager* daily = nullptr;
};

TEST_F(Quests, AFinishedAchievementIsClaimedOnceAndTopsTheList) {
  // 12 wins pass the first goal of 10 but not the second of 50, so entry 0 can be claimed while
  // entry 1 cannot.
  g.store().SetInt("CountWinBattle", 12);
  StartMenu();
  EXPECT_TRUE(achievements->iconNotice->activeSelf()) << "the badge tells of the reward";
  g.Click("btnAchievement");
  // The reference stays usable after the claim because a claimed entry is only deactivated.
  ItemQuest& first = *achievements->listQuest[0];
  EXPECT_EQ(first.txtCount->text, "( 12/10 )");
  EXPECT_TRUE(first.btnClaim->interactable);
  EXPECT_FALSE(achievements->listQuest[1]->btnClaim->interactable) << "12 of 50";
  EXPECT_EQ(first.transform().GetSiblingIndex(), 0);

  const int reward = achievements->rewardQuest[0];
  ClaimAndTake(*achievements, 0);
  EXPECT_EQ(Constant::GetCurrentCoin(e()), reward);
  EXPECT_EQ(g.store().GetInt("SaveClaimQuest0", 0), 1);
  EXPECT_FALSE(first.gameObject().activeSelf());
  EXPECT_FALSE(achievements->iconNotice->activeSelf());
  // Called directly because the entry with its button is hidden by now; the balance must stay at
  // one reward.
  achievements->ClaimQuest(0);
  EXPECT_EQ(Constant::GetCurrentCoin(e()), reward) << "claimed for good";
}

TEST_F(Quests, TheRewardTriplesForAnAdvertAndTheLastClaimSaysAllDone) {
  constexpr int kSpins = 10;  // the spins' entry is the only one left
  // With every other entry stored as claimed, this one claim both clears the badge and completes
  // the list.
  for (std::size_t i = 0; i < GameParameter::ACHIEVEMENT.size(); ++i)
    if (i != kSpins) g.store().SetInt("SaveClaimQuest" + std::to_string(i), 1);
  g.store().SetInt("CountSlotMachine", 50);
  StartMenu();
  g.Click("btnAchievement");
  const int reward = achievements->rewardQuest[kSpins];
  ASSERT_TRUE(achievements->listQuest[kSpins]->btnClaim->Click());
  g.Frames(15);
  auto& ads = e().Get<HouseAdNetwork>();
  // The advert is not ready at once, so frames run until it is; btnX3 is clicked only after that.
  ASSERT_TRUE(g.Until([&] { return ads.IsRewardedVideoAvailable(); }, 300));
  g.Click("btnX3");
  // The advert is played to its end before it is closed, and the coins are counted only after
  // both.
  ads.Finish();
  ASSERT_TRUE(ads.Close());
  g.Frames(30);
  EXPECT_EQ(Constant::GetCurrentCoin(e()), 3 * reward);
  EXPECT_TRUE(achievements->noticeComplete->activeSelf());
  EXPECT_FALSE(achievements->iconNotice->activeSelf());
}

TEST_F(Quests, DailyQuestsStartAgainOnANewDay) {
  StartMenu();  // the very first menu only stores the day
  EXPECT_EQ(g.store().GetString("dailyquest_last_day_play", ""), "2026-12-21 09:00:00");
  // Two battles meet the goal of entry 4. The clock has not moved since the first menu, so the
  // next StartMenu keeps the counter.
  g.store().SetInt("CountBattleVersusMode", 2);
  StartMenu();
  EXPECT_TRUE(daily->iconNotice->activeSelf());
  g.Click("btnQuest");
  ClaimAndTake(*daily, 4);
  EXPECT_EQ(g.store().GetInt("SaveClaimDailyQuest4", 0), 1);
  EXPECT_EQ(g.store().GetInt("CountCompleteDailyQuest", 0), 1) << "a claim counts toward entry 0";
  EXPECT_EQ(daily->listQuest[0]->transform().GetSiblingIndex(), 0) << "entry 0 keeps its place";

  // 86400 seconds lead from 09:00 on the 21st to 09:00 on the 22nd, a new day for the next menu.
  e().clock().Advance(24 * 3600);
  StartMenu();
  // The fallback of 1 differs from the expected 0, so a missing key fails as well: the new day has
  // to leave a stored zero.
  EXPECT_EQ(g.store().GetInt("SaveClaimDailyQuest4", 1), 0);
  EXPECT_EQ(g.store().GetInt("CountBattleVersusMode", 1), 0);
  EXPECT_EQ(g.store().GetInt("CountCompleteDailyQuest", 1), 0);
  EXPECT_TRUE(daily->listQuest[4]->gameObject().activeSelf());
  EXPECT_EQ(daily->listQuest[4]->txtCount->text, "( 0/2 )");
}

}  // namespace
}  // namespace vorlix
