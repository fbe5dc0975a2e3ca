#pragma once
// What the screens that start a match write for it to read: they outlive scene loads and live as
// long as the game (one record per engine context).
#include "data/CharacterType.h"
#include "fight/FightTypes.h"

namespace vorlix {

class Engine;

struct MatchParameters {
  GAME_MODE gameMode = GAME_MODE::STORY_MODE;
  CHARACTER_TYPE heroType = Piccolo;
  CHARACTER_TYPE enemyType = Vegeta;
  int difficultyLevel = 1;  ///< opponent strength 0 to 10
  int storyLevel = 1;
  int coinBase = 0;  ///< fixed part of the victory payout
  int mapID = 0;     ///< stage 1 to 4; 0 (or anything else) draws one
  int victoryCount = 0;

  /// The record of `engine`, made on first use.
  static MatchParameters& Of(Engine& engine);
};

}  // namespace vorlix
