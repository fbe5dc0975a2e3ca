/*
 * Checks the saved progress kept through `Constant`: coins, story level, chosen hero and pet,
 * unlocks and advert counters, plus a vector rotation. The calls find their store and hooks
 * through the engine, so the tests provide a fake store and recording hooks there. Most tests then
 * look from both ends: they set a value through `Constant` and read the raw key, or plant a raw
 * key and ask `Constant`. The key strings, spelling included, are thus part of what is checked,
 * and renaming one would lose what players have saved.
 */
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <utility>

#include "data/Constant.h"
#include "data/ProgressHooks.h"
#include "platform/core/Engine.h"
#include "support/FakeStore.h"

namespace vorlix {
namespace {

// The test keeps its own pointers to the store and hooks it gives the engine, so it can plant raw
// values and see what was reported. Both are declared before the engine and therefore outlive it.
class ConstantTest : public ::testing::Test {
 protected:
  ConstantTest() {
    engine.Provide<SettingsStore>(store);
    engine.Provide<ProgressHooks>(hooks);
  }
  using Property = std::pair<std::string, std::string>;

  std::shared_ptr<FakeStore> store = std::make_shared<FakeStore>();
  std::shared_ptr<RecordingProgressHooks> hooks = std::make_shared<RecordingProgressHooks>();
  Engine engine{EngineConfig::Headless(7)};
};

TEST_F(ConstantTest, FreshInstallReadsDefaultsAndWritesNothing) {
  EXPECT_EQ(Constant::GetCurrentCoin(engine), 0);
  EXPECT_EQ(Constant::GetCurrentHero(engine), GOKU0);
  EXPECT_EQ(Constant::GetCurrentPet(engine), NoPet);
  EXPECT_EQ(Constant::GetCurrentLevel(engine), 0);
  // `MAX` is included on purpose: it reads as unlocked without any key, like `GOKU0`.
  for (int t = 0; t <= MAX; ++t) {
    const auto type = static_cast<CHARACTER_TYPE>(t);
    EXPECT_EQ(Constant::IsUnlockHero(engine, type), type == GOKU0 || type == MAX) << CharacterName(type);
    EXPECT_EQ(Constant::GetAdsCount(engine, type), 0);
  }
  for (int p = NoPet; p <= Max; ++p)
    EXPECT_EQ(Constant::IsUnlockPet(engine, static_cast<PET_TYPE>(p)), p == Max) << p;
  // Reading a default must not save it, or a later change of default would not reach players who
  // had merely looked.
  EXPECT_EQ(store->writes, 0);
}

TEST_F(ConstantTest, RestrictedIosDefaultsToDodoriaButAStoredHeroWins) {
  hooks->restrictedIos = true;
  EXPECT_EQ(Constant::GetCurrentHero(engine), Dodoria);
  // `GOKU0` is also the ordinary default, so storing it proves that the restricted default depends
  // on the key being absent, not on its value.
  Constant::SetCurrentHero(engine, GOKU0);
  EXPECT_EQ(Constant::GetCurrentHero(engine), GOKU0);
  Constant::SetCurrentHero(engine, Vegeta);
  EXPECT_EQ(store->GetInt("CurrentHero"), Vegeta);
  EXPECT_EQ(Constant::GetCurrentHero(engine), Vegeta);
}

// No hooks are provided here, though adding coins and unlocking a level both report to them: the
// values must be stored all the same.
TEST(ConstantWithoutHooks, NothingHappensAndTheModeIsNotRestricted) {
  Engine engine(EngineConfig::Headless(1));
  auto store = std::make_shared<FakeStore>();
  engine.Provide<SettingsStore>(store);
  EXPECT_EQ(Constant::GetCurrentHero(engine), GOKU0);
  Constant::AddCoin(engine, 40);
  Constant::UnlockLevel(engine, 2);
  EXPECT_EQ(Constant::GetCurrentCoin(engine), 40);
  EXPECT_EQ(Constant::GetCurrentLevel(engine), 2);
}

TEST_F(ConstantTest, AStoredValueOutsideTheEnumerationPlaysWithTheDefaultAndIsKept) {
  // Capture has to start before the getters run, since reading the bad value is what logs the
  // message.
  engine.log().StartCapture();
  store->SetInt("CurrentHero", 99);
  store->SetInt("CurrentPet", -3);
  EXPECT_EQ(Constant::GetCurrentHero(engine), GOKU0);
  EXPECT_EQ(Constant::GetCurrentPet(engine), NoPet);
  // The fallback is not written back, so the stored 99 survives the read.
  EXPECT_EQ(store->GetInt("CurrentHero"), 99);
  EXPECT_TRUE(engine.log().Contains("\"CurrentHero\" = 99 is not a character"));
}

// Only a negative amount counts as spending: 6000 - 5000 leaves 1000 coins and adds 5000 to
// `CountUseCoin`, while gaining 250 leaves that counter at 0.
TEST_F(ConstantTest, AddCoinMovesTheBalanceCountsSpendingAndReportsTheBalance) {
  struct Case {
    int start;
    int add;
    int coins;
    int usedCoins;
  } cases[] = {
      {6000, -5000, 1000, 5000},
      {100, 0, 100, 0},  // changes nothing, still re-sends the property
      {100, 250, 350, 0},
      {100, -300, -200, 300},  // no lower bound: callers check the balance
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.start << " + " << c.add);
    store->SetInt("CurrentVang", c.start);
    store->SetInt("CountUseCoin", 0);
    // Cleared for each case because exactly one report is expected, holding the new balance and
    // not the amount added.
    hooks->userProperties.clear();
    Constant::AddCoin(engine, c.add);
    EXPECT_EQ(Constant::GetCurrentCoin(engine), c.coins);
    EXPECT_EQ(store->GetInt("CurrentVang"), c.coins);
    EXPECT_EQ(store->GetInt("CountUseCoin"), c.usedCoins);
    EXPECT_EQ(hooks->userProperties, (std::vector<Property>{{"current_coin", std::to_string(c.coins)}}));
  }
}

// A stored number may be anything a tool wrote: sums stop at the ends of the int range.
TEST_F(ConstantTest, CoinsAndCountersStopAtTheEndsOfTheIntRange) {
  constexpr int kTop = std::numeric_limits<int>::max();
  constexpr int kBottom = std::numeric_limits<int>::min();
  // The third case still counts 1 as spent although the balance can't go lower: the counter
  // follows the amount asked for, not the change made. In the last, the smallest int has no
  // positive counterpart in an int, so the count stops at the largest.
  struct Case {
    int stored, added, coins, spentToday;
  } cases[] = {
      {kTop, 100, kTop, 0},
      {kTop - 5, 5, kTop, 0},
      {kBottom, -1, kBottom, 1},
      {0, kBottom, kBottom, kTop},  // spending the smallest int counts as much as a counter holds
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.stored) + " + " + std::to_string(c.added));
    store->SetInt("CountUseCoin", 0);
    // Setting the balance directly leaves the spending counter alone; only `AddCoin` moves it.
    Constant::SetCurrentCoin(engine, c.stored);
    Constant::AddCoin(engine, c.added);
    EXPECT_EQ(Constant::GetCurrentCoin(engine), c.coins);
    EXPECT_EQ(store->GetInt("CountUseCoin"), c.spentToday);
  }
  store->SetInt("CountBattle", kTop);
  Constant::AddToCounter(engine, "CountBattle");
  EXPECT_EQ(store->GetInt("CountBattle"), kTop);
}

