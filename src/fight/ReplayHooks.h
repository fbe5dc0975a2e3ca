#pragma once
// Where a fight tells its recorder (or the replay that plays it again) what happens: its start,
// every frame, every input of the player and its end. An engine service; no fight needs one.
#include "platform/core/Math.h"

namespace vorlix {

class GameManager;

/// What the player did, as the fight's controls call it.
enum class FightInput : unsigned char {
  Move,  ///< the joystick at a direction
  MoveEnd,
  ChargeDown,
  ChargeUp,
  ShieldDown,
  ShieldUp,
  Attack,
  Skill1,
  Skill2,
  Skill3,
  Skill4,
  Skill5,
  ReviveDone,    ///< the story's revive, taken
  ReviveCancel,  ///< and turned down
  Count
};

class ReplayHooks {
 public:
  virtual ~ReplayHooks() = default;
  /// The match is being built, before its fighters and stage draw anything from the random source.
  virtual void MatchStarting(GameManager& match) = 0;
  /// At the start of every frame of the match (before the fighters' updates).
  virtual void MatchFrame(GameManager& match) = 0;
  /// The player's input, in the frame it arrives.
  virtual void PlayerInput(FightInput input, Vector2 value) = 0;
  /// The end panel is up (or the match's scene goes away).
  virtual void MatchOver(GameManager& match) = 0;
  /// The end panel's "Watch replay": shows the fight just saved; false when there is none.
  virtual bool WatchLastFight() { return false; }
};

}  // namespace vorlix
