// The hero shop on the menu: selecting characters, unlocking for coins and by adverts (the
// advert count kept between visits), upgrades up to the top rank, and the notices of other routes.
#include <gtest/gtest.h>

#include "ShellGame.h"
#include "art/WorldShape.h"
#include "data/Constant.h"
#include "data/HeroData.h"
#include "modes/BtPet.h"
#include "modes/ShopHero.h"
#include "modes/Versus.h"
#include "platform/anim/FigureLooks.h"
#include "platform/anim/StickSkeleton.h"
#include "platform/audio/AudioBackend.h"
#include "platform/core/Engine.h"
#include "platform/render/UIButton.h"
#include "platform/render/UIImage.h"
#include "platform/render/UIText.h"
#include "platform/sdk/HouseAdNetwork.h"
#include "ui/MenuController.h"

namespace vorlix {
namespace {

using testing::ShellGame;
using testing::TempDir;

/// The menu with the hero shop open, for a player who owns only Goku.
class HeroShop : public ::testing::Test {
 protected:
  void SetUp() override { Open(); }
  // Opens the shop the way a player does, by the menu button, and gives it 20 frames (0.4 s)
  // before looking it up. A failed assertion here is fatal inside SetUp, so gtest skips the test
  // body and no test runs with a null `shop`.
  void Open() {
    e().LoadSceneNow("Menu");
    g.Frames(2);
    Click("btnShop");
    g.Frames(20);
    shop = ShopHero::Existing(e());
    ASSERT_NE(shop, nullptr);
  }
  Engine& e() { return g.engine(); }
  void Click(const std::string& name) { g.Click(name); }
  bool Shown(const std::string& name) { return g.Shown(name); }
  // Looks the button up by heroType, so callers don't depend on list order. A reference can't be
  // null, so a missing character throws, which gtest reports as a failed test.
  BtHero& Button(CHARACTER_TYPE type) {
    for (BtHero* b : shop->listBtHeroes)
      if (b->heroType == type) return *b;
    throw std::runtime_error("no shop button");
  }
  std::string Toasted() { return g.Toasted(); }
  /// Watches one rewarded advert to its end.
  void WatchAdvert(const std::string& button) {
    // The advert may not be ready yet, so this steps up to 300 frames (6 s) for it. Callers check
    // the reward after Close and 20 more frames. A failed ASSERT leaves just this helper; the
    // calling test goes on.
    auto& ads = e().Get<HouseAdNetwork>();
    ASSERT_TRUE(g.Until([&] { return ads.IsRewardedVideoAvailable(); }, 300));
    Click(button);
    ASSERT_TRUE(ads.view().showing);
    ads.Finish();
    ASSERT_TRUE(ads.Close());
    g.Frames(20);
  }
  // Counts upgrades bought, not stars: 0 for a fresh hero. The roster rank comes on top, so Goku
  // with 4 here stands at 1 + 4 = 5.
  int Rank(CHARACTER_TYPE type) { return HeroData::GetUpgradeRank(e(), type); }