TEST_F(ConstantTest, SpendingAddsToTheDayAlreadyCounted) {
  Constant::SetCurrentCoin(engine, 9000);
  Constant::AddCoin(engine, -5000);
  Constant::AddCoin(engine, -200);
  EXPECT_EQ(store->GetInt("CountUseCoin"), 5200);
  EXPECT_EQ(Constant::GetCurrentCoin(engine), 3800);
}

// The steps share one store, so their order matters: 5 is recorded, the repeated 5 and the 3 are
// ignored, then 7 is recorded although 6 was never reached.
TEST_F(ConstantTest, UnlockLevelOnlyRecordsAHigherLevel) {
  struct Case {
    int level;
    int stored;
    bool reported;
  } steps[] = {
      {5, 5, true},  {5, 5, false},  {3, 5, false}, {7, 7, true},  // levels need not be consecutive
      {0, 7, false}, {-1, 7, false},
  };
  for (const Case& s : steps) {
    SCOPED_TRACE(s.level);
    // Without this, a report from an earlier step would make an ignored level look reported.
    hooks->userProperties.clear();
    Constant::UnlockLevel(engine, s.level);
    EXPECT_EQ(Constant::GetCurrentLevel(engine), s.stored);
    EXPECT_EQ(store->GetInt("currentLevel"), s.stored);
    EXPECT_EQ(store->GetInt("CountWinStory"), s.stored);  // the level reached, not a count
    if (s.reported)
      EXPECT_EQ(hooks->userProperties, (std::vector<Property>{{"level", std::to_string(s.level)}}));
    else
      EXPECT_TRUE(hooks->userProperties.empty());
  }
}

