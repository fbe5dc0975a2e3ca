// The seven-day login calendar: counting login days without skipping, what each day pays, the
// character days' gift popup, and the calendar after its seventh day.
#include <gtest/gtest.h>

#include "ShellGame.h"
#include "data/Constant.h"
#include "data/Economy.h"
#include "modes/UILogin7Day.h"
#include "platform/core/Clock.h"
#include "platform/core/Engine.h"
#include "platform/render/UIText.h"
#include "platform/sdk/HouseAdNetwork.h"

namespace vorlix {
namespace {

using testing::ShellGame;
using testing::TempDir;

constexpr LocalDateTime kMonday{2026, 12, 21, 9, 0, 0};

class Calendar : public ::testing::Test {
 protected:
  void SetUp() override { e().clock().Set(kMonday); }
  Engine& e() { return g.engine(); }
  /// Starts the menu on the current clock.
  void StartMenu() {
    e().LoadSceneNow("Menu");
    g.Frames(3);
  }
  /// Login day `day` waiting, reached by claiming every day before it on days gone by.
  void PlayUpTo(int day) {
    for (int d = 1; d < day; ++d) {
      UILogin7Day::CheckClaimedLogin(e());
      g.store().SetInt(UILogin7Day::kClaimed, 1);
      e().clock().Advance(24 * 3600);
    }
  }
  int Coins() { return Constant::GetCurrentCoin(e()); }

  TempDir dir;
  ShellGame g{dir.path()};
};

TEST_F(Calendar, DaysCountOnlyOnceTheirGiftIsClaimed) {
  EXPECT_FALSE(UILogin7Day::CheckClaimedLogin(e()));
  EXPECT_EQ(UILogin7Day::GetCountDayLogin(e()), 1);
  g.store().SetInt(UILogin7Day::kClaimed, 1);
  EXPECT_TRUE(UILogin7Day::CheckClaimedLogin(e())) << "claimed today";
  e().clock().Advance(24 * 3600);
  EXPECT_FALSE(UILogin7Day::CheckClaimedLogin(e()));
  EXPECT_EQ(UILogin7Day::GetCountDayLogin(e()), 2);
  e().clock().Advance(3 * 24 * 3600);
  EXPECT_FALSE(UILogin7Day::CheckClaimedLogin(e()));
  EXPECT_EQ(UILogin7Day::GetCountDayLogin(e()), 2) << "a gift left waiting keeps its day: none is skipped";
}

TEST_F(Calendar, ACoinDayPaysOnceOrThreeTimesForAnAdvert) {
  StartMenu();
  ASSERT_TRUE(g.Shown("uiLogin7Day")) << "today's gift waits, so the calendar opens";
  UILogin7Day& calendar = *UILogin7Day::Existing(e());
  EXPECT_EQ(calendar.textRewardX3->text, "6,000") << "the thousands are marked as the player reads them";
  EXPECT_FALSE(g.Shown("btnActiveClaim"));
  auto& ads = e().Get<HouseAdNetwork>();
  ASSERT_TRUE(g.Until([&] { return ads.IsRewardedVideoAvailable(); }, 300));
  g.Click("btnClaimX3");
  ads.Finish();
  ASSERT_TRUE(ads.Close());
  g.Frames(40);
  EXPECT_EQ(Coins(), 6000);
  EXPECT_TRUE(calendar.Claimed[0]->activeSelf());
  EXPECT_FALSE(g.Shown("uiLogin7Day"));

  StartMenu();
  EXPECT_FALSE(g.Shown("uiLogin7Day")) << "claimed today: the calendar stays shut";
  e().clock().Advance(2 * 24 * 3600);  // day 2 is a character; skip it to a coin day
  PlayUpTo(2);
  StartMenu();
  g.Click("btnClaim");
  EXPECT_EQ(Coins(), 6000 + Economy::Of(e()).CoinsOfDay(3));
}

TEST_F(Calendar, ClosingOnACharacterDayGivesTheCharacterAndItsGift) {
  PlayUpTo(2);
  StartMenu();
  ASSERT_TRUE(g.Shown("btnActiveClaim"));
  g.Click("btnLoginClose");
  ASSERT_TRUE(g.Until([&] { return g.Shown("popupFirstGift"); }, 60));
  EXPECT_TRUE(Constant::IsUnlockHero(e(), Vegeta)) << "the gift is claimed as the calendar closes";
  g.Frames(10);
  EXPECT_FALSE(g.Shown("uiLogin7Day"));
  g.Click("btnGiftOk");
  EXPECT_EQ(Constant::GetCurrentHero(e()), Vegeta);
}

TEST_F(Calendar, AfterTheSeventhDayTheCalendarIsDone) {
  PlayUpTo(8);
  EXPECT_EQ(UILogin7Day::GetCountDayLogin(e()), 7);
  StartMenu();  // the day counter becomes 8 here: the calendar shows once, everything claimed
  EXPECT_EQ(UILogin7Day::GetCountDayLogin(e()), 8);
  ASSERT_TRUE(g.Shown("uiLogin7Day"));
  UILogin7Day& calendar = *UILogin7Day::Existing(e());
  for (GameObject* claimed : calendar.Claimed) EXPECT_TRUE(claimed->activeSelf());
  EXPECT_FALSE(g.Shown("btnActiveClaim"));
  EXPECT_FALSE(g.Shown("btnActiveClaimX2"));
  StartMenu();
  EXPECT_FALSE(g.Shown("btn7Day")) << "past the seventh day the button goes";
  EXPECT_FALSE(g.Shown("uiLogin7Day"));
}

}  // namespace
}  // namespace vorlix
