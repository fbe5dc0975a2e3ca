// The player's progress as one owner: every change raises its event after the store holds the new
// value, the keys stay those of existing saves, and the screens follow the events (the menu's coin
// counter, the shop's locks, the quest badges) with nobody refreshing them by hand.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ShellGame.h"
#include "data/Progress.h"
#include "data/ProgressHooks.h"
#include "modes/BtPet.h"
#include "modes/ShopHero.h"
#include "modes/UIQuestManager.h"
#include "modes/Versus.h"
#include "platform/core/Engine.h"
#include "platform/core/Event.h"
#include "platform/render/UIText.h"
#include "support/FakeStore.h"
#include "ui/MenuController.h"

namespace vorlix {
namespace {

// The number a coin text shows, read past its thousands marks.
int ShownCoins(const std::string& text) {
  std::string digits;
  for (char c : text)
    if (c != ',') digits += c;
  return std::stoi(digits);
}

/// Every event of one Progress, written down as text in the order raised.
class ProgressEvents : public ::testing::Test {
 protected:
  ProgressEvents() {
    engine.Provide<SettingsStore>(store);
    engine.Provide<ProgressHooks>(std::make_shared<RecordingProgressHooks>());
    Progress& p = progress();
    subs.push_back(p.coinsChanged.Subscribe(
        [this](int o, int n) { seen.push_back("coins " + std::to_string(o) + ">" + std::to_string(n)); }));
    subs.push_back(p.heroUnlocked.Subscribe(
        [this](CHARACTER_TYPE t) { seen.push_back("hero " + std::string(CharacterName(t))); }));
    subs.push_back(
        p.petUnlocked.Subscribe([this](PET_TYPE t) { seen.push_back("pet " + std::string(PetName(t))); }));
    subs.push_back(p.rankChanged.Subscribe([this](CHARACTER_TYPE t, int r) {
      seen.push_back("rank " + std::string(CharacterName(t)) + "=" + std::to_string(r));
    }));
    subs.push_back(p.counterChanged.Subscribe(
        [this](std::string_view k, int v) { seen.push_back(std::string(k) + "=" + std::to_string(v)); }));
    subs.push_back(p.claimChanged.Subscribe(
        [this](std::string_view k, bool c) { seen.push_back("claim " + std::string(k) + (c ? "+" : "-")); }));
  }
  Progress& progress() { return Progress::Of(engine); }

