// The receiving side of a fighter: blocks, hit points, the energy a hit gives back, stagger,
// knock-back, death and revive.
#include <cmath>

#include "data/GameParameter.h"
#include "fight/CameraForcus.h"
#include "fight/ComboCount.h"
#include "fight/FXController.h"
#include "fight/FightServices.h"
#include "fight/GameManager.h"
#include "fight/HeroController.h"
#include "fight/HeroInfo.h"
#include "fight/MatchParameters.h"
#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/store/SettingsStore.h"

namespace vorlix {

namespace {
void Shake(Engine& engine, std::string_view preset) {
  if (CameraForcus* cam = CameraForcus::Instance(engine)) cam->Shake(preset);
}
}  // namespace

bool HeroController::CanHit() const {
  // These states refuse a Stun. GetHit does not use this test, because a fighter in a skill still
  // loses hit points there, only without the stagger.
  return state != STATE::SKILL3 && state != STATE::SKILL4 && state != STATE::ULTIMATE && state != STATE::DIE;
}

void HeroController::GetHit(float damage, bool isStrongAttack, Vector2 attackForce, int pHitStyle,
                            bool canShield, float hitTime) {
  if (state == STATE::DIE) return;
  const bool inSkill = state == STATE::SKILL3 || state == STATE::SKILL4 || state == STATE::ULTIMATE;
  if (!inSkill) {
    // A block ends the hit here: no damage, no stagger and no energy gain. Passing canShield as
    // false goes through the shield.
    if (state == STATE::SHIELD && canShield) {
      Shake(engine(), "ShakeSmall1");
      return;
    }
    // Only hits on the opponent count towards the combo display.
    if (!isPlayer) {
      if (GameManager* gm = match(); gm && gm->comboCount) gm->comboCount->AddCombo();
    }
    // Frees the strike that this hit interrupts; otherwise the fighter could not attack after the
    // stagger until the strike's timer ran out.
    isAttack = false;
    SetState(STATE::HIT);
    if (animController) {
      animController->SetFloat(pHitNumb_, static_cast<float>(random().Range(0, 2)));
      animController->SetTrigger(pIsHit_);
    }
    // Drops the earlier stagger's timer so that a new hit lasts its full hitTime.
    CancelInvoke("HitCancel");
    CancelInvoke("EndAttack");
    Invoke("HitCancel", hitTime, [this] { HitCancel(); });
    if (fxController) fxController->PlayHit(pHitStyle);
    if (isStrongAttack) {
      if (body) body->AddForce(attackForce);
      StartRoutine(GhostEffect(0.2f));
    }
    Shake(engine(), isStrongAttack ? "ShakeNormal" : "ShakeSmall");
  }
  LoseHP(damage);
}

// Softens damage for the player only, and the reductions multiply. In story mode 100 becomes 25 up
// to level 2, about 33 up to level 5, 75 up to level 9, and stays whole beyond, before the final
// coefficient.
void HeroController::LoseHP(float value) {
  if (isPlayer) {
    Engine& e = engine();
    if (e.Get<SettingsStore>().GetInt(GameParameter::FirstOpen, 0) == 0) value = value / 5;
    const MatchParameters& params = MatchParameters::Of(e);
    if (params.gameMode == GAME_MODE::STORY_MODE) {
      const int level = params.storyLevel;
      if (level <= 2)
        value = value * 0.25f;
      else if (level <= 5)
        value = value / 3;
      else if (level <= 9)
        value = (value * 3) * 0.25f;
    }
    value = value * GameParameter::coefficientDameEnemy;
  }
  // The fraction is dropped, so a value below 1 takes no hit points. HP may end below zero.
  data.HP -= static_cast<int>(value);
  if (info) info->targetHP = static_cast<float>(data.HP) / static_cast<float>(data.HP_MAX);
  // Being hit gives energy back, at least 1: losing 100 of 1000 hit points gives 5.
  const int gain = std::max(1, static_cast<int>(value / static_cast<float>(data.HP_MAX) * 50));
  data.SP = std::min(static_cast<float>(data.SP_MAX), data.SP + static_cast<float>(gain));
  if (info) info->targetSp = data.SP / static_cast<float>(data.SP_MAX);
  if (data.HP <= 0) OnDeath();
}

void HeroController::Stun(float hitTime) {
  if (!CanHit()) return;
  SetState(STATE::HIT);
  SetTrigger(pIsHit_);
  CancelInvoke("HitCancel");
  Invoke("HitCancel", hitTime, [this] { HitCancel(); });
}

void HeroController::HitCancel() {
  // The timer may fire after the state has moved on; without this test it could bring a dead
  // fighter back to IDLE.
  if (state == STATE::HIT) SetState(STATE::IDLE);
}

void HeroController::OnDeath() {
  // DIE is set before the match is told, and from then on GetHit ignores further hits.
  SetState(STATE::DIE);
  SetTrigger(pIsDeath_);
  if (body) body->SetGravityScale(2);
  if (GameManager* gm = match()) {
    if (isPlayer)
      gm->OnGameoverStart();
    else
      gm->OnVictoryStart();
  }
}

void HeroController::Revive() {
  if (body) {
    // Undoes the gravity that OnDeath switched on and stops the fall before the fighter stands up
    // again.
    body->SetGravityScale(0);
    body->SetVelocity({0, 0});
  }
  data.HP = data.HP_MAX / 2;
  if (info) info->targetHP = 0.5f;
  PlayModelState("BackToNormal");
  SetState(STATE::IDLE);
}

}  // namespace vorlix
