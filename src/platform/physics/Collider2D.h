#pragma once
// Colliders: the shapes that touch. A collider joins the body of the nearest Rigidbody2D on its
// object or an ancestor, at its place relative to that body; with none it gets a static body of
// its own. Its shape follows the object's world position, rotation and scale, its offset and
// size: changes made by code take effect before the next step (a line cast made earlier still
// sees the shape as it was). A collider that is disabled, or
// whose object is inactive, is out of the world and touches nothing.
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/physics/Collision2D.h"
#include "platform/physics/PhysicsWorld.h"

class b2Body;
class b2Fixture;

namespace vorlix {

class Rigidbody2D;

enum class CapsuleDirection2D { Vertical, Horizontal };

/// A collider's outline in its object's local units (before the world scale).
struct ColliderShape {
  enum class Kind { Circle, Box, Capsule };
  Kind kind = Kind::Box;
  Vector2 size{1, 1};   ///< box and capsule: full width and height
  float radius = 0.5f;  ///< circle
  CapsuleDirection2D direction = CapsuleDirection2D::Vertical;
};

class Collider2D : public Component {
 public:
  ~Collider2D() override;

  bool isTrigger = false;  ///< overlaps are reported, nothing is pushed
  Vector2 offset{};        ///< centre in the object's local units
  float friction = 0.4f;   ///< solid touches: Coulomb friction, 0 slides freely
  float bounciness = 0;    ///< solid touches: restitution, 0 stops dead, 1 bounces back fully
  /// Colliders of the same non-null side never touch each other, not even as overlaps (a thrower's
  /// own projectiles); nullptr touches everything its layer allows.
  const void* side = nullptr;

  /// The rigidbody whose body carries this collider, or nullptr for a static collider.
  Rigidbody2D* attachedRigidbody() const { return rigidbody_; }
  /// Whether the collider is in the world now (enabled, active, and its body simulated).
  bool IsTouchable() const;
  /// Whether the world point `p` lies inside this collider.
  bool OverlapPoint(Vector2 p) const;
  /// The outline to build; each kind of collider describes its own.
  virtual ColliderShape Shape() const = 0;

  // Engine handlers: join the world, leave it, and tell those it leaves.
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend struct PhysicsWorld::Impl;
  static constexpr int kMaxFixtures = 3;

  /// The shape as built, in the body's frame, to notice changes made by code.
  struct Built {
    ColliderShape::Kind kind = ColliderShape::Kind::Box;
    Vector2 center{};
    float angle = 0;
    Vector2 half{};  ///< box: half extents; capsule: (radius, half segment length)
    float radius = 0;
    bool vertical = true;
    bool sensor = false;
    int layer = 0;
    const void* side = nullptr;
  };

  /// What the shape was last measured from, kept for a collider on its rigidbody's own object at
  /// the top of the hierarchy with no offset: its shape in the body's frame then depends on
  /// nothing else (not on where the object stands), so the same key measures the same shape.
  struct MeasureKey {
    ColliderShape::Kind kind = ColliderShape::Kind::Box;
    Vector2 size{};
    float radius = 0;
    CapsuleDirection2D direction = CapsuleDirection2D::Vertical;
    Vector3 rotation{};
    Vector3 scale{};
    bool sensor = false;
    int layer = 0;
    const void* side = nullptr;
    bool operator==(const MeasureKey&) const = default;
  };

  PhysicsWorld* world_ = nullptr;
  Rigidbody2D* rigidbody_ = nullptr;
  b2Body* body_ = nullptr;     // the body holding the fixtures
  b2Body* ownBody_ = nullptr;  // a static body of its own when there is no rigidbody
  b2Fixture* fixtures_[kMaxFixtures] = {};
  int fixtureCount_ = 0;
  Built built_;
  MeasureKey measuredFrom_;
  bool measuredKnown_ = false;             // `measuredFrom_` holds what `built_` was measured from
  Vector2 lastPos_{};                      // own static body: the object's world position last synced
  float lastAngle_ = 0;                    // and its rotation z in degrees
  const Transform* parentSeen_ = nullptr;  // the hierarchy when attached, to notice re-parenting
  const Transform* rootSeen_ = nullptr;
  int depthSeen_ = 0;
};

class CircleCollider2D final : public Collider2D {
 public:
  float radius = 0.5f;  ///< local units; the larger world scale axis applies
  ColliderShape Shape() const override;
};

class BoxCollider2D final : public Collider2D {
 public:
  Vector2 size{1, 1};  ///< full width and height in local units
  ColliderShape Shape() const override;
};

/// Two half circles joined by a box, built as two circles and a box.
class CapsuleCollider2D final : public Collider2D {
 public:
  Vector2 size{0.5f, 1};  ///< full width and height in local units, the round ends included
  CapsuleDirection2D direction = CapsuleDirection2D::Vertical;
  ColliderShape Shape() const override;
};

}  // namespace vorlix