  std::shared_ptr<FakeStore> store = std::make_shared<FakeStore>();
  Engine engine{EngineConfig::Headless(3)};
  std::vector<Subscription> subs;
  std::vector<std::string> seen;
};

struct ChangeCase {
  const char* name;
  std::function<void(Progress&)> change;
  std::vector<std::string> events;
  std::vector<std::pair<const char*, int>> stored;  ///< keys of the saves and their values after
  friend void PrintTo(const ChangeCase& c, std::ostream* os) { *os << c.name; }
};

class ProgressChanges : public ProgressEvents, public ::testing::WithParamInterface<ChangeCase> {};

TEST_P(ProgressChanges, RaiseTheirEventsAndKeepTheSaveKeys) {
  progress().SetCoins(6000);
  seen.clear();
  GetParam().change(progress());
  EXPECT_EQ(seen, GetParam().events);
  for (const auto& [key, value] : GetParam().stored) EXPECT_EQ(store->GetInt(key, -1), value) << key;
}

// Spending counts toward the daily quest; an unlock counts for the achievements, a prize does not;
// a story level not above the stored one changes nothing.
INSTANTIATE_TEST_SUITE_P(
    Each, ProgressChanges,
    ::testing::Values(
        ChangeCase{
            "Gain", [](Progress& p) { p.AddCoins(250); }, {"coins 6000>6250"}, {{"CurrentVang", 6250}}},
        ChangeCase{"Spend",
                   [](Progress& p) { p.AddCoins(-5000); },
                   {"coins 6000>1000", "CountUseCoin=5000"},
                   {{"CurrentVang", 1000}, {"CountUseCoin", 5000}}},
        ChangeCase{"UnlockRareHero",
                   [](Progress& p) { p.UnlockHero(Whis); },
                   {"CountUnlockCharacter=1", "CountUnlockCharaterS=1", "hero Whis"},
                   {{"UnlockHero_Whis", 1}}},
        ChangeCase{"GiveHeroAsAPrize",
                   [](Progress& p) { p.GiveHero(Frieza); },
                   {"hero Frieza"},
                   {{"UnlockHero_Frieza", 1}, {"CountUnlockCharacter", -1}}},
        ChangeCase{
            "UnlockPet", [](Progress& p) { p.UnlockPet(Puar); }, {"pet Puar"}, {{"UnlockPet_Puar", 1}}},
        ChangeCase{"Rank", [](Progress& p) { p.SetRank(Cell, 2); }, {"rank Cell=2"}, {{"rank_Cell", 2}}},
        ChangeCase{"StoryLevel",
                   [](Progress& p) {
                     p.WinStoryLevel(7);
                     p.WinStoryLevel(5);
                   },
                   {"CountWinStory=7"},
                   {{"currentLevel", 7}}},
        ChangeCase{"Claim",
                   [](Progress& p) { p.SetClaimed("SaveClaimQuest3", true); },
                   {"claim SaveClaimQuest3+"},
                   {{"SaveClaimQuest3", 1}}},
        ChangeCase{
            "AdvertCountsAndSelectionsAreQuiet",
            [](Progress& p) {
              p.SetHeroAdverts(Cell, 2);
              p.SetPetAdverts(Kolin, 1);
              p.SelectHero(Vegeta);
              p.SelectPet(Puar);
            },
            {},
            {{"AdsCount_Cell", 2}, {"AdsCountPet_Kolin", 1}, {"CurrentHero", Vegeta}, {"CurrentPet", Puar}}}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(ProgressEvents, AListenerSeesTheStoredValue) {
  int storedWhenRaised = -1;
  Subscription s =
      progress().coinsChanged.Subscribe([&](int, int) { storedWhenRaised = store->GetInt("CurrentVang"); });
  progress().AddCoins(40);
  EXPECT_EQ(storedWhenRaised, 40);
}

TEST_F(ProgressEvents, OneProgressPerContext) {
  Engine other(EngineConfig::Headless(4));
  other.Provide<SettingsStore>(std::make_shared<FakeStore>());
  EXPECT_EQ(&Progress::Of(engine), &Progress::Of(engine));
  EXPECT_NE(&Progress::Of(engine), &Progress::Of(other));
  Progress::Of(other).AddCoins(5);
  EXPECT_TRUE(seen.empty()) << "another context's change is not heard here";
}

// ---- the event itself ----

TEST(EventTest, ASubscriptionThatGoesStopsItsListener) {
  Event<int> e;
  int calls = 0;
  {
    Subscription s = e.Subscribe([&](int) { ++calls; });
    e.Invoke(1);
  }
  e.Invoke(2);
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(e.HasListeners());
}

TEST(EventTest, ASubscriptionMayOutliveItsEvent) {
  Subscription s;
  {
    Event<> e;
    s = e.Subscribe([] {});
  }
  s.Reset();  // must not touch the event that is gone
  SUCCEED();
}

TEST(EventTest, ListenersMayRemoveThemselvesAndAddOthersWhileRaised) {
  Event<> e;
  std::vector<std::string> calls;
  Subscription self;
  self = e.Subscribe([&] {
    calls.push_back("self");
    self.Reset();  // destroys nothing while it runs
  });
  std::vector<Subscription> added;
  e.Add([&] {
    calls.push_back("adder");
    // Enough new listeners to move a vector's storage: the running one must stay put.
    for (int i = 0; i < 64; ++i) added.push_back(e.Subscribe([&] { calls.push_back("added"); }));
  });
  e.Invoke();
  EXPECT_EQ(calls, (std::vector<std::string>{"self", "adder"})) << "listeners added during a raise wait";
  calls.clear();
  added.resize(1);
  e.Invoke();
  EXPECT_EQ(calls, (std::vector<std::string>{"adder", "added"}));
}

// ---- screens that follow the progress ----

class FollowingScreens : public ::testing::Test {
 protected:
  void SetUp() override {
    e().LoadSceneNow("Menu");
    g.Frames(2);
    menu = e().FindObjectOfType<MenuController>(true);
    ASSERT_NE(menu, nullptr);
  }
  Engine& e() { return g.engine(); }

  testing::TempDir dir;
  testing::ShellGame g{dir.path()};
  MenuController* menu = nullptr;
};

TEST_F(FollowingScreens, TheCoinCounterShowsASpendAtOnceAndCountsAGainUp) {
  Progress& p = Progress::Of(e());
  p.SetCoins(5000);
  g.Frames(30);
  ASSERT_EQ(menu->coinText->text, "5,000");
  p.AddCoins(-1500);
  EXPECT_EQ(menu->coinText->text, "3,500") << "a spend shows at once";
  p.AddCoins(1000);
  g.Frames(2);
  const int midway = ShownCoins(menu->coinText->text);
  EXPECT_GT(midway, 3500);
  EXPECT_LT(midway, 4500) << "a gain counts up";
  g.Frames(30);
  EXPECT_EQ(menu->coinText->text, "4,500");
  // A spend in the middle of a count-up ends on the new total, not on the old target.
  p.AddCoins(2000);
  g.Frames(2);
  p.AddCoins(-500);
  g.Frames(30);
  EXPECT_EQ(menu->coinText->text, "6,000");
}

TEST_F(FollowingScreens, AHeroUnlockedAnywhereLosesItsShopLockAndTheOfferGoes) {
  g.Click("btnShop");
  g.Frames(20);
  ShopHero* shop = ShopHero::Existing(e());
  ASSERT_NE(shop, nullptr);
  BtHero* cell = nullptr;
  for (BtHero* b : shop->listBtHeroes)
    if (b->heroType == Cell) cell = b;
  ASSERT_NE(cell, nullptr);
  ASSERT_TRUE(cell->lockImg->activeSelf());
  ASSERT_TRUE(menu->ButtonPopupSaleTruck->activeSelf());

  Progress::Of(e()).UnlockHero(Cell);  // as the slot machine's jackpot does, knowing no shop
  Progress::Of(e()).GiveHero(MenuController::kOfferHero);
  EXPECT_FALSE(cell->lockImg->activeSelf());
  EXPECT_FALSE(menu->ButtonPopupSaleTruck->activeSelf());
}

TEST_F(FollowingScreens, APetUnlockedWhileTheShopShowsLosesItsLock) {
  g.Click("btnPetShop");
  g.Frames(20);
  BtPet* puar = nullptr;
  for (BtPet* b : menu->listBtnPet)
    if (b->petType == Puar) puar = b;
  ASSERT_NE(puar, nullptr);
  ASSERT_TRUE(puar->lockImg->activeSelf());
  Progress::Of(e()).UnlockPet(Puar);
  EXPECT_FALSE(puar->lockImg->activeSelf());
}

TEST_F(FollowingScreens, TheQuestBadgeFollowsTheCounters) {
  UIQuestManager* quests = UIQuestManager::Existing(e());
  ASSERT_NE(quests, nullptr);
  ASSERT_NE(quests->iconNotice, nullptr);
  ASSERT_FALSE(quests->iconNotice->activeSelf());
  // The first achievement wants ten wins; the fight scene counts them, the menu list hears it.
  Progress::Of(e()).SetCounter("CountWinBattle", quests->targetQuest[0]);
  EXPECT_TRUE(quests->iconNotice->activeSelf());
}

}  // namespace
}  // namespace vorlix
