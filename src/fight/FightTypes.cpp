/*
 * Turns a fighter state or a match mode into the spelling of its enumerator. The views point at
 * string literals, so they stay valid for the whole run. GameManager puts the mode names into its
 * level reports and advert names, so a changed spelling changes those too.
 */
#include "fight/FightTypes.h"

namespace vorlix {

std::string_view StateName(STATE s) {
  switch (s) {
    case STATE::MOVE:
      return "MOVE";
    case STATE::ATTACK:
      return "ATTACK";
    case STATE::IDLE:
      return "IDLE";
    case STATE::DIE:
      return "DIE";
    case STATE::BUFF:
      return "BUFF";
    case STATE::SHIELD:
      return "SHIELD";
    case STATE::HIT:
      return "HIT";
    case STATE::SKILL2:
      return "SKILL2";
    case STATE::SKILL3:
      return "SKILL3";
    case STATE::SKILL4:
      return "SKILL4";
    case STATE::ULTIMATE:
      return "ULTIMATE";
    case STATE::STUNT:
      return "STUNT";
  }
  // Reached only by a number outside the enumeration.
  return "?";
}

std::string_view GameModeName(GAME_MODE m) {
  switch (m) {
    case GAME_MODE::STORY_MODE:
      return "STORY_MODE";
    case GAME_MODE::QUICK_MODE:
      return "QUICK_MODE";
    case GAME_MODE::VERSUS:
      return "VERSUS";
    case GAME_MODE::TOURNAMENT:
      return "TOURNAMENT";
  }
  return "?";
}

}  // namespace vorlix