  TempDir dir;
  ShellGame g{dir.path()};
  ShopHero* shop = nullptr;
};

TEST_F(HeroShop, OpensOnTheCurrentHeroAndOnlyOwnedCharactersBecomeCurrent) {
  EXPECT_EQ(shop->currentBt->heroType, GOKU0);
  EXPECT_EQ(shop->selected->transform().parent()->gameObject().name, "BtHero_GOKU0");
  EXPECT_TRUE(Shown("inUse"));
  EXPECT_EQ(g.LevelUserEvents("value_open_hero"), 1);

  Click("BtHero_Cell");
  EXPECT_EQ(shop->currentBt->heroType, Cell);
  EXPECT_EQ(Constant::GetCurrentHero(e()), GOKU0) << "a locked character is only shown";
  EXPECT_TRUE(Shown("btCoin"));
  EXPECT_TRUE(Shown("btVideo"));
  EXPECT_FALSE(Shown("inUse"));
  EXPECT_EQ(shop->textCoinPrice->text, std::to_string(Button(Cell).numberCoinUnlock));
  EXPECT_EQ(g.sound().Count(AudioCall::Kind::Play, "Cell"), 1) << "the character speaks";

  // Unlocked directly while the shop is open: the next click must read ownership afresh rather
  // than rely on what the shop saw when it opened.
  Constant::UnlockHero(e(), Vegeta);
  Click("BtHero_Vegeta");
  EXPECT_EQ(Constant::GetCurrentHero(e()), Vegeta) << "an owned one is taken at once";
  EXPECT_EQ(g.LevelUserEvents("value_change_hero"), 1);
  Click("btnShopBack");
  g.Frames(30);
  EXPECT_TRUE(Shown("btnPlay"));
  const MenuController& menu = *MenuController::Existing(e());
  EXPECT_EQ(menu.currentType, Vegeta) << "the stand shows the hero taken";
  EXPECT_EQ(menu.heroModel->skin()->name, HeroData::GetSkinName(Vegeta));
}

TEST_F(HeroShop, CoinsBuyACharacterOnlyWhenThereAreEnough) {
  Click("BtHero_Cell");
  // Picking Cell first is what puts its price in `coinPrice`. One coin short is the edge of the
  // refusal, and the exact price below is the edge of the purchase, which must leave 0.
  const int price = shop->coinPrice;
  Constant::SetCurrentCoin(e(), price - 1);
  Click("btCoin");
  EXPECT_EQ(Toasted(), ShopHero::kNotEnough);
  EXPECT_FALSE(Constant::IsUnlockHero(e(), Cell));
  EXPECT_EQ(Constant::GetCurrentCoin(e()), price - 1);

  Constant::SetCurrentCoin(e(), price);
  Click("btCoin");
  EXPECT_TRUE(Constant::IsUnlockHero(e(), Cell));
  EXPECT_EQ(Constant::GetCurrentCoin(e()), 0);
  EXPECT_EQ(Constant::GetCurrentHero(e()), Cell);
  EXPECT_EQ(Toasted(), ShopHero::kUnlocked);
  EXPECT_FALSE(Button(Cell).lockImg->activeSelf());
  EXPECT_EQ(g.sound().Count(AudioCall::Kind::Play, "unlock"), 1);
  EXPECT_TRUE(Shown("inUse"));
  EXPECT_FALSE(Shown("btCoin"));
}

TEST_F(HeroShop, AdvertsCountTowardTheUnlockAcrossVisits) {
  Click("BtHero_Cell");
  const int needed = shop->adsUnlock;
  ASSERT_GE(needed, 2);
  // Starts at 1 to stop one advert short: with 3 needed it watches two and the label reads "2/3".
  // The ASSERT above makes sure at least one is watched before the shop is left.
  for (int i = 1; i < needed; ++i) WatchAdvert("btVideo");
  EXPECT_EQ(shop->textVideoCount->text, std::to_string(needed - 1) + "/" + std::to_string(needed));
  EXPECT_FALSE(Constant::IsUnlockHero(e(), Cell));

  Click("btnShopBack");
  g.Frames(30);
  Click("btnShop");
  g.Frames(20);
  // The shop reopens on the current hero, still Goku, so Cell has to be picked again before the
  // label shows its count.
  Click("BtHero_Cell");
  EXPECT_EQ(shop->textVideoCount->text, std::to_string(needed - 1) + "/" + std::to_string(needed));

  WatchAdvert("btVideo");
  EXPECT_TRUE(Constant::IsUnlockHero(e(), Cell));
  EXPECT_EQ(Constant::GetCurrentHero(e()), Cell);
}

TEST_F(HeroShop, UpgradesCostThreeThousandAndStopAtTheTopRank) {
  // Goku starts at roster rank 1: four upgrades take it to the top.
  Constant::SetCurrentCoin(e(), shop->upgradePrice - 1);
  Click("btnUpgradeCoin");
  EXPECT_EQ(Toasted(), ShopHero::kNotEnough);
  EXPECT_EQ(Rank(GOKU0), 0);
  EXPECT_EQ(Constant::GetCurrentCoin(e()), shop->upgradePrice - 1);

  // Exactly three upgrades' worth, so the balance must end at 0 and the fourth upgrade can't be
  // paid in coins. At 1 + 3 = 4 stars the upgrade controls are still there.
  Constant::SetCurrentCoin(e(), 3 * shop->upgradePrice);
  for (int i = 0; i < 3; ++i) Click("btnUpgradeCoin");
  EXPECT_EQ(Rank(GOKU0), 3);
  EXPECT_EQ(Constant::GetCurrentCoin(e()), 0);
  EXPECT_EQ(Toasted(), ShopHero::kUpgraded);
  EXPECT_EQ(g.store().GetInt("CountFirstUpgrade", 0), 3);
  EXPECT_TRUE(Shown("btUpgrade"));

  WatchAdvert("btnUpgradeAds");
  EXPECT_EQ(Rank(GOKU0), 4);
  EXPECT_FALSE(Shown("btUpgrade")) << "rank 5 is the top";
  EXPECT_TRUE(Shown("maxed"));
  EXPECT_EQ(shop->cardRank->text, "★★★★★");
}

TEST_F(HeroShop, OtherRoutesAreNotices) {
  // Stored before Frieza is picked, since the label is filled from it. 45 is past the 30 needed:
  // the label must stop at "30/30".
  g.store().SetInt("CountSlotMachine", 45);
  Click("BtHero_Frieza");
  EXPECT_TRUE(Shown("btnSpin"));
  EXPECT_EQ(shop->textSpinCount->text, "30/30");
  EXPECT_FALSE(Shown("btn7Day"));
  Click("BtHero_Buu");
  EXPECT_TRUE(Shown("btn7Day"));
  EXPECT_FALSE(Shown("btnSpin"));
}

TEST_F(HeroShop, ShortOfCoinsTheFreeCoinButtonsPayInTurnForAdverts) {
  Click("BtHero_Cell");
  // A new player has no coins, so this click is refused and opens the popup; `expected` starts at
  // 0 for the same reason.
  Click("btCoin");
  ASSERT_TRUE(Shown("popupFreeCoin")) << "too few coins offers free ones";
  MenuController& menu = *e().FindObjectOfType<MenuController>(true);
  const std::size_t n = menu.listValueFreeCoin.size();
  ASSERT_GE(n, 2u);
  int expected = 0;
  // Goes one past a full round to prove the turn wraps: with 3 buttons the turns are 0, 1, 2, 0.
  // Before each advert just the button whose turn it is can be pressed. Object names count from 1,
  // so turn 0 is "btnFreeCoin1".
  for (std::size_t i = 0; i <= n; ++i) {
    const std::size_t turn = i % n;
    for (std::size_t k = 0; k < n; ++k) EXPECT_EQ(menu.listBtnFreeCoin[k]->interactable, k == turn) << i;
    expected += menu.listValueFreeCoin[turn];
    WatchAdvert("btnFreeCoin" + std::to_string(turn + 1));
    EXPECT_EQ(Constant::GetCurrentCoin(e()), expected) << "advert " << i + 1;
  }
  // The stored value is the next turn, not a total: n + 1 adverts leave (n + 1) % n = 1, given the
  // n of at least 2 asserted above. The default -1 tells a key never written from turn 0.
  EXPECT_EQ(g.store().GetInt("CountFreeCoin", -1), 1) << "one past the first, after a whole round and one";
}

TEST_F(HeroShop, APrizeCharacterIsUnlockedAndTakenThroughTheShop) {
  shop->SelectHeroLogin7Day(Goku_SS3);
  EXPECT_TRUE(Constant::IsUnlockHero(e(), Goku_SS3));
  EXPECT_EQ(Constant::GetCurrentHero(e()), Goku_SS3);
  EXPECT_FALSE(Button(Goku_SS3).lockImg->activeSelf());
}

TEST(HeroOffer, OneAdvertUnlocksTheOfferedHeroAndTheOfferGoes) {
  TempDir dir;
  ShellGame g(dir.path());
  g.engine().LoadSceneNow("Menu");
  g.Frames(3);
  ASSERT_TRUE(g.Shown("ButtonPopupSaleTruck"));
  g.Click("ButtonPopupSaleTruck");
  ASSERT_TRUE(g.Shown("popupSaleTruck"));
  auto& ads = g.engine().Get<HouseAdNetwork>();
  ASSERT_TRUE(g.Until([&] { return ads.IsRewardedVideoAvailable(); }, 300));
  g.Click("btnWatchTruck");
  ads.Finish();
  ASSERT_TRUE(ads.Close());
  g.Frames(20);
  EXPECT_TRUE(Constant::IsUnlockHero(g.engine(), MenuController::kOfferHero));
  EXPECT_FALSE(g.Shown("popupSaleTruck"));
  EXPECT_TRUE(g.Shown("popupUnlockSuccess"));
  EXPECT_FALSE(g.Shown("ButtonPopupSaleTruck"));
  // Loads the menu anew so the button's absence comes from the stored unlock, not from having been
  // hidden when the offer was taken.
  g.engine().LoadSceneNow("Menu");
  g.Frames(3);
  EXPECT_FALSE(g.Shown("ButtonPopupSaleTruck")) << "an owned hero is not offered again";
}

/// The menu's pet shop, opened by a player who owns Puar.
class PetShop : public ::testing::Test {
 protected:
  void SetUp() override {
    // Unlocked before the menu loads, so the shop finds Puar owned from the start.
    Constant::UnlockPet(g.engine(), Puar);
    g.engine().LoadSceneNow("Menu");
    g.Frames(2);
    g.Click("btnPetShop");
    g.Frames(20);
    menu = g.engine().FindObjectOfType<MenuController>();
    ASSERT_NE(menu, nullptr);
  }
  PET_TYPE Equipped() { return Constant::GetCurrentPet(g.engine()); }
  /// The pet shown beside the hero on the stand, or "" when none shows.
  std::string StandPet() {
    if (!menu->petModel->activeSelf()) return "";
    return menu->petModel->GetComponentInChildren<WorldShape>(true)->creature;
  }
  // Counts "unlock_item" events for pets with this action. A missing parameter reads as "" and so
  // doesn't match the values asked for here.
  int UnlockEvents(const std::string& action) {
    int n = 0;
    for (const auto& line : g.Analytics())
      if (line.event == "unlock_item" && line.params.value("action_name", "") == action &&
          line.params.value("type_item", "") == "_pet")
        ++n;
    return n;
  }

