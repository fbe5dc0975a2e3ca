#pragma once
// Private to the physics folder: the Box2D world behind PhysicsWorld, its registries and the
// contact queue. Only the physics .cpp files include it.
#include <box2d/box2d.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/physics/Collider2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"

namespace vorlix {

inline b2Vec2 ToB2(Vector2 v) {
  return {v.x, v.y};
}
inline Vector2 FromB2(b2Vec2 v) {
  return {v.x, v.y};
}

/// A contact of one step, waiting to be handed to the components.
struct ContactEvent {
  enum class Kind : std::uint8_t { TriggerEnter, TriggerExit, CollisionEnter };
  Kind kind = Kind::TriggerEnter;
  bool cancelled = false;
  Collider2D* a = nullptr;
  Collider2D* b = nullptr;
  Vector2 point{};             // solid touches: first contact point
  Vector2 normal{};            // from a toward b
  Vector2 relativeVelocity{};  // of a relative to b at the point
};

/// What a node of the proxy tree holds below it, for the search of new pairs.
struct TreeLabel {
  std::uint32_t layers = 0;    // bit n: a collider on layer n
  const void* side = nullptr;  // the side every collider below shares, or nullptr
  std::int8_t layer = -1;      // a leaf's layer; -1 for a proxy that is no collider's
};

/// The leaves of the proxy tree in the order a walk of the tree meets them: their boxes side by
/// side (four at a time are tested against a moved proxy's box), and what the filter needs to
/// know of each, read only for the leaves some moved proxy overlaps.
struct TreeLeaves {
  std::vector<float> lowX, lowY, highX, highY;  // room for at least `padded`
  std::vector<int32> ids;
  std::vector<std::uint8_t> moved;
  std::vector<TreeLabel> labels;
  std::vector<std::uint8_t> labelled;  // whether `labels[i]` was read in this search
  std::size_t count = 0;
  std::size_t padded = 0;  // `count` made a whole number of fours
};

/// Where a body stands: world position and angle in radians.
struct BodyFrame {
  Vector2 position{};
  float angle = 0;
};

struct PhysicsWorld::Impl final : b2ContactListener, b2ContactFilter {
  Impl(PhysicsWorld& owner, Scene& scene);
  ~Impl() override;

  PhysicsWorld& owner;
  Scene& scene;
  b2World world;
  std::array<std::uint32_t, kLayerCount> matrix{};  // bit b of row a: layers a and b touch
  bool matrixDirty = false;
  std::vector<Rigidbody2D*> bodies;    // rigidbodies that have a b2Body
  std::vector<Collider2D*> colliders;  // colliders in the world
  std::vector<ContactEvent> events;
  std::size_t cursor = 0;  // the event being delivered
  bool delivering = false;
  bool currentStarted = false;        // the event at `cursor` is being told (not only looked at)
  unsigned long long steps = 0;       // steps begun, counted from 1
  std::vector<TreeLabel> treeLabels;  // by node of the broad phase's tree, during the search for pairs
  TreeLeaves treeLeaves;              // in the order of the walk
  std::vector<b2Pair> newPairs;

  // ---- Box2D callbacks: they only record ----
  bool ShouldCollide(b2Fixture* fixtureA, b2Fixture* fixtureB) override;
  void BeginContact(b2Contact* contact) override;
  void EndContact(b2Contact* contact) override;

  // ---- the step (PhysicsWorld.cpp) ----
  void PreStep(float dt);
  void PostStep();
  /// Whether a collider of `mask` contains `from` (when `fromInside`) or lies on the line from
  /// `from` to `to` (when `alongLine`): what LineCast answers, found without the tree.
  bool AnyOnLine(std::uint32_t mask, b2Vec2 from, b2Vec2 to, bool fromInside, bool alongLine) const;

