#pragma once
// The fighter: its live stats, state machine, movement, facing, charging, shield and the normal
// five-strike combo, and the entry point of skills. The player's controls and the AI drive it
// through the same operations; GokuController adds the skills.
#include <array>

#include "data/HeroData.h"
#include "fight/FightTypes.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Math.h"

namespace vorlix {

class Animator;
class StickSkeleton;
class Rigidbody2D;
class HeroInfo;
class FXController;
class GameManager;

class HeroController : public Component {
 public:
  static constexpr float attackMoveX = 1.5f;
  static constexpr float attackMoveY = 0.2f;
  static constexpr float attackDistance = 0.7f;
  static constexpr float kStrikeRecovery = 0.15f;  ///< seconds from a strike's impact to the next strike
  static constexpr float kComboRest = 0.8f;        ///< seconds after the fifth strike before a new combo
  static constexpr float kStrikeHitTime = 0.8f;    ///< seconds a struck fighter stays staggered
  static constexpr float kStrikeReach = 1.2f;      ///< a strike lands within this distance on each axis

  STATE state = STATE::IDLE;
  STATE oldState = STATE::IDLE;
  bool isPlayer = false;
  CHARACTER_TYPE heroType = GOKU0;
  Animator* animController = nullptr;      ///< of the model (template)
  StickSkeleton* skeletonModel = nullptr;  ///< holds every skin (template)
  HeroData data;
  bool hasData = false;  ///< Init has given `data`
  HeroController* target = nullptr;
  HeroInfo* info = nullptr;
  bool hasGhostEffect = true;  ///< the model has an afterimage trail (template)
  Transform* leftHand = nullptr;
  Transform* righthand = nullptr;
  Transform* head = nullptr;
  FXController* fxController = nullptr;
  GameObject* select = nullptr;  ///< marker under the player's fighter
  Rigidbody2D* body = nullptr;
  int direct = 1;  ///< 1 faces +x, -1 faces -x
  int hitStyle = 0;
  Transform* model = nullptr;
  bool isGround = false, isMove = false, isBuff = false, isShield = false;
  bool isAttack = false;
  int attackCount = 0;
  Vector2 moveDirection{};
  Event<int> OnPlayerAttack;  ///< 0 a normal strike, 1 skill 1
  Event<> endCombo;
  bool isMoveAttack = false;
  Vector2 range{}, velocity{};
  float timeMove = 0;
  std::array<int, 5> skillUses{};  ///< skills paid for in this match, by slot (match statistics)

  // ---- the virtual operations ----
  virtual void OnChangeState();
  virtual void OnUpdate() {}
  /// Stagger without damage for `hitTime` seconds.
  virtual void Stun(float hitTime);
  virtual void OnDeath();
  /// Pays for slot `skillIndex` and starts it, when the fighter is free and has the energy.
  virtual void OnSkillClick(int skillIndex);
  virtual void ActiveSkill(SKILL_INDEX /*skillIndex*/) {}

  /// Called by the match right after it creates the fighter.
  void Init(CHARACTER_TYPE aType, HeroInfo* pInfo, bool player);
  /// The opponent (looked up once).
  HeroController* GetTarget();

  STATE State() const { return state; }
  void SetState(STATE s);
  int AttackCount() const { return attackCount; }
  void SetAttackCount(int v);
  void SetIsGround(bool v);
  void SetIsMove(bool v);
  void SetIsBuff(bool v);
  void SetIsShield(bool v);

  /// Movement input, each axis -1 to 1.
  void SetMoveSpeed(Vector2 value);
  void StopMove();
  void BuffStart();
  void BuffEnd();
  void ShieldStart();
  void ShieldEnd();
  /// Requests the next strike of the combo.
  void AttackNormal();
  bool CanAttack() const { return state == STATE::IDLE || state == STATE::MOVE; }
  bool CanMove() const { return state == STATE::IDLE; }
  void SetGhostEffect(bool on);
  /// Trail on for `time` seconds of game time.
  Routine GhostEffect(float time);
  void CancelCombo() { SetAttackCount(0); }
  /// The strike's impact ("Hit" event of the strike animations).
  void EndAttack();
  /// The strike is over: the next one may start; after a full combo, not before its rest is over.
  void DelayAttack();

  // ---- damage (the receiving side) ----
  /// The single entry for damage.
  void GetHit(float damage, bool isStrongAttack, Vector2 attackForce, int pHitStyle, bool canShield,
              float hitTime);
  void LoseHP(float value);
  /// False while in SKILL3, SKILL4, ULTIMATE or DIE.
  bool CanHit() const;
  void HitCancel();
  /// Back to life with half hit points.
  void Revive();

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnTriggerEnter2D(Collider2D& other) override;
  void OnTriggerExit2D(Collider2D& other) override;
  void OnCollisionEnter2D(Collision2D& collision) override;

  /// The match that hosts this fighter, or nullptr in a bare fixture.
  GameManager* match() const;

 protected:
  Routine HitStop();
  Routine ProcessAttack();
  void OnAttackHit();
  void OnMoveUpdate();
  void OnBuffUpdate();
  void UpdateMoveAttack();
  void AutoFocus();
  void PlayModelState(std::string_view state, int layer = 0, float normalizedTime = 0);
  void SetTrigger(int id);

  // Animation parameters resolved once.
  int pIsGround_ = -1, pIsMove_ = -1, pIsBuff_ = -1, pIsShield_ = -1, pIsFight_ = -1, pAttackCount_ = -1,
      pMoveX_ = -1, pMoveY_ = -1, pHitNumb_ = -1, pIsHit_ = -1, pIsDeath_ = -1;
  bool comboRest_ = false;  // the pause after a full combo is running
};

}  // namespace vorlix