  TempDir dir;
  ShellGame g{dir.path()};
  MenuController* menu = nullptr;
};

TEST_F(PetShop, OwnedPetsAreEquippedAtOnceLockedOnesOnlyShown) {
  g.Click("BtPet_Puar");
  EXPECT_EQ(Equipped(), Puar);
  EXPECT_FALSE(g.Shown("btVideoPet"));
  g.Click("BtPet_Kolin");
  EXPECT_EQ(Equipped(), Puar) << "a locked pet is only shown";
  EXPECT_TRUE(g.Shown("btVideoPet"));
  EXPECT_EQ(menu->textVideoCountPet->text, "0/" + std::to_string(menu->currentBtPet->adsUnlock));
  EXPECT_EQ(StandPet(), "Kolin") << "the locked pet is previewed beside the hero";
  g.Click("btnPetShopBack");
  EXPECT_EQ(StandPet(), "Puar") << "closing shows the equipped pet again";
  EXPECT_EQ(g.LevelUserEvents("value_open_pet"), 1);
  // Two pets were clicked but one change is logged, as previewing Kolin equips nothing.
  EXPECT_EQ(g.LevelUserEvents("value_change_pet"), 1);
}

TEST_F(PetShop, AdvertsUnlockAndEquipAPet) {
  g.Click("BtPet_OoLong");
  const int needed = menu->adsUnlockPet;
  ASSERT_GE(needed, 2);
  auto& ads = g.engine().Get<HouseAdNetwork>();
  for (int i = 0; i < needed; ++i) {
    ASSERT_TRUE(g.Until([&] { return ads.IsRewardedVideoAvailable(); }, 300));
    g.Click("btVideoPet");
    ads.Finish();
    ASSERT_TRUE(ads.Close());
    g.Frames(20);
  }
  EXPECT_TRUE(Constant::IsUnlockPet(g.engine(), OoLong));
  EXPECT_EQ(Equipped(), OoLong);
  EXPECT_FALSE(g.Shown("btVideoPet"));
  EXPECT_FALSE(menu->currentBtPet->lockImg->activeSelf());
  // "_click_button" goes out for each of the `needed` adverts, "_unlock" just once: for 3 adverts
  // the counts are 3 and 1.
  EXPECT_EQ(UnlockEvents("_click_button"), needed);
  EXPECT_EQ(UnlockEvents("_unlock"), 1);
}

}  // namespace
}  // namespace vorlix
