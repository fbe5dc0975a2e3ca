#pragma once
// The 2D physics of one scene: bodies, colliders, the layer collision matrix, line casts, and the
// contact handlers it calls after each step. Box2D stays behind the pimpl.
//
// Each fixed step: transforms moved by code are pushed to their bodies, pending moves and forces
// are applied, the world steps, body positions are written back to the transforms, then the
// contacts of the step are handed to the components (never from inside the solver):
//   - trigger overlaps: OnTriggerEnter2D(other) / OnTriggerExit2D(other);
//   - solid touches: OnCollisionEnter2D(collision).
// Both colliders' objects hear of it, and so does the object of each collider's rigidbody when
// that is another object (a fighter's body hears of hits on its model's collider).
//
// Delivery is safe against handlers that disable, despawn or destroy objects: a contact that
// begins and ends before it was delivered is dropped whole, a collider switched off hears nothing
// more, and the collider still in the world hears OnTriggerExit2D for an overlap that ended because
// the other collider was switched off, despawned or destroyed (what the ground flag of a fighter
// needs). Nothing is sent to the collider that left.
#include <cstdint>
#include <memory>

#include "platform/core/Math.h"
#include "platform/core/Scene.h"

namespace vorlix {

class Collider2D;
class Rigidbody2D;

/// What a line cast found.
struct RaycastHit2D {
  Collider2D* collider = nullptr;    ///< nullptr when nothing was hit
  Rigidbody2D* rigidbody = nullptr;  ///< the collider's attached rigidbody, if any
  Vector2 point{};                   ///< world point where the line meets the collider
  Vector2 normal{};                  ///< surface normal there, facing the line's start
  float fraction = 0;                ///< 0 at `from`, 1 at `to`
  float distance = 0;                ///< world units from `from`
  explicit operator bool() const { return collider != nullptr; }
};

class PhysicsWorld final : public SceneSystem {
 public:
  static constexpr std::uint32_t kAllLayers = 0xFFFFFFFFu;
  static constexpr int kLayerCount = 32;

  /// The physics world of `scene`, created on first use.
  static PhysicsWorld& Of(Scene& scene);

  explicit PhysicsWorld(Scene& scene);
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  /// One physics step of `dt` seconds; the engine calls it after each round of FixedUpdate.
  void FixedStep(float dt) override;

  /// World gravity in units per second squared; (0, -9.81) by default.
  Vector2 gravity() const;
  void SetGravity(Vector2 g);

  /// Whether colliders on layers `a` and `b` (0 to 31) touch; all pairs do by default. Takes effect
  /// at the next step, also for pairs already touching.
  void SetLayerCollision(int a, int b, bool collide);
  /// Whether colliders on layers `a` and `b` touch.
  bool LayersCollide(int a, int b) const;

  /// The first collider along the segment from `from` to `to` whose object's layer is in
  /// `layerMask` (bit n = layer n). A collider that contains `from` is hit at `from` (fraction 0)
  /// while `queriesStartInColliders`; triggers count while `queriesHitTriggers`. Fills `hit` when
  /// given. Returns whether something was hit.
  bool LineCast(Vector2 from, Vector2 to, std::uint32_t layerMask, RaycastHit2D* hit = nullptr) const;

  /// Line casts see trigger colliders too (a teleport stops at any collider of the mask).
  bool queriesHitTriggers = true;
  /// A line cast starting inside a collider hits it at its start.
  bool queriesStartInColliders = true;
  /// New pairs are looked for only among the colliders that layers and sides let touch (true), or
  /// among every overlap with the refused ones dropped afterwards (false: Box2D's own search,
  /// slower, with the same pairs in the same order). For checks.
  bool pruneRefusedPairs = true;
  int velocityIterations = 8;
  int positionIterations = 3;

  Scene& scene() const;
  /// Bodies currently in the world (rigidbodies and the static bodies of lone colliders).
  int bodyCount() const;

  struct Impl;
  Impl& impl() { return *impl_; }

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace vorlix
