// The economy simulator plays a player's day through the game's own payouts and tables: a lost
// fight pays what the match pays, the calendar, free coins and story rewards what the tables say,
// and every coin is accounted for.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "data/Economy.h"
#include "platform/core/Paths.h"
#include "scenes/GameContent.h"
#include "sim/EconomySim.h"

namespace vorlix {
namespace {

const Economy& Tables() {
  static const auto e = Economy::Shared(ContentDir() / "economy.json");
  return *e;
}

int Sum(const EconomyDay& d) {
  int t = 0;
  for (int v : d.earned) t += v;
  return t;
}

int Earned(const EconomyDay& d, CoinSource s) {
  return d.earned[static_cast<size_t>(s)];
}

TEST(EconomySim, ALostFightPaysWhatTheMatchPaysAndTheTablesPayTheRest) {
  EconomyOptions o;
  o.days = 1;
  o.fightsPerDay = 3;
  o.winRate = 0;
  o.advertsPerDay = 2;
  const EconomyRun run = RunEconomy(o);
  ASSERT_EQ(run.days.size(), 1u);
  const EconomyDay& d = run.days[0];
  EXPECT_EQ(d.fights, 3);
  EXPECT_EQ(d.wins, 0);
  EXPECT_EQ(Earned(d, CoinSource::Fights), 3 * 100);  // the game-over panel's 100 coins a fight
  EXPECT_EQ(Earned(d, CoinSource::Calendar), Tables().CoinsOfDay(1));
  ASSERT_GE(Tables().freeCoins.size(), 2u);
  EXPECT_EQ(Earned(d, CoinSource::Adverts), Tables().freeCoins[0] + Tables().freeCoins[1]);
  EXPECT_EQ(Earned(d, CoinSource::Story), 0);
  // Nothing appears or vanishes: the day's coins are spent or still there.
  EXPECT_EQ(Sum(d), d.spent + d.balance);
}

TEST(EconomySim, WonStoryFightsPayTheirLevelsAndTheFifthLevelsReward) {
  EconomyOptions o;
  o.days = 1;
  o.fightsPerDay = 5;
  o.winRate = 1;
  o.advertsPerDay = 0;
  const EconomyDay d = RunEconomy(o).days.at(0);
  EXPECT_EQ(d.wins, 5);
  const auto content = GameContent::Shared(ContentDir());
  int bases = 0;
  for (int level = 0; level < 5; ++level)
    bases += content->story.listLevel.at(static_cast<size_t>(level)).coinBase;
  // A win pays its level's base plus up to 350 for the hit points left.
  EXPECT_GT(Earned(d, CoinSource::Fights), bases);
  EXPECT_LE(Earned(d, CoinSource::Fights), bases + 5 * 350);
  EXPECT_EQ(Earned(d, CoinSource::Story), content->story.listCoinReward.at(0));
}

TEST(EconomySim, TheSameSeedPlaysTheSameDaysAndTheCalendarHeroArrivesOnItsDay) {
  EconomyOptions o;
  o.days = 8;
  const EconomyRun a = RunEconomy(o), b = RunEconomy(o);
  ASSERT_EQ(a.days.size(), 8u);
  for (size_t i = 0; i < a.days.size(); ++i) {
    EXPECT_EQ(a.days[i].balance, b.days[i].balance) << "day " << i + 1;
    EXPECT_EQ(a.days[i].earned, b.days[i].earned) << "day " << i + 1;
  }
  for (int day = 1; day <= Economy::kCalendarDays; ++day) {
    const CHARACTER_TYPE h = Tables().HeroOfDay(day);
    if (h != MAX) {
      EXPECT_GE(a.unlockDay[static_cast<size_t>(h)], 0);
      EXPECT_LE(a.unlockDay[static_cast<size_t>(h)], day) << CharacterName(h);
    }
  }
  // Unlocks only ever grow.
  for (size_t i = 1; i < a.days.size(); ++i) EXPECT_GE(a.days[i].unlocked, a.days[i - 1].unlocked);
}

TEST(EconomySim, RefusesNumbersOutOfRange) {
  for (auto change :
       {+[](EconomyOptions& o) { o.days = 0; }, +[](EconomyOptions& o) { o.winRate = 1.5; },
        +[](EconomyOptions& o) { o.fightsPerDay = -1; }, +[](EconomyOptions& o) { o.advertsPerDay = -2; }}) {
    EconomyOptions o;
    change(o);
    EXPECT_THROW(RunEconomy(o), std::invalid_argument);
  }
}

}  // namespace
}  // namespace vorlix
