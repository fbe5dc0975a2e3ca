// The menu's slot machine: the countdown text, the first spin's jackpot, the price and its
// refusal, what each settled spin pays, the two-hour free spin and the thirty-spin prize.
#include <gtest/gtest.h>

#include "ShellGame.h"
#include "data/Constant.h"
#include "data/Economy.h"
#include "modes/ShopHero.h"
#include "modes/SlotMachine.h"
#include "platform/core/Clock.h"
#include "platform/core/Engine.h"
#include "platform/render/UIButton.h"
#include "platform/render/UIText.h"

namespace vorlix {
namespace {

using testing::ShellGame;
using testing::TempDir;

// Whole seconds are split into hours, minutes and seconds: 3661 is 3600 + 60 + 1, so "1:1:1". A
// fraction is dropped, not rounded; rounding 7199.5 up would show two full hours.
TEST(SlotMachineText, TheCountdownHasNoLeadingZeros) {
  const struct {
    double seconds;
    const char* text;
  } cases[] = {{7199.5, "1:59:59"}, {65, "0:1:5"}, {3661, "1:1:1"}, {0.4, "0:0:0"}};
  for (const auto& c : cases) EXPECT_EQ(SlotMachine::GetTextTime(c.seconds), c.text) << c.seconds;
}

/// The menu with the machine open, on a frozen clock.
class Machine : public ::testing::Test {
 protected:
  // The clock is set before the menu loads, so the times that spins store can be compared as exact
  // text. A failed ASSERT here keeps the test body from running with a null slot.
  void SetUp() override {
    e().clock().Set({2026, 12, 23, 10, 0, 0});
    e().LoadSceneNow("Menu");
    g.Frames(2);
    Click("btnSlotMachine");
    g.Frames(20);
    slot = SlotMachine::Existing(e());
    ASSERT_NE(slot, nullptr);
  }
  Engine& e() { return g.engine(); }
  void Click(const std::string& name) { g.Click(name); }
  int Coins() { return Constant::GetCurrentCoin(e()); }
  int Spins() { return g.store().GetInt("CountSlotMachine", 0); }
  /// Spins with the coin button and waits for the result; the coins it paid.
  int SpinAndSettle() {
    // The result is net of the price. With a price of 1500, a paid spin that wins 600 returns
    // -900, so callers add the price back.
    const int before = Coins();
    Click("buttonCoin");
    // The check is an EXPECT because ASSERT macros need a function that returns void.
    const bool settled = g.Until([&] { return slot->popupRewardParent->activeSelf(); }, 500);
    EXPECT_TRUE(settled);
    const int paid = Coins() - before;
    // The popup must be closed here, since the next wait looks at the same popup and would end at
    // once if it were still open.
    Click("btnRewardOk");
    g.Frames(30);
    return paid;
  }
  std::string Toasted() { return g.Toasted(); }

