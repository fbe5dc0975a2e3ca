#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "data/CharacterType.h"
#include "data/Constant.h"
#include "data/HeroData.h"
#include "platform/core/Engine.h"
#include "support/FakeStore.h"

namespace vorlix {
namespace {

HeroDataBase Row(CHARACTER_TYPE type, int rank, int hp, int damage = 10) {
  HeroDataBase r;
  r.heroType = type;
  r.rank = rank;
  r.baseHp = hp;
  r.baseSp = 30;
  r.baseDamage = damage;
  r.ultimate1Damage = 100;
  r.ultimate1Sp = 40;
  r.ultimate2Damage = 150;
  r.ultimate2Sp = 70;
  return r;
}

class HeroDataTest : public ::testing::Test {
 protected:
  HeroDataTest() { engine.Provide<SettingsStore>(store); }
  std::shared_ptr<FakeStore> store = std::make_shared<FakeStore>();
  Engine engine{EngineConfig::Headless(11)};
};

TEST(CharacterNames, EveryMemberReadsBackAndNothingElseDoes) {
  std::set<std::string_view> names;
  for (int t = 0; t <= MAX; ++t) {
    const auto type = static_cast<CHARACTER_TYPE>(t);
    names.insert(CharacterName(type));
    EXPECT_EQ(CharacterFromName(CharacterName(type)), type) << CharacterName(type);
  }
  EXPECT_EQ(names.size(), 55u);
  EXPECT_EQ(CharacterName(Goku_Blue), "Goku_Blue");
  EXPECT_EQ(CharacterName(MAX), "MAX");
  EXPECT_EQ(CharacterName(static_cast<CHARACTER_TYPE>(55)), "");
  for (std::string_view bad : {"", "vegeta", "Goku", "GOKU0 ", "55"})
    EXPECT_FALSE(CharacterFromName(bad)) << bad;

  EXPECT_EQ(PetFromName("OoLong"), OoLong);
  EXPECT_EQ(PetName(Kolin), "Kolin");
  EXPECT_EQ(EffectStyleFromName("PURPLE"), PURPLE);
  EXPECT_EQ(Ultimate1FromName("KAME_PURPLE"), KAME_PURPLE);
  EXPECT_EQ(Ultimate2Name(EXPLOSION), "EXPLOSION");
  EXPECT_FALSE(Ultimate2FromName("KAME"));
}

TEST(HeroDataRoster, TheCharactersOwnRowWinsThenTheLastDefaultRow) {
  struct Case {
    const char* name;
    std::vector<HeroDataBase> rows;
    int hp;
  } cases[] = {
      {"default row before", {Row(MAX, 1, 100), Row(Vegeta, 3, 300)}, 300},
      {"default row after", {Row(Vegeta, 3, 300), Row(MAX, 1, 100)}, 300},
      {"two rows: the first", {Row(Vegeta, 3, 300), Row(Vegeta, 4, 500)}, 300},
      {"no own row", {Row(Pan, 1, 250), Row(MAX, 1, 100)}, 100},
      {"the last default row", {Row(MAX, 1, 100), Row(MAX, 2, 120), Row(Pan, 1, 250)}, 120},
      {"nothing fits", {Row(Pan, 1, 250)}, 0},
      {"empty roster", {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const HeroData d = HeroData::InitHeroFromData(Vegeta, HeroDataStore{c.rows});
    EXPECT_EQ(d.heroType, Vegeta);  // never the default row's MAX
    EXPECT_EQ(d.HP, c.hp);
    EXPECT_EQ(d.HP_MAX, c.hp);
    EXPECT_EQ(d.SP_MAX, 100);
    EXPECT_EQ(d.SPEED, 15);
  }
}

TEST(HeroDataRoster, BuildsEveryStatFromTheRow) {
  HeroDataBase r{Frieza, 4, 480, 35, 18, 120, 50, 170, 80, KAME_PURPLE, DIABAY, PURPLE, "", ""};
  const HeroData d = HeroData::InitHeroFromData(Frieza, HeroDataStore{{r}});
  EXPECT_EQ(d.HP_MAX, 480);
  EXPECT_EQ(d.HP, 480);
  EXPECT_FLOAT_EQ(d.SP, 35.f);
  EXPECT_EQ(d.DAMAGE, 18);
  EXPECT_EQ(d.LEVEL, 4);
  EXPECT_EQ(d.upgradeTime, 0);
  EXPECT_EQ(d.MAX_ATTACK_COUNT, 4);
  EXPECT_EQ(d.ult1, KAME_PURPLE);
  EXPECT_EQ(d.ult2, DIABAY);
  EXPECT_EQ(d.effectStyle, PURPLE);
  EXPECT_EQ(d.MANA_SPEND, (std::array<int, 5>{5, 15, 10, 50, 80}));
  EXPECT_EQ(d.SKILL_COOLDOWN, (std::array<float, 5>{0, 2, 2, 5, 10}));
  EXPECT_EQ(d.skillDamageCount, 5);
  EXPECT_EQ(std::vector<int>(d.SKILL_DAMAGE.begin(), d.SKILL_DAMAGE.begin() + d.skillDamageCount),
            (std::vector<int>{10, 30, 10, 120, 170}));
}

TEST_F(HeroDataTest, UpgradeRankRaisesStatsByTheRankAppliedInSinglePrecision) {
  struct Case {
    const char* name;
    int rank;                              // roster rank
    int storedRank;                        // the player's bought ranks
    int botLevel;                          // -1 for the player
    int hp, damage, ultimate1, ultimate2;  // from 300 hp, 12 damage, 30 SP, ultimates 100 and 150
    int upgradeTime, expectedHp, expectedDamage;
    float expectedSp;
    int expectedUltimate1, expectedUltimate2;
  } cases[] = {
      // 300 x 3 x 0.1f is 90 in single precision (a double product would round up to 91).
      {"player rank 2, stored 3", 2, 3, -1, 300, 12, 100, 150, 3, 390, 16, 39, 115, 186},
      {"player never upgraded", 2, 0, -1, 300, 12, 100, 150, 0, 300, 12, 30, 100, 150},
      {"player ignores the roster rank", 5, 2, -1, 300, 12, 100, 150, 2, 360, 15, 36, 110, 174},
      {"difficulty 7, rank 4", 4, 3, 7, 400, 16, 110, 160, 1, 440, 18, 33, 116, 173},
      {"difficulty 0", 1, 3, 0, 300, 12, 100, 150, 0, 300, 12, 30, 100, 150},
      {"difficulty 1", 1, 0, 1, 300, 12, 100, 150, 0, 300, 12, 30, 100, 150},
      {"difficulty 10, rank 1", 1, 0, 10, 300, 10, 70, 110, 4, 420, 14, 42, 84, 146},
      {"difficulty 10, rank 0", 0, 0, 10, 300, 12, 100, 150, 5, 450, 18, 45, 125, 210},
      {"rank 6 lowers the stats", 6, 0, 4, 500, 20, 100, 150, -1, 450, 18, 27, 95, 138},
      {"a small negative step rounds to nothing", 6, 0, 10, 250, 8, 60, 100, -1, 225, 8, 27, 57, 92},
      {"difficulty -3 truncates toward zero", 1, 0, -3, 300, 12, 100, 150, -1, 270, 11, 27, 95, 138},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HeroDataBase r = Row(Vegeta, c.rank, c.hp, c.damage);
    r.ultimate1Damage = c.ultimate1;
    r.ultimate2Damage = c.ultimate2;
    HeroData::SetUpgradeRank(engine, Vegeta, c.storedRank);
    HeroData d = HeroData::InitHeroFromData(Vegeta, HeroDataStore{{r}});
    d.UpgradeRank(engine, c.botLevel);
    EXPECT_EQ(d.upgradeTime, c.upgradeTime);
    EXPECT_EQ(d.HP, c.expectedHp);
    EXPECT_EQ(d.HP_MAX, c.expectedHp);
    EXPECT_EQ(d.DAMAGE, c.expectedDamage);
    EXPECT_FLOAT_EQ(d.SP, c.expectedSp);
    EXPECT_EQ(d.SKILL_DAMAGE[3], c.expectedUltimate1);
    EXPECT_EQ(d.SKILL_DAMAGE[4], c.expectedUltimate2);
    // Ordinary skills, costs and cool-downs never change.
    EXPECT_EQ(d.SKILL_DAMAGE[0], 10);
    EXPECT_EQ(d.SKILL_DAMAGE[1], 30);
    EXPECT_EQ(d.MANA_SPEND, (std::array<int, 5>{5, 15, 10, 40, 70}));
    EXPECT_EQ(d.SKILL_COOLDOWN[4], 10.f);
  }
}

TEST_F(HeroDataTest, UpgradingTwiceCompounds) {
  HeroData::SetUpgradeRank(engine, Pan, 1);
  HeroData d = HeroData::InitHeroFromData(Pan, HeroDataStore{{Row(Pan, 1, 300)}});
  d.UpgradeRank(engine, -1);
  d.UpgradeRank(engine, -1);
  EXPECT_EQ(d.HP, 363);
}

TEST_F(HeroDataTest, CanUpgradeUntilRankFiveAndRefreshesTheUpgradeCount) {
  struct Case {
    int rank, stored;
    bool can;
  } cases[] = {{2, 0, true},  {2, 2, true},  {2, 3, false}, {1, 3, true},
               {1, 4, false}, {5, 0, false}, {6, 0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "rank " << c.rank << " stored " << c.stored);
    HeroData::SetUpgradeRank(engine, Cell, c.stored);
    HeroData d = HeroData::InitHeroFromData(Cell, HeroDataStore{{Row(Cell, c.rank, 400)}});
    EXPECT_EQ(d.CanUpgrade(engine), c.can);
    EXPECT_EQ(d.upgradeTime, c.stored);
    EXPECT_EQ(d.HP, 400);  // only counts, never applies
  }
  EXPECT_EQ(store->GetInt("rank_Cell"), 0);
  EXPECT_EQ(HeroData::GetUpgradeRank(engine, Cell1), 0);
}

TEST(HeroDataNoRoster, InitHeroLevelsAndSkillDamages) {
  struct Case {
    CHARACTER_TYPE type;
    int level;
    int hp, rank;
    int damageCount, ultimate2;
  } cases[] = {
      {GOKU0, -1, 200, 1, 5, 120},      {GOKU0, 1, 150, 1, 5, 120},     {Gohan, 3, 210, 3, 5, 120},
      {MysticGohan, 6, 300, 6, 5, 120}, {Goku_Pink, 0, 120, 0, 5, 120}, {Gotenks_SS3, 11, 450, 11, 5, 120},
      {Piccolo, 2, 180, 2, 6, 90},      {Piccolo1, 1, 150, 1, 6, 90},   {Santa, 1, 150, 1, 6, 90},
      {Hit, 1, 150, 1, 6, 90},          {Whis, -1, 200, 1, 6, 90},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << CharacterName(c.type) << " level " << c.level);
    const HeroData d = HeroData::InitHero(c.type, c.level);
    EXPECT_EQ(d.HP, c.hp);
    EXPECT_EQ(d.HP_MAX, c.hp);
    EXPECT_EQ(d.LEVEL, c.rank);
    EXPECT_EQ(d.skillDamageCount, c.damageCount);
    EXPECT_EQ(d.SKILL_DAMAGE[3], 60);
    EXPECT_EQ(d.SKILL_DAMAGE[4], c.ultimate2);
    if (c.damageCount == 6) {
      EXPECT_EQ(d.SKILL_DAMAGE[5], 8);
    }
    EXPECT_EQ(d.MANA_SPEND, (std::array<int, 5>{5, 15, 10, 50, 70}));
    EXPECT_FLOAT_EQ(d.SP, 35.f);
    EXPECT_EQ(d.DAMAGE, 10);
    EXPECT_EQ(d.ult1, KAME);
    EXPECT_EQ(d.ult2, SPIRITBOMB);
    EXPECT_EQ(d.effectStyle, BLUE);
  }
}

TEST(HeroDataTables, SkinNamesAndBodyTemplates) {
  struct Case {
    CHARACTER_TYPE type;
    const char* skin;
    const char* path;
  } cases[] = {
      {GOKU0, "Char_Goku2", "Heroes/Goku 1"},
      {Kirrilin, "Char_Krillin", "Heroes/Goku 2"},
      {Piccolo, "Char_KingPiccolo", "Heroes/Goku 1"},
      {Dodoria, "Char_Boss2_Dodoria", "Heroes/Goku 2"},
      {A16, "A16", "Heroes/Goku"},
      {Baby, "Baby Vegeta", "Heroes/Goku"},
      {Cell2, "Cell3", "Heroes/Goku"},
      {Frieza1, "Frieza 1st Form", "Heroes/Goku 2"},
      {Zarbon, "Char_Boss9_Zarbon", "Heroes/Goku 1"},
      {Goku_Pink, "Goku Black", "Heroes/Goku 1"},
      {Hit, "Hit", "Heroes/Goku"},
      {Trunks_SS2, "Trunksss2", "Heroes/Goku 1"},
      {Vegito, "Vegito Blue", "Heroes/Goku"},
      {Whis, "Whis", "Heroes/Goku 1"},
      {MAX, "Char_Goku2", "Heroes/Goku 1"},
      {static_cast<CHARACTER_TYPE>(-1), "Char_Goku2", "Heroes/Goku 1"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(HeroData::GetSkinName(c.type), c.skin) << c.type;
    EXPECT_EQ(HeroData::GetHeroPath(c.type), c.path) << c.type;
  }
  std::set<std::string_view> skins;
  for (int t = 0; t < MAX; ++t) skins.insert(HeroData::GetSkinName(static_cast<CHARACTER_TYPE>(t)));
  EXPECT_EQ(skins.size(), 54u);  // one skin per character
}

TEST_F(HeroDataTest, RandomWeakHeroDrawsOnlyRowsOfRankOneOrLess) {
  const HeroDataStore roster{{Row(Vegeta, 3, 400), Row(Pan, 1, 250), Row(Cell, 2, 400), Row(Yamcha, 0, 250),
                              Row(MAX, 1, 300), Row(Broly, 5, 500)}};
  std::set<CHARACTER_TYPE> seen;
  for (int i = 0; i < 300; ++i) seen.insert(HeroData::GetRandomWeakHero(engine, roster));
  EXPECT_EQ(seen, (std::set<CHARACTER_TYPE>{Pan, Yamcha, MAX}));
}

TEST_F(HeroDataTest, RandomWeakHeroWithoutACandidateIsGokuWithoutADraw) {
  const HeroDataStore roster{{Row(Vegeta, 3, 400), Row(Cell, 2, 400)}};
  const uint64_t before = engine.random().State();
  EXPECT_EQ(HeroData::GetRandomWeakHero(engine, roster), GOKU0);
  EXPECT_EQ(HeroData::GetRandomWeakHero(engine, HeroDataStore{}), GOKU0);
  EXPECT_EQ(engine.random().State(), before);
}

TEST_F(HeroDataTest, RandomHeroCoversEveryCharacterAndNeverMax) {
  std::set<int> seen;
  for (int i = 0; i < 3000; ++i) seen.insert(HeroData::GetRandomHero(engine));
  EXPECT_EQ(seen.size(), 54u);
  EXPECT_EQ(*seen.begin(), 0);
  EXPECT_EQ(*seen.rbegin(), 53);
}

TEST_F(HeroDataTest, RandomUnlockedHeroDrawsOnlyUnlockedOnes) {
  for (int i = 0; i < 50; ++i) EXPECT_EQ(HeroData::GetRandomHeroUnlocked(engine), GOKU0);
  Constant::UnlockHero(engine, Vegeta);
  Constant::UnlockHero(engine, Whis);
  std::set<CHARACTER_TYPE> seen;
  for (int i = 0; i < 300; ++i) seen.insert(HeroData::GetRandomHeroUnlocked(engine));
  EXPECT_EQ(seen, (std::set<CHARACTER_TYPE>{GOKU0, Vegeta, Whis}));
}

}  // namespace
}  // namespace vorlix
