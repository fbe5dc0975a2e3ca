/*
 * Registers one builder per fighter body; a body is built when its template is asked for.
 * BuildBody makes a root with the hero under it, and the stick model under the hero. Physics body,
 * controller, effects and AI sit on the hero, skeleton and animator on the model, and plain
 * pointers tie them together within that one tree. The builders share a single animator controller
 * and differ by their row in kBodies.
 */
#include "scenes/FighterTemplates.h"

#include "art/WorldShape.h"
#include "fight/AIHero.h"
#include "fight/FXController.h"
#include "platform/anim/AnimationLibrary.h"
#include "platform/anim/Animator.h"
#include "platform/anim/StickSkeleton.h"
#include "platform/core/Engine.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/ParticleEffect.h"
#include "scenes/BoneAnchor.h"
#include "skills/GokuController.h"

namespace vorlix {

namespace {

/// What differs between the three bodies: size of the hit boxes and the spark of their strikes.
struct BodyKind {
  const char* path;
  Vector2 bodySize;
  // Passed unchanged to the controller's hitStyle.
  int hitStyle;
};

// The path serves both as the template's registered name and as the name of the root object, so
// code that asks for a body must spell it exactly like this.
constexpr BodyKind kBodies[] = {
    {"Heroes/Goku", {0.9f, 2.0f}, 2},
    {"Heroes/Goku 1", {0.8f, 1.9f}, 0},
    {"Heroes/Goku 2", {0.75f, 1.85f}, 1},
};

// The end colour is the start colour with alpha 0, so the sparks fade without changing hue.
GameObject& Effect(Scene& s, GameObject& parent, const char* name, Color color, int burst, float speed) {
  GameObject& o = s.Create(name, &parent);
  auto& p = o.AddComponent<ParticleEffect>();
  ParticleSettings ps;
  ps.color = color;
  ps.endColor = {color.r, color.g, color.b, 0};
  ps.burstCount = burst;
  ps.speed = speed;
  ps.lifetime = 0.3f;
  ps.size = 0.09f;
  p.Setup(ps, burst * 2);
  return o;
}

GameObject& Look(Scene& s, GameObject& parent, const char* name, ShapeKind kind, Color color, Vector2 size,
                 Vector3 at, int order) {
  GameObject& o = s.Create(name, &parent);
  o.transform().localPosition = at;
  auto& w = o.AddComponent<WorldShape>();
  w.kind = kind;
  w.color = color;
  w.size = size;
  w.order = order;
  return o;
}

// The anchor is a child of the model, which carries the skeleton, so BoneAnchor::Snap takes its
// shorter path for an anchor on its own figure. `along` stays 1, the bone's end.
Transform& Anchor(Scene& s, GameObject& model, StickSkeleton& skel, const char* name, BoneId bone) {
  GameObject& o = s.Create(name, &model);
  auto& a = o.AddComponent<BoneAnchor>();
  a.skeleton = &skel;
  a.bone = bone;
  return o.transform();
}

GameObject& BuildBody(Scene& s, const BodyKind& kind, std::shared_ptr<const AnimatorController> controller) {
  GameObject& root = s.Create(kind.path);
  GameObject& hero = s.Create("Hero", &root);
  hero.tag = "Player";

  auto& body = hero.AddComponent<Rigidbody2D>();
  // No gravity and no rotation: the body does not fall by itself, and a collision cannot tip it
  // over.
  body.SetGravityScale(0);
  body.SetFreezeRotation(true);
  body.SetMass(1);
  auto& capsule = hero.AddComponent<CapsuleCollider2D>();
  capsule.size = kind.bodySize;

  GameObject& model = s.Create("Model", &hero);
  model.tag = "Player";
  auto& skel = model.AddComponent<StickSkeleton>();
  auto& anim = model.AddComponent<Animator>();
  anim.SetController(std::move(controller));
  auto& modelBox = model.AddComponent<BoxCollider2D>();  // the model's hit box, also the ground sensor
  // A tenth wider than the capsule and just as high: 0.9 by 2.0 gives 0.99 by 2.0. As a trigger it
  // reports contacts without pushing anything.
  modelBox.size = {kind.bodySize.x * 1.1f, kind.bodySize.y};
  modelBox.isTrigger = true;

  auto& fighter = hero.AddComponent<GokuController>();
  // Its own projectiles (of its side) fly through it unheard, so they never touch it at all.
  capsule.side = modelBox.side = static_cast<const HeroController*>(&fighter);
  fighter.animController = &anim;
  fighter.skeletonModel = &skel;
  fighter.body = &body;
  fighter.model = &model.transform();
  fighter.hitStyle = kind.hitStyle;
  fighter.leftHand = &Anchor(s, model, skel, "leftHand", BoneId::HandL);
  fighter.righthand = &Anchor(s, model, skel, "righthand", BoneId::HandR);
  fighter.head = &Anchor(s, model, skel, "head", BoneId::Head);
  // Sits beside the Animator on the model and points back to the controller on the parent object.
  model.AddComponent<AnimationCallBack>().controller = &fighter;

  auto& fx = hero.AddComponent<FXController>();
  fx.controller = &fighter;
  fighter.fxController = &fx;
  fx.hitFx = &Effect(s, hero, "hitFx", {1, 0.95f, 0.6f, 1}, 10, 4);
  fx.hitFx1 = &Effect(s, hero, "hitFx1", {0.6f, 0.85f, 1, 1}, 12, 5);
  fx.hitFx2 = &Effect(s, hero, "hitFx2", {1, 0.6f, 0.3f, 1}, 16, 6);
  fx.stunFx =
      &Look(s, hero, "stunFx", ShapeKind::Stars, {1, 0.95f, 0.4f, 0.9f}, {0.9f, 0.3f}, {0, 1.25f, 0}, 30);
  // Stun stars, shield bubble and selection disc start switched off; a new fighter shows none of
  // them.
  fx.stunFx->SetActive(false);
  fx.shieldFx =
      &Look(s, hero, "shieldFx", ShapeKind::Bubble, {0.5f, 0.85f, 1, 0.35f}, {2.4f, 2.6f}, {0.1f, 0, 0}, 25);
  fx.shieldFx->SetActive(false);
  fighter.select =
      &Look(s, hero, "select", ShapeKind::Disc, {0.3f, 1, 0.5f, 0.8f}, {1.2f, 0.25f}, {0, -1.15f, 0}, 3);
  fighter.select->SetActive(false);

  auto& ai = hero.AddComponent<AIHero>();
  ai.thisHero = &fighter;
  ai.SetEnabled(false);  // the match switches it on for the computer's fighter
  return root;
}

}  // namespace

void RegisterFighterTemplates(Engine& engine, const AnimationLibrary& anims) {
  auto controller = anims.Controller("fighter");
  // The lambda copies the row and the shared pointer, so it needs neither this loop nor `anims`
  // later, and the controller lives as long as the registered builder.
  for (const BodyKind& kind : kBodies)
    engine.RegisterTemplate(
        kind.path, [kind, controller](Scene& s) -> GameObject& { return BuildBody(s, kind, controller); });
}

}  // namespace vorlix
