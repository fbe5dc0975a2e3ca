#pragma once
// The fight's small enumerations. They are plain integers underneath (stored, compared and sent
// as numbers); the scoped form keeps STATE::SKILL2 apart from SKILL_INDEX::SKILL2.
#include <string_view>

namespace vorlix {

/// A fighter's state.
enum class STATE : int {
  MOVE = 0,
  ATTACK = 1,  // never entered: a strike runs in IDLE or MOVE with isAttack set
  IDLE = 2,
  DIE = 3,
  BUFF = 4,
  SHIELD = 5,
  HIT = 6,
  SKILL2 = 7,
  SKILL3 = 8,  // never entered
  SKILL4 = 9,
  ULTIMATE = 10,
  STUNT = 11,  // never entered
};

/// Skill slots: 0 to 2 the ordinary skills, 3 and 4 the two ultimates.
enum class SKILL_INDEX : int { SKILL1 = 0, SKILL2 = 1, SKILL3 = 2, SKILL4 = 3, ULTIMATE = 4, ULTIMATE1 = 5 };

/// The mode of a match; QUICK_MODE is the online mode.
enum class GAME_MODE : int { STORY_MODE = 0, QUICK_MODE = 1, VERSUS = 2, TOURNAMENT = 3 };

std::string_view StateName(STATE s);
std::string_view GameModeName(GAME_MODE m);

}  // namespace vorlix
