#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"

namespace vorlix {
namespace {

/// Writes every contact its object hears as "<self> enter|exit|hit <other>".
struct ContactLog : Component {
  std::vector<std::string>* out;
  std::function<void(Collider2D&)> onEnter;
  Collision2D lastHit;
  explicit ContactLog(std::vector<std::string>* o) : out(o) {}
  void OnTriggerEnter2D(Collider2D& other) override {
    out->push_back(gameObject().name + " enter " + other.gameObject().name);
    if (onEnter) onEnter(other);
  }
  void OnTriggerExit2D(Collider2D& other) override {
    out->push_back(gameObject().name + " exit " + other.gameObject().name);
  }
  void OnCollisionEnter2D(Collision2D& collision) override {
    out->push_back(gameObject().name + " hit " + collision.gameObject->name);
    lastHit = collision;
  }
};

using Lines = std::vector<std::string>;

/// The lines in order: which collider of a pair Box2D names first is its own business.
Lines Sorted(Lines lines) {
  std::sort(lines.begin(), lines.end());
  return lines;
}

class PhysicsTest : public ::testing::Test {
 protected:
  PhysicsTest() : engine(EngineConfig::Headless()) {
    engine.RegisterScene("Stage", [](Scene&) {});
    engine.LoadSceneNow("Stage");
  }
  Scene& scene() { return *engine.activeScene(); }
  PhysicsWorld& world() { return PhysicsWorld::Of(scene()); }

  GameObject& Make(const std::string& name, Vector2 at, int layer = 0, GameObject* parent = nullptr) {
    GameObject& o = scene().Create(name, parent);
    o.transform().localPosition = Vector3(at);
    o.layer = layer;
    o.AddComponent<ContactLog>(&log);
    return o;
  }
  Rigidbody2D& Body(GameObject& o, RigidbodyType2D type, float gravityScale = 0) {
    auto& rb = o.AddComponent<Rigidbody2D>();
    rb.SetBodyType(type);
    rb.SetGravityScale(gravityScale);
    return rb;
  }
  BoxCollider2D& Box(GameObject& o, Vector2 size, bool trigger) {
    auto& c = o.AddComponent<BoxCollider2D>();
    c.size = size;
    c.isTrigger = trigger;
    return c;
  }
  /// A weightless projectile: kinematic body, trigger box.
  GameObject& Bullet(const std::string& name, Vector2 at, int layer = 0) {
    GameObject& o = Make(name, at, layer);
    Body(o, RigidbodyType2D::Kinematic);
    Box(o, {0.4f, 0.4f}, true);
    return o;
  }
  /// A floating fighter: dynamic body without gravity, solid box.
  GameObject& Fighter(const std::string& name, Vector2 at, int layer = 0) {
    GameObject& o = Make(name, at, layer);
    Body(o, RigidbodyType2D::Dynamic);
    Box(o, {1, 2}, false);
    return o;
  }
  int Count(const std::string& line) const {
    return static_cast<int>(std::count(log.begin(), log.end(), line));
  }

