#pragma once
// The character roster and a fighter's live stats. `HeroDataStore` is the authored roster (one row
// per character, content/roster.json); `HeroData` is what one fighter carries through one match,
// built from a roster row and then raised by the player's upgrade ranks or the match difficulty.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "data/CharacterType.h"

namespace vorlix {

class Engine;

/// One roster row. A row of type `MAX` is the default row for characters without their own.
struct HeroDataBase {
  CHARACTER_TYPE heroType = GOKU0;
  int rank = 0;  ///< base rank (star level), 1 the weakest
  int baseHp = 0;
  int baseSp = 0;      ///< energy at the start of a match
  int baseDamage = 0;  ///< one normal strike
  int ultimate1Damage = 0;
  int ultimate1Sp = 0;
  int ultimate2Damage = 0;
  int ultimate2Sp = 0;
  ULTIMATE_TYPE1 ultimate1Index = KAME;
  ULTIMATE_TYPE2 ultimate2Index = SPIRITBOMB;
  EFFECT_STYLE effectStyle = BLUE;
  std::string nameEn, nameZh;  ///< the name the player reads, in English and Simplified Chinese
};

/// The roster. Lookups scan `listHero` in order.
struct HeroDataStore {
  std::vector<HeroDataBase> listHero;
};

/// One fighter's stats for one match. Skill slots: 0 to 2 the ordinary skills, 3 the first
/// ultimate (kind `ult1`), 4 the second (kind `ult2`).
/// The name the player reads for `type` in the current language, from the roster the engine holds
/// (the code name when there is none, e.g. in a bare test engine).
std::string DisplayName(Engine& engine, CHARACTER_TYPE type);

class HeroData {
 public:
  static constexpr int kSkillCount = 5;

  CHARACTER_TYPE heroType = GOKU0;
  EFFECT_STYLE effectStyle = BLUE;
  int SP_MAX = 100;
  int HP_MAX = 0;
  int HP = 0;                ///< may fall below 0 on the killing blow
  int SPEED = 15;            ///< world units per second
  int DAMAGE = 0;            ///< one normal strike
  int LEVEL = 0;             ///< base rank from the roster row
  int MAX_ATTACK_COUNT = 4;  ///< index of the last strike of a combo
  float SP = 0;
  std::array<int, kSkillCount> MANA_SPEND{};  ///< SP cost per slot
  /// Damage per slot; only slots 3 and 4 are read. The roster-less stats of most characters carry
  /// a sixth value, hence the count.
  std::array<int, kSkillCount + 1> SKILL_DAMAGE{};
  int skillDamageCount = kSkillCount;
  std::array<float, kSkillCount> SKILL_COOLDOWN{};  ///< seconds per slot
  int upgradeTime = 0;                              ///< upgrade ranks applied on top of LEVEL
  ULTIMATE_TYPE1 ult1 = KAME;
  ULTIMATE_TYPE2 ult2 = SPIRITBOMB;

  /// The fighter's rank as menus show it.
  int Rank() const { return LEVEL + upgradeTime; }

  /// Stats of `heroType` from its roster row (else the last `MAX` row, else all zero); no upgrades.
  static HeroData InitHeroFromData(CHARACTER_TYPE heroType, const HeroDataStore& aData);
  /// Stats without a roster, for a fighter that was never given any; `level` -1 is the default.
  static HeroData InitHero(CHARACTER_TYPE heroType, int level);

  /// Applies upgrade ranks once, right after InitHeroFromData: `botLevel` -1 for the player's
  /// fighter (its stored rank), else the match difficulty of the computer's fighter.
  void UpgradeRank(Engine& engine, int botLevel);
  /// Whether the player may buy one more rank for this character; refreshes `upgradeTime`.
  bool CanUpgrade(Engine& engine);

  /// The upgrade rank bought for `type` (0 when never upgraded).
  static int GetUpgradeRank(Engine& engine, CHARACTER_TYPE type);
  static void SetUpgradeRank(Engine& engine, CHARACTER_TYPE type, int rank);

  /// Any character, drawn uniformly.
  static CHARACTER_TYPE GetRandomHero(Engine& engine);
  /// A character of rank at most 1 in `store`, drawn uniformly.
  static CHARACTER_TYPE GetRandomWeakHero(Engine& engine, const HeroDataStore& store);
  /// A character the player has unlocked, drawn uniformly.
  static CHARACTER_TYPE GetRandomHeroUnlocked(Engine& engine);

  /// The skin to select on the fighter's skeletal model.
  static std::string_view GetSkinName(CHARACTER_TYPE type);
  /// The body template the match instantiates for the fighter.
  static std::string_view GetHeroPath(CHARACTER_TYPE type);
};

}  // namespace vorlix
