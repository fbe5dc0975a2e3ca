#include "platform/core/Transform.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"

namespace vorlix {

Affine2 Affine2::operator*(const Affine2& o) const {
  Affine2 r;
  // The product applies o first and then this matrix; (a, b) is the image of the x axis and (c, d)
  // that of the y axis.
  r.a = a * o.a + c * o.b;
  r.b = b * o.a + d * o.b;
  r.c = a * o.c + c * o.d;
  r.d = b * o.c + d * o.d;
  r.tx = a * o.tx + c * o.ty + tx;
  r.ty = b * o.tx + d * o.ty + ty;
  r.tz = tz + o.tz;
  return r;
}

Affine2 Affine2::Inverse() const {
  const float det = Determinant();
  Affine2 r;
  // A zero scale on either axis has no inverse, so the default Affine2 is returned instead of
  // dividing by zero.
  if (std::fabs(det) < 1e-12f) return r;
  r.a = d / det;
  r.b = -b / det;
  r.c = -c / det;
  r.d = a / det;
  // Uses the linear part inverted just above: with scale 2 and tx 10, r.a is 0.5 and r.tx is -5,
  // so 10 maps back to 0.
  r.tx = -(r.a * tx + r.c * ty);
  r.ty = -(r.b * tx + r.d * ty);
  r.tz = -tz;
  return r;
}

namespace {
// The turned and the obliquely mirrored cases, kept out of the way of the common ones.
struct CosSin {
  float c, s;
};
[[gnu::noinline]] CosSin Turn(float rz) {
  return {std::cos(rz), std::sin(rz)};
}
[[gnu::noinline]] bool MirroredAt(float ry) {
  return std::cos(ry * kDeg2Rad) < -1e-3f;
}
}  // namespace

// Every map to the world is made of these, so they are built in place rather than called.
[[gnu::always_inline]] inline Affine2 Transform::LocalMatrix() const {
  // Most objects are not turned, and a fighter faces one way or the other: those cases skip the
  // sine and cosine, whose results there are exact anyway (1, 0 and -1; the sine of a zero keeps
  // its sign, which decides atan2 of a mirrored axis later).
  const float rz = localRotation.z * kDeg2Rad;
  float cz = 1, sz = rz;
  if (rz != 0) {
    const CosSin t = Turn(rz);
    cz = t.c;
    sz = t.s;
  }
  // A turn about y or x folds onto the plane as a mirror of that axis.
  const float ry = localRotation.y;
  const bool mirrored = ry == 0 ? false : (ry == 180 || ry == -180) ? true : MirroredAt(ry);
  const float mx = mirrored ? -1.f : 1.f;
  const float sx = localScale.x * mx, sy = localScale.y;
  Affine2 m;
  m.a = cz * sx;
  m.b = sz * sx;
  m.c = -sz * sy;
  m.d = cz * sy;
  m.tx = localPosition.x;
  m.ty = localPosition.y;
  m.tz = localPosition.z;
  return m;
}

Affine2 Transform::LocalToWorld() const {
  Affine2 m = LocalMatrix();
  // Each ancestor multiplies from the left, so the nearest parent acts first and the root last.
  for (const Transform* p = parent_; p; p = p->parent_) m = p->LocalMatrix() * m;
  return m;
}

Vector3 Transform::ParentedPosition() const {
  return parent_->LocalToWorld().Apply(localPosition);
}

void Transform::SetPosition(Vector3 world) {
  localPosition = parent_ ? parent_->LocalToWorld().Inverse().Apply(world) : world;
}

Vector3 Transform::ParentedRotation() const {
  Vector3 r = localRotation;
  for (const Transform* p = parent_; p; p = p->parent_) r += p->localRotation;
  return r;
}

void Transform::SetRotation(Vector3 worldEuler) {
  Vector3 parentRot = parent_ ? parent_->rotation() : Vector3{};
  localRotation = worldEuler - parentRot;
}

Vector3 Transform::lossyScale() const {
  Vector3 s = localScale;
  for (const Transform* p = parent_; p; p = p->parent_) {
    s.x *= p->localScale.x;
    s.y *= p->localScale.y;
    s.z *= p->localScale.z;
  }
  return s;
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
  return LocalToWorld().Inverse().Apply(world);
}

Vector2 Transform::right() const {
  return LocalToWorld().ApplyVector({1, 0}).Normalized();
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == parent_ || parent == this) return;
  // Read before relinking, while the old parent chain still defines them. Only position and
  // rotation can be preserved; localScale stays as it is.
  const Vector3 worldPos = position();
  const Vector3 worldRot = rotation();
  if (parent_) {
    auto& sib = parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
  }
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
  if (worldPositionStays) {
    SetPosition(worldPos);
    SetRotation(worldRot);
  }
  // Called last, so the owner sees the new parent and the final local values.
  owner_.OnParentChanged();
}

int Transform::GetSiblingIndex() const {
  if (!parent_) return 0;
  auto& sib = parent_->children_;
  return static_cast<int>(std::find(sib.begin(), sib.end(), this) - sib.begin());
}

void Transform::SetSiblingIndex(int i) {
  if (!parent_) return;
  auto& sib = parent_->children_;
  sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
  // Clamped after the removal, so the index refers to the list without this child: moving A to 2
  // in A, B, C gives B, C, A.
  i = std::clamp(i, 0, static_cast<int>(sib.size()));
  sib.insert(sib.begin() + i, this);
}

void Transform::SetAsLastSibling() {
  // The size is one too many once this child is taken out; SetSiblingIndex clamps it to the end.
  if (parent_) SetSiblingIndex(static_cast<int>(parent_->children_.size()));
}

Transform* Transform::Find(std::string_view path) const {
  const Transform* cur = this;
  while (!path.empty()) {
    const auto slash = path.find('/');
    const std::string_view name = path.substr(0, slash);
    const Transform* next = nullptr;
    // The first child with the name wins, with no return to a later sibling if the rest of the
    // path fails. An empty path gives this transform itself.
    for (Transform* c : cur->children_)
      if (c->gameObject().name == name) {
        next = c;
        break;
      }
    if (!next) return nullptr;
    cur = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<Transform*>(cur);
}

bool Transform::IsChildOf(const Transform& other) const {
  // Starts at this transform, so it counts as a child of itself.
  for (const Transform* t = this; t; t = t->parent_)
    if (t == &other) return true;
  return false;
}

}  // namespace vorlix
