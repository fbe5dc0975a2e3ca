/*
 * Builds a fighter's combat figures and answers questions about characters: display name, skin,
 * body template and random picks. A fighter starts from its roster row (InitHeroFromData) or from
 * fixed figures and a level (InitHero), and UpgradeRank then raises those figures in place.
 * Because it works on the current values, it belongs once after building, before the fight changes
 * them. The player's upgrade ranks are kept by Progress, while the random picks draw from the
 * engine's own generator.
 */
#include "data/HeroData.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "data/Constant.h"
#include "data/Progress.h"
#include "data/Strings.h"
#include "platform/core/Engine.h"

namespace vorlix {

// Without a roster, or without a row whose English name is filled in, the enumerator's name is
// shown. The English name decides this for Chinese too.
std::string DisplayName(Engine& engine, CHARACTER_TYPE type) {
  if (const HeroDataStore* roster = engine.Find<HeroDataStore>())
    for (const HeroDataBase& row : roster->listHero)
      if (row.heroType == type && !row.nameEn.empty())
        return CurrentLanguage(engine) == Language::Chinese ? row.nameZh : row.nameEn;
  return std::string(CharacterName(type));
}
namespace {

// clang-format off
constexpr std::array<std::string_view, MAX> kSkinNames = {
    "Char_Goku2", "Char_Krillin", "Char_KingPiccolo", "Char_Piccolo", "Char_Pan",                    //  0
    "Char_Roshi", "Char_Tien", "Char_Vegeta", "Char_Yamcha", "Char_Boss7_Raditz",                    //  5
    "Char_Boss6_Nappa", "Char_Boss2_Dodoria", "A16", "A17", "A18",                                   // 10
    "A19", "A20", "Baby Vegeta", "Bardock", "Beerus",                                                // 15
    "Broly", "Char_Boss1_Burter", "Majibu", "Cell1", "Cell2",                                        // 20
    "Cell3", "Commander Red", "Dabura", "Frieza", "Frieza 1st Form",                                 // 25
    "Char_Boss3_Ginyu", "Gohan Kid", "Char_Boss4_Jeice", "Char_Boss5_Recoome", "Char_Boss9_Zarbon",  // 30
    "Char_MysticGohan", "Char_Santa", "Goku Black", "Goku Blue", "Gokuss1",                          // 35
    "Gokuss3", "Gokuss4", "Gotenks", "Gotenksss1", "Gotenksss3",                                     // 40
    "Hit", "Jirem", "Taopaipai", "Trunks", "Trunksss1",                                              // 45
    "Trunksss2", "Uub", "Vegito Blue", "Whis",                                                       // 50
};
// clang-format on

constexpr std::string_view kBody = "Heroes/Goku";
constexpr std::string_view kBody1 = "Heroes/Goku 1";
constexpr std::string_view kBody2 = "Heroes/Goku 2";
// Indexed by CHARACTER_TYPE, like the skin names; the trailing number is the index of a line's
// first entry. A16 (12) is the third entry of the second line and gets kBody. A character inserted
// into the enumeration needs an entry at the same place in both tables.
constexpr std::array<std::string_view, MAX> kHeroPaths = {
    kBody1, kBody2, kBody1, kBody1, kBody2, kBody1, kBody1, kBody2, kBody1, kBody2,  //  0
    kBody1, kBody2, kBody,  kBody2, kBody,  kBody2, kBody1, kBody,  kBody2, kBody,   // 10
    kBody2, kBody1, kBody,  kBody,  kBody,  kBody,  kBody,  kBody1, kBody2, kBody2,  // 20
    kBody,  kBody1, kBody2, kBody1, kBody1, kBody1, kBody1, kBody1, kBody1, kBody1,  // 30
    kBody1, kBody1, kBody1, kBody1, kBody1, kBody,  kBody1, kBody1, kBody1, kBody1,  // 40
    kBody1, kBody1, kBody,  kBody1,                                                  // 50
};

// By skill slot: slot 0 has no cooldown, and the last two are the ultimates.
constexpr std::array<float, HeroData::kSkillCount> kCooldowns = {0, 2, 2, 5, 10};

// The ceiling of a single-precision product, as every upgrade step rounds.
int CeilProduct(float value, float factor) {
  // The product has to stay in float. 0.1f is slightly above 0.1, so 400 * 0.1f in double would
  // lie just over 40 and round up to 41; in float it rounds to 40 first. A negative value is
  // rounded toward zero.
  return static_cast<int>(std::ceil(value * factor));
}

bool HasFiveSkillDamages(CHARACTER_TYPE type) {
  // The range test depends on the enumeration's order: Goku_Pink (37) to Gotenks_SS3 (44) must
  // stay contiguous.
  return type == GOKU0 || type == Gohan || type == MysticGohan || (type >= Goku_Pink && type <= Gotenks_SS3);
}

}  // namespace

HeroData HeroData::InitHeroFromData(CHARACTER_TYPE heroType, const HeroDataStore& aData) {
  HeroDataBase row;  // all zero when the roster has neither the character nor a default row
  // An exact match ends the search at once, wherever the default row stands; the default is used
  // only when the whole list has no match.
  for (const HeroDataBase& candidate : aData.listHero) {
    if (candidate.heroType == heroType) {
      row = candidate;
      break;
    }
    if (candidate.heroType == MAX) row = candidate;
  }

  HeroData d;
  // Taken from the argument, since the row may be the default one, whose type is MAX.
  d.heroType = heroType;
  d.HP_MAX = d.HP = row.baseHp;
  d.SP_MAX = 100;
  d.SPEED = 15;
  // LEVEL holds the roster rank here, whereas InitHero stores the level it was given.
  d.LEVEL = row.rank;
  d.DAMAGE = row.baseDamage;
  d.ult1 = row.ultimate1Index;
  d.ult2 = row.ultimate2Index;
  d.SP = static_cast<float>(row.baseSp);
  d.effectStyle = row.effectStyle;
  d.MAX_ATTACK_COUNT = 4;
  d.MANA_SPEND = {5, 15, 10, row.ultimate1Sp, row.ultimate2Sp};
  d.SKILL_COOLDOWN = kCooldowns;
  d.SKILL_DAMAGE = {10, 30, 10, row.ultimate1Damage, row.ultimate2Damage, 0};
  d.skillDamageCount = kSkillCount;
  d.upgradeTime = 0;
  return d;
}

HeroData HeroData::InitHero(CHARACTER_TYPE heroType, int level) {
  HeroData d;
  d.heroType = heroType;
  d.MANA_SPEND = {5, 15, 10, 50, 70};
  d.SKILL_COOLDOWN = kCooldowns;
  d.MAX_ATTACK_COUNT = 4;
  if (HasFiveSkillDamages(heroType)) {
    d.SKILL_DAMAGE = {10, 30, 10, 60, 120, 0};
    d.skillDamageCount = 5;
  } else {
    d.SKILL_DAMAGE = {10, 30, 10, 60, 90, 8};
    d.skillDamageCount = 6;
  }
  d.SP_MAX = 100;
  d.SP = 35;
  d.SPEED = 15;
  d.DAMAGE = 10;
  // -1 stands for no level and gives a fixed 200 hit points at LEVEL 1.
  if (level == -1) {
    d.HP_MAX = d.HP = 200;
    d.LEVEL = 1;
  } else {
    // Every five levels add 150 hit points, in steps of 30 per level.
    const float scale = static_cast<float>(level - 1) / 5.f + 1.f;
    // Level 1 gives 150, level 6 gives 300 and level 11 gives 450.
    d.HP_MAX = d.HP = static_cast<int>(scale * 150.f);
    d.LEVEL = level;
  }
  d.ult1 = KAME;
  d.ult2 = SPIRITBOMB;
  d.effectStyle = BLUE;
  return d;
}

// A `botLevel` of -1 means the player's fighter, which uses its saved rank. A bot gets half its
// level, capped by the ranks left up to 5: level 7 at LEVEL 3 gives min(3, 2) = 2.
void HeroData::UpgradeRank(Engine& engine, int botLevel) {
  // Integer division truncates toward zero; a roster rank above 5 gives a negative upgrade.
  upgradeTime = botLevel == -1 ? GetUpgradeRank(engine, heroType) : std::min(botLevel / 2, 5 - LEVEL);
  const int u = upgradeTime;
  // Each upgrade adds a tenth of the starting value, without compounding: 200 HP with two upgrades
  // becomes 200 + 40 = 240. The maximum is then copied from HP, so calling this on a wounded
  // fighter would lower its maximum.
  HP += CeilProduct(static_cast<float>(HP * u), 0.1f);
  HP_MAX = HP;
  SP += static_cast<float>(CeilProduct(SP * static_cast<float>(u), 0.1f));
  DAMAGE += CeilProduct(static_cast<float>(DAMAGE * u), 0.1f);
  // Only the two ultimates grow, by 5% and 8% per upgrade, rounded up. With two upgrades, 60
  // becomes 66, and 120 becomes 140 because 19.2 rounds to 20.
  SKILL_DAMAGE[3] += CeilProduct(static_cast<float>(SKILL_DAMAGE[3] * u), 0.05f);
  SKILL_DAMAGE[4] += CeilProduct(static_cast<float>(SKILL_DAMAGE[4] * u), 0.08f);
}

bool HeroData::CanUpgrade(Engine& engine) {
  // Also overwrites upgradeTime with the saved rank, replacing what UpgradeRank may have set for a
  // bot. At LEVEL 3 a saved rank of 1 can still go up, while 2 makes 5 and can't.
  upgradeTime = GetUpgradeRank(engine, heroType);
  return upgradeTime + LEVEL < 5;
}

int HeroData::GetUpgradeRank(Engine& engine, CHARACTER_TYPE type) {
  return Progress::Of(engine).Rank(type);
}

void HeroData::SetUpgradeRank(Engine& engine, CHARACTER_TYPE type, int rank) {
  Progress::Of(engine).SetRank(type, rank);
}

CHARACTER_TYPE HeroData::GetRandomHero(Engine& engine) {
  // The upper bound is exclusive, so MAX is never drawn. Locked characters can be picked too.
  return static_cast<CHARACTER_TYPE>(engine.random().Range(0, static_cast<int>(MAX)));
}

CHARACTER_TYPE HeroData::GetRandomWeakHero(Engine& engine, const HeroDataStore& store) {
  std::vector<CHARACTER_TYPE> weak;
  weak.reserve(store.listHero.size());
  for (const HeroDataBase& row : store.listHero)
    if (row.rank <= 1) weak.push_back(row.heroType);
  // A roster without any weak row has no candidate: fall back to the starting character, without
  // drawing, so the random sequence is the same as if nothing had been asked.
  if (weak.empty()) return GOKU0;
  return weak[engine.random().Range(0, static_cast<int>(weak.size()))];
}

CHARACTER_TYPE HeroData::GetRandomHeroUnlocked(Engine& engine) {
  std::vector<CHARACTER_TYPE> unlocked;
  unlocked.reserve(MAX);
  // Stops before MAX, which IsUnlockHero reports as unlocked although it is no character.
  for (int i = 0; i < MAX; ++i)
    if (Constant::IsUnlockHero(engine, static_cast<CHARACTER_TYPE>(i)))
      unlocked.push_back(static_cast<CHARACTER_TYPE>(i));
  // GOKU0 is always unlocked, so the list is never empty.
  return unlocked[engine.random().Range(0, static_cast<int>(unlocked.size()))];
}

std::string_view HeroData::GetSkinName(CHARACTER_TYPE type) {
  // GOKU0, MAX and any value outside the enumeration share the first entry, so the table is never
  // read out of bounds.
  return type >= 1 && type < MAX ? kSkinNames[type] : kSkinNames[GOKU0];
}

std::string_view HeroData::GetHeroPath(CHARACTER_TYPE type) {
  // Whis (53) has no template of its own and wears the common one.
  return type >= 1 && type <= Vegito ? kHeroPaths[type] : kBody1;
}

}  // namespace vorlix
