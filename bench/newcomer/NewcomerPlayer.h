#pragma once
// A scripted newcomer at the keyboard: walks in with the arrow keys, taps J every 0.15 s, holds L
// for a moment after being hit, and presses a skill key once its button lights up. It plays only
// through the keys, so everything it does goes through the same buttons a player's keyboard
// presses.
#include <array>

namespace vorlix {

class Engine;
class HeroController;
class Input;

struct NewcomerStyle {
  float attackEvery = 0.15f;  ///< seconds between two taps of J
  float closeX = 0.9f;        ///< walks in while farther than this in x...
  float closeY = 0.5f;        ///< ...or in y (world units)
  float shieldDelay = 0.2f;   ///< reaction: seconds from a hit to pressing L
  float shieldHold = 1.0f;    ///< seconds L stays held
  float skillEvery = 1.0f;    ///< at most one skill key per this many seconds
  bool shields = true;        ///< holds L after a hit
  bool skills = true;         ///< presses lit skill keys
};

/// What the newcomer did in one fight.
struct NewcomerTally {
  int attackTaps = 0;
  int skillPresses = 0;
  int hitsTaken = 0;  ///< staggers the newcomer went into
  int hitsDealt = 0;  ///< staggers the opponent went into
  int chains = 0;     ///< five-hit combos the newcomer completed
};

class NewcomerPlayer {
 public:
  NewcomerPlayer(Engine& engine, Input& input, NewcomerStyle style = {});

  /// Decides the keys for the next frame from the fight as it stands; `dt` real seconds passed.
  void Think(HeroController& self, const HeroController& enemy, float dt);
  /// Lets go of every key.
  void ReleaseAll();
  const NewcomerTally& tally() const { return tally_; }
  /// Counts one completed five-hit combo.
  void CountChain() { ++tally_.chains; }

 private:
  void Hold(int key, bool down);

  Engine& engine_;
  Input& input_;
  NewcomerStyle style_;
  NewcomerTally tally_;
  float sinceTap_ = 1;
  float sinceSkill_ = 1;
  float shieldAt_ = -1;   // seconds until L goes down (negative: not pending)
  float shieldLeft_ = 0;  // seconds L stays down
  bool wasHit_ = false;
  bool enemyWasHit_ = false;
  std::array<bool, 5> held_{};  // Left, Right, Up, Down, L
};

}  // namespace vorlix
