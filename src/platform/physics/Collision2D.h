#pragma once
// What OnCollisionEnter2D hears about a solid touch, seen from the receiving collider's side.
#include "platform/core/Math.h"

namespace vorlix {

class Collider2D;
class Rigidbody2D;
class GameObject;

struct Collision2D {
  Collider2D* collider = nullptr;         ///< the other collider
  Collider2D* otherCollider = nullptr;    ///< the receiving side's own collider
  Rigidbody2D* rigidbody = nullptr;       ///< the other collider's rigidbody, if any
  Rigidbody2D* otherRigidbody = nullptr;  ///< the receiving side's rigidbody, if any
  GameObject* gameObject = nullptr;       ///< the other collider's object
  /// Velocity of the receiving collider relative to the other one at the first contact point,
  /// taken as the touch began (before the solver stopped them): a ball that drops onto the floor
  /// reports (0, -impact speed), the floor (0, +impact speed).
  Vector2 relativeVelocity{};
  Vector2 point{};   ///< first contact point, world units
  Vector2 normal{};  ///< contact normal there, pointing from the other collider toward this one
};

}  // namespace vorlix
