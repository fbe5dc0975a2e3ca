/*
 * Runs a fighter from frame to frame through one `state` field. SetState records the previous
 * state and calls OnChangeState, which switches the charge and shield effects; Update then picks
 * the work for the current state. A strike travels from AttackNormal through a short lunge
 * (ProcessAttack, UpdateMoveAttack) to EndAttack, which tests the reach, passes damage to the
 * target's GetHit and schedules DelayAttack to free the fighter. Init has to come before Start,
 * which otherwise fills in default stats.
 */
#include "fight/HeroController.h"

#include <cmath>

#include "data/Constant.h"
#include "data/GameParameter.h"
#include "fight/FXController.h"
#include "fight/FightServices.h"
#include "fight/GameManager.h"
#include "fight/HeroInfo.h"
#include "fight/InputController.h"
#include "fight/MatchParameters.h"
#include "platform/anim/Animator.h"
#include "platform/anim/StickSkeleton.h"
#include "platform/core/Engine.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/store/SettingsStore.h"

namespace vorlix {

GameManager* HeroController::match() const {
  return GameManager::Instance(engine());
}

// Looks the parameter ids up once so that later setters work with integers. Without an animator
// the ids stay -1, and the setters test the animator before using them.
void HeroController::Awake() {
  if (animController) {
    pIsGround_ = animController->ParamId("isGround");
    pIsMove_ = animController->ParamId("isMove");
    pIsBuff_ = animController->ParamId("isBuff");
    pIsShield_ = animController->ParamId("isShield");
    pIsFight_ = animController->ParamId("isFight");
    pAttackCount_ = animController->ParamId("attackCount");
    pMoveX_ = animController->ParamId("moveX");
    pMoveY_ = animController->ParamId("moveY");
    pHitNumb_ = animController->ParamId("hitNumb");
    pIsHit_ = animController->ParamId("isHit");
    pIsDeath_ = animController->ParamId("isDeath");
  }
}

void HeroController::Init(CHARACTER_TYPE aType, HeroInfo* pInfo, bool player) {
  if (select) select->SetActive(player);
  heroType = aType;
  isPlayer = player;
  GameManager* gm = match();
  // An empty roster stands in when there is no match or it has no data storage, so a fighter can
  // be built outside a match.
  static const HeroDataStore kEmptyRoster;
  data = HeroData::InitHeroFromData(aType, gm && gm->dataStorage ? *gm->dataStorage : kEmptyRoster);
  // The player passes -1 in place of a difficulty level; only the opponent's rank follows the
  // match difficulty.
  data.UpgradeRank(engine(), player ? -1 : MatchParameters::Of(engine()).difficultyLevel);
  hasData = true;
  if (skeletonModel) {
    skeletonModel->SetSkin(HeroData::GetSkinName(aType));
    skeletonModel->SetToSetupPose();
  }
  info = pInfo;
}

// Fills only what is still unset, so a body or model assigned earlier is kept. The bars need
// `data`, hence the fallback stats come first.
void HeroController::Start() {
  if (!hasData) {
    data = HeroData::InitHero(GOKU0, -1);
    hasData = true;
  }
  if (!body) body = gameObject().GetComponent<Rigidbody2D>();
  if (animController && !model) model = &animController->transform();
  if (info) {
    info->targetSp = data.SP / static_cast<float>(data.SP_MAX);
    info->targetHP = 1;
  }
}

// The lookup repeats while it finds nothing and is cached after that; a later change of the
// match's player or enemy is not picked up. Callers must handle null.
HeroController* HeroController::GetTarget() {
  if (!target) {
    if (GameManager* gm = match()) target = isPlayer ? gm->enemy : gm->player;
  }
  return target;
}

// Setting the current state again does nothing, so OnChangeState runs once per real transition.
// Both fields are written before the call because it compares them.
void HeroController::SetState(STATE s) {
  if (s == state) return;
  oldState = state;
  state = s;
  OnChangeState();
}

// Each change restarts a one-second timer that drops the combo to 0. Setting the same value leaves
// the running timer alone.
void HeroController::SetAttackCount(int v) {
  if (v == attackCount) return;
  attackCount = v;
  if (animController) animController->SetInteger(pAttackCount_, v);
  CancelInvoke("CancelCombo");
  Invoke("CancelCombo", 1.f, [this] { CancelCombo(); });
}

void HeroController::SetIsGround(bool v) {
  if (v == isGround) return;
  isGround = v;
  if (animController) animController->SetBool(pIsGround_, v);
}
void HeroController::SetIsMove(bool v) {
  if (v == isMove) return;
  isMove = v;
  if (animController) animController->SetBool(pIsMove_, v);
}
void HeroController::SetIsBuff(bool v) {
  if (v == isBuff) return;
  isBuff = v;
  if (animController) animController->SetBool(pIsBuff_, v);
}
void HeroController::SetIsShield(bool v) {
  if (v == isShield) return;
  isShield = v;
  if (animController) animController->SetBool(pIsShield_, v);
}

void HeroController::Update() {
  // The last branch resumes walking when the fighter returns to IDLE, for example after a stagger
  // or a shield, while movement is still held.
  if (state == STATE::MOVE)
    OnMoveUpdate();
  else if (state == STATE::BUFF)
    OnBuffUpdate();
  else if (state == STATE::IDLE && isMove)
    SetState(STATE::MOVE);
  if (isMoveAttack) UpdateMoveAttack();
  OnUpdate();
  if (fxController && fxController->stunFx) {
    const bool stunned = state == STATE::HIT;
    if (fxController->stunFx->activeSelf() != stunned) fxController->stunFx->SetActive(stunned);
  }
  AutoFocus();
}

// Turns only the model, not the fighter's own transform. `direct` follows the same choice and
// gives the sign for the walk animation and the knock-back. Equal x positions count as facing +x.
void HeroController::AutoFocus() {
  HeroController* t = GetTarget();
  if (!t || !model) return;
  if (transform().position().x <= t->transform().position().x) {
    model->localRotation = {0, 0, 0};
    direct = 1;
  } else {
    model->localRotation = {0, 180, 0};
    direct = -1;
  }
}

void HeroController::OnMoveUpdate() {
  if (!body) return;
  // Velocity left over from knock-back would add to the walk, so it is cleared before the position
  // is set. With SPEED 5 and a 0.02 s frame, full input moves the body 0.1 units.
  body->SetVelocity({0, 0});
  const float speed = static_cast<float>(data.SPEED) * time().deltaTime;
  body->MovePosition(body->position() + moveDirection * speed);
}

void HeroController::OnBuffUpdate() {
  const float spMax = static_cast<float>(data.SP_MAX);
  if (data.SP < spMax) {
    // Charging gives 10 energy per second of game time, capped at the maximum: from 70 to 100
    // takes three seconds.
    data.SP = std::min(spMax, data.SP + 10 * time().deltaTime);
    if (info) info->targetSp = data.SP / spMax;
  } else if (info) {
    info->targetSp = 1;
  }
}

void HeroController::OnTriggerEnter2D(Collider2D& other) {
  if (other.gameObject().CompareTag("ground")) SetIsGround(true);
}

void HeroController::OnTriggerExit2D(Collider2D& other) {
  if (other.gameObject().CompareTag("ground")) SetIsGround(false);
}

void HeroController::OnCollisionEnter2D(Collision2D& collision) {
  if (body && collision.gameObject && collision.gameObject->CompareTag("ground"))
    body->SetVelocity(collision.relativeVelocity);
}

void HeroController::SetMoveSpeed(Vector2 value) {
  moveDirection = value;
  if (animController) {
    // Multiplying by `direct` turns world direction into forward or backward: input -1 while
    // facing -x gives +1, a forward walk.
    animController->SetFloat(pMoveX_, value.x * static_cast<float>(direct));
    animController->SetFloat(pMoveY_, value.y);
  }
  // Input shorter than 0.2 does not start a walk, but a walk already begun goes on with the
  // smaller value until StopMove.
  if (value.Length() >= 0.2f && !isMove) {
    SetIsMove(true);
    if (state == STATE::IDLE) SetState(STATE::MOVE);
  }
}

void HeroController::StopMove() {
  if (state == STATE::MOVE) SetState(STATE::IDLE);
  SetIsMove(false);
}

// Charging starts from IDLE only. Repeated calls while a button is held are harmless, because once
// in BUFF the first test returns.
void HeroController::BuffStart() {
  if (state != STATE::IDLE) return;
  SetState(STATE::BUFF);
  SetIsBuff(true);
}

void HeroController::BuffEnd() {
  if (state == STATE::BUFF) SetState(STATE::IDLE);
  SetIsBuff(false);
}

void HeroController::ShieldStart() {
  // A fighter already in SHIELD returns here, so calling this every frame does not restart the
  // shield animation.
  if (state != STATE::IDLE && state != STATE::MOVE) return;
  SetState(STATE::SHIELD);
  SetIsShield(true);
  PlayModelState("Shield");
}

void HeroController::ShieldEnd() {
  if (state == STATE::SHIELD) SetState(STATE::IDLE);
  SetIsShield(false);
}

void HeroController::OnChangeState() {
  // Leaving a state is handled before entering one, so any exit from BUFF, including being hit,
  // ends the effect and the sound. Each side has its own sound name, which keeps the two fighters'
  // charge sounds apart.
  if (oldState == STATE::BUFF) {
    if (fxController) fxController->ChargeFx().SetActive(false);
    StopSound(engine(), isPlayer ? "charge" : "charge1");
  }
  if (state == STATE::BUFF) {
    if (fxController) fxController->ChargeFx().SetActive(true);
    PlaySound(engine(), isPlayer ? "charge" : "charge1");
  }
  if (fxController && fxController->shieldFx) {
    if (oldState == STATE::SHIELD) fxController->shieldFx->SetActive(false);
    if (state == STATE::SHIELD) fxController->shieldFx->SetActive(true);
  }
}

void HeroController::PlayModelState(std::string_view name, int layer, float normalizedTime) {
  if (animController) animController->Play(name, layer, normalizedTime);
}

void HeroController::SetTrigger(int id) {
  if (animController) animController->SetTrigger(id);
}

void HeroController::SetGhostEffect(bool on) {
  if (hasGhostEffect && skeletonModel) skeletonModel->SetGhost(on);
}

Routine HeroController::GhostEffect(float t) {
  SetGhostEffect(true);
  co_await Wait(t);
  SetGhostEffect(false);
}

// ---- the normal combo ----

void HeroController::AttackNormal() {
  if (animController) animController->SetBool(pIsFight_, true);
  if (isAttack || !CanAttack()) return;
  static constexpr std::string_view kStrikes[] = {"Atk_Combo_0", "Atk_Combo_1", "Atk_Combo_2", "Atk_Combo_3",
                                                  "Atk_Combo_4"};
  // The combo count picks the clip, and the clamp keeps the index inside the five names. Starting
  // at time 0 replays the clip from its beginning.
  PlayModelState(kStrikes[std::clamp(attackCount, 0, 4)], 0, 0);
  isAttack = true;
  comboRest_ = false;  // a strike during a rest means a hit freed the fighter: the rest is over
  // Another animation (the shield, a skill pose) can cut the strike off before its events; the
  // strike then frees the fighter on its own a moment later instead of locking the combo.
  CancelInvoke("DelayAttack");
  Invoke("DelayAttack", 0.6f, [this] { DelayAttack(); });
  SetGhostEffect(true);
  StartRoutine(ProcessAttack());
  OnPlayerAttack.Invoke(0);
}

Routine HeroController::ProcessAttack() {
  // The lunge: the attacker closes in on its target over a short time, so a combo connects when
  // the fighters are a little apart.
  HeroController* t = GetTarget();
  if (!t) co_return;
  const Vector2 d = t->transform().position().xy() - transform().position().xy();
  range.y = Clamp(d.y, -attackMoveY, attackMoveY);
  // Aims for a spot attackDistance short of the target, moving at most attackMoveX. A target 3 to
  // the right gives min(2.3, 1.5) = 1.5; one 0.3 to the right gives -0.4, a step back.
  range.x =
      d.x > 0 ? std::min(d.x - attackDistance, attackMoveX) : std::max(-attackMoveX, d.x + attackDistance);
  // A vertical gap above 4 halves the lunge time and so doubles its speed: 1.5 units take 0.2 s at
  // 7.5 per second, or 0.1 s at 15.
  timeMove = std::fabs(d.y) > 4 ? 0.1f : 0.2f;
  co_await NextFrame();
  velocity = range / timeMove;
  isMoveAttack = true;
}

// `range` holds the distance still to go and shrinks by each step. The lunge ends when less than
// 0.05 is left, or at once when the fighter can no longer attack.
void HeroController::UpdateMoveAttack() {
  if (!CanAttack() || !body) {
    isMoveAttack = false;
    return;
  }
  Vector2 step = velocity * time().deltaTime;
  // Cuts the last step so the lunge cannot overshoot: with 0.1 left and a step of 0.15, it moves
  // 0.1.
  if (std::fabs(step.x) > std::fabs(range.x)) step.x = range.x;
  if (std::fabs(step.y) > std::fabs(range.y)) step.y = range.y;
  body->SetPosition(body->position() + step);
  range -= step;
  if (range.Length() < 0.05f) isMoveAttack = false;
}

void HeroController::EndAttack() {
  // A fighter staggered before its impact lands nothing and does not advance the combo.
  if (!CanAttack()) return;
  // The hit has to be resolved before the count rises, since OnAttackHit reads the count to
  // recognise the finisher. With MAX_ATTACK_COUNT at 4, the strike made at count 4 is strong, then
  // the count becomes 5 and wraps to 0.
  OnAttackHit();
  SetAttackCount(attackCount + 1);
  if (attackCount > data.MAX_ATTACK_COUNT) {
    SetAttackCount(0);
    // The finisher's clip ends long before the rest does: its "EndAttack" event must not cut it.
    CancelInvoke("DelayAttack");
    comboRest_ = true;
    Invoke("DelayAttack", kComboRest, [this] {
      comboRest_ = false;
      DelayAttack();
    });
    endCombo.Invoke();
  } else {
    CancelInvoke("DelayAttack");
    Invoke("DelayAttack", kStrikeRecovery, [this] { DelayAttack(); });
  }
  SetGhostEffect(false);
}

void HeroController::OnAttackHit() {
  HeroController* t = GetTarget();
  if (!t) return;
  const Vector2 d = t->transform().position().xy() - transform().position().xy();
  // Reach is tested per axis, a square rather than a circle: an offset of (1.1, 1.1) lands
  // although the distance is about 1.56.
  if (std::fabs(d.x) <= kStrikeReach && std::fabs(d.y) <= kStrikeReach) {
    const bool strong = attackCount == data.MAX_ATTACK_COUNT;
    t->GetHit(static_cast<float>(data.DAMAGE), strong, {static_cast<float>(direct) * 3500.f, 0}, hitStyle,
              true, kStrikeHitTime);
    PlaySound(engine(), strong ? "PunchStrong" : "Punch");
    StartRoutine(HitStop());
  } else {
    PlaySound(engine(), "Punch0");
  }
}

Routine HeroController::HitStop() {
  // A hit-stop freezes the game for a blink. It only hands the scale back when nobody else (an
  // ultimate, the revive offer, a pause) set one meanwhile, so overlapping slow motions never
  // leave the game slowed or stopped; and it never counts as a scale of its own, so a pause that
  // begins in the blink saves the speed the game really runs at.
  Engine& e = engine();
  if (e.time().timeScale == 0) co_return;  // time is already stopped: nothing to add
  const unsigned mine = TimeScaleEpoch(e);
  HoldTime(e);
  co_await WaitRealtime(0.03f);
  ReleaseTime(e, mine);
}

void HeroController::DelayAttack() {
  // During the rest after a full combo this ignores every caller; the rest's own timer clears the
  // flag first and then gets through.
  if (comboRest_) return;
  CancelInvoke("DelayAttack");
  isAttack = false;
}

// ---- skills ----

void HeroController::OnSkillClick(int skillIndex) {
  if (skillIndex < 0 || skillIndex >= HeroData::kSkillCount) return;
  float cost = static_cast<float>(data.MANA_SPEND[static_cast<std::size_t>(skillIndex)]);
  // On the first run the player pays a fifth, so 50 becomes 10. ButtonSkill::Cost applies the same
  // rule and must stay in step, or buttons would show ready at a different price.
  if (isPlayer && engine().Get<SettingsStore>().GetInt(GameParameter::FirstOpen, 0) == 0) cost = cost / 5;
  if (!CanAttack() || data.SP < cost) return;
  // Energy is taken and the use counted before the skill starts, so ActiveSkill already sees the
  // reduced amount.
  data.SP -= cost;
  ++skillUses[static_cast<std::size_t>(skillIndex)];
  if (info) info->targetSp = data.SP / static_cast<float>(data.SP_MAX);
  if (InputController* input = InputController::Instance(engine()))
    input->StartCooldown(skillIndex, data.SKILL_COOLDOWN[static_cast<std::size_t>(skillIndex)]);
  ActiveSkill(static_cast<SKILL_INDEX>(skillIndex));
}

}  // namespace vorlix