  // Declared before the game, which takes its path, and so destroyed after it.
  TempDir dir;
  ShellGame g{dir.path()};
  SlotMachine* slot = nullptr;
};

TEST_F(Machine, TheFirstSpinIsFreeAndLandsOnThreeCoins) {
  ASSERT_TRUE(slot->freeSpin);
  EXPECT_TRUE(slot->imageFree->activeSelf());
  EXPECT_EQ(g.LevelUserEvents("value_open_slotmachine"), 1);
  Click("buttonCoin");
  EXPECT_FALSE(slot->buttonCoin->interactable) << "the buttons wait for the reels";
  EXPECT_FALSE(slot->buttonClose->interactable);
  EXPECT_EQ(g.store().GetString("DateTimeSpin", "0"), "2026-12-23 10:00:00");
  ASSERT_TRUE(g.Until([&] { return slot->popupRewardParent->activeSelf(); }, 500));
  EXPECT_EQ(slot->line1, Coin);
  EXPECT_EQ(slot->line2, Coin);
  EXPECT_EQ(slot->line3, Coin);
  // Together the three checks allow exactly 5000, 6000 or 7000. They read the whole balance, so
  // coins held before the spin would count too.
  EXPECT_GE(Coins(), 5000);
  EXPECT_LE(Coins(), 7000);
  EXPECT_EQ(Coins() % 1000, 0);
  EXPECT_TRUE(slot->buttonCoin->interactable);
  Click("btnRewardOk");
  EXPECT_TRUE(e().Find("popupRate")) << "a jackpot asks for a rating";
  EXPECT_EQ(Spins(), 1);
}

TEST_F(Machine, ASpinCostsFifteenHundredAndIsRefusedBelowThat) {
  SpinAndSettle();  // the free one
  // One coin below the price is the closest balance that must be refused.
  Constant::SetCurrentCoin(e(), Economy::Of(e()).spinPrice - 1);
  Click("buttonCoin");
  EXPECT_EQ(Toasted(), ShopHero::kNotEnough);
  EXPECT_EQ(Spins(), 1) << "nothing counted";
  EXPECT_TRUE(slot->buttonCoin->interactable);

  // Every settled spin pays what its symbols say, and the machine counts toward its prize.
  for (int spin = 2; spin < Economy::Of(e()).prizeSpins; ++spin) {
    // Holding exactly the price makes the payout easy to trace: 1500 falls to 0, a win of 90
    // leaves 90, the helper returns -1410, and adding 1500 gives 90.
    Constant::SetCurrentCoin(e(), Economy::Of(e()).spinPrice);
    const int paid = SpinAndSettle() + Economy::Of(e()).spinPrice;
    EXPECT_EQ(paid, slot->totalReward) << "spin " << spin;
    const bool jackpot = slot->line1 == slot->line2 && slot->line2 == slot->line3;
    if (!jackpot) {
      EXPECT_GE(paid, 90) << "spin " << spin;
      EXPECT_LE(paid, 600) << "spin " << spin;
    } else if (slot->line1 == Coin) {
      EXPECT_TRUE(paid == 5000 || paid == 6000 || paid == 7000) << paid;
    }
    EXPECT_FALSE(slot->line1 == Pet && slot->line3 == Pet) << "no third pet after a first one";
  }
  EXPECT_EQ(slot->textReward30->text, "29/30 SPIN");
  EXPECT_FALSE(slot->btnReward30->interactable);
  Constant::SetCurrentCoin(e(), Economy::Of(e()).spinPrice);
  SpinAndSettle();
  EXPECT_EQ(slot->textReward30->text, "30/30 CLAIM");
  ASSERT_TRUE(slot->btnReward30->interactable);

  const int unlocks = g.store().GetInt("CountUnlockCharacter", 0);
  Click("btnReward30");
  EXPECT_TRUE(Constant::IsUnlockHero(e(), Frieza));
  EXPECT_EQ(g.store().GetInt("Reward30SlotMachine", 0), 1);
  EXPECT_EQ(slot->textReward30->text, "CLAIMED");
  EXPECT_FALSE(slot->btnReward30->interactable);
  EXPECT_EQ(g.store().GetInt("CountUnlockCharacter", 0), unlocks) << "the prize is not counted as an unlock";
}

TEST_F(Machine, TheFreeSpinComesBackAfterTwoHours) {
  SpinAndSettle();
  EXPECT_FALSE(slot->freeSpin);
  // Half of the two hours is left. The label pads its numbers, unlike GetTextTime, which would
  // give "1:0:0".
  e().clock().Advance(3600);
  g.Frames(1);
  EXPECT_EQ(slot->txtTimeCoolDown->text, "1:00:00") << "minutes and seconds show two digits";
  // This lands exactly on two hours, so the limit itself already counts as free.
  e().clock().Advance(3600);
  g.Frames(1);
  EXPECT_TRUE(slot->freeSpin);
  EXPECT_TRUE(slot->imageFree->activeSelf());
  // Compared right after the click, before the reels settle, so no winnings hide a charge.
  const int coins = Coins();
  Click("buttonCoin");
  EXPECT_EQ(Coins(), coins) << "the free spin costs nothing";
  EXPECT_EQ(g.store().GetString("DateTimeSpin", "0"), "2026-12-23 12:00:00");
}

TEST(SlotMachineStore, AnUnreadableFreeSpinTimeGivesTheFreeSpin) {
  TempDir dir;
  ShellGame g(dir.path());
  // Stored before the menu loads, which is why this test builds its own game instead of using the
  // fixture, whose SetUp loads the menu first.
  g.store().SetString("DateTimeSpin", "23/12/2026 10h00");
  g.engine().LoadSceneNow("Menu");
  g.Frames(3);
  SlotMachine* slot = SlotMachine::Existing(g.engine());
  ASSERT_NE(slot, nullptr);
  EXPECT_TRUE(slot->freeSpin);
  EXPECT_TRUE(g.engine().log().Contains("unreadable free-spin time"));
}

}  // namespace
}  // namespace vorlix
