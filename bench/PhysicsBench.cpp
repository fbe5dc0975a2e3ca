// The physics step of a busy fight: two fighters with their model hit boxes, two pets, thirty
// projectiles crossing the stage through the fighters and each other, falling crates and the
// floor. Contacts begin and end every step and are handed to a counting component.
//
// `allocs` counts every heap allocation per step: operator new (AllocCounter) and Box2D's own
// b2Alloc, which goes to malloc directly and is counted here by standing in for the library's
// default allocation function.
#include <benchmark/benchmark.h>
#include <box2d/b2_settings.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "AllocCounter.h"
#include "platform/core/Engine.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"

namespace {
std::atomic<std::uint64_t> box2dAllocations{0};
}  // namespace

// Box2D calls this through the dynamic linker, so the program's definition wins.
void* b2Alloc_Default(int32 size) {
  // The block must come from malloc, because the library's own default free function still
  // releases it with free.
  box2dAllocations.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(static_cast<std::size_t>(size));
}

namespace vorlix {
namespace {

// The two counts do not overlap: b2Alloc_Default calls malloc directly and so never passes through
// operator new.
std::uint64_t AllAllocations() {
  return bench::AllocCount() + box2dAllocations.load(std::memory_order_relaxed);
}

// Adds every callback it receives to a tally owned by the Fight. It holds a bare pointer, so the
// tally must outlive the component.
struct ContactCounter : Component {
  long long* count;
  explicit ContactCounter(long long* c) : count(c) {}
  void OnTriggerEnter2D(Collider2D&) override { ++*count; }
  void OnTriggerExit2D(Collider2D&) override { ++*count; }
  void OnCollisionEnter2D(Collision2D&) override { ++*count; }
};

// Builds the scene once, then drives the physics world directly through Step, so the engine's own
// frame loop is not part of the measured cost. The objects hold the address of contacts, so a
// Fight has to stay where it was built.
class Fight {
 public:
  static constexpr int kBullets = 30;
  static constexpr int kCrates = 6;

  Fight() : engine_(EngineConfig::Headless()) {
    engine_.RegisterScene("GamePlay", [](Scene&) {});
    engine_.LoadSceneNow("GamePlay");
    Scene& s = *engine_.activeScene();
    // The world belongs to a scene, so the scene has to be loaded and active first.
    world_ = &PhysicsWorld::Of(s);

    GameObject& floor = Object("ground", {0, -5}, 0);
    floor.tag = "ground";
    Box(floor, {40, 1}, false);
    Box(Object("ground trigger", {0, -4.4f}, 0), {40, 0.2f}, true);

    for (int side = 0; side < 2; ++side) {
      GameObject& fighter = Object("fighter", {side ? 4.f : -4.f, 0}, 8 + side);
      fighter.tag = "Player";
      // Without gravity the fighters do not drop to the floor, and with rotation frozen a hit
      // cannot tip them over.
      Body(fighter, RigidbodyType2D::Dynamic, 0).SetFreezeRotation(true);
      Box(fighter, {1, 2}, false);
      // The position is relative to the parent: the left fighter at x = -4 has its model at x =
      // -3.7. The model gets a collider but no Rigidbody2D of its own.
      GameObject& model = Object("model", {0.3f, 0.2f}, 8 + side, &fighter);
      model.tag = "Player";
      Box(model, {0.8f, 1.6f}, true);
      GameObject& pet = Object("pet", {side ? 5.f : -5.f, 2}, 8 + side);
      Body(pet, RigidbodyType2D::Kinematic, 0);
      pet.AddComponent<CircleCollider2D>().isTrigger = true;
      pets_.push_back(pet.GetComponent<Rigidbody2D>());
    }
    for (int i = 0; i < kBullets; ++i) {
      // The bullets all start at the origin, and the first Step sends each to its own lane. Their
      // layers alternate between 8 and 9, the layers of the two sides.
      GameObject& bullet = Object("bullet", {0, 0}, 8 + i % 2);
      bullet.tag = "Bullet";
      bullets_.push_back(&Body(bullet, RigidbodyType2D::Kinematic, 0));
      Box(bullet, {0.4f, 0.3f}, true);
    }
    for (int i = 0; i < kCrates; ++i) {
      GameObject& crate = Object("crate", {-5.f + 2.f * static_cast<float>(i), 3}, 0);
      crates_.push_back(&Body(crate, RigidbodyType2D::Dynamic, 1));
      Box(crate, {0.5f, 0.5f}, false);
    }
    // A fight runs for a while before the measured steps: pools and tables are warm.
    for (int i = 0; i < 500; ++i) Step();
  }

