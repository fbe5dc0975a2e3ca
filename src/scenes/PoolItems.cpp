/*
 * Turns the pool content into object templates. Registration walks the pools, reads and checks an
 * item's settings, and gives the engine a function that builds the object on demand; no game
 * object is created at that point. The builder then puts together the look, an optional body and
 * collider, the behaviour script and the optional sparks and timed recycling. The behaviour name
 * steers most of this, so it must agree between the checked list and the branches that add
 * scripts.
 */
#include "scenes/PoolItems.h"

#include "art/WorldShape.h"
#include "fight/PhysicsLayers.h"
#include "fight/SmallEffects.h"
#include "platform/core/Engine.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/pool/PoolContent.h"
#include "platform/render/ParticleEffect.h"
#include "skills/FlyBullet.h"

namespace vorlix {

namespace {

// The cases map one to one. The return after the switch covers a value outside the enum, which
// would otherwise run off the end of the function.
ShapeKind KindOf(PoolLookKind k) {
  switch (k) {
    case PoolLookKind::Bolt:
      return ShapeKind::Bolt;
    case PoolLookKind::Beam:
      return ShapeKind::Beam;
    case PoolLookKind::Ball:
      return ShapeKind::Ball;
    case PoolLookKind::Disc:
      return ShapeKind::Disc;
    case PoolLookKind::Blast:
      return ShapeKind::Blast;
    case PoolLookKind::Flash:
      return ShapeKind::Flash;
    case PoolLookKind::Aura:
      return ShapeKind::Aura;
    case PoolLookKind::Effect:
      return ShapeKind::Effect;
  }
  return ShapeKind::Effect;
}

/// What a projectile's settings say, checked once when the content is read.
struct ItemSettings {
  // The default makes a purely visual item, with no rigid body and no behaviour script.
  std::string behaviour = "Effect";  // FlyBullet, FlyBulletTarget, SpiritBomb, MagicBall, DiaBay, KameBullet,
                                     // SkillExplosion, Effect
  float timeExist = 3;
  bool notDestroy = false;
  bool isStrongAttack = false;
  std::string deactiveFx;
  std::string soundFx;
  std::string collider = "none";  // circle, box, none
  // A box uses both numbers as width and height; a circle takes x as its diameter and ignores y.
  Vector2 colliderSize{0.5f, 0.5f};
  Vector2 colliderOffset{};
  float recycleAfter = 0;  // effects: seconds before AutoRecycle gives them back (0 = the code does)
  bool sparks = false;     // effects: a particle burst when they appear
};

// Keys that are absent keep the defaults of ItemSettings, since those are passed as the fallback
// or repeated as literals.
ItemSettings ReadSettings(const PoolItemDef& def) {
  ItemSettings s;
  // An item without a settings block is valid and becomes a plain effect with no collider, sparks
  // or timed recycling.
  if (!def.settings) return s;
  const ContentNode& n = *def.settings;
  // A new setting has to be listed here as well as read below.
  n.AllowOnly({"behaviour", "timeExist", "notDestroy", "isStrongAttack", "deactiveFx", "soundFx", "collider",
               "colliderSize", "colliderOffset", "recycleAfter", "sparks"});
  s.behaviour = n.String("behaviour", s.behaviour);
  // A behaviour added here also needs a branch in AddFlyBullet or in the builder below. Without
  // one it would pass this check and get a projectile's body but no script to drive it.
  static const char* kKnown[] = {"FlyBullet", "FlyBulletTarget", "SpiritBomb",     "MagicBall",
                                 "DiaBay",    "KameBullet",      "SkillExplosion", "Effect"};
  bool known = false;
  for (const char* k : kKnown) known |= s.behaviour == k;
  // Bad names are reported while the content is being registered, not when the item first appears
  // in a fight.
  if (!known) n.Fail("unknown behaviour \"" + s.behaviour + "\"");
  s.timeExist = n.Float("timeExist", s.timeExist);
  s.notDestroy = n.Bool("notDestroy", s.notDestroy);
  s.isStrongAttack = n.Bool("isStrongAttack", s.isStrongAttack);
  s.deactiveFx = n.String("deactiveFx", "");
  s.soundFx = n.String("soundFx", "");
  s.collider = n.String("collider", s.collider);
  if (s.collider != "circle" && s.collider != "box" && s.collider != "none")
    n.Fail("collider must be \"circle\", \"box\" or \"none\"");
  if (n.Has("colliderSize")) {
    auto v = n.FloatArray("colliderSize", 2);
    s.colliderSize = {v[0], v[1]};
  }
  if (n.Has("colliderOffset")) {
    auto v = n.FloatArray("colliderOffset", 2);
    s.colliderOffset = {v[0], v[1]};
  }
  s.recycleAfter = n.Float("recycleAfter", 0);
  s.sparks = n.Bool("sparks", false);
  return s;
}

// Returns the base type so the caller can fill the shared fields once for all five kinds. Null
// means the behaviour is not one of them, which is the normal result for "KameBullet",
// "SkillExplosion" and "Effect".
FlyBullet* AddFlyBullet(GameObject& o, const std::string& behaviour) {
  if (behaviour == "FlyBullet") return &o.AddComponent<FlyBullet>();
  if (behaviour == "FlyBulletTarget") return &o.AddComponent<FlyBulletTarget>();
  if (behaviour == "SpiritBomb") return &o.AddComponent<SpiritBomb>();
  if (behaviour == "MagicBall") return &o.AddComponent<MagicBall>();
  if (behaviour == "DiaBay") return &o.AddComponent<DiaBay>();
  return nullptr;
}

}  // namespace

// The settings are read once per item here, and the builder reuses the result for each object it
// makes.
void RegisterPoolItemTemplates(Engine& engine, const PoolContent& pools) {
  for (const PoolDef& pool : pools.pools) {
    for (const PoolItemDef& def : pool.items) {
      const ItemSettings s = ReadSettings(def);
      const PoolItemLook look = def.look;
      const std::string poolName = pool.name;
      // The builder runs later, so it captures copies of the settings, look and names. Capturing
      // the loop's references instead would leave them dangling once this function returns.
      engine.RegisterTemplate(def.templateName,
                              [s, look, poolName, name = def.name](Scene& scene) -> GameObject& {
                                GameObject& o = scene.Create(name);
                                auto& shape = o.AddComponent<WorldShape>();
                                shape.kind = KindOf(look.kind);
                                shape.color = look.colour;
                                shape.size = look.size;
                                // Auras get a low order so they lie behind things such as a pet's
                                // body at 12, while other looks at 20 are drawn in front of it.
                                shape.order = look.kind == PoolLookKind::Aura ? 4 : 20;
                                // Anything but "Effect" counts, so "SkillExplosion" and
                                // "KameBullet" get the tag, layer and body as well.
                                const bool projectile = s.behaviour != "Effect";
                                if (projectile) {
                                  o.tag = "Bullet";
                                  o.layer = kProjectileLayer;
                                  auto& rb = o.AddComponent<Rigidbody2D>();
                                  // A kinematic body still takes part in trigger contacts but is
                                  // not pushed around by forces or collisions, so its path is left
                                  // to the behaviour script.
                                  rb.SetBodyType(RigidbodyType2D::Kinematic);
                                  rb.SetGravityScale(0);
                                  rb.SetFreezeRotation(true);
                                }
                                // The collider depends on its own setting and not on the
                                // behaviour, so an effect can have one too. With colliderSize 0.8,
                                // 0.3 a circle gets radius 0.4, while a box is 0.8 by 0.3.
                                if (s.collider == "circle") {
                                  auto& c = o.AddComponent<CircleCollider2D>();
                                  c.radius = s.colliderSize.x * 0.5f;
                                  c.offset = s.colliderOffset;
                                  c.isTrigger = true;
                                } else if (s.collider == "box") {
                                  auto& c = o.AddComponent<BoxCollider2D>();
                                  c.size = s.colliderSize;
                                  c.offset = s.colliderOffset;
                                  c.isTrigger = true;
                                }
                                // The pointer is null for the behaviours handled in the branches
                                // below; "Effect" matches none of them and gets no script.
                                if (FlyBullet* fly = AddFlyBullet(o, s.behaviour)) {
                                  fly->poolName = poolName;
                                  fly->timeExist = s.timeExist;
                                  fly->notDestroy = s.notDestroy;
                                  fly->isStrongAttack = s.isStrongAttack;
                                  fly->deactiveFx = s.deactiveFx;
                                  fly->soundFx = s.soundFx;
                                } else if (s.behaviour == "KameBullet") {
                                  // Takes the pool name alone; timeExist, notDestroy,
                                  // isStrongAttack, deactiveFx and soundFx are not passed on to
                                  // this behaviour.
                                  o.AddComponent<KameBullet>().poolName = poolName;
                                } else if (s.behaviour == "SkillExplosion") {
                                  o.AddComponent<SkillExplosion>();
                                }
                                if (s.sparks) {
                                  auto& p = o.AddComponent<ParticleEffect>();
                                  ParticleSettings ps;
                                  ps.color = look.colour;
                                  // Same hue with zero alpha, so the sparks fade out in the item's
                                  // own colour.
                                  ps.endColor = {look.colour.r, look.colour.g, look.colour.b, 0};
                                  ps.burstCount = 14;
                                  ps.speed = 4;
                                  ps.lifetime = 0.35f;
                                  ps.size = 0.1f;
                                  p.Setup(ps, 24);
                                }
                                // Zero or a negative number adds no timer. With 1.5 the component
                                // gets the pool's name and a delay of 1.5 seconds, whatever the
                                // behaviour is.
                                if (s.recycleAfter > 0) {
                                  auto& r = o.AddComponent<AutoRecycle>();
                                  r.poolName = poolName;
                                  r.timeDeactive = s.recycleAfter;
                                }
                                return o;
                              });
    }
  }
}

}  // namespace vorlix
