/*
 * Flies thrown projectiles, settles what they touch and returns them to their pool. Init arms a
 * spawned object, Update moves it while armed, and OnDeactive disarms it, called by the lifetime
 * timer, a contact or a damage routine. Subclasses steer by overriding UpdateBullet or start
 * repeated damage from OnHitFighter. A null owner and a false isInit mark an ended projectile, so
 * a pooled one does nothing until its next Init. The beam and the explosion are separate
 * components with contact rules of their own.
 */
#include "skills/FlyBullet.h"

#include <cmath>

#include "fight/CameraForcus.h"
#include "fight/FXController.h"
#include "fight/FightServices.h"
#include "fight/GameManager.h"
#include "fight/HeroController.h"
#include "fight/MyPool.h"
#include "platform/core/Engine.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"

namespace vorlix {

namespace {
void ShakeNormal(Engine& e) {
  if (CameraForcus* cam = CameraForcus::Instance(e)) cam->Shake("ShakeNormal");
}
}  // namespace

HeroController* GetController(GameObject& touched) {
  if (auto* h = touched.GetComponent<HeroController>()) return h;
  if (auto* cb = touched.GetComponent<AnimationCallBack>()) return cb->controller;
  return nullptr;
}

// ---- FlyBullet ----

void FlyBullet::Awake() {
  if (!body) body = gameObject().GetComponent<Rigidbody2D>();
  collider_ = gameObject().GetComponent<Collider2D>();
}

void FlyBullet::SetSide(const HeroController* side) {
  if (collider_) collider_->side = side;
}

void FlyBullet::Init(float pSpeed, Vector2 dir, int pDamage, HeroController* pOwner,
                     HeroController* pTarget) {
  // Hit points start equal to the damage, so the stronger projectile wins a clash: 20 against 5
  // leaves the first with 15 hit points and ends the second, while 5 against 5 ends both.
  hp = damage = pDamage;
  owner = pOwner;
  SetSide(owner);
  target = pTarget;
  direction = dir;
  speed = pSpeed;
  // The lambda calls the virtual OnDeactive, so a subclass's own clean-up also runs when time is
  // up.
  Invoke("OnDeactive", timeExist, [this] { OnDeactive(); });
  isInit = true;
}

void FlyBullet::Update() {
  if (isInit) UpdateBullet();
}

void FlyBullet::UpdateBullet() {
  const Vector2 step = direction * (speed * time().deltaTime);
  if (body)
    body->MovePosition(body->position() + step);
  else
    transform().localPosition += Vector3(step);
}

void FlyBullet::OnTriggerEnter2D(Collider2D& other) {
  GameObject& obj = other.gameObject();
  if (obj.CompareTag("Player") && owner) {
    // This catches the thrower's own object; the controller test after it also catches the
    // thrower's animated model, which leads to the same controller.
    if (&obj == &owner->gameObject()) return;
    HeroController* controller = GetController(obj);
    if (!controller || controller == owner) return;
    const Vector2 force = isStrongAttack ? direction * 2500.f : Vector2{};
    controller->GetHit(static_cast<float>(damage), isStrongAttack, force, 3, true, 1);
    PlaySound(engine(), "skill_hit");
    // Unless notDestroy is set, the projectile ends here, and OnHitFighter below then runs with
    // the owner already null.
    if (!notDestroy) {
      ShowEndFx();
      OnDeactive();
    }
    ShakeNormal(engine());
    OnHitFighter(*controller);
  } else if (obj.CompareTag("Bullet")) {
    FlyBullet* bullet = obj.GetComponent<FlyBullet>();
    if (!bullet || bullet->owner == owner) return;
    // Both projectiles hear of their meeting: the first to hear settles it for both, and an ended
    // projectile (ended by this meeting or another one of the same step) trades nothing more.
    if (!owner || !bullet->owner) return;
    const double step = time().fixedTime;
    // The projectile that settles the meeting records it, and the other finds that record when its
    // own callback comes in the same step. Without it, two survivors would each lose hit points
    // twice.
    if (bullet->metLast_ == this && bullet->metAt_ == step) return;
    metLast_ = bullet;
    metAt_ = step;
    // Both values are read before either side is hit, so nothing one call does can change what the
    // other receives.
    const int mine = damage, theirs = bullet->damage;
    bullet->GetDamage(mine);
    GetDamage(theirs);
  } else if (obj.CompareTag("ground")) {
    OnHitGround(other);
  }
}

void FlyBullet::GetDamage(int d) {
  // A notDestroy projectile shrugs off others, without even a camera shake, yet still deals its
  // own damage to them.
  if (notDestroy) return;
  hp -= d;
  if (hp <= 0) {
    ShowEndFx();
    OnDeactive();
  }
  ShakeNormal(engine());
}

void FlyBullet::ShowEndFx() {
  if (!deactiveFx.empty()) MyPool::SpawnObj(engine(), poolName, deactiveFx, transform().position(), {});
  if (!soundFx.empty()) PlaySound(engine(), soundFx);
}

void FlyBullet::OnDeactive() {
  owner = nullptr;
  SetSide(nullptr);
  // The active test keeps a second call from returning the object twice.
  if (gameObject().activeInHierarchy()) MyPool::DespawnObj(engine(), poolName, transform());
  // Drops the lifetime timer, which could otherwise end the object's next flight early.
  CancelInvoke();
  isInit = false;
}

void FlyBullet::OnDisable() {
  // Put back by the pool or by its scene: it flies no more and hurts nobody until launched again.
  owner = nullptr;
  SetSide(nullptr);
  isInit = false;
}

// ---- FlyBulletTarget ----

void FlyBulletTarget::Init(float pSpeed, Vector2 dir, int pDamage, HeroController* pOwner,
                           HeroController* pTarget) {
  // The base launch comes first because it stores dir as the direction, which is then replaced by
  // dir turned up to 45 degrees either way. The offset is drawn before the angle; swapping the
  // draws would change a seeded fight.
  FlyBullet::Init(pSpeed, dir, pDamage, pOwner, pTarget);
  offset = {0, random().Range(-0.5f, 0.5f)};
  const float a = static_cast<float>(random().Range(-45, 45)) * kDeg2Rad;
  direction = {dir.x * std::cos(a) - dir.y * std::sin(a), dir.x * std::sin(a) + dir.y * std::cos(a)};
  canTargetEnemy = true;
}

void FlyBulletTarget::UpdateBullet() {
  if (target && body) {
    const Vector2 targetPos = target->body ? target->body->position() : target->transform().position().xy();
    const Vector2 to = targetPos + offset - body->position();
    const float len = to.Length();
    // Homing stays off until the next Init, so a projectile that misses flies past instead of
    // circling.
    if (len <= 3) canTargetEnemy = false;
    if (canTargetEnemy && len > 1e-5f)
      direction = Vector2::Lerp(direction, to / len, std::min(1.f, 5 * time().deltaTime));
  }
  FlyBullet::UpdateBullet();
}

// ---- damage over time ----

void SpiritBomb::OnHitFighter(HeroController& controller) {
  // Half speed keeps the bomb near its victim during the ticks; the doubling in TakeDamage
  // restores it. The contact hit and 19 ticks make 20 hits in about a second.
  speed *= 0.5f;
  StartRoutine(TakeDamage(&controller));
}

Routine SpiritBomb::TakeDamage(HeroController* c) {
  co_await Wait(0.05f);
  for (int i = 0; i < 19; ++i) {
    c->GetHit(static_cast<float>(damage), isStrongAttack, {}, 3, false, 3);
    PlaySound(engine(), "skill_hit");
    co_await Wait(0.05f);
  }
  speed *= 2;
  co_await Wait(1);
  if (!soundFx.empty()) PlaySound(engine(), soundFx);
  if (GameManager* gm = GameManager::Instance(engine()); gm && gm->spiritBombExp)
    gm->spiritBombExp->SetActive(true);
  co_await Wait(0.5f);
  OnDeactive();
}

void SpiritBomb::OnDeactive() {
  FlyBullet::OnDeactive();
  StopSound(engine(), "spiritbomb");
}

void MagicBall::OnHitFighter(HeroController& controller) {
  speed *= 0.25f;
  StartRoutine(TakeDamage(&controller));
}

Routine MagicBall::TakeDamage(HeroController* c) {
  co_await Wait(0.05f);
  for (int i = 0; i < 14; ++i) {
    c->GetHit(static_cast<float>(damage), isStrongAttack, {}, 3, false, 3);
    // Sounds on ticks 0, 4, 8 and 12 only.
    if (i % 4 == 0) PlaySound(engine(), "skill_hit");
    co_await Wait(0.05f);
  }
  OnDeactive();
  ShowEndFx();
}

void DiaBay::OnHitFighter(HeroController& controller) {
  speed *= 0.25f;
  StartRoutine(TakeDamage(&controller));
}

Routine DiaBay::TakeDamage(HeroController* c) {
  co_await Wait(0.08f);
  for (int i = 0; i < 10; ++i) {
    c->GetHit(static_cast<float>(damage), isStrongAttack, {}, 3, false, 3);
    PlaySound(engine(), "skill_hit");
    co_await Wait(0.08f);
  }
  // Undoes the quartering in OnHitFighter, so the last two seconds are flown at launch speed.
  speed *= 4;
  co_await Wait(2);
  OnDeactive();
}

void DiaBay::OnDeactive() {
  FlyBullet::OnDeactive();
  StopSound(engine(), "spiritbomb");
}

// ---- KameBullet ----

void KameBullet::Init(int pDamage, int pHitTime, HeroController* pOwner) {
  isInit = true;
  damage = pDamage;
  timeHit = pHitTime;
  owner = pOwner;
  tmpCount = 0;
  countDown = 0;
}

void KameBullet::OnTriggerEnter2D(Collider2D& other) {
  // A beam still waiting for Init has no owner, so contacts made during the wind-up are ignored.
  if (!other.gameObject().CompareTag("Player") || !owner) return;
  HeroController* c = GetController(other.gameObject());
  if (c && c != owner) target = c;
}

void KameBullet::Update() {
  if (!isInit) return;
  // Unscaled time keeps the hits 0.1 seconds apart for the player even in slow motion.
  const float dt = time().unscaledDeltaTime;
  if (target && tmpCount < timeHit) {
    if (waitCount <= 0) {
      ++tmpCount;
      waitCount = 0.1f;
      target->GetHit(static_cast<float>(damage), false, {}, 3, false, 1);
      PlaySound(engine(), "skill_hit");
    } else {
      waitCount -= dt;
    }
  } else if (target) {
    // After the last hit the beam lingers for one more interval; one that touched nobody ends
    // after 2.4 seconds instead.
    waitCount -= dt;
    if (waitCount <= 0) OnDeactive();
  } else {
    countDown += dt;
    if (countDown > 2.4f) OnDeactive();
  }
}

void KameBullet::OnDeactive() {
  owner = nullptr;
  target = nullptr;
  if (gameObject().activeInHierarchy()) MyPool::DespawnObj(engine(), poolName, transform());
  CancelInvoke();
  isInit = false;
  // Ending the beam also puts the game back to normal speed.
  SetTimeScale(engine(), 1);
  countDown = 0;
}

// ---- SkillExplosion ----

void SkillExplosion::Init(HeroController* pOwner, int pDamage) {
  owner = pOwner;
  damage = pDamage;
  // Rearms a blast reused from the pool, since its one hit set the flag.
  isExp = false;
}

void SkillExplosion::OnTriggerEnter2D(Collider2D& other) {
  if (isExp || !other.gameObject().CompareTag("Player") || !owner) return;
  HeroController* c = GetController(other.gameObject());
  if (!c || c == owner) return;
  // The push points from the thrower to the victim, not from the blast's centre.
  const Vector2 away = (c->transform().position().xy() - owner->transform().position().xy()).Normalized();
  c->GetHit(static_cast<float>(damage), true, away * 2500.f, 3, false, 3);
  if (CameraForcus* cam = CameraForcus::Instance(engine())) cam->Shake("ShakeNormal");
  isExp = true;
}

}  // namespace vorlix
