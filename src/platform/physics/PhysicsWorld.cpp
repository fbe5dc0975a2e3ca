#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/physics/PhysicsWorldImpl.h"

// Box2D times every island of every step with the wall clock for its profile, which nothing here
// reads; with each bolt and pet an island of its own that was a sixth of a busy fight frame. These
// definitions take the place of the library's (the program's own symbols come first for the
// library's calls), so the timer costs nothing and reads 0. They live in this file because the
// linker brings it into every program that has a physics world.
b2Timer::b2Timer() {}
void b2Timer::Reset() {}
float b2Timer::GetMilliseconds() const {
  return 0;
}

// The overlap test of two shapes, asked every step of each trigger's contact: most pairs are
// answered without Box2D's distance search (see PhysicsOverlap.cpp), always with Box2D's answer.
bool b2TestOverlap(const b2Shape* shapeA, int32 indexA, const b2Shape* shapeB, int32 indexB,
                   const b2Transform& xfA, const b2Transform& xfB) {
  return vorlix::ShapesOverlap(shapeA, indexA, shapeB, indexB, xfA, xfB);
}

// The search for new pairs of our worlds leaves out the pairs our filter refuses (see
// PhysicsBroadPhase.cpp); a world of someone else's keeps Box2D's own.
void b2ContactManager::FindNewContacts() {
  auto* w = dynamic_cast<vorlix::PhysicsWorld::Impl*>(m_contactFilter);
  if (w && w->owner.pruneRefusedPairs)
    w->FindNewPairs(*this);
  else
    m_broadPhase.UpdatePairs(this);
}

