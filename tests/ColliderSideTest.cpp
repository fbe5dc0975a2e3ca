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

// Two packed streams of bolts, one a side, fly through each other, past a fighter and a shield
// whose layer first ignores the bolts' layer; one bolt is ended (no side) and then handed to the
// other thrower on the way. The search for new pairs leaves out what the layers and sides refuse:
// it must find every other meeting, in the order of the search that looks at every overlap. A
// small crowd and a big one: a tree of a few dozen leaves is searched leaf by leaf, a bigger one
// by a walk.
class CrossingStreams : public ColliderSide {
 protected:
  static constexpr int kBoltLayer = 10, kFighterLayer = 8, kShieldLayer = 12;
  static constexpr int kCrowds[] = {12, 60};  // bolts a side

  static std::string Name(bool playerSide, int i) { return (playerSide ? "p" : "e") + std::to_string(i); }

  /// Plays the crossing of `perSide` bolts a side and returns every overlap begun or ended, in
  /// the order told.
  std::vector<std::string> Play(bool prune, int perSide) {
    engine.LoadSceneNow("Stage");
    log.clear();  // what the last stage's teardown told
    PhysicsWorld& world = PhysicsWorld::Of(*engine.activeScene());
    world.pruneRefusedPairs = prune;
    world.SetLayerCollision(kBoltLayer, kShieldLayer, false);
    // Four bolts a row, 0.3 apart: the two still colliders stand across every row.
    const float top = 0.3f * static_cast<float>((perSide + 3) / 4);
    Still("fighter", {0, top / 2}, {1, top + 2}, kFighterLayer);
    Still("shield", {3, top / 2}, {1, top + 3}, kShieldLayer);
    std::vector<CircleCollider2D*> bolts;
    for (int side = 0; side < 2; ++side)
      for (int i = 0; i < perSide; ++i) {
        const bool playerSide = side == 0;
        const float x = 4.5f + 0.5f * static_cast<float>(i % 4), y = 0.3f * static_cast<float>(i / 4);
        CircleCollider2D& c =
            Bolt(Name(playerSide, i), {playerSide ? -x : x, y}, playerSide ? &player : &enemy);
        c.gameObject().layer = kBoltLayer;
        c.gameObject().GetComponent<Rigidbody2D>()->SetVelocity({playerSide ? 6.f : -6.f, 0});
        bolts.push_back(&c);
      }
    for (int frame = 0; frame < 90; ++frame) {
      if (frame == 10) bolts[0]->side = nullptr;  // p0 ended: it meets its old side's bolts
      if (frame == 30) bolts[0]->side = &enemy;   // and handed to the other thrower
      if (frame == 50) world.SetLayerCollision(kBoltLayer, kShieldLayer, true);
      engine.Step(0.02f);
    }
    std::vector<std::string> out;
    out.swap(log);
    return out;
  }

  void Still(const std::string& name, Vector2 at, Vector2 size, int layer) {
    GameObject& o = engine.activeScene()->Create(name);
    o.transform().localPosition = Vector3(at);
    o.layer = layer;
    o.AddComponent<Overlaps>(&log);
    auto& c = o.AddComponent<BoxCollider2D>();
    c.size = size;
    c.isTrigger = true;
  }

  static int Count(const std::vector<std::string>& events, const std::string& line) {
    return static_cast<int>(std::count(events.begin(), events.end(), line));
  }
};

TEST_F(CrossingStreams, BoltsOfOneSideNeverMeetWhileEveryOtherMeetingHappens) {
  for (const int perSide : kCrowds) {
    SCOPED_TRACE(std::to_string(perSide) + " a side");
    const std::vector<std::string> events = Play(true, perSide);
    for (int side = 0; side < 2; ++side) {
      const bool playerSide = side == 0;
      for (int i = playerSide ? 1 : 0; i < perSide; ++i) {
        const std::string me = Name(playerSide, i);
        SCOPED_TRACE(me);
        int ownSide = 0, metFoes = 0;
        for (int j = playerSide ? 1 : 0; j < perSide; ++j)
          ownSide += Count(events, me + " enter " + Name(playerSide, j));
        for (int j = 0; j < perSide; ++j) metFoes += Count(events, me + " enter " + Name(!playerSide, j));
        EXPECT_EQ(ownSide, 0) << "meets its own side's bolts";
        EXPECT_GT(metFoes, 0) << "meets the other side's bolts";
        EXPECT_EQ(Count(events, me + " enter fighter"), 1);
        EXPECT_EQ(Count(events, "fighter enter " + me), 1);
        // The player's bolts reach the shield after its layer takes bolts, the opponent's before.
        EXPECT_EQ(Count(events, "shield enter " + me), playerSide ? 1 : 0);
      }
    }
    // The bolt that changed hands: with no side it met its old side's bolts it was packed with.
    int metOldSide = 0;
    for (int j = 1; j < perSide; ++j) metOldSide += Count(events, "p0 enter " + Name(true, j));
    EXPECT_GT(metOldSide, 0);
  }
}

TEST_F(CrossingStreams, TheLeanSearchFindsWhatTheFullSearchFindsInTheSameOrder) {
  for (const int perSide : kCrowds) {
    SCOPED_TRACE(std::to_string(perSide) + " a side");
    const std::vector<std::string> lean = Play(true, perSide);
    const std::vector<std::string> full = Play(false, perSide);
    ASSERT_FALSE(full.empty());
    EXPECT_EQ(lean, full);
  }
}

}  // namespace
}  // namespace vorlix
