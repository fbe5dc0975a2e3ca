#pragma once
// Position, rotation (degrees, Euler x/y/z) and scale of a scene object, relative to its parent.
// The world is 2D: rotation z turns, a rotation y of 180 mirrors along x, z position orders drawing.
#include <string_view>
#include <vector>

#include "platform/core/Math.h"

namespace vorlix {

class GameObject;

/// A 2D affine map with a depth offset: world = (a c; b d) * local + (tx, ty).
struct Affine2 {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0, tz = 0;
  Vector3 Apply(Vector3 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty, p.z + tz}; }
  Vector2 ApplyVector(Vector2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
  Affine2 operator*(const Affine2& o) const;
  Affine2 Inverse() const;
  float Determinant() const { return a * d - b * c; }
};

class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  Vector3 localPosition{};
  Vector3 localRotation{};  ///< Euler degrees
  Vector3 localScale{1, 1, 1};

  GameObject& gameObject() const { return owner_; }
  Transform* parent() const { return parent_; }
  const std::vector<Transform*>& children() const { return children_; }
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int i) const { return children_[static_cast<std::size_t>(i)]; }

  /// Re-parents (nullptr makes a root); keeps the world position when `worldPositionStays`.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  /// Moves this transform to index `i` among its siblings (0 = first drawn / first in lists).
  void SetSiblingIndex(int i);
  int GetSiblingIndex() const;
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();

  /// The map from this transform's local space to the world.
  Affine2 LocalToWorld() const;
  /// World position (a root's own, read without a call: the physics reads every body's each step).
  Vector3 position() const { return parent_ ? ParentedPosition() : localPosition; }
  void SetPosition(Vector3 world);  ///< sets the world position
  /// World Euler angles (summed along the parents).
  Vector3 rotation() const { return parent_ ? ParentedRotation() : localRotation; }
  void SetRotation(Vector3 worldEuler);  ///< sets the world Euler angles
  Vector3 lossyScale() const;            ///< world scale (product along the parents)
  /// Whether x is mirrored in the world (an odd number of y-180 turns or negative x scales).
  bool IsMirrored() const { return LocalToWorld().Determinant() < 0; }
  /// Transforms a local point to the world.
  Vector3 TransformPoint(Vector3 local) const { return LocalToWorld().Apply(local); }
  Vector3 InverseTransformPoint(Vector3 world) const;
  /// The world direction of local +x (the way the object faces).
  Vector2 right() const;

  /// The descendant at `path` ("a/b/c" by object names), or nullptr.
  Transform* Find(std::string_view path) const;
  /// Whether `other` is this transform or one of its ancestors.
  bool IsChildOf(const Transform& other) const;

 private:
  Affine2 LocalMatrix() const;
  Vector3 ParentedPosition() const;
  Vector3 ParentedRotation() const;
  GameObject& owner_;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
};

}  // namespace vorlix
