// Colliders of one side (a thrower's own projectiles) never touch each other; every other pair
// touches as its layers allow.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"

namespace vorlix {
namespace {

struct Overlaps : Component {
  std::vector<std::string>* out;
  explicit Overlaps(std::vector<std::string>* o) : out(o) {}
  void OnTriggerEnter2D(Collider2D& other) override {
    out->push_back(gameObject().name + " enter " + other.gameObject().name);
  }
  void OnTriggerExit2D(Collider2D& other) override {
    out->push_back(gameObject().name + " exit " + other.gameObject().name);
  }
};

class ColliderSide : public ::testing::Test {
 protected:
  ColliderSide() : engine(EngineConfig::Headless()) {
    engine.RegisterScene("Stage", [](Scene&) {});
    engine.LoadSceneNow("Stage");
  }
  /// A weightless projectile (kinematic body, trigger circle) of `side` at `at`.
  CircleCollider2D& Bolt(const std::string& name, Vector2 at, const void* side) {
    GameObject& o = engine.activeScene()->Create(name);
    o.transform().localPosition = Vector3(at);
    o.AddComponent<Overlaps>(&log);
    o.AddComponent<Rigidbody2D>().SetBodyType(RigidbodyType2D::Kinematic);
    auto& c = o.AddComponent<CircleCollider2D>();
    c.radius = 0.25f;
    c.isTrigger = true;
    c.side = side;
    return c;
  }
  int Count(const std::string& line) const {
    return static_cast<int>(std::count(log.begin(), log.end(), line));
  }

  std::vector<std::string> log;  // outlives the engine
  Engine engine;
  const int player = 0, enemy = 0;  // two sides: their addresses are what counts
};

TEST_F(ColliderSide, OnlyTwoCollidersOfTheSameSideDoNotTouch) {
  struct Case {
    const char* name;
    const void* a;
    const void* b;
    bool touch;
  } cases[] = {
      {"no side, no side", nullptr, nullptr, true},
      {"player, player", &player, &player, false},
      {"player, enemy", &player, &enemy, true},
      {"player, no side", &player, nullptr, true},
  };
  float x = 0;
  for (const Case& c : cases) {
    Bolt(std::string(c.name) + " a", {x, 0}, c.a);
    Bolt(std::string(c.name) + " b", {x + 0.1f, 0}, c.b);
    x += 10;
  }
  engine.StepFrames(3);
  for (const Case& c : cases) {
    const std::string a = std::string(c.name) + " a", b = std::string(c.name) + " b";
    EXPECT_EQ(Count(a + " enter " + b), c.touch ? 1 : 0) << c.name;
    EXPECT_EQ(Count(b + " enter " + a), c.touch ? 1 : 0) << c.name;
  }
}

TEST_F(ColliderSide, ASideGivenDuringAnOverlapEndsItAndTakenBackStartsItAgain) {
  CircleCollider2D& a = Bolt("a", {0, 0}, &player);
  CircleCollider2D& b = Bolt("b", {0.1f, 0}, nullptr);
  engine.StepFrames(2);
  ASSERT_EQ(Count("a enter b"), 1);
  b.side = &player;  // the pool handed it to the same thrower
  engine.StepFrames(2);
  EXPECT_EQ(Count("a exit b"), 1);
  EXPECT_EQ(Count("b exit a"), 1);
  a.side = nullptr;
  engine.StepFrames(2);
  EXPECT_EQ(Count("a enter b"), 2);
  EXPECT_EQ(Count("b enter a"), 2);
}

}  // namespace
}  // namespace vorlix
