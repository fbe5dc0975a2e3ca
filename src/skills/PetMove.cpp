/*
 * Lets a companion trail its fighter and launch attack objects at the opponent on a repeating
 * timer, and gives those objects, a delayed stun circle and the menu's wandering pet their
 * behaviour. PetMove::CallStart takes both fighters and starts the timer; Attack then places a
 * stored object, activates it and, for three of the pet kinds, hands it owner and target before
 * launching it. Contacts arrive through trigger and collision callbacks. Attack objects are
 * switched off rather than destroyed, so state left from the last use has to be set anew.
 */
#include "skills/PetMove.h"

#include <cmath>

#include "art/WorldShape.h"
#include "fight/CameraForcus.h"
#include "fight/FightServices.h"
#include "fight/HeroController.h"
#include "fight/PhysicsLayers.h"
#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/ParticleEffect.h"
#include "platform/tween/Tweens.h"
#include "skills/FlyBullet.h"

namespace vorlix {

namespace {
void ShakeNormal(Engine& e) {
  if (CameraForcus* cam = CameraForcus::Instance(e)) cam->Shake("ShakeNormal");
}
}  // namespace

// ---- PetMove ----

void PetMove::Awake() {
  m_tranForm = &transform();
  if (!animPet) animPet = gameObject().GetComponentInChildren<Animator>(true);
}

// Can be called again for another pet or opponent: the old timer is cancelled before a new one
// starts, so attacks don't pile up. With petType 1 the first attack comes after 3 seconds and
// later ones 12 seconds apart.
void PetMove::CallStart(int petType, HeroController* owner, HeroController* target) {
  posTarget = owner ? &owner->transform() : nullptr;
  posEnemy = target ? &target->transform() : nullptr;
  player = owner;
  enemy = target;
  typePet = static_cast<PET_TYPE>(petType);
  animationName = std::string(PetName(typePet)) + "_Attack";
  if (auto* look = gameObject().GetComponentInChildren<WorldShape>(true))
    look->creature = std::string(PetName(typePet));
  if (animPet) animPet->Play(animationName, 0, 0);
  checkMoveFree = false;
  // Type 0 and types outside the table give 0, which means no attack timer.
  const float every = petType >= 0 && petType < 5 ? timeAtt[static_cast<std::size_t>(petType)] : 0;
  CancelInvoke("Attack");
  if (every > 0) InvokeRepeating("Attack", 3, every, [this] { Attack(); });
}

// Switches between following and roaming with a gap between the limits: roaming starts under 2
// units from the fighter and following resumes beyond 3, so the pet doesn't flip state at a single
// border. In between, a roaming pet holds its place.
void PetMove::Update() {
  if (!posTarget) return;
  const float dt = time().deltaTime;
  Transform& t = transform();
  if (!checkMoveFree) {
    // The direction isn't normalized, so speed grows with distance: 4 units away at speedMove 2
    // gives 8 units per second, easing off as the pet closes in.
    dirMove = (posTarget->position() - t.position()).xy();
    t.SetPosition(t.position() + Vector3(dirMove * (speedMove * dt)));
  }
  const float dist = Vector2::Distance(t.position().xy(), posTarget->position().xy());
  if (dist < 2) {
    checkMoveFree = true;
    if (moveFree) {
      if (Vector2::Distance(t.position().xy(), posEnd.xy()) < 0.5f) moveFree = false;
    } else {
      RandomPosEnd();
    }
    dirMove = (posEnd - t.position()).xy();
    t.SetPosition(t.position() + Vector3(dirMove * (speedMoveFree * dt)));
  }
  if (Vector2::Distance(t.position().xy(), posTarget->position().xy()) > 3) {
    checkMoveFree = false;
    moveFree = false;
  }
  if (posEnemy) t.localScale = t.position().x > posEnemy->position().x ? dirPet2 : dirPet1;
}

// Picks a goal on the other side of the fighter, so the pet crosses over: with the fighter at x 5
// and the pet at x 4, the goal lies at x 7 to 8 and up to 3 units above the fighter.
void PetMove::RandomPosEnd() {
  moveFree = true;
  const Vector3 owner = posTarget ? posTarget->position() : Vector3{};
  const float dx =
      transform().position().x <= owner.x ? random().Range(2.f, 3.f) : random().Range(-3.f, -2.f);
  const float dy = random().Range(0.f, 3.f);
  posEnd = {owner.x + dx, owner.y + dy, 0};
}

void PetMove::Attack() {
  if (animPet) animPet->Play(animationName, 0, 0);
  if (!enemy) return;
  const Vector3 foe = enemy->transform().position();
  switch (typePet) {
    case OoLong: {
      // Columns around the opponent: for an opponent at x 1 they are 1, -1.5, -4, 3.5 and 6, all
      // starting 10 units higher.
      static constexpr float kOffsets[] = {0, -2.5f, -5, 2.5f, 5};
      for (std::size_t i = 0; i < bulletUlong.size(); ++i)
        if (bulletUlong[i]) bulletUlong[i]->transform().SetPosition({foe.x + kOffsets[i], foe.y + 10, 0});
      for (GameObject* b : bulletUlong) {
        if (!b) continue;
        b->SetActive(true);
        if (auto* bp = b->GetComponent<BulletPetUlong>()) {
          // Needed at each launch, because OnDeactive clears the owner and an object without one
          // ignores fighters.
          bp->CallStart(player, enemy);
          bp->Launch();
        }
      }
      break;
    }
    case Puar:
      if (bulletPuer) {
        bulletPuer->transform().SetPosition(transform().position());
        bulletPuer->SetActive(true);
        if (auto* bp = bulletPuer->GetComponent<BulletPetPuer>()) {
          bp->CallStart(player, enemy);
          bp->Launch(&enemy->transform());
        }
      }
      break;
    case Chaozu:
      if (bulletChyaotze) {
        bulletChyaotze->transform().SetPosition(transform().position());
        bulletChyaotze->SetActive(true);
        if (auto* bp = bulletChyaotze->GetComponent<BulletPetChyaotze>()) {
          bp->CallStart(player, enemy);
          bp->Launch(&enemy->transform());
        }
      }
      break;
    case Kolin:
      if (bulletKaron) {
        bulletKaron->SetActive(false);  // an object still out is restarted
        bulletKaron->transform().SetPosition(foe);
        bulletKaron->SetActive(true);
      }
      break;
    default:
      break;
  }
}

// ---- BulletPet ----

void BulletPet::CallStart(HeroController* pOwner, HeroController* pTarget) {
  owner = pOwner;
  target = pTarget;
}

void BulletPet::OnDeactive() {
  owner = nullptr;
  CancelInvoke();
}

void BulletPet::GetDamage() {
  if (notDestroy) return;
  ShowEndFx();
  OnDeactive();
  ShakeNormal(engine());
}

void BulletPet::ShowEndFx() {
  if (FxExplosive) {
    FxExplosive->transform().SetPosition(transform().position());
    FxExplosive->gameObject().SetActive(true);
    FxExplosive->Play(true);
  }
  if (!soundFx.empty()) PlaySound(engine(), soundFx);
  gameObject().SetActive(false);
}

// The own fighter is filtered twice: by object, then by controller, which also catches another
// object that resolves to the same fighter. A bullet of a different owner takes this object's
// damage, and this object in turn is used up unless notDestroy is set.
void BulletPet::OnTriggerEnter2D(Collider2D& other) {
  GameObject& obj = other.gameObject();
  if (obj.CompareTag("Player") && owner) {
    log().Debug("va cham : {}", obj.name);
    if (&obj == &owner->gameObject()) return;
    HeroController* c = GetController(obj);
    if (!c || c == owner) return;
    // Only a strong attack pushes: direction (0.6, 0.8) gives (1500, 2000), a normal one passes a
    // zero vector.
    c->GetHit(static_cast<float>(damage), isStrongAttack, isStrongAttack ? direction * 2500.f : Vector2{}, 3,
              true, 1);
    PlaySound(engine(), "skill_hit");
    if (!notDestroy) {
      ShowEndFx();
      OnDeactive();
    }
    ShakeNormal(engine());
    // Also runs when notDestroy is set; the homing object relies on it to stop and switch itself
    // off in that case.
    OnHitFighter();
  } else if (obj.CompareTag("Bullet")) {
    FlyBullet* bullet = obj.GetComponent<FlyBullet>();
    if (!bullet || bullet->owner == owner) return;
    bullet->GetDamage(damage);
    GetDamage();
  }
}

void BulletPetUlong::Launch() {
  if (auto* rb = gameObject().GetComponent<Rigidbody2D>()) {
    // A reused body may still be moving, and an impulse adds to the velocity it already has.
    rb->SetVelocity({0, 0});
    rb->AddForce({0, -3}, ForceMode2D::Impulse);
  }
}

void BulletPetPuer::Launch(Transform* t) {
  posTarget = t;
  if (!m_rig) m_rig = gameObject().GetComponent<Rigidbody2D>();
  checkMove = true;
  // Aimed once, at launch, with no steering afterwards. A target 3 right and 4 up gives (0.6,
  // 0.8), so force 6 makes the impulse (3.6, 4.8); without a target it goes right.
  dir = t ? (t->position() - transform().position()).xy().Normalized() : Vector2{1, 0};
  if (m_rig) {
    m_rig->SetVelocity({0, 0});
    m_rig->AddForce(dir * force, ForceMode2D::Impulse);
  }
}

void BulletPetChyaotze::Launch(Transform* t) {
  posTarget = t;
  checkMove = true;
}

void BulletPetChyaotze::OnHitFighter() {
  checkMove = false;
  gameObject().SetActive(false);
}

void BulletPetChyaotze::Update() {
  if (!checkMove || !posTarget) return;
  // Aimed afresh every frame, which makes it home in. At speed 18 a frame of 1/60 second moves it
  // 0.3 units.
  dir = (posTarget->position() - transform().position()).xy().Normalized();
  transform().SetPosition(transform().position() + Vector3(dir * (speed * time().deltaTime)));
}

void BulletPetDrone3::OnCollisionEnter2D(Collision2D& collision) {
  if (!collision.gameObject) return;
  const int layer = collision.gameObject->layer;
  if (layer != (isPlayer ? kObstacleLayer : kPlayerLayer)) return;
  if (FxExplosive) {
    FxExplosive->transform().SetPosition(transform().position());
    FxExplosive->SetActive(true);
  }
  gameObject().SetActive(false);
}

void BulletPetDrone4::CallStart() {
  checkHit = false;
  Invoke("Hide", 5, [this] { gameObject().SetActive(false); });
}

void BulletPetDrone4::OnTriggerEnter2D(Collider2D& other) {
  if (other.gameObject().layer == (isPlayer ? kObstacleLayer : kPlayerLayer)) checkHit = true;
}

// ---- KolinTrap ----

void KolinTrap::OnEnable() {
  // The object is reused, so a fighter and a collider count from the last activation must not
  // carry over.
  sprung = false;
  inside = nullptr;
  insideColliders = 0;
  // The circle is tested once, at armTime: a fighter who has left by then escapes, and one who
  // enters later isn't dazed.
  Invoke("Spring", armTime, [this] {
    sprung = true;
    if (inside && inside->CanHit()) {
      inside->Stun(stunTime);
      PlaySound(engine(), "skill_hit");
      if (auto* fx = gameObject().GetComponentInChildren<ParticleEffect>()) fx->Play(true);
    }
  });
  Invoke("Fade", lifetime, [this] { gameObject().SetActive(false); });
}

void KolinTrap::OnTriggerEnter2D(Collider2D& other) {
  if (!other.gameObject().CompareTag("Player") || other.gameObject().layer != victimLayer) return;
  HeroController* c = GetController(other.gameObject());
  if (!c) return;
  // One fighter is tracked at a time, and a different one restarts the count. Body and hit box
  // entering make 2; the body leaving makes 1, still inside; the hit box leaving makes 0 and
  // clears the fighter.
  if (c != inside) {
    inside = c;
    insideColliders = 0;
  }
  ++insideColliders;
}

void KolinTrap::OnTriggerExit2D(Collider2D& other) {
  if (!other.gameObject().CompareTag("Player") || GetController(other.gameObject()) != inside) return;
  // A fighter leaving with its body while its hit box still stands in the circle is still in it.
  if (--insideColliders <= 0) {
    inside = nullptr;
    insideColliders = 0;
  }
}

// ---- PetMenuMove ----

void PetMenuMove::Start() {
  m_tranForm = &transform();
  Move();
}

void PetMenuMove::Move() {
  RandomPosEnd();
  // Each finished move starts the next, so the wandering goes on without an Update.
  Tweens::Of(engine()).MoveLocal(transform(), posEnd, timeMove).OnComplete([this] { Move(); });
}

void PetMenuMove::RandomPosEnd() {
  // Testing the previous goal makes the bands alternate: from x 0 the goal falls in -3 to -2.5,
  // then in -1.5 to -1, then back. The sign of z alternates the same way.
  const float x = posEnd.x > -2 ? random().Range(-3.f, -2.5f) : random().Range(-1.5f, -1.f);
  const float y = random().Range(-0.5f, 1.5f);
  const float z = posEnd.z > 0 ? random().Range(-0.5f, -0.1f) : random().Range(0.1f, 0.5f);
  posEnd = {x, y, z};
}

}  // namespace vorlix