namespace vorlix {

namespace {

// Starting capacities, not limits; the vectors still grow beyond them.
constexpr std::size_t kReservedEvents = 512;
constexpr std::size_t kReservedBodies = 256;

bool ValidLayer(int layer) {
  return layer >= 0 && layer < PhysicsWorld::kLayerCount;
}

}  // namespace

BodyFrame FrameOf(const Transform& t) {
  const Vector3 p = t.position();
  return {p.xy(), t.rotation().z * kDeg2Rad};
}

PhysicsWorld::Impl::Impl(PhysicsWorld& o, Scene& s) : owner(o), scene(s), world(b2Vec2(0, -9.81f)) {
  matrix.fill(0xFFFFFFFFu);
  // Bodies never sleep: a sleeping fighter would not notice a static trigger moved onto it.
  world.SetAllowSleeping(false);
  world.SetContactListener(this);
  world.SetContactFilter(this);
  bodies.reserve(kReservedBodies);
  colliders.reserve(kReservedBodies * 2);
  events.reserve(kReservedEvents);
  treeLabels.reserve(kReservedBodies * 4);
  for (auto* v : {&treeLeaves.lowX, &treeLeaves.lowY, &treeLeaves.highX, &treeLeaves.highY})
    v->reserve(kReservedBodies * 2);
  treeLeaves.ids.reserve(kReservedBodies * 2);
  treeLeaves.moved.reserve(kReservedBodies * 2);
  treeLeaves.labels.reserve(kReservedBodies * 2);
  treeLeaves.labelled.reserve(kReservedBodies * 2);
  newPairs.reserve(kReservedEvents);
}

PhysicsWorld::Impl::~Impl() {
  // Components that outlive the world (moved to another scene) forget it; b2World frees the rest.
  for (Collider2D* c : colliders) {
    // These pointers lead into the world being freed. With world_ null, the component's destructor
    // and OnDisable leave it alone, and a fixture count of 0 keeps loops off the stale fixture
    // pointers.
    c->world_ = nullptr;
    c->body_ = c->ownBody_ = nullptr;
    c->rigidbody_ = nullptr;
    c->fixtureCount_ = 0;
  }
  for (Rigidbody2D* rb : bodies) {
    rb->world_ = nullptr;
    rb->body_ = nullptr;
  }
  world.SetContactListener(nullptr);
}

// An out-of-range layer such as -1 counts as layer 0, which keeps the index and shift in
// ShouldCollide valid.
int PhysicsWorld::Impl::LayerOf(const Collider2D& c) {
  const int layer = c.gameObject().layer;
  return ValidLayer(layer) ? layer : 0;
}

bool PhysicsWorld::Impl::ShouldCollide(b2Fixture* fixtureA, b2Fixture* fixtureB) {
  const Collider2D* a = ColliderOf(fixtureA);
  const Collider2D* b = ColliderOf(fixtureB);
  if (!a || !b) return false;
  if (a->side && a->side == b->side) return false;
  return (matrix[static_cast<std::size_t>(LayerOf(*a))] >> LayerOf(*b)) & 1u;
}

void PhysicsWorld::Impl::PreStep(float dt) {
  ++steps;
  for (Rigidbody2D* rb : bodies) SyncBodyIn(*rb);
  for (Collider2D* c : colliders) {
    if (c->ownBody_) {
      const BodyFrame frame = SyncStaticBodyIn(*c);
      RefreshCollider(*c, &frame);
    } else {
      RefreshCollider(*c);
    }
  }
  if (matrixDirty) {
    for (Collider2D* c : colliders) {
      for (int i = 0; i < c->fixtureCount_; ++i) c->fixtures_[i]->Refilter();
      if (c->body_) TouchBody(*c->body_);
    }
    matrixDirty = false;
  }
  for (Rigidbody2D* rb : bodies) BeginMove(*rb, dt);
}

void PhysicsWorld::Impl::PostStep() {
  for (Rigidbody2D* rb : bodies) SyncBodyOut(*rb);
}

// Creates the scene's world on first request; later calls return the same one.
PhysicsWorld& PhysicsWorld::Of(Scene& scene) {
  if (PhysicsWorld* w = scene.GetSystem<PhysicsWorld>()) return *w;
  return scene.AddSystem<PhysicsWorld>(scene);
}

PhysicsWorld::PhysicsWorld(Scene& scene) : impl_(std::make_unique<Impl>(*this, scene)) {}

PhysicsWorld::~PhysicsWorld() = default;

Scene& PhysicsWorld::scene() const {
  return impl_->scene;
}

int PhysicsWorld::bodyCount() const {
  return impl_->world.GetBodyCount();
}

void PhysicsWorld::FixedStep(float dt) {
  // Without time passing, nothing is delivered either: queued events wait for the next real step.
  if (dt <= 0) return;
  Impl& w = *impl_;
  w.PreStep(dt);
  w.world.Step(dt, velocityIterations, positionIterations);
  w.PostStep();
  // Delivery comes last, when Box2D is no longer locked, so handlers can attach or detach
  // colliders, and they see the transforms after the move.
  w.Deliver();
}

Vector2 PhysicsWorld::gravity() const {
  return FromB2(impl_->world.GetGravity());
}

void PhysicsWorld::SetGravity(Vector2 g) {
  impl_->world.SetGravity(ToB2(g));
}

// Keeps the matrix symmetric: switching off 2 and 5 clears bit 5 in row 2 and bit 2 in row 5.
// LayersCollide shows the change at once, but contacts follow it only from the next PreStep.
void PhysicsWorld::SetLayerCollision(int a, int b, bool collide) {
  if (!ValidLayer(a) || !ValidLayer(b)) return;
  auto& m = impl_->matrix;
  const auto ua = static_cast<std::size_t>(a), ub = static_cast<std::size_t>(b);
  if (collide) {
    m[ua] |= 1u << b;
    m[ub] |= 1u << a;
  } else {
    m[ua] &= ~(1u << b);
    m[ub] &= ~(1u << a);
  }
  impl_->matrixDirty = true;
}

bool PhysicsWorld::LayersCollide(int a, int b) const {
  if (!ValidLayer(a) || !ValidLayer(b)) return false;
  return (impl_->matrix[static_cast<std::size_t>(a)] >> b) & 1u;
}

namespace {

/// Whether a line cast of `world` may report `c`.
bool Castable(const PhysicsWorld& world, const Collider2D& c, std::uint32_t mask) {
  // The trigger flag and layer are read from the component, so changes to them count before the
  // next step. A mask of 5 (binary 101) accepts layers 0 and 2.
  if (!PhysicsWorld::Impl::Live(c)) return false;
  if (c.isTrigger && !world.queriesHitTriggers) return false;
  return (mask >> PhysicsWorld::Impl::LayerOf(c)) & 1u;
}

/// Finds a collider of the mask that contains the cast's start.
struct StartInside final : b2QueryCallback {
  const PhysicsWorld& world;
  std::uint32_t mask;
  b2Vec2 point;
  Collider2D* found = nullptr;
  StartInside(const PhysicsWorld& w, std::uint32_t m, b2Vec2 p) : world(w), mask(m), point(p) {}
  // The query matches bounding boxes only, so the exact point test is still needed. Returning true
  // continues the search and false ends it; with several overlapping colliders, the first one
  // reported wins.
  bool ReportFixture(b2Fixture* fixture) override {
    Collider2D* c = PhysicsWorld::Impl::ColliderOf(fixture);
    if (!c || !Castable(world, *c, mask) || !fixture->TestPoint(point)) return true;
    found = c;
    return false;
  }
};

/// Keeps the nearest collider of the mask along the ray.
struct Nearest final : b2RayCastCallback {
  const PhysicsWorld& world;
  std::uint32_t mask;
  Collider2D* found = nullptr;
  b2Vec2 point{0, 0};
  b2Vec2 normal{0, 0};
  float fraction = 1;
  Nearest(const PhysicsWorld& w, std::uint32_t m) : world(w), mask(m) {}
  // Fixtures arrive in no order of distance. After a hit at 0.8 the ray is cut there, so one at
  // 0.3 can still replace it but one at 0.9 cannot, and the last hit stored is the nearest.
  float ReportFixture(b2Fixture* fixture, const b2Vec2& p, const b2Vec2& n, float f) override {
    Collider2D* c = PhysicsWorld::Impl::ColliderOf(fixture);
    if (!c || !Castable(world, *c, mask)) return -1;  // ignore and go on
    found = c;
    point = p;
    normal = n;
    fraction = f;
    return f;  // only nearer hits from now on
  }
};

}  // namespace

// A fight asks this several times a frame about the few stage rocks, among many more bolts,
// effects and hit boxes: testing the colliders of the mask one by one costs much less than the
// tree walk, and gives the same answer (a shape that is hit lies inside its box in the tree).
bool PhysicsWorld::Impl::AnyOnLine(std::uint32_t mask, b2Vec2 from, b2Vec2 to, bool fromInside,
                                   bool alongLine) const {
  b2RayCastInput input;
  input.p1 = from;
  input.p2 = to;
  input.maxFraction = 1;
  for (Collider2D* c : colliders) {
    if (!((mask >> LayerOf(*c)) & 1u) || !Castable(owner, *c, mask)) continue;
    for (int i = 0; i < c->fixtureCount_; ++i) {
      b2Fixture* f = c->fixtures_[i];
      if (fromInside && f->TestPoint(from)) return true;
      b2RayCastOutput out;
      if (alongLine && f->RayCast(&out, input, 0)) return true;
    }
  }
  return false;
}

bool PhysicsWorld::LineCast(Vector2 from, Vector2 to, std::uint32_t layerMask, RaycastHit2D* hit) const {
  const b2World& world = impl_->world;
  const Vector2 d = to - from;
  const float length = d.Length();
  if (!hit) return impl_->AnyOnLine(layerMask, ToB2(from), ToB2(to), queriesStartInColliders, length > 1e-6f);
  RaycastHit2D result;
  if (queriesStartInColliders) {
    StartInside query(*this, layerMask, ToB2(from));
    constexpr float kPad = 0.001f;
    b2AABB box;
    box.lowerBound = b2Vec2(from.x - kPad, from.y - kPad);
    box.upperBound = b2Vec2(from.x + kPad, from.y + kPad);
    world.QueryAABB(&query, box);
    if (query.found) {
      result.collider = query.found;
      result.point = from;
      result.normal = length > 0 ? -(d / length) : Vector2{};
    }
  }
  if (!result.collider && length > 1e-6f) {
    Nearest cast(*this, layerMask);
    world.RayCast(&cast, ToB2(from), ToB2(to));
    if (cast.found) {
      result.collider = cast.found;
      result.point = FromB2(cast.point);
      result.normal = FromB2(cast.normal);
      result.fraction = cast.fraction;
      result.distance = cast.fraction * length;
    }
  }
  if (result.collider) result.rigidbody = result.collider->attachedRigidbody();
  if (hit) *hit = result;
  return result.collider != nullptr;
}

}  // namespace vorlix
