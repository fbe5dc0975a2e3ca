/*
 * Assembles a fight pet for one side: a root with movement and animator, a drawn body beneath it,
 * and a separate holder with its attack objects. The attack objects are made in advance and left
 * switched off, and their addresses are stored in the pet's PetMove, which is how that component
 * reaches them. The side flag picks the names, the starting x, the shot direction and the layer
 * the trap looks for.
 */
#include "scenes/PetTemplates.h"

#include <string>

#include "art/WorldShape.h"
#include "fight/PhysicsLayers.h"
#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/ParticleEffect.h"
#include "scenes/GameContent.h"
#include "skills/PetMove.h"

namespace vorlix {

namespace {

// The colour fades to the same hue at zero alpha, so the particles dissolve instead of turning
// dark. The object is returned switched off, so a caller that wants it visible must switch it on.
GameObject& Burst(Scene& s, GameObject& parent, const char* name, Color c) {
  GameObject& o = s.Create(name, &parent);
  auto& p = o.AddComponent<ParticleEffect>();
  ParticleSettings ps;
  ps.color = c;
  ps.endColor = {c.r, c.g, c.b, 0};
  ps.burstCount = 18;
  ps.speed = 5;
  ps.lifetime = 0.4f;
  p.Setup(ps, 24);
  o.SetActive(false);
  return o;
}

// T must have FxExplosive and soundFx members, since both are filled in here for whichever bullet
// type is asked for.
template <typename T>
T& AttackObject(Scene& s, GameObject& pet, const std::string& name, ShapeKind kind, Color c, float size,
                bool dynamic, float gravity) {
  GameObject& o = s.Create(name, &pet);
  o.layer = kPetLayer;
  auto& shape = o.AddComponent<WorldShape>();
  shape.kind = kind;
  shape.color = c;
  shape.size = {size, size};
  shape.order = 22;
  auto& rb = o.AddComponent<Rigidbody2D>();
  rb.SetBodyType(dynamic ? RigidbodyType2D::Dynamic : RigidbodyType2D::Kinematic);
  rb.SetGravityScale(gravity);
  auto& col = o.AddComponent<CircleCollider2D>();
  // Half the drawn size, so the hit circle matches the picture: a size of 0.7 gives a radius of
  // 0.35.
  col.radius = size * 0.5f;
  col.isTrigger = true;
  T& bullet = o.AddComponent<T>();
  // The burst is a sibling of the bullet, not its child, so switching the bullet off does not hide
  // the explosion with it.
  bullet.FxExplosive = Burst(s, pet, (name + "Fx").c_str(), c).template GetComponent<ParticleEffect>();
  bullet.soundFx = "small_explosion";
  o.SetActive(false);
  return bullet;
}

}  // namespace

GameObject& BuildPet(Scene& s, const GameContent& content, bool playerSide) {
  GameObject& pet = s.Create(playerSide ? "pet" : "pet2");
  pet.transform().localPosition = {playerSide ? -6.f : 6.f, 2, 0};
  // The body is a child so the pet's animations can bob and spin it while the pet itself moves,
  // mirrors and scales to a third (0.3) of its drawn size.
  GameObject& body = s.Create("Body", &pet);
  auto& look = body.AddComponent<WorldShape>();
  look.kind = ShapeKind::Creature;
  look.size = {3.4f, 3.4f};
  look.order = 12;
  auto& move = pet.AddComponent<PetMove>();
  move.isPlayer = playerSide;
  move.animPet = &pet.AddComponent<Animator>();
  move.animPet->SetController(content.anims.Controller("pet"));

  // The attack objects live beside the pet (not under it: they fly off on their own).
  GameObject& holder = s.Create(playerSide ? "petAttacks" : "pet2Attacks");
  for (int i = 0; i < 5; ++i) {
    // A dynamic body under full gravity, unlike the kinematic "bulletChyaotze" below, which has a
    // gravity scale of 0.
    auto& b = AttackObject<BulletPetUlong>(s, holder, "bulletUlong" + std::to_string(i), ShapeKind::Ball,
                                           {1, 0.55f, 0.75f, 1}, 0.7f, true, 1);
    b.damage = 6;
    move.bulletUlong[static_cast<std::size_t>(i)] = &b.gameObject();
  }
  auto& puer = AttackObject<BulletPetPuer>(s, holder, "bulletPuer", ShapeKind::Ball, {0.55f, 0.75f, 1, 1},
                                           0.8f, true, 0.6f);
  puer.damage = 14;
  puer.isStrongAttack = true;
  // Points across the arena: the player's pet starts at x = -6 and shoots towards +x, the other
  // starts at 6 and shoots towards -x.
  puer.direction = {playerSide ? 1.f : -1.f, 0};
  move.bulletPuer = &puer.gameObject();
  auto& chao = AttackObject<BulletPetChyaotze>(s, holder, "bulletChyaotze", ShapeKind::Bolt,
                                               {1, 0.95f, 0.7f, 1}, 0.6f, false, 0);
  chao.damage = 10;
  move.bulletChyaotze = &chao.gameObject();

  GameObject& kolin = s.Create("bulletKaron", &holder);
  auto& kShape = kolin.AddComponent<WorldShape>();
  kShape.kind = ShapeKind::Blast;
  kShape.color = {0.75f, 1, 0.85f, 0.8f};
  kShape.size = {2.2f, 2.2f};
  kShape.order = 6;
  auto& kRb = kolin.AddComponent<Rigidbody2D>();
  kRb.SetBodyType(RigidbodyType2D::Kinematic);
  auto& kCol = kolin.AddComponent<CircleCollider2D>();
  kCol.radius = 1.1f;
  kCol.isTrigger = true;
  kolin.layer = kPetLayer;
  auto& trap = kolin.AddComponent<KolinTrap>();
  // The trap looks for the opposite side's fighter, hence the negated flag.
  trap.victimLayer = FighterLayer(!playerSide);
  // The sparkle is a child with its own flag on, so it shows and hides together with the trap.
  Burst(s, kolin, "kolinSparkle", {0.8f, 1, 0.9f, 1}).SetActive(true);
  kolin.SetActive(false);
  move.bulletKaron = &kolin;
  return pet;
}

}  // namespace vorlix