  void Step() {
    // Time comes from the step count, not from a clock, so the paths are the same in every run.
    const float t = static_cast<float>(steps_) * 0.02f;
    for (int i = 0; i < kBullets; ++i) {
      // Each bullet swings between x = -6 and 6, past both fighters, once in about 157 steps. The
      // phase spreads the bullets out, and the lanes run from y = -1.5 for bullet 0 through 0 for
      // bullet 15 to 1.4 for bullet 29.
      const float phase = static_cast<float>(i) * 0.7f;
      const float y = -1.5f + 3.f * static_cast<float>(i) / kBullets;
      bullets_[static_cast<std::size_t>(i)]->MovePosition({6 * std::sin(2 * t + phase), y});
    }
    // Index 0 is the left pet, as the constructor adds side 0 first. Each pet circles its starting
    // point, one unit sideways and half a unit up and down.
    for (std::size_t i = 0; i < pets_.size(); ++i)
      pets_[i]->MovePosition({(i ? 5.f : -5.f) + std::sin(3 * t), 2 + 0.5f * std::cos(3 * t)});
    for (Rigidbody2D* crate : crates_)
      if (crate->position().y < -4) {
        // Lifting a crate back to y = 3 keeps it falling instead of resting on the floor. Its
        // velocity is cleared so that speed does not build up from one drop to the next.
        crate->SetPosition({crate->position().x, 3});
        crate->SetVelocity({0, 0});
      }
    world_->FixedStep(0.02f);
    ++steps_;
  }

  PhysicsWorld& world() { return *world_; }
  // Declared ahead of engine_ and therefore destroyed after it, so the components' pointers stay
  // valid while the engine is torn down.
  long long contacts = 0;

 private:
  // Places the object before Body or Box adds any physics component to it.
  GameObject& Object(const std::string& name, Vector2 at, int layer, GameObject* parent = nullptr) {
    GameObject& o = engine_.activeScene()->Create(name, parent);
    o.transform().localPosition = Vector3(at);
    o.layer = layer;
    o.AddComponent<ContactCounter>(&contacts);
    return o;
  }
  static Rigidbody2D& Body(GameObject& o, RigidbodyType2D type, float gravityScale) {
    auto& rb = o.AddComponent<Rigidbody2D>();
    rb.SetBodyType(type);
    rb.SetGravityScale(gravityScale);
    return rb;
  }
  static void Box(GameObject& o, Vector2 size, bool trigger) {
    auto& c = o.AddComponent<BoxCollider2D>();
    c.size = size;
    c.isTrigger = trigger;
  }

  Engine engine_;
  PhysicsWorld* world_ = nullptr;
  std::vector<Rigidbody2D*> bullets_, pets_, crates_;
  long long steps_ = 0;
};

void BM_PhysicsStepFight(benchmark::State& state) {
  Fight fight;
  const long long contactsBefore = fight.contacts;
  // The readings start after the constructor's 500 warm-up steps, so building the scene and
  // growing its tables are left out.
  const std::uint64_t before = AllAllocations();
  const std::uint64_t box2dBefore = box2dAllocations.load();
  for (auto _ : state) fight.Step();
  const double n = static_cast<double>(state.iterations());
  // Divided by hand because the total also includes Box2D's count, which ReportAllocs does not
  // know.
  state.counters["allocs"] = static_cast<double>(AllAllocations() - before) / n;
  state.counters["box2dAllocs"] = static_cast<double>(box2dAllocations.load() - box2dBefore) / n;
  state.counters["contacts"] = static_cast<double>(fight.contacts - contactsBefore) / n;
  state.counters["bodies"] = fight.world().bodyCount();
}
BENCHMARK(BM_PhysicsStepFight)->Unit(benchmark::kMicrosecond);

void BM_PhysicsLineCastTeleport(benchmark::State& state) {
  Fight fight;
  const std::uint64_t before = AllAllocations();
  RaycastHit2D hit;
  float x = -6;
  for (auto _ : state) {
    benchmark::DoNotOptimize(fight.world().LineCast({x, 0}, {x + 4, 0}, PhysicsWorld::kAllLayers, &hit));
    // The start moves from -6 to 2.5 in steps of 0.5 and then wraps, giving 18 different lines.
    // The world is not stepped in between, so each round repeats the same queries.
    x = x > 2 ? -6 : x + 0.5f;
  }
  state.counters["allocs"] =
      static_cast<double>(AllAllocations() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_PhysicsLineCastTeleport)->Unit(benchmark::kNanosecond);

}  // namespace
}  // namespace vorlix
