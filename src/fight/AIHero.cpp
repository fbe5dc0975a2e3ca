/*
 * Drives a computer fighter as a state machine around currentAction. Update picks a new action
 * through DecideAction once reactionTime has run out and the action is NONE, then carries out the
 * current one frame by frame. Skills and the raised shield run as routines that set the action
 * back to NONE when they finish, while a normal combo ends through the endCombo event.
 * OnPlayerAttack can switch the action in between, though just from CHARGE or SHIELD.
 */
#include "fight/AIHero.h"

#include <cmath>

#include "fight/HeroController.h"
#include "platform/core/Engine.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"

namespace vorlix {

namespace {
Vector2 BodyPosition(const HeroController& h) {
  return h.body ? h.body->position() : h.transform().position().xy();
}
constexpr std::uint32_t kPillars = 1u << 11;
}  // namespace

void AIHero::Start() {
  if (!thisHero) thisHero = gameObject().GetComponent<HeroController>();
  if (!thisHero) return;
  enemyHero = thisHero->GetTarget();
  // The flag keeps a repeated Start from adding the listeners twice, which would make one attack
  // roll for a reaction two times.
  if (!subscribed_) {
    subscribed_ = true;
    thisHero->endCombo.Add([this] { OnEndCombo(); });
    if (enemyHero)
      enemyHero->OnPlayerAttack.Add([this](int i) {
        if (isActiveAndEnabled()) OnPlayerAttack(i);
      });
  }
  AILevel = thisHero->data.LEVEL + thisHero->data.upgradeTime;
  if (auto* capsule = thisHero->gameObject().GetComponent<CapsuleCollider2D>())
    bodyHalfHeight_ = capsule->size.y * 0.5f;
}

Vector2 AIHero::WayTo(Vector2 self, Vector2 goal) const {
  // A stage pillar (they stand on the floor) between the fighter and its goal would hold it pressed
  // against the pillar for good: while the way is blocked at its head, middle or feet, it rises
  // over the pillar, still leaning toward the goal.
  const PhysicsWorld& world = PhysicsWorld::Of(scene());
  const float reach = bodyHalfHeight_ - 0.05f;
  // With a half height of 0.9 the lines run through the middle and 0.85 below and above it; if
  // none is blocked, the straight direction is used.
  for (float dy : {0.f, -reach, reach})
    if (world.LineCast(self + Vector2{0, dy}, goal + Vector2{0, dy}, kPillars))
      return Vector2{goal.x > self.x ? 0.2f : -0.2f, 1}.Normalized();
  return (goal - self).Normalized();
}

float AIHero::Distance() const {
  if (!thisHero || !enemyHero) return 0;
  return Vector2::Distance(thisHero->transform().position().xy(), enemyHero->transform().position().xy());
}

bool AIHero::ShieldRunning() const {
  return engine().scheduler().IsRunning(crShield);
}

void AIHero::StartShieldOnce() {
  // A second routine would call ShieldEnd while the first still wants the shield up, so crShield
  // admits one at a time.
  if (!ShieldRunning()) crShield = StartRoutine(StartShield());
}

void AIHero::OnEndCombo() {
  currentAction = ACTION_LIST::NONE;
  comboEndFrame_ = time().frameCount;
}

void AIHero::Update() {
  if (!thisHero || !enemyHero) return;
  const float dt = time().deltaTime;
  // The strike that completes a combo lands in this frame's animation, before this update, and
  // its knock-back moves the opponent only in the physics step that follows. Deciding now would
  // still see the opponent at arm's length and start another combo every time, so the fighter
  // would never again charge, guard or use a skill: the decision waits for the next frame.
  const bool comboJustEnded = comboEndFrame_ == time().frameCount;
  if (reactionTime <= 0 && currentAction == ACTION_LIST::NONE && !comboJustEnded) {
    // Higher levels decide sooner: level 1 waits 2.5 s, level 4 waits 1 s, and from level 6 the
    // floor of 0.1 s holds. The wait also runs down during an action, so a long one may be
    // followed by a new decision at once.
    reactionTime = std::max(0.1f, 3 - 0.5f * static_cast<float>(AILevel));
    DecideAction();
  } else {
    reactionTime -= dt;
  }
  HeroData& d = thisHero->data;
  switch (currentAction) {
    case ACTION_LIST::CHARGE: {
      auto stop = [&] {
        thisHero->BuffEnd();
        currentAction = ACTION_LIST::NONE;
        tmpCharge = 0;
      };
      thisHero->BuffStart();
      tmpCharge += dt;
      if (tmpCharge > 4) stop();
      if (d.SP >= 0.9f * static_cast<float>(d.SP_MAX)) stop();
      break;
    }
    case ACTION_LIST::MOVE_ATTACK: {
      // The goal lies beside the opponent, moved along x by its direct value, and is worked out
      // anew per frame because both fighters move.
      const Vector2 goal = BodyPosition(*enemyHero) + Vector2{static_cast<float>(enemyHero->direct), 0};
      const Vector2 self = BodyPosition(*thisHero);
      dirMove = WayTo(self, goal);
      thisHero->SetMoveSpeed(dirMove);
      const bool handClose = thisHero->righthand && Vector2::Distance(thisHero->righthand->position().xy(),
                                                                      BodyPosition(*enemyHero)) < 0.2f;
      if (Vector2::Distance(self, goal) < 0.3f || handClose) {
        thisHero->StopMove();
        currentAction = ACTION_LIST::ATTACK_NORMAL;
      }
      break;
    }
    case ACTION_LIST::ATTACK_NORMAL:
      // tmpTime spaces the strikes by 0.1 to 0.2 s. This state has no exit of its own: OnEndCombo
      // returns it to NONE.
      if (tmpTime > 0) {
        tmpTime -= dt;
      } else {
        thisHero->AttackNormal();
        tmpTime = random().Range(0.1f, 0.2f);
      }
      break;
    case ACTION_LIST::SHIELD:
      tmpShield += dt;
      // When DecideAction chose this state, no shield is up yet; it waits a second for an attack
      // to answer. If OnPlayerAttack has started the shield routine, that routine ends the state
      // instead.
      if (tmpShield > 1 && !ShieldRunning()) {
        currentAction = ACTION_LIST::NONE;
        tmpShield = 0;
      }
      break;
    default:
      break;
  }
}

void AIHero::DecideAction() {
  const HeroData& d = thisHero->data;
  const float spMax = static_cast<float>(d.SP_MAX);
  if (Distance() < 1.5f && std::fabs(thisHero->transform().position().y) <= 1) {
    currentAction = ACTION_LIST::ATTACK_NORMAL;
    return;
  }
  bool set = false;
  const int r = random().Range(0, 1000);
  // Below half energy no skill is considered. With SP_MAX 100 and SP 40, a roll of 450 charges;
  // with SP 70 the same roll tries slot 3, and a roll of 850 guards because the ultimate needs 80.
  if (d.SP < 0.5f * spMax) {
    currentAction = r < 400 ? ACTION_LIST::MOVE_ATTACK : r < 600 ? ACTION_LIST::CHARGE : ACTION_LIST::SHIELD;
    set = true;
  } else if (r < 200) {
    StartRoutine(StartSkill1());
    currentAction = ACTION_LIST::SKILL1;
    set = true;
  } else if (r < 400) {
    StartRoutine(StartSkillThenIdle(1));
    currentAction = ACTION_LIST::SKILL2;
    set = true;
  } else if (r < 500) {
    if (AILevel != 0 || random().Range(0, 2) == 0) {
      StartRoutine(StartSkillThenIdle(3));
      currentAction = ACTION_LIST::SKILL4;
      set = true;
    }
  } else if (r < 800) {
    currentAction = ACTION_LIST::MOVE_ATTACK;
    set = true;
  } else if (r < 900) {
    if (d.SP >= 0.8f * spMax) {
      if (AILevel > 1 || random().Range(0, 2) == 0) {
        StartRoutine(StartSkillThenIdle(4));
        currentAction = ACTION_LIST::ULTIMATE;
        set = true;
      }
    } else {
      currentAction = ACTION_LIST::SHIELD;
      set = true;
    }
  } else {
    currentAction = ACTION_LIST::SHIELD;
    set = true;
  }
  // Covers a failed second roll for slot 3 or 4, which leaves no action chosen.
  if (!set) currentAction = ACTION_LIST::SHIELD;
}

void AIHero::OnPlayerAttack(int index) {
  if (!thisHero) return;
  AILevel = thisHero->data.LEVEL + thisHero->data.upgradeTime;
  if (currentAction == ACTION_LIST::CHARGE) {
    if (random().Range(0, 100) < 20) {
      thisHero->BuffEnd();
      currentAction = ACTION_LIST::SHIELD;
      StartShieldOnce();
    }
  } else if (currentAction == ACTION_LIST::SHIELD) {
    if (index == 0) {
      if (Distance() >= 2) {
        currentAction = ACTION_LIST::MOVE_ATTACK;
      } else {
        // Below 10 it raises the shield, from 10 to 29 it strikes back, and otherwise it keeps
        // waiting in SHIELD.
        const int d = random().Range(0, 100);
        if (d < 10)
          StartShieldOnce();
        else if (d < 30)
          currentAction = ACTION_LIST::ATTACK_NORMAL;
      }
    } else if (index == 1) {
      if (random().Range(0, 100) < 50) {
        currentAction = ACTION_LIST::SKILL1;
        crSkill1 = StartRoutine(StartSkill1());
      } else {
        StartShieldOnce();
      }
    }
  }
}

Routine AIHero::StartShield() {
  thisHero->ShieldStart();
  co_await Wait(random().Range(2.f, 4.f));
  thisHero->ShieldEnd();
  currentAction = ACTION_LIST::NONE;
  crShield = {};
}

Routine AIHero::StartSkill1() {
  const int n = random().Range(4, 7);
  // Update makes no decision while the action is SKILL1, and the action is released after the
  // pause that follows the last click.
  for (int i = 0; i < n; ++i) {
    thisHero->OnSkillClick(0);
    co_await Wait(random().Range(0.2f, 0.5f));
  }
  currentAction = ACTION_LIST::NONE;
}

Routine AIHero::StartSkillThenIdle(int slot) {
  thisHero->OnSkillClick(slot);
  co_await Wait(2);
  currentAction = ACTION_LIST::NONE;
}

}  // namespace vorlix
