#pragma once
// Frame data of a fight as it happens, read from both fighters' real state once per physics step:
// for each side's last move its start-up, active and recovery frames and its frame advantage on
// hit and on block, the damage of its last hit and of the whole combo, the combo count, and the
// energy the side gained. Frames are physics steps (0.02 s of game time).
#include <array>
#include <string>

namespace vorlix {

class HeroController;

/// Shown for a number not measured yet.
inline constexpr int kNoFrames = -9999;

struct MoveFrames {
  std::string name;         ///< "Strike 1" .. "Strike 5", "Skill 1" .. "Skill 5"; empty before the first move
  int startup = kNoFrames;  ///< from the press to the first active frame
  int active = kNoFrames;   ///< frames the move can land
  int recovery = kNoFrames;  ///< from the last active frame until the fighter may act again
  int onHit = kNoFrames;     ///< frames the attacker may act before the struck fighter
  int onBlock = kNoFrames;   ///< the same against a raised shield
  bool landed = false;       ///< it hit (not blocked, not missed)
  bool blocked = false;
};

struct SideFrames {
  MoveFrames last;
  int lastHitDamage = 0;   ///< hit points the foe lost to the latest hit
  int comboDamage = 0;     ///< hit points the foe lost since its stagger began
  int comboCount = 0;      ///< hits since then
  float energyGained = 0;  ///< energy this side gained in the foe's last combo on it (hits give energy)
};

class FrameDataTracker {
 public:
  /// Reads both fighters at physics step `frame` (rising; the same frame twice is ignored).
  void Sample(const HeroController& a, const HeroController& b, long long frame);
  /// Side 0 is the first fighter given to Sample, side 1 the second.
  const SideFrames& side(int i) const { return sides_[static_cast<std::size_t>(i)].out; }
  void Reset();

 private:
  struct Seen {
    bool valid = false;
    bool isAttack = false;
    int attackCount = 0;
    int state = 0;
    int hp = 0;
    float sp = 0;
    std::array<int, 5> skillUses{};
  };
  struct Side {
    SideFrames out;
    Seen seen;
    bool open = false;  // a move is under way
    bool skill = false;
    long long start = 0, firstActive = -1, lastActive = -1, free = -1;
    long long foeStunEnd = -1;  // the struck foe left its stagger
    int foeStunFrom = -1;
  };
  void SampleSide(Side& me, Side& foeSide, const HeroController& self, const HeroController& foe,
                  long long frame);
  std::array<Side, 2> sides_{};
  long long lastFrame_ = -1;
};

}  // namespace vorlix