// Every unlock adds one to `CountUnlockCharacter`, and a rare hero adds one to
// `CountUnlockCharaterS` as well. Starting from 10, two unlocks of `Whis` give 12 and 2, two of
// `Vegeta` give 12 and 0.
TEST_F(ConstantTest, UnlockHeroCountsEveryUnlockAndTheRareOnesTwice) {
  struct Case {
    CHARACTER_TYPE type;
    int rare;
  } cases[] = {{Whis, 1}, {Beezus, 1}, {Goku_Blue, 1}, {Vegeta, 0}, {Goku_Pink, 0}, {Kirrilin, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(CharacterName(c.type));
    store->SetInt("CountUnlockCharacter", 10);
    store->SetInt("CountUnlockCharaterS", 0);
    EXPECT_FALSE(Constant::IsUnlockHero(engine, c.type));
    Constant::UnlockHero(engine, c.type);
    EXPECT_TRUE(Constant::IsUnlockHero(engine, c.type));
    EXPECT_EQ(store->GetInt("UnlockHero_" + std::string(CharacterName(c.type))), 1);
    EXPECT_EQ(store->GetInt("CountUnlockCharacter"), 11);
    EXPECT_EQ(store->GetInt("CountUnlockCharaterS"), c.rare);
    Constant::UnlockHero(engine, c.type);  // a repeated unlock counts again
    EXPECT_EQ(store->GetInt("CountUnlockCharacter"), 12);
    EXPECT_EQ(store->GetInt("CountUnlockCharaterS"), 2 * c.rare);
  }
}

// The test is for equality with 1, not for non-zero, so a stored 2 stays locked. The other way
// round, a stored 0 can't lock `GOKU0` or the pet `Max`, which are open whatever their key says.
TEST_F(ConstantTest, OnlyAnUnlockKeyOfExactlyOneUnlocks) {
  store->SetInt("UnlockHero_Vegeta", 2);
  store->SetInt("UnlockPet_Puar", 2);
  EXPECT_FALSE(Constant::IsUnlockHero(engine, Vegeta));
  EXPECT_FALSE(Constant::IsUnlockPet(engine, Puar));
  store->SetInt("UnlockHero_GOKU0", 0);
  store->SetInt("UnlockPet_Max", 0);
  EXPECT_TRUE(Constant::IsUnlockHero(engine, GOKU0));
  EXPECT_TRUE(Constant::IsUnlockPet(engine, Max));
}

// The hook's count runs on through the whole test: it stays 0 with no scene and in `GamePlay`, and
// only the unlock made in `Menu` raises it. The first unlock also shows that having no active
// scene is allowed.
TEST_F(ConstantTest, UnlockHeroRechecksAchievementsOnlyInTheMenu) {
  engine.RegisterScene("Menu", [](Scene&) {});
  engine.RegisterScene("GamePlay", [](Scene&) {});
  Constant::UnlockHero(engine, Pan);  // no scene loaded yet
  EXPECT_EQ(hooks->achievementRechecks, 0);
  engine.LoadSceneNow("GamePlay");
  Constant::UnlockHero(engine, Yamcha);
  EXPECT_EQ(hooks->achievementRechecks, 0);
  engine.LoadSceneNow("Menu");
  Constant::UnlockHero(engine, Santa);
  EXPECT_EQ(hooks->achievementRechecks, 1);
}

TEST_F(ConstantTest, PetsAndAdvertCountersUseTheirOwnKeys) {
  // `NoPet` is the default choice, yet being chosen doesn't make it unlocked.
  EXPECT_FALSE(Constant::IsUnlockPet(engine, NoPet));  // not unlocked until its key is set
  Constant::UnlockPet(engine, NoPet);
  Constant::UnlockPet(engine, Puar);
  EXPECT_TRUE(Constant::IsUnlockPet(engine, NoPet));
  EXPECT_TRUE(Constant::IsUnlockPet(engine, Puar));
  EXPECT_FALSE(Constant::IsUnlockPet(engine, Kolin));
  Constant::SetCurrentPet(engine, Chaozu);
  EXPECT_EQ(Constant::GetCurrentPet(engine), Chaozu);

  Constant::SetAdsCount(engine, Goku_SS3, 2);
  Constant::SetAdsCountPet(engine, Kolin, 1);
  EXPECT_EQ(Constant::GetAdsCount(engine, Goku_SS3), 2);
  EXPECT_EQ(Constant::GetAdsCount(engine, Goku_SS4), 0);
  EXPECT_EQ(Constant::GetAdsCountPet(engine, Kolin), 1);
  EXPECT_EQ(Constant::GetAdsCountPet(engine, Puar), 0);

  for (const char* key :
       {"UnlockPet_NoPet", "UnlockPet_Puar", "CurrentPet", "AdsCount_Goku_SS3", "AdsCountPet_Kolin"})
    EXPECT_TRUE(store->HasKey(key)) << key;
  // The exact count shows that asking about `Kolin`, `Goku_SS4` and the adverts of `Puar` created
  // no keys, and that unlocking a pet, unlike a hero, touches no counter.
  EXPECT_EQ(store->List().size(), 5u);
}

// A positive angle turns x towards y: (1, 0) by 90 gives (0, 1), and by -45 it gives (cos 45, -sin
// 45), about (0.707, -0.707).
TEST(ConstantRotate, TurnsCounterClockwiseInDegrees) {
  struct Case {
    Vector2 v;
    float delta;
    Vector2 expected;
  } cases[] = {
      {{1, 0}, 90, {0, 1}},   {{1, 0}, -45, {0.7071068f, -0.7071068f}},
      {{0, 2}, 180, {0, -2}}, {{3, 4}, 0, {3, 4}},
      {{3, 4}, 360, {3, 4}},
  };
  for (const Case& c : cases) {
    const Vector2 r = Constant::Rotate(c.v, c.delta);
    // Compared with a tolerance because the sine of 180 degrees in floating point is not exactly
    // 0, which leaves a tiny x when (0, 2) is turned around.
    EXPECT_NEAR(r.x, c.expected.x, 1e-5f) << c.delta;
    EXPECT_NEAR(r.y, c.expected.y, 1e-5f) << c.delta;
  }
}

}  // namespace
}  // namespace vorlix