  // ---- new pairs (PhysicsBroadPhase.cpp) ----
  /// What b2ContactManager::FindNewContacts does for this world, without the pairs the filter
  /// refuses, in the same order.
  void FindNewPairs(b2ContactManager& manager);
  void LabelSubtree(const b2TreeNode* nodes, int32 id);
  /// Adds the pairs of the moved proxy `query` to `newPairs`, by a walk of the tree.
  void PairsOf(const b2TreeNode* nodes, int32 root, int32 query);
  /// Lists the leaves of the tree below `root` in the order of a walk (`treeLeaves`).
  void CollectLeaves(const b2TreeNode* nodes, int32 root, std::size_t leafCount);
  /// The same pairs as PairsOf found by looking at every leaf in the walk's order: faster for a
  /// small tree.
  void PairsAmongLeaves(const b2TreeNode* nodes, int32 query);
  /// What the filter needs to know of the `i`th leaf, read on first use in a search.
  const TreeLabel& LeafLabel(const b2TreeNode* nodes, std::size_t i);

  // ---- contacts (PhysicsContacts.cpp) ----
  void Deliver();
  /// Hands the pending exits of `c` (about to be destroyed) to the colliders it leaves, now.
  void FlushEventsOf(Collider2D& c);
  void DropEventsOf(const Collider2D& c);
  /// Takes out of the world a collider whose object is marked for destruction.
  void RetireIfDestroyed(Collider2D& c);
  static bool Live(const Collider2D& c);
  /// Whether either collider is made of several fixtures (a capsule).
  static bool MultiFixture(const Collider2D* a, const Collider2D* b);

  // ---- rigidbodies (Rigidbody2D.cpp) ----
  b2Body* EnsureBody(Rigidbody2D& rb);
  void DestroyBody(Rigidbody2D& rb);
  void ApplyBodyType(Rigidbody2D& rb);
  void ApplyMass(Rigidbody2D& rb);
  void SyncBodyIn(Rigidbody2D& rb);
  void BeginMove(Rigidbody2D& rb, float dt);
  void SyncBodyOut(Rigidbody2D& rb);
  /// Moves onto `rb` the colliders below it that belong to it but sit elsewhere.
  void ClaimColliders(Rigidbody2D& rb);

  // ---- colliders (Collider2D.cpp) ----
  void AttachCollider(Collider2D& c);
  void DetachCollider(Collider2D& c);
  /// Brings the built shape, sensor flag and layer in line with the collider's fields.
  /// `ownFrame`: the frame of the collider's own static body when already worked out.
  void RefreshCollider(Collider2D& c, const BodyFrame* ownFrame = nullptr);
  /// Brings the fixtures' friction and bounciness in line with the collider's.
  void RefreshSurface(Collider2D& c);
  /// What the shape of `c` on the body of `rb` is measured from, when that is all it depends on
  /// (see Collider2D::MeasureKey); false when it depends on more.
  static bool KeyOf(const Collider2D& c, const Rigidbody2D* rb, Collider2D::MeasureKey* key);
  /// Keeps what the shape just built was measured from.
  static void NoteMeasured(Collider2D& c);
  /// Moves the collider's own static body to its object; returns the object's frame.
  BodyFrame SyncStaticBodyIn(Collider2D& c);
  void Forget(Collider2D& c);
  /// The rigidbody `c` belongs to: the nearest one on its object or an ancestor.
  static Rigidbody2D* NearestRigidbody(const Collider2D& c);
  void Forget(Rigidbody2D& rb);

  static int LayerOf(const Collider2D& c);
  static Collider2D* ColliderOf(b2Fixture* f) {
    return reinterpret_cast<Collider2D*>(f->GetUserData().pointer);
  }
};

/// Moves `body` to where it is: refreshes the broad-phase boxes of its fixtures and makes the
/// next step look for new pairs at its start rather than at its end.
inline void TouchBody(b2Body& body) {
  body.SetTransform(body.GetPosition(), body.GetAngle());
}

/// What b2TestOverlap answers for the two shapes (children `indexA` and `indexB`) placed at `xfA`
/// and `xfB`: whether they touch, radii included; pairs plainly apart are answered from their
/// bounds.
bool ShapesOverlap(const b2Shape* shapeA, int32 indexA, const b2Shape* shapeB, int32 indexB,
                   const b2Transform& xfA, const b2Transform& xfB);

/// The frame of the body the transform `t` stands for.
BodyFrame FrameOf(const Transform& t);

}  // namespace vorlix
