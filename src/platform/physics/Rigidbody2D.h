#pragma once
// A body that the physics moves: its colliders (on its object and on child objects) move with it,
// and after each step its position, and its rotation unless frozen, are written to the object's
// transform. Moving the transform by code moves the body before the next step.
//
// A kinematic body that carries only triggers is simulated as a weightless dynamic one, so its
// overlaps with static and kinematic colliders are reported too (projectiles meet each other).
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/physics/PhysicsWorld.h"

class b2Body;

namespace vorlix {

enum class RigidbodyType2D { Dynamic, Kinematic, Static };
enum class ForceMode2D { Force, Impulse };

class Rigidbody2D final : public Component {
 public:
  ~Rigidbody2D() override;

  RigidbodyType2D bodyType() const { return type_; }
  void SetBodyType(RigidbodyType2D type);

  /// Linear velocity, units per second.
  Vector2 velocity() const;
  void SetVelocity(Vector2 v);
  /// Angular velocity, degrees per second (counter-clockwise).
  float angularVelocity() const;
  void SetAngularVelocity(float degreesPerSecond);

  /// Multiplies the world gravity for this body; 1 by default.
  float gravityScale() const { return gravityScale_; }
  void SetGravityScale(float scale);
  /// Mass of a dynamic body; 1 by default, whatever the collider sizes.
  float mass() const { return mass_; }
  void SetMass(float mass);
  /// Linear damping per second; 0 by default.
  float drag() const { return drag_; }
  void SetDrag(float drag);
  /// Keeps the body from turning; the transform's rotation is then left alone.
  bool freezeRotation() const { return freezeRotation_; }
  void SetFreezeRotation(bool freeze);
  /// Whether the body takes part in the simulation; its colliders touch nothing while it does not.
  bool simulated() const { return simulated_; }
  void SetSimulated(bool on);

  /// World position of the body.
  Vector2 position() const;
  /// Moves the body and its object at once (an instant move, no sweep).
  void SetPosition(Vector2 p);
  /// Rotation about the view axis, degrees.
  float rotation() const;
  void SetRotation(float degrees);
  /// Moves the body to `p` during the next step, at the velocity that gets it there, pushing and
  /// being stopped like any move of its type; its own velocity is restored after that step.
  void MovePosition(Vector2 p);
  /// Force: acts during the next step (units of mass x units / s^2). Impulse: changes the velocity
  /// now. Only dynamic bodies respond.
  void AddForce(Vector2 force, ForceMode2D mode = ForceMode2D::Force);

  // Engine handlers: a body switched on starts where its transform is.
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend struct PhysicsWorld::Impl;
  bool ShouldSimulate() const;

  PhysicsWorld* world_ = nullptr;
  b2Body* body_ = nullptr;
  RigidbodyType2D type_ = RigidbodyType2D::Dynamic;
  float gravityScale_ = 1;
  float mass_ = 1;
  float drag_ = 0;
  float angularDrag_ = 0.05f;
  bool freezeRotation_ = false;
  bool simulated_ = true;
  bool weightless_ = false;  // a kinematic body of triggers, run as a dynamic body
  Vector2 velocity_{};       // kept while there is no body
  float angularVelocity_ = 0;
  Vector2 force_{};  // forces for the next step
  Vector2 moveTarget_{};
  bool hasMove_ = false;
  bool moving_ = false;  // a MovePosition is under way in this step
  bool gone_ = false;    // being destroyed: colliders no longer join it
  Vector2 savedVelocity_{};
  Vector2 lastPos_{};    // the transform's world position last synced
  float lastAngle_ = 0;  // and its rotation z in degrees
  // Where the object stood as the step began (the frame its colliders are measured in), and the
  // world's count of steps when that was noted.
  Vector2 framePosition_{};
  float frameAngle_ = 0;
  unsigned long long frameStep_ = 0;
};

}  // namespace vorlix
