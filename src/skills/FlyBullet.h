#pragma once
// Everything a fighter throws: a pooled body that flies, decides on contact whom it hurts, meets
// other projectiles, shows its end effect and returns itself to its pool.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace vorlix {

class HeroController;
class Rigidbody2D;
class GameObject;

/// The fighter behind a touched object: its HeroController, or the one of the animated model.
HeroController* GetController(GameObject& touched);

class FlyBullet : public Component {
 public:
  float speed = 0;
  Vector2 direction{};
  int damage = 0;
  int hp = 0;
  HeroController* owner = nullptr;
  HeroController* target = nullptr;
  std::string poolName = "Goku";
  Rigidbody2D* body = nullptr;
  bool isStrongAttack = false;
  bool notDestroy = false;
  std::string deactiveFx;
  bool isInit = false;
  float timeExist = 3;
  std::string soundFx;

  /// Launches along the unit `dir` and hands over the damage of each hit.
  virtual void Init(float pSpeed, Vector2 dir, int pDamage, HeroController* pOwner, HeroController* pTarget);
  /// Ends the projectile and returns it to its pool; safe on an ended one.
  virtual void OnDeactive();
  virtual void UpdateBullet();
  virtual void OnHitFighter(HeroController& /*controller*/) {}
  virtual void OnHitGround(Collider2D& /*other*/) {}
  /// Damage received from another projectile.
  virtual void GetDamage(int d);
  void ShowEndFx();

  void Awake() override;
  void Update() override;
  void OnTriggerEnter2D(Collider2D& other) override;
  void OnDisable() override;

 private:
  /// Its thrower's projectiles meet it without effect, so they are kept from touching it at all.
  void SetSide(const HeroController* side);
  Collider2D* collider_ = nullptr;
  const FlyBullet* metLast_ = nullptr;  // the projectile this one last traded damage with
  double metAt_ = -1;                   // and the physics step of that meeting
};

/// Curves toward a point near its target, then flies straight once within 3 units.
class FlyBulletTarget : public FlyBullet {
 public:
  Vector2 offset{};
  bool canTargetEnemy = true;
  void Init(float pSpeed, Vector2 dir, int pDamage, HeroController* pOwner, HeroController* pTarget) override;
  void UpdateBullet() override;
};

/// On touching a fighter: slows down and deals quick ticks, then speeds off and bursts.
class SpiritBomb : public FlyBullet {
 public:
  void OnHitFighter(HeroController& controller) override;
  void OnDeactive() override;

 private:
  Routine TakeDamage(HeroController* targetController);
};

class MagicBall : public FlyBullet {
 public:
  void OnHitFighter(HeroController& controller) override;

 private:
  Routine TakeDamage(HeroController* targetController);
};

class DiaBay : public FlyBullet {
 public:
  void OnHitFighter(HeroController& controller) override;
  void OnDeactive() override;

 private:
  Routine TakeDamage(HeroController* targetController);
};

/// A beam that stays where its routine put it and ticks damage on the first fighter it touches.
class KameBullet : public Component {
 public:
  int damage = 0;
  int timeHit = 0;
  HeroController* owner = nullptr;
  HeroController* target = nullptr;
  std::string poolName = "Goku";
  bool isInit = false;
  int tmpCount = 0;
  float waitCount = 0;
  float countDown = 0;

  void Init(int pDamage, int pHitTime, HeroController* pOwner);
  virtual void OnDeactive();
  void Update() override;
  void OnTriggerEnter2D(Collider2D& other) override;
};

/// A blast that hits the first fighter touching it once, with knock-back.
class SkillExplosion : public Component {
 public:
  HeroController* owner = nullptr;
  int damage = 0;
  bool isExp = false;

  void Init(HeroController* pOwner, int pDamage);
  void OnTriggerEnter2D(Collider2D& other) override;
};

}  // namespace vorlix
