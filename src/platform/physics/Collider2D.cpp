#include "platform/physics/Collider2D.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics/PhysicsWorldImpl.h"

namespace vorlix {

namespace {

using Kind = ColliderShape::Kind;
constexpr float kMinExtent = 0.001f;  // Box2D wants shapes with some area
constexpr float kTolerance = 1e-5f;

// Every collider is measured before every step, and most are not turned: those skip the sine and
// cosine, whose results there are exactly 1 and the angle itself (a zero keeps its sign).
Vector2 Rotate(Vector2 v, float angle) {
  float c = 1, s = angle;
  if (angle != 0) {
    c = std::cos(angle);
    s = std::sin(angle);
  }
  return {c * v.x - s * v.y, s * v.x + c * v.y};
}

/// The angle of the axis (a, b) in radians: atan2's answer, found without it for an axis along x
/// (0 with the sign of b facing right, pi with that sign facing left).
float AxisAngle(float a, float b) {
  if (b == 0 && a > 0) return b;
  if (b == 0 && a < 0) return std::copysign(std::numbers::pi_v<float>, b);
  return std::atan2(b, a);
}

// The tolerance grows with the values: about 0.00001 near zero, but 0.002 around 100. Measuring
// relative to a moving body leaves rounding noise, which an exact compare would take for a new
// shape.
bool Near(float a, float b) {
  return std::fabs(a - b) <= kTolerance * (1 + std::fabs(a) + std::fabs(b));
}
bool Near(Vector2 a, Vector2 b) {
  return Near(a.x, b.x) && Near(a.y, b.y);
}

struct Hierarchy {
  const Transform* parent;
  const Transform* root;
  int depth;
};

// Climbs to the top and counts the ancestors: an object two levels below its root gets depth 2,
// and one without a parent is its own root at depth 0.
Hierarchy HierarchyOf(const Transform& t) {
  Hierarchy h{t.parent(), &t, 0};
  while (h.root->parent()) {
    h.root = h.root->parent();
    ++h.depth;
  }
  return h;
}

/// The place and size a collider's shape should have in the frame of its body.
template <typename Built>
Built Measure(const Collider2D& c, const BodyFrame& frame) {
  const ColliderShape s = c.Shape();
  const Affine2 m = c.transform().LocalToWorld();
  const Vector3 center = m.Apply(Vector3(c.offset.x, c.offset.y, 0));
  const float sx = std::sqrt(m.a * m.a + m.b * m.b);
  const float sy = std::sqrt(m.c * m.c + m.d * m.d);
  Built b;
  b.kind = s.kind;
  b.center = Rotate(center.xy() - frame.position, -frame.angle);
  // Every shape is symmetric, so a mirrored object only needs the line of its x axis.
  b.angle = AxisAngle(m.a, m.b) - frame.angle;
  b.sensor = c.isTrigger;
  b.layer = PhysicsWorld::Impl::LayerOf(c);
  b.side = c.side;
  switch (s.kind) {
    case Kind::Circle:
      b.radius = std::max(std::fabs(s.radius) * std::max(sx, sy), kMinExtent);
      break;
    case Kind::Box:
      b.half = {std::max(std::fabs(s.size.x) * sx / 2, kMinExtent),
                std::max(std::fabs(s.size.y) * sy / 2, kMinExtent)};
      break;
    case Kind::Capsule: {
      const float w = std::fabs(s.size.x) * sx, h = std::fabs(s.size.y) * sy;
      b.vertical = s.direction == CapsuleDirection2D::Vertical;
      const float across = b.vertical ? w : h, along = b.vertical ? h : w;
      b.radius = std::max(across / 2, kMinExtent);
      b.half = {b.radius, std::max((along - across) / 2, kMinExtent)};
      break;
    }
  }
  return b;
}

// Leaves out the sensor flag and the layer, which RefreshCollider handles without touching the
// shapes.
template <typename Built>
bool SameGeometry(const Built& a, const Built& b) {
  return a.kind == b.kind && a.vertical == b.vertical && Near(a.center, b.center) && Near(a.angle, b.angle) &&
         Near(a.half, b.half) && Near(a.radius, b.radius);
}

/// Writes the shapes of `b` into the Box2D shapes `out` (as many as the kind has fixtures).
template <typename Built>
void ShapeInto(const Built& b, b2Shape* const* out) {
  switch (b.kind) {
    case Kind::Circle: {
      auto* circle = static_cast<b2CircleShape*>(out[0]);
      circle->m_p = ToB2(b.center);
      circle->m_radius = b.radius;
      break;
    }
    case Kind::Box:
      static_cast<b2PolygonShape*>(out[0])->SetAsBox(b.half.x, b.half.y, ToB2(b.center), b.angle);
      break;
    case Kind::Capsule: {
      const Vector2 axis = Rotate(b.vertical ? Vector2{0, 1} : Vector2{1, 0}, b.angle);
      const float seg = b.half.y;
      auto* box = static_cast<b2PolygonShape*>(out[0]);
      if (b.vertical)
        box->SetAsBox(b.radius, seg, ToB2(b.center), b.angle);
      else
        box->SetAsBox(seg, b.radius, ToB2(b.center), b.angle);
      for (int i = 0; i < 2; ++i) {
        auto* end = static_cast<b2CircleShape*>(out[1 + i]);
        // The end circles are centred on the box's two short sides, so they continue its long
        // edges without a step.
        end->m_p = ToB2(b.center + axis * (i == 0 ? seg : -seg));
        end->m_radius = b.radius;
      }
      break;
    }
  }
}

int FixtureCountOf(Kind kind) {
  return kind == Kind::Capsule ? 3 : 1;
}

/// What the shape of `c` is measured from, when that is all it depends on (see MeasureKey): a
/// collider on its rigidbody's own object, at the top of the hierarchy, with no offset. Its
/// centre is then its object's position less that same position, exactly zero wherever it stands.
}  // namespace

bool PhysicsWorld::Impl::KeyOf(const Collider2D& c, const Rigidbody2D* rb, Collider2D::MeasureKey* key) {
  const Transform& t = c.transform();
  if (!rb || &rb->transform() != &t || t.parent() || c.offset.x != 0 || c.offset.y != 0) return false;
  const ColliderShape s = c.Shape();
  key->kind = s.kind;
  key->size = s.size;
  key->radius = s.radius;
  key->direction = s.direction;
  key->rotation = t.localRotation;
  key->scale = t.localScale;
  key->sensor = c.isTrigger;
  key->layer = PhysicsWorld::Impl::LayerOf(c);
  key->side = c.side;
  return true;
}

void PhysicsWorld::Impl::NoteMeasured(Collider2D& c) {
  // A shape that does not equal itself (not a number somewhere) is measured again every time.
  c.measuredKnown_ = KeyOf(c, c.rigidbody_, &c.measuredFrom_) && SameGeometry(c.built_, c.built_);
}

namespace {}  // namespace

// ---- world side ----

Rigidbody2D* PhysicsWorld::Impl::NearestRigidbody(const Collider2D& c) {
  // The collider's own object comes first, then its ancestors. A rigidbody marked gone_ is passed
  // over and the climb goes on above it.
  for (const Transform* t = &c.transform(); t; t = t->parent())
    if (auto* rb = t->gameObject().GetComponent<Rigidbody2D>(); rb && !rb->gone_) return rb;
  return nullptr;
}

void PhysicsWorld::Impl::AttachCollider(Collider2D& c) {
  if (c.body_ || !c.isActiveAndEnabled() || c.gameObject().destroyed()) return;
  if (world.IsLocked()) {
    owner.scene().engine().log().Error("collider \"{}\" attached during a physics step", c.gameObject().name);
    return;
  }
  Rigidbody2D* rb = NearestRigidbody(c);
  c.rigidbody_ = rb;
  if (rb) {
    c.body_ = EnsureBody(*rb);
  } else {
    const BodyFrame f = FrameOf(c.transform());
    b2BodyDef def;
    def.type = b2_staticBody;
    def.position = ToB2(f.position);
    def.angle = f.angle;
    c.body_ = c.ownBody_ = world.CreateBody(&def);
    c.lastPos_ = c.transform().position().xy();
    c.lastAngle_ = c.transform().rotation().z;
  }
  const Hierarchy h = HierarchyOf(c.transform());
  c.parentSeen_ = h.parent;
  c.rootSeen_ = h.root;
  c.depthSeen_ = h.depth;

  const BodyFrame frame = FrameOf(rb ? rb->transform() : c.transform());
  c.built_ = Measure<Collider2D::Built>(c, frame);
  NoteMeasured(c);
  b2CircleShape circles[2];
  b2PolygonShape box;
  b2Shape* shapes[Collider2D::kMaxFixtures] = {};
  if (c.built_.kind == Kind::Circle)
    shapes[0] = &circles[0];
  else
    shapes[0] = &box;
  shapes[1] = &circles[0];
  shapes[2] = &circles[1];
  ShapeInto(c.built_, shapes);

  b2FixtureDef fd;
  fd.density = 1;
  fd.friction = c.friction;
  fd.restitution = c.bounciness;
  fd.isSensor = c.isTrigger;
  fd.userData.pointer = reinterpret_cast<uintptr_t>(&c);
  c.fixtureCount_ = FixtureCountOf(c.built_.kind);
  for (int i = 0; i < c.fixtureCount_; ++i) {
    fd.shape = shapes[i];
    c.fixtures_[i] = c.body_->CreateFixture(&fd);
  }
  if (rb) ApplyBodyType(*rb);
}

void PhysicsWorld::Impl::DetachCollider(Collider2D& c) {
  if (!c.body_) return;
  if (world.IsLocked()) {
    owner.scene().engine().log().Error("collider \"{}\" removed during a physics step", c.gameObject().name);
    return;
  }
  // Box2D reports the end of every touch of these fixtures as they go.
  for (int i = 0; i < c.fixtureCount_; ++i) {
    c.body_->DestroyFixture(c.fixtures_[i]);
    c.fixtures_[i] = nullptr;
  }
  c.fixtureCount_ = 0;
  c.measuredKnown_ = false;
  if (c.ownBody_) world.DestroyBody(c.ownBody_);
  c.ownBody_ = nullptr;
  c.body_ = nullptr;
  Rigidbody2D* rb = c.rigidbody_;
  c.rigidbody_ = nullptr;
  if (rb && rb->body_) ApplyBodyType(*rb);
}

void PhysicsWorld::Impl::RefreshCollider(Collider2D& c, const BodyFrame* ownFrame) {
  if (c.gameObject().destroyed()) {
    DetachCollider(c);  // marked for destruction: out of the world from now on
    return;
  }
  if (!c.body_) {
    AttachCollider(c);
    return;
  }
  const Hierarchy h = HierarchyOf(c.transform());
  if (h.parent != c.parentSeen_ || h.root != c.rootSeen_ || h.depth != c.depthSeen_) {
    // Re-parented: it may belong to another body now.
    c.parentSeen_ = h.parent;
    c.rootSeen_ = h.root;
    c.depthSeen_ = h.depth;
    if (NearestRigidbody(c) != c.rigidbody_) {
      DetachCollider(c);
      AttachCollider(c);
      return;
    }
  }
  Collider2D::MeasureKey key;
  if (c.measuredKnown_ && KeyOf(c, c.rigidbody_, &key) && key == c.measuredFrom_) {
    // Measured from the same again: the same shape, only the surface may have changed.
    RefreshSurface(c);
    return;
  }
  const BodyFrame frame = c.rigidbody_ ? FrameOf(c.rigidbody_->transform())
                          : ownFrame   ? *ownFrame
                                       : FrameOf(c.transform());
  const Collider2D::Built want = Measure<Collider2D::Built>(c, frame);
  if (want.kind != c.built_.kind) {
    DetachCollider(c);
    AttachCollider(c);
    return;
  }
  const Collider2D::Built had = c.built_;
  c.built_ = want;
  NoteMeasured(c);
  if (want.sensor != had.sensor) {
    for (int i = 0; i < c.fixtureCount_; ++i) c.fixtures_[i]->SetSensor(want.sensor);
    if (c.rigidbody_) ApplyBodyType(*c.rigidbody_);
  }
  if (want.layer != had.layer || want.side != had.side) {
    for (int i = 0; i < c.fixtureCount_; ++i) c.fixtures_[i]->Refilter();
    TouchBody(*c.body_);
  }
  RefreshSurface(c);
  if (SameGeometry(want, had)) return;
  b2Shape* shapes[Collider2D::kMaxFixtures] = {};
  for (int i = 0; i < c.fixtureCount_; ++i) shapes[i] = c.fixtures_[i]->GetShape();
  ShapeInto(want, shapes);
  TouchBody(*c.body_);
  if (c.rigidbody_) ApplyMass(*c.rigidbody_);
}

void PhysicsWorld::Impl::RefreshSurface(Collider2D& c) {
  for (int i = 0; i < c.fixtureCount_; ++i) {
    b2Fixture* f = c.fixtures_[i];
    if (f->GetFriction() != c.friction) f->SetFriction(c.friction);
    if (f->GetRestitution() != c.bounciness) f->SetRestitution(c.bounciness);
  }
}

BodyFrame PhysicsWorld::Impl::SyncStaticBodyIn(Collider2D& c) {
  const Transform& t = c.transform();
  const Vector3 p = t.position();
  const float rz = t.rotation().z;
  const BodyFrame frame{p.xy(), rz * kDeg2Rad};  // what FrameOf(t) gives
  if (p.x == c.lastPos_.x && p.y == c.lastPos_.y && rz == c.lastAngle_) return frame;
  c.ownBody_->SetTransform(b2Vec2(p.x, p.y), rz * kDeg2Rad);
  c.lastPos_ = p.xy();
  c.lastAngle_ = rz;
  return frame;
}

// Detaching comes before dropping events because it can queue new exits that name this collider.
// With world_ cleared, the destructor has nothing left to do after OnDestroy.
void PhysicsWorld::Impl::Forget(Collider2D& c) {
  DetachCollider(c);
  colliders.erase(std::remove(colliders.begin(), colliders.end(), &c), colliders.end());
  DropEventsOf(c);
  c.world_ = nullptr;
}

// ---- component side ----

Collider2D::~Collider2D() {
  if (world_) world_->impl().Forget(*this);
}

bool Collider2D::IsTouchable() const {
  return PhysicsWorld::Impl::Live(*this);
}

// Tests the fixtures as last built, so a size or offset changed since then does not count yet. A
// point inside one of a capsule's three parts is enough.
bool Collider2D::OverlapPoint(Vector2 p) const {
  if (!PhysicsWorld::Impl::Live(*this)) return false;
  for (int i = 0; i < fixtureCount_; ++i)
    if (fixtures_[i]->TestPoint(ToB2(p))) return true;
  return false;
}

void Collider2D::OnEnable() {
  if (!world_) world_ = &PhysicsWorld::Of(scene());
  PhysicsWorld::Impl& w = world_->impl();
  // Listing it twice would refresh it twice per step.
  if (std::find(w.colliders.begin(), w.colliders.end(), this) == w.colliders.end())
    w.colliders.push_back(this);
  w.AttachCollider(*this);
}

// Exits queued by the detach stay in the queue for Deliver, where only the other side hears them,
// since this collider is no longer live. world_ stays set so that later destruction can still
// cancel events naming it.
void Collider2D::OnDisable() {
  if (!world_) return;
  PhysicsWorld::Impl& w = world_->impl();
  w.DetachCollider(*this);
  w.colliders.erase(std::remove(w.colliders.begin(), w.colliders.end(), this), w.colliders.end());
}

// The order matters: detaching queues the exits, FlushEventsOf delivers them, and Forget cancels
// what remains. Forget on its own would drop the exits unheard.
void Collider2D::OnDestroy() {
  if (!world_) return;
  PhysicsWorld::Impl& w = world_->impl();
  w.DetachCollider(*this);
  // The colliders it leaves hear of it now, while it still exists.
  w.FlushEventsOf(*this);
  w.Forget(*this);
}

// Only the radius is filled in, because Measure reads neither size nor direction for a circle.
ColliderShape CircleCollider2D::Shape() const {
  ColliderShape s;
  s.kind = ColliderShape::Kind::Circle;
  s.radius = radius;
  return s;
}

ColliderShape BoxCollider2D::Shape() const {
  ColliderShape s;
  s.kind = ColliderShape::Kind::Box;
  s.size = size;
  return s;
}

ColliderShape CapsuleCollider2D::Shape() const {
  ColliderShape s;
  s.kind = ColliderShape::Kind::Capsule;
  s.size = size;
  s.direction = direction;
  return s;
}

}  // namespace vorlix