  Lines log;  // outlives the engine: components write to it until the end
  Engine engine;
};

// ---- layers ----

struct LayerCase {
  int a, b;
  bool fires;
};

TEST_F(PhysicsTest, LayerMatrixDecidesWhichTriggersFire) {
  world().SetLayerCollision(8, 9, false);
  world().SetLayerCollision(3, 3, false);
  const LayerCase cases[] = {{8, 9, false}, {9, 8, false}, {3, 3, false},
                             {8, 8, true},  {9, 11, true}, {0, 9, true}};
  float x = 0;
  for (const LayerCase& c : cases) {
    Bullet("a", {x, 0}, c.a);
    Bullet("b", {x + 0.1f, 0}, c.b);
    x += 10;
  }
  engine.StepFrames(5);
  x = 0;
  int fired = 0;
  for (const LayerCase& c : cases) {
    EXPECT_EQ(world().LayersCollide(c.a, c.b), c.fires) << c.a << "/" << c.b;
    fired += c.fires ? 2 : 0;
  }
  EXPECT_EQ(Count("a enter b") + Count("b enter a"), fired);
  EXPECT_TRUE(
      std::none_of(log.begin(), log.end(), [](auto& l) { return l.find("exit") != std::string::npos; }));
}

TEST_F(PhysicsTest, SeparatingLayersOrMovingAnObjectToAnotherLayerEndsAnOngoingOverlap) {
  GameObject& a = Bullet("a", {0, 0}, 8);
  GameObject& b = Bullet("b", {0.1f, 0}, 9);
  engine.Step();
  EXPECT_EQ(Sorted(log), (Lines{"a enter b", "b enter a"}));
  log.clear();
  world().SetLayerCollision(8, 9, false);
  engine.Step();
  EXPECT_EQ(Sorted(log), (Lines{"a exit b", "b exit a"}));
  log.clear();
  b.layer = 8;  // same layer again: they meet
  engine.Step();
  EXPECT_EQ(Count("a enter b"), 1);
  log.clear();
  a.layer = 9;
  engine.StepFrames(3);
  EXPECT_EQ(Sorted(log), (Lines{"a exit b", "b exit a"}));
}

// ---- delivery safety ----

enum class Removal { Deactivate, DisableCollider, DisableBody, StopSimulating, Destroy };

const char* RemovalText(Removal how) {
  static const char* const names[] = {"Deactivate", "DisableCollider", "DisableBody", "StopSimulating",
                                      "Destroy"};
  return names[static_cast<int>(how)];
}
void PrintTo(Removal how, std::ostream* os) {
  *os << RemovalText(how);
}

void Remove(GameObject& o, Removal how) {
  switch (how) {
    case Removal::Deactivate:
      o.SetActive(false);
      break;
    case Removal::DisableCollider:
      o.GetComponent<Collider2D>()->SetEnabled(false);
      break;
    case Removal::DisableBody:
      o.GetComponent<Rigidbody2D>()->SetEnabled(false);
      break;
    case Removal::StopSimulating:
      o.GetComponent<Rigidbody2D>()->SetSimulated(false);
      break;
    case Removal::Destroy:
      o.scene().Destroy(o);
      break;
  }
}

class RemovalDuringDelivery : public PhysicsTest, public ::testing::WithParamInterface<Removal> {};

TEST_P(RemovalDuringDelivery, ABulletRemovedByTheFirstFighterItHitsTouchesNothingElse) {
  // One bullet overlaps two fighters in the same step; whichever hears of it first removes it.
  GameObject& bullet = Bullet("bullet", {0, 0});
  GameObject& f1 = Fighter("f1", {-0.6f, 0});
  GameObject& f2 = Fighter("f2", {0.6f, 0});
  for (GameObject* f : {&f1, &f2})
    f->GetComponent<ContactLog>()->onEnter = [&](Collider2D& other) {
      Remove(other.gameObject(), GetParam());
    };
  engine.Step();
  const int enters1 = Count("f1 enter bullet"), enters2 = Count("f2 enter bullet");
  ASSERT_EQ(enters1 + enters2, 1) << ::testing::PrintToString(log);
  const std::string winner = enters1 ? "f1" : "f2";
  // The fighter that heard of the bullet hears it leave; the other heard nothing; the bullet
  // heard nothing once it was removed.
  Lines expected{winner + " enter bullet", winner + " exit bullet"};
  Lines heard = log;
  heard.erase(std::remove_if(heard.begin(), heard.end(), [](auto& l) { return l.rfind("bullet ", 0) == 0; }),
              heard.end());
  EXPECT_EQ(heard, expected) << ::testing::PrintToString(log);
  EXPECT_LE(Count("bullet enter " + winner), 1);
  EXPECT_EQ(Count("bullet exit f1") + Count("bullet exit f2"), 0);

  // Later steps: the removed bullet sweeps through both fighters and touches nobody.
  if (GetParam() == Removal::Destroy) return;  // gone with the frame
  log.clear();
  for (int i = 0; i <= 10; ++i) {
    bullet.transform().localPosition.x = -2.f + 0.4f * static_cast<float>(i);
    engine.Step();
  }
  EXPECT_TRUE(log.empty()) << ::testing::PrintToString(log);
  bullet.transform().localPosition.x = 0;  // between the fighters
  engine.Step();
  EXPECT_FALSE(world().LineCast({0, -3}, {0, 3}, PhysicsWorld::kAllLayers));
}

std::string RemovalName(const ::testing::TestParamInfo<Removal>& info) {
  return RemovalText(info.param);
}

INSTANTIATE_TEST_SUITE_P(Physics, RemovalDuringDelivery,
                         ::testing::Values(Removal::Deactivate, Removal::DisableCollider,
                                           Removal::DisableBody, Removal::StopSimulating, Removal::Destroy),
                         RemovalName);

TEST_F(PhysicsTest, ADespawnedBulletSpawnedAgainStartsWhereItsTransformIs) {
  GameObject& bullet = Bullet("bullet", {0, 0});
  Fighter("target", {5, 0});
  engine.Step();
  bullet.SetActive(false);
  bullet.transform().localPosition = Vector3(5, 0.5f, 0);  // the pool puts it at the muzzle
  engine.StepFrames(3);
  EXPECT_TRUE(log.empty());
  bullet.SetActive(true);
  EXPECT_EQ(bullet.GetComponent<Rigidbody2D>()->position(), (Vector2{5, 0.5f}));
  engine.Step();
  EXPECT_EQ(Sorted(log), (Lines{"bullet enter target", "target enter bullet"}));
}

TEST_F(PhysicsTest, TheColliderThatStaysHearsTheOtherLeaveAndTheOneThatLeftHearsNothing) {
  GameObject& fighter = Fighter("fighter", {0, 0});
  GameObject& ground = Make("ground", {0, -0.5f});
  ground.tag = "ground";
  Box(ground, {10, 1}, true);
  engine.Step();
  ASSERT_EQ(Count("fighter enter ground"), 1);
  log.clear();

  fighter.transform().localPosition.y = 3;  // moved away by code
  engine.Step();
  EXPECT_EQ(Sorted(log), (Lines{"fighter exit ground", "ground exit fighter"}));

  fighter.transform().localPosition.y = 0;
  engine.Step();
  log.clear();
  ground.SetActive(false);  // the stage goes away under the fighter
  engine.Step();
  EXPECT_EQ(log, (Lines{"fighter exit ground"}));

  ground.SetActive(true);
  engine.Step();
  log.clear();
  GameObject& other = Make("other ground", {0, -0.5f});
  Box(other, {10, 1}, true);
  engine.Step();
  log.clear();
  // Switched off and destroyed while time stands still: no step runs before the ground is gone,
  // so the fighter hears it leave as it is destroyed.
  engine.time().timeScale = 0;
  ground.SetActive(false);
  scene().Destroy(ground);
  engine.Step();
  EXPECT_EQ(log, (Lines{"fighter exit ground"}));
  engine.time().timeScale = 1;
  log.clear();
  scene().Destroy(other);
  engine.StepFrames(2);
  EXPECT_EQ(log, (Lines{"fighter exit other ground"}));
}

TEST_F(PhysicsTest, ACapsuleOfThreeFixturesEntersAndLeavesAsOneCollider) {
  GameObject& pill = Make("pill", {-3, 0});
  Body(pill, RigidbodyType2D::Kinematic).SetVelocity({10, 0});
  auto& capsule = pill.AddComponent<CapsuleCollider2D>();
  capsule.size = {2, 0.5f};
  capsule.direction = CapsuleDirection2D::Horizontal;
  capsule.isTrigger = true;
  GameObject& gate = Make("gate", {0, 0});
  Box(gate, {0.2f, 3}, true);
  engine.StepFrames(60);
  EXPECT_EQ(Sorted(log), (Lines{"gate enter pill", "gate exit pill", "pill enter gate", "pill exit gate"}));
  const auto enter = std::find(log.begin(), log.end(), "gate enter pill");
  EXPECT_LT(enter - log.begin(), std::find(log.begin(), log.end(), "gate exit pill") - log.begin());
}

// ---- line casts ----

struct CastCase {
  const char* what;
  std::uint32_t mask;
  bool hitTriggers;
  const char* expect;  // name of the object hit, "" for none
  float x;             // where
};

TEST_F(PhysicsTest, LineCastStopsAtTheFirstColliderOfTheMask) {
  Box(Make("near", {1, 0}, 9), {0.5f, 0.5f}, false);  // solid on layer 9
  Box(Make("zone", {1.5f, 0}, 11), {0.2f, 2}, true);  // trigger on layer 11
  Box(Make("wall", {2, 0}, 11), {0.5f, 2}, false);    // solid on layer 11
  Box(Make("far", {3, 0}, 11), {0.5f, 2}, false);
  engine.Step();
  const CastCase cases[] = {
      {"all layers", PhysicsWorld::kAllLayers, true, "near", 0.75f},
      {"layer 11 with triggers", 1u << 11, true, "zone", 1.4f},
      {"layer 11 solid only", 1u << 11, false, "wall", 1.75f},
      {"layer 9", 1u << 9, true, "near", 0.75f},
      {"layer 8", 1u << 8, true, "", 0},
      {"no layer", 0, true, "", 0},
  };
  for (const CastCase& c : cases) {
    world().queriesHitTriggers = c.hitTriggers;
    RaycastHit2D hit;
    const bool found = world().LineCast({0, 0}, {4, 0}, c.mask, &hit);
    EXPECT_EQ(found, *c.expect != 0) << c.what;
    if (!found) continue;
    EXPECT_EQ(hit.collider->gameObject().name, c.expect) << c.what;
    EXPECT_NEAR(hit.point.x, c.x, 1e-4f) << c.what;
    EXPECT_NEAR(hit.distance, c.x, 1e-4f) << c.what;
    EXPECT_NEAR(hit.fraction, c.x / 4, 1e-4f) << c.what;
    EXPECT_NEAR(hit.normal.x, -1, 1e-4f) << c.what;
  }
}

TEST_F(PhysicsTest, TeleportLineCastStopsAtTheSurfaceOfALayer11Collider) {
  // The teleport: 4 units to the left unless a layer-11 collider stands in the way.
  GameObject& fighter = Fighter("fighter", {0, 0}, 8);
  auto& body = *fighter.GetComponent<Rigidbody2D>();
  Box(Make("pillar", {-2.5f, 0}, 11), {1, 4}, false);
  engine.Step();
  RaycastHit2D hit;
  const Vector2 from = body.position();
  Vector2 to = from + Vector2{-4, 0};
  if (world().LineCast(from, to, 2048, &hit)) to = hit.point;
  body.SetPosition(to);
  EXPECT_NEAR(fighter.transform().position().x, -2, 1e-4f);  // at once, not at the next step
  engine.Step();
  EXPECT_GE(body.position().x, -2 - 1e-3f);  // and not pushed through the pillar

  // From inside a collider the cast stops at once.
  EXPECT_TRUE(world().LineCast({-2.5f, 0}, {-6.5f, 0}, 2048, &hit));
  EXPECT_EQ(hit.fraction, 0);
  EXPECT_EQ(hit.point, (Vector2{-2.5f, 0}));
  world().queriesStartInColliders = false;
  EXPECT_FALSE(world().LineCast({-2.5f, 0}, {-6.5f, 0}, 2048, &hit));
}

// ---- motion ----

TEST_F(PhysicsTest, GravityScaleMultipliesTheWorldGravity) {
  const float scales[] = {0, 1, 2, -0.5f};
  std::vector<Rigidbody2D*> bodies;
  float x = 0;
  for (float s : scales) {
    GameObject& o = Make("falling", {x, 0});
    bodies.push_back(&Body(o, RigidbodyType2D::Dynamic, s));
    o.AddComponent<CircleCollider2D>();
    x += 5;
  }
  engine.StepFrames(50);  // one second
  for (std::size_t i = 0; i < bodies.size(); ++i) {
    const float g = -9.81f * scales[i];
    EXPECT_NEAR(bodies[i]->velocity().y, g, 1e-3f) << scales[i];
    // Box2D integrates velocity before position: y = g * dt^2 * n(n+1)/2 after n steps.
    EXPECT_NEAR(bodies[i]->gameObject().transform().position().y, g * 0.0004f * 1275, 1e-3f) << scales[i];
  }
  // A fighter dies: gravity scale 2 from now on.
  bodies[0]->SetGravityScale(2);
  engine.StepFrames(50);
  EXPECT_NEAR(bodies[0]->velocity().y, -19.62f, 1e-3f);
}

struct MoveCase {
  const char* what;
  RigidbodyType2D type;
  float gravityScale;
  float drag;
  Vector2 velocity;  // before the move
};

TEST_F(PhysicsTest, MovePositionReachesTheTargetInOneStepAndKeepsTheVelocity) {
  const MoveCase cases[] = {
      {"kinematic", RigidbodyType2D::Kinematic, 0, 0, {0, 0}},
      {"kinematic moving", RigidbodyType2D::Kinematic, 0, 0, {2, 0}},
      {"floating fighter", RigidbodyType2D::Dynamic, 0, 0, {0, 0}},
      {"falling with drag", RigidbodyType2D::Dynamic, 1, 3, {0, -4}},
  };
  for (const MoveCase& c : cases) {
    SCOPED_TRACE(c.what);
    GameObject& o = Make(c.what, {0, 0});
    Rigidbody2D& rb = Body(o, c.type, c.gravityScale);
    rb.SetDrag(c.drag);
    Box(o, {1, 1}, false);
    rb.SetVelocity(c.velocity);
    rb.MovePosition({0.3f, 0.1f});
    engine.Step();
    EXPECT_NEAR(o.transform().position().x, 0.3f, 1e-4f);
    EXPECT_NEAR(o.transform().position().y, 0.1f, 1e-4f);
    EXPECT_NEAR(rb.velocity().x, c.velocity.x, 1e-4f);
    EXPECT_NEAR(rb.velocity().y, c.velocity.y, 1e-4f);
    o.SetActive(false);
  }
}

TEST_F(PhysicsTest, AFighterMovedEachFrameCrossesTheStageAndIsStoppedByAWall) {
  GameObject& fighter = Fighter("fighter", {0, 0});
  auto& rb = *fighter.GetComponent<Rigidbody2D>();
  Box(Make("wall", {4, 0}), {1, 10}, false);
  for (int frame = 0; frame < 50; ++frame) {  // a full joystick deflection for one second
    rb.SetVelocity({0, 0});
    rb.MovePosition(rb.position() + Vector2{1, 0} * 15 * engine.time().fixedDeltaTime);
    engine.Step();
  }
  // The fighter's right side (half width 0.5) rests on the wall's left side (3.5).
  EXPECT_NEAR(rb.position().x, 3, 0.05f);
  EXPECT_EQ(Count("fighter hit wall"), 1);
}

TEST_F(PhysicsTest, ATransformMovedByCodeMovesItsBody) {
  GameObject& o = Fighter("fighter", {0, 0});
  auto& rb = *o.GetComponent<Rigidbody2D>();
  rb.SetVelocity({1, 0});
  o.transform().localPosition = Vector3(5, 5, 2);
  o.transform().localRotation.z = 30;
  engine.Step();
  EXPECT_NEAR(rb.position().x, 5.02f, 1e-4f);
  EXPECT_NEAR(rb.position().y, 5, 1e-4f);
  EXPECT_NEAR(rb.rotation(), 30, 1e-3f);
  EXPECT_EQ(o.transform().position().z, 2);  // depth stays the drawing order
  rb.SetFreezeRotation(true);
  rb.SetAngularVelocity(90);
  engine.StepFrames(5);
  EXPECT_NEAR(o.transform().rotation().z, 30, 1e-3f);
}

TEST_F(PhysicsTest, CollisionEnterReportsTheImpactVelocityFromBothSides) {
  GameObject& ball = Make("ball", {0, 5.5f});
  Body(ball, RigidbodyType2D::Dynamic, 1);
  auto& circle = ball.AddComponent<CircleCollider2D>();
  GameObject& ground = Make("ground", {0, -0.5f});
  auto& floor = Box(ground, {20, 1}, false);
  engine.StepFrames(80);
  ASSERT_EQ(Count("ball hit ground"), 1);
  ASSERT_EQ(Count("ground hit ball"), 1);
  const float impact = std::sqrt(2 * 9.81f * 5);  // dropped from 5 units
  const Collision2D& b = ball.GetComponent<ContactLog>()->lastHit;
  EXPECT_NEAR(b.relativeVelocity.y, -impact, 0.3f);
  EXPECT_NEAR(b.relativeVelocity.x, 0, 1e-4f);
  EXPECT_NEAR(b.normal.y, 1, 1e-4f);
  EXPECT_NEAR(b.point.y, 0, 0.1f);
  EXPECT_EQ(b.collider, &floor);
  EXPECT_EQ(b.otherCollider, &circle);
  EXPECT_EQ(b.rigidbody, nullptr);
  EXPECT_EQ(b.otherRigidbody, ball.GetComponent<Rigidbody2D>());
  const Collision2D& g = ground.GetComponent<ContactLog>()->lastHit;
  EXPECT_NEAR(g.relativeVelocity.y, impact, 0.3f);
  EXPECT_NEAR(g.normal.y, -1, 1e-4f);
  EXPECT_EQ(g.gameObject, &ball);
  // It came to rest on the floor.
  EXPECT_NEAR(ball.transform().position().y, 0.5f, 0.05f);
}

// ---- bodies made of several objects ----

TEST_F(PhysicsTest, AChildColliderMovesWithItsParentBodyAndItsEventsReachTheBody) {
  GameObject& fighter = Make("fighter", {0, 0});
  GameObject& model = Make("model", {1, 0}, 0, &fighter);
  auto& hitBox = Box(model, {0.5f, 0.5f}, true);  // before the body exists: it joins it later
  auto& rb = Body(fighter, RigidbodyType2D::Dynamic);
  EXPECT_EQ(hitBox.attachedRigidbody(), &rb);
  EXPECT_EQ(world().bodyCount(), 1);
  Box(Make("blast", {4, 0}), {0.5f, 0.5f}, true);
  rb.SetVelocity({10, 0});
  engine.StepFrames(15);  // 3 units: the hit box reaches the blast at x = 4
  EXPECT_NEAR(model.transform().position().x, 4, 1e-3f);
  EXPECT_EQ(Count("model enter blast"), 1);
  EXPECT_EQ(Count("fighter enter blast"), 1);  // the body's own object hears its parts
  EXPECT_EQ(Count("blast enter model"), 1);

  // Facing the other way mirrors the hit box to the body's other side.
  rb.SetVelocity({0, 0});
  fighter.transform().localRotation.y = 180;
  engine.Step();
  RaycastHit2D hit;
  ASSERT_TRUE(world().LineCast({-3, 0}, {10, 0}, PhysicsWorld::kAllLayers, &hit));
  EXPECT_EQ(hit.collider, &hitBox);
  EXPECT_NEAR(hit.point.x, 3 - 1 - 0.25f, 1e-3f);
}

TEST_F(PhysicsTest, AColliderHandedFromTheHandToTheStageLeavesTheBody) {
  GameObject& fighter = Fighter("fighter", {0, 0});
  auto& rb = *fighter.GetComponent<Rigidbody2D>();
  GameObject& hand = Make("hand", {0.5f, 0.5f}, 0, &fighter);
  GameObject& orb = Make("orb", {0, 0}, 0, &hand);  // spawned in the hand, no body of its own
  auto& circle = orb.AddComponent<CircleCollider2D>();
  circle.isTrigger = true;
  circle.radius = 0.2f;
  EXPECT_EQ(circle.attachedRigidbody(), &rb);
  orb.transform().SetParent(nullptr);  // thrown: it keeps its world position
  rb.SetVelocity({-5, 0});
  engine.StepFrames(10);
  EXPECT_EQ(circle.attachedRigidbody(), nullptr);
  RaycastHit2D hit;
  ASSERT_TRUE(world().LineCast({0.5f, 3}, {0.5f, -3}, PhysicsWorld::kAllLayers, &hit));
  EXPECT_EQ(hit.collider, &circle);
  EXPECT_NEAR(hit.point.y, 0.7f, 1e-3f);
}

TEST_F(PhysicsTest, AColliderFollowsTheWorldScaleOfItsObject) {
  GameObject& root = Make("root", {0, 0});
  root.transform().localScale = {2, 3, 1};
  GameObject& orb = Make("orb", {1, 0}, 0, &root);
  orb.AddComponent<CircleCollider2D>().radius = 0.5f;
  engine.Step();
  RaycastHit2D hit;
  ASSERT_TRUE(world().LineCast({10, 0}, {0, 0}, PhysicsWorld::kAllLayers, &hit));
  EXPECT_NEAR(hit.point.x, 2 + 1.5f, 1e-3f);  // centre at 2, radius 0.5 x the larger scale 3
  root.transform().localScale = {1, 1, 1};    // a tween shrinks the effect
  engine.Step();
  ASSERT_TRUE(world().LineCast({10, 0}, {0, 0}, PhysicsWorld::kAllLayers, &hit));
  EXPECT_NEAR(hit.point.x, 1.5f, 1e-3f);
}

TEST_F(PhysicsTest, KinematicProjectilesMeetEachOtherAndStaticTriggers) {
  GameObject& mine = Bullet("mine", {-2, 0});
  GameObject& theirs = Bullet("theirs", {2, 0});
  mine.GetComponent<Rigidbody2D>()->SetVelocity({10, 0});
  theirs.GetComponent<Rigidbody2D>()->SetVelocity({-10, 0});
  Box(Make("aura", {1.5f, 0}), {1, 1}, true);  // a static trigger on the way
  engine.StepFrames(20);
  EXPECT_EQ(Count("mine enter theirs"), 1);
  EXPECT_EQ(Count("theirs enter mine"), 1);
  EXPECT_EQ(Count("mine enter aura"), 1);
  EXPECT_EQ(Count("theirs enter aura"), 1);
  // A kinematic body keeps its speed: nothing pushes it, not gravity, not the other bullet.
  EXPECT_NEAR(mine.transform().position().x, 2, 1e-3f);
  EXPECT_NEAR(mine.transform().position().y, 0, 1e-6f);
}

// A projectile on its own body at the top of the hierarchy keeps its measured shape while only its
// position changes; every other change made by code between steps still reshapes it.
TEST_F(PhysicsTest, AFlyingProjectileTakesEveryChangeOfItsShapeMadeByCode) {
  GameObject& bolt = Make("bolt", {0, 0});
  Body(bolt, RigidbodyType2D::Kinematic).SetVelocity({3, 0});
  BoxCollider2D& box = Box(bolt, {1, 0.2f}, true);
  Transform& t = bolt.transform();
  struct Case {
    const char* change;
    std::function<void()> make;
    float reach;  // how far the shape reaches ahead of the object along x
  } cases[] = {
      {"as built", [] {}, 0.5f},
      {"wider",
       [&] {
         box.size = {2, 0.2f};
       },
       1},
      {"scaled",
       [&] {
         t.localScale = {1.5f, 1, 1};
       },
       1.5f},
      {"turned a quarter", [&] { t.localRotation.z = 90; }, 0.1f},
      {"turned back", [&] { t.localRotation.z = 0; }, 1.5f},
      {"moved off its centre",
       [&] {
         box.offset = {0.5f, 0};
       },
       2.25f},
      {"back on its centre",
       [&] {
         box.offset = {0, 0};
       },
       1.5f},
      {"mirrored", [&] { t.localRotation.y = 180; }, 1.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.change);
    c.make();
    for (int i = 0; i < 3; ++i) {  // it flies on with the shape it was given
      engine.Step(0.02f);
      const Vector2 at = t.position().xy();
      RaycastHit2D hit;
      ASSERT_TRUE(world().LineCast(at + Vector2{10, 0}, at, PhysicsWorld::kAllLayers, &hit));
      EXPECT_NEAR(hit.point.x - at.x, c.reach, 1e-3f);
    }
  }
  // Moved to another layer: casts of the old layer no longer see it.
  bolt.layer = 3;
  engine.Step(0.02f);
  const Vector2 at = t.position().xy();
  EXPECT_FALSE(world().LineCast(at + Vector2{10, 0}, at, 1u << 0));
  EXPECT_TRUE(world().LineCast(at + Vector2{10, 0}, at, 1u << 3));
}

}  // namespace
}  // namespace vorlix
