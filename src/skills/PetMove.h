#pragma once
// Pets: a small companion floats near its fighter and at a fixed interval launches an attack of
// its own at the opponent. Their attack objects belong to the pet and are reused.
#include <array>
#include <string>

#include "data/CharacterType.h"
#include "fight/PetStarter.h"
#include "fight/PhysicsLayers.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace vorlix {

class HeroController;
class Animator;
class ParticleEffect;
class Rigidbody2D;

class PetMove : public PetStarter {
 public:
  PET_TYPE typePet = NoPet;
  std::string animationName;
  bool isPlayer = false;
  Transform* posTarget = nullptr;
  Transform* posEnemy = nullptr;
  HeroController* player = nullptr;
  HeroController* enemy = nullptr;
  GameObject* bulletChyaotze = nullptr;
  GameObject* bulletKaron = nullptr;
  GameObject* bulletPuer = nullptr;
  std::array<GameObject*, 5> bulletUlong{};
  static constexpr std::array<float, 5> timeAtt{0, 12, 10, 8, 15};
  Vector2 dirMove{};
  float speedMove = 2;
  bool checkMoveFree = false;
  bool moveFree = false;
  Vector3 posEnd{};
  float speedMoveFree = 1;
  Transform* m_tranForm = nullptr;
  Animator* animPet = nullptr;
  Vector3 dirPet1{0.3f, 0.3f, 0.3f};
  Vector3 dirPet2{-0.3f, 0.3f, 0.3f};

  void CallStart(int petType, HeroController* owner, HeroController* target) override;
  void Attack();
  void RandomPosEnd();
  void Awake() override;
  void Update() override;
};

/// Base of the pet attack objects that hurt fighters.
class BulletPet : public Component {
 public:
  bool isPlayer = false;
  ParticleEffect* FxExplosive = nullptr;
  HeroController* owner = nullptr;
  HeroController* target = nullptr;
  int damage = 10;
  bool isStrongAttack = false;
  bool notDestroy = false;
  Vector2 direction{};
  std::string soundFx;

  void CallStart(HeroController* pOwner, HeroController* pTarget);
  virtual void OnHitFighter() {}
  virtual void OnDeactive();
  virtual void GetDamage();
  void ShowEndFx();
  void OnTriggerEnter2D(Collider2D& other) override;
};

/// OoLong's falling objects.
class BulletPetUlong : public BulletPet {
 public:
  void Launch();
};

/// Puar's thrown object.
class BulletPetPuer : public BulletPet {
 public:
  Transform* posTarget = nullptr;
  float force = 6;
  bool checkMove = false;
  Vector2 dir{};
  Rigidbody2D* m_rig = nullptr;
  void Launch(Transform* target);
  void OnHitFighter() override { checkMove = false; }
};

/// Chaozu's homing object.
class BulletPetChyaotze : public BulletPet {
 public:
  Transform* posTarget = nullptr;
  float speed = 18;
  bool checkMove = false;
  Vector2 dir{};
  void Launch(Transform* target);
  void OnHitFighter() override;
  void Update() override;
};

/// Bursts on a physical collision with a fighter of the other side; deals nothing itself.
class BulletPetDrone3 : public Component {
 public:
  bool isPlayer = false;
  GameObject* FxExplosive = nullptr;
  float force = 20;
  bool checkMove = false;
  Vector2 dir{};
  void CallStart() {}
  void OnCollisionEnter2D(Collision2D& collision) override;
};

/// Notes a trigger touch by a fighter of the other side and hides after five seconds.
class BulletPetDrone4 : public Component {
 public:
  bool isPlayer = false;
  bool checkHit = false;
  void CallStart();
  void OnTriggerEnter2D(Collider2D& other) override;
};

/// The menu's pet, wandering between a far and a near band beside the hero.
class PetMenuMove : public Component {
 public:
  Vector3 posEnd{};
  float timeMove = 4;
  Transform* m_tranForm = nullptr;
  void Start() override;
  void RandomPosEnd();

 private:
  void Move();
};

}  // namespace vorlix

namespace vorlix {

/// Kolin's attack: a circle of sacred light on the opponent's spot that, half a second later,
/// dazes (staggers without damage) a fighter of the other side still standing in it.
class KolinTrap : public Component {
 public:
  int victimLayer = kEnemyLayer;  ///< the physics layer of the side it dazes
  float armTime = 0.5f;           ///< seconds before it springs
  float stunTime = 1.0f;          ///< how long the daze lasts
  float lifetime = 1.2f;          ///< seconds until it fades
  bool sprung = false;
  HeroController* inside = nullptr;  ///< the fighter of the other side standing in the circle
  int insideColliders = 0;           ///< how many of its colliders (body, hit box) overlap it

  void OnEnable() override;
  void OnTriggerEnter2D(Collider2D& other) override;
  void OnTriggerExit2D(Collider2D& other) override;
};

}  // namespace vorlix
