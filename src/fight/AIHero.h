#pragma once
// The computer's fighter: a small action machine that decides by weighted chance on distance and
// energy, carries out the action every frame, and reacts to the player's attacks.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace vorlix {

class HeroController;

enum class ACTION_LIST : int {
  NONE = 0,
  CHARGE = 1,
  MOVE_ATTACK = 2,
  MOVE_RANDOM = 3,  // never chosen
  ATTACK_NORMAL = 4,
  SHIELD = 5,
  SKILL1 = 6,
  SKILL2 = 7,
  TELE = 8,  // never chosen
  SKILL4 = 9,
  ULTIMATE = 10,
};

class AIHero : public Component {
 public:
  HeroController* thisHero = nullptr;  ///< the fighter it drives (template)
  int AILevel = 1;
  HeroController* enemyHero = nullptr;
  float reactionTime = 0;
  RoutineHandle crShield;
  RoutineHandle crSkill1;
  ACTION_LIST currentAction = ACTION_LIST::NONE;
  Vector2 dirMove{};
  float tmpCharge = 0;
  float tmpShield = 0;
  float tmpTime = 0;

  /// The player started an attack: 0 a normal strike, 1 skill 1.
  void OnPlayerAttack(int index);
  void OnEndCombo();
  void DecideAction();

  void Start() override;
  void Update() override;

 private:
  bool ShieldRunning() const;
  void StartShieldOnce();
  Routine StartShield();
  Routine StartSkill1();
  Routine StartSkillThenIdle(int slot);
  float Distance() const;
  Vector2 WayTo(Vector2 self, Vector2 goal) const;
  bool subscribed_ = false;
  long long comboEndFrame_ = -1;  // the frame whose strike completed the last combo
  float bodyHalfHeight_ = 0.9f;
};

}  // namespace vorlix
