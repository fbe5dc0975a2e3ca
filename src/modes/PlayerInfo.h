#pragma once
// The hero card: three bars for hit points, energy and damage (each with a second bar behind showing
// what one more upgrade gives), the rank badge and the icons of the hero's two ultimates. The main
// bars move toward their targets every frame.
#include <string>
#include <vector>

#include "data/CharacterType.h"
#include "platform/core/Component.h"

namespace vorlix {

class UIImage;
struct HeroDataStore;

class PlayerInfo : public Component {
 public:
  static constexpr float kFullHP = 500;
  static constexpr float kFullSP = 100;
  static constexpr float kFullDamage = 30;
  static constexpr int kTopBadge = 5;

  UIImage* processHP = nullptr;
  UIImage* processSP = nullptr;
  UIImage* processDamage = nullptr;
  UIImage* processHP1 = nullptr;  ///< second bars, set at once
  UIImage* processSP1 = nullptr;
  UIImage* processDamage1 = nullptr;
  UIImage* rank = nullptr;
  std::vector<std::string> rankList;  ///< badge sprites for ranks 0 to 5
  UIImage* ultimate1 = nullptr;
  UIImage* ultimate2 = nullptr;
  std::vector<std::string> ult1Spr;  ///< icon sprites by ULTIMATE_TYPE1
  std::vector<std::string> ult2Spr;  ///< icon sprites by ULTIMATE_TYPE2
  const HeroDataStore* dataStorage = nullptr;

  int baseHP = 0;
  int baseSP = 0;
  int baseDamage = 0;
  int baseRank = 0;
  float _processHP = 0;
  float _processSP = 0;
  float _processDamage = 0;

  /// Shows `aType` with the player's upgrades.
  void InitHero(CHARACTER_TYPE aType);
  /// Moves each main bar toward its target.
  void Update() override;
};

}  // namespace vorlix
