/*
 * Keeps a Box2D body and its object's transform in agreement, and maps the component's settings
 * onto the body. Around a step, SyncBodyIn carries transform changes made by code into the body,
 * BeginMove turns stored moves and forces into a velocity or a Box2D force, and SyncBodyOut writes
 * the result back; that order matters, as a move is measured from the body's position. lastPos_
 * and lastAngle_ hold the transform as last synced, which is how a change by code is recognised.
 * Setters store their value even without a body, and EnsureBody and ApplyBodyType apply it later.
 * Angles are degrees in the component and radians in Box2D.
 */
#include "platform/physics/Rigidbody2D.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/physics/PhysicsWorldImpl.h"

namespace vorlix {

namespace {

constexpr float kRad2Deg = 1.0f / kDeg2Rad;
// Keeps the mass above zero: AddForce divides by it and ApplyMass scales the inertia with it.
constexpr float kMinMass = 1e-4f;

// `weightless` matters for kinematic bodies only. They then run as dynamic because Box2D makes no
// contact between two bodies of which neither is dynamic.
b2BodyType B2TypeOf(RigidbodyType2D type, bool weightless) {
  switch (type) {
    case RigidbodyType2D::Static:
      return b2_staticBody;
    case RigidbodyType2D::Kinematic:
      return weightless ? b2_dynamicBody : b2_kinematicBody;
    case RigidbodyType2D::Dynamic:
      break;
  }
  return b2_dynamicBody;
}

}  // namespace

// ---- world side ----

b2Body* PhysicsWorld::Impl::EnsureBody(Rigidbody2D& rb) {
  if (rb.body_) return rb.body_;
  rb.world_ = &owner;
  const Transform& t = rb.transform();
  const BodyFrame f = FrameOf(t);
  b2BodyDef def;
  // A new body has no fixtures, so a kinematic one starts weightless; ApplyBodyType below reaches
  // the same answer and need not switch the type.
  def.type = B2TypeOf(rb.type_, rb.type_ == RigidbodyType2D::Kinematic);
  def.position = ToB2(f.position);
  def.angle = f.angle;
  def.linearVelocity = ToB2(rb.velocity_);
  def.angularVelocity = rb.angularVelocity_ * kDeg2Rad;
  def.allowSleep = false;
  def.enabled = rb.ShouldSimulate();
  def.userData.pointer = reinterpret_cast<uintptr_t>(&rb);
  rb.body_ = world.CreateBody(&def);
  rb.lastPos_ = t.position().xy();
  rb.lastAngle_ = t.rotation().z;
  bodies.push_back(&rb);
  ApplyBodyType(rb);
  return rb.body_;
}

// Must run again whenever the type, the frozen rotation or the set of solid fixtures changes, as a
// single solid fixture turns a weightless body back into a true kinematic one.
void PhysicsWorld::Impl::ApplyBodyType(Rigidbody2D& rb) {
  b2Body* body = rb.body_;
  if (!body) return;
  bool anySolid = false;
  for (const b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) anySolid |= !f->IsSensor();
  rb.weightless_ = rb.type_ == RigidbodyType2D::Kinematic && !anySolid;
  const b2BodyType type = B2TypeOf(rb.type_, rb.weightless_);
  if (body->GetType() != type) body->SetType(type);
  body->SetGravityScale(rb.weightless_ ? 0 : rb.gravityScale_);
  body->SetLinearDamping(rb.weightless_ ? 0 : rb.drag_);
  body->SetAngularDamping(rb.weightless_ ? 0 : rb.angularDrag_);
  const bool fixed = rb.weightless_ || rb.freezeRotation_;
  if (body->IsFixedRotation() != fixed) body->SetFixedRotation(fixed);
  // Comes last because SetType and SetFixedRotation make Box2D recompute the mass from the
  // fixtures, which would discard the rigidbody's own mass.
  ApplyMass(rb);
}

void PhysicsWorld::Impl::ApplyMass(Rigidbody2D& rb) {
  b2Body* body = rb.body_;
  if (!body || body->GetType() != b2_dynamicBody) return;
  body->ResetMassData();
  if (rb.weightless_) return;
  // The colliders give the shape of the mass, the rigidbody its amount.
  b2MassData md;
  body->GetMassData(&md);
  const float mass = std::max(rb.mass_, kMinMass);
  // Inertia grows in proportion to mass: fixtures giving mass 4 and inertia 2 become inertia 0.5
  // for a rigidbody of mass 1. Without fixture mass there is no ratio to apply.
  if (md.mass > 0) md.I *= mass / md.mass;
  md.mass = mass;
  body->SetMassData(&md);
}

void PhysicsWorld::Impl::SyncBodyIn(Rigidbody2D& rb) {
  b2Body* body = rb.body_;
  if (!body || !body->IsEnabled()) return;
  const Transform& t = rb.transform();
  const Vector3 p = t.position();
  const float rz = t.rotation().z;
  // Noted even when the transform has not moved, so that frameStep_ marks the frame as belonging
  // to this step.
  rb.framePosition_ = p.xy();
  rb.frameAngle_ = rz * kDeg2Rad;
  rb.frameStep_ = steps;
  // The exact comparison works because lastPos_ and lastAngle_ were read the same way; an
  // untouched transform leaves the body's own position free of rounding.
  if (p.x == rb.lastPos_.x && p.y == rb.lastPos_.y && rz == rb.lastAngle_) return;
  body->SetTransform(b2Vec2(p.x, p.y), rz * kDeg2Rad);
  rb.lastPos_ = p.xy();
  rb.lastAngle_ = rz;
}

void PhysicsWorld::Impl::BeginMove(Rigidbody2D& rb, float dt) {
  b2Body* body = rb.body_;
  if (!body || !body->IsEnabled()) return;
  if (rb.hasMove_) {
    rb.hasMove_ = false;
    rb.moving_ = true;
    // Forces gathered for this step are dropped, since they would push the body off its target.
    rb.force_ = {};
    rb.savedVelocity_ = FromB2(body->GetLinearVelocity());
    Vector2 v = (rb.moveTarget_ - FromB2(body->GetPosition())) / dt;
    if (body->GetType() == b2_dynamicBody) {
      // Undo what the step adds (gravity, then damping) so an unhindered body lands on the target.
      v = v * (1 + dt * body->GetLinearDamping()) -
          FromB2(world.GetGravity()) * (body->GetGravityScale() * dt);
    }
    body->SetLinearVelocity(ToB2(v));
    return;
  }
  if (rb.force_.x != 0 || rb.force_.y != 0) {
    // Tests type_ rather than the Box2D type, because a weightless kinematic body is dynamic to
    // Box2D yet must not respond to forces.
    if (rb.type_ == RigidbodyType2D::Dynamic) body->ApplyForceToCenter(ToB2(rb.force_), true);
    rb.force_ = {};
  }
}

void PhysicsWorld::Impl::SyncBodyOut(Rigidbody2D& rb) {
  b2Body* body = rb.body_;
  if (!body || !body->IsEnabled()) return;
  // Puts back the velocity from before the move, so the speed used to reach the target does not
  // carry on into later steps.
  if (rb.moving_) {
    body->SetLinearVelocity(ToB2(rb.savedVelocity_));
    rb.moving_ = false;
  }
  if (body->GetType() == b2_staticBody) return;
  Transform& t = rb.transform();
  const b2Vec2 p = body->GetPosition();
  // The parent's map to the world serves the depth, the move and the place noted (as position()
  // and SetPosition() would each work it out; turning this object leaves it as it is).
  Affine2 parentMap;
  if (const Transform* parent = t.parent()) {
    parentMap = parent->LocalToWorld();
    const float z = parentMap.Apply(t.localPosition).z;
    // The world depth is kept while x and y come from the body, hence the trip through the
    // parent's map and its inverse.
    t.localPosition = parentMap.Inverse().Apply(Vector3(p.x, p.y, z));
  } else {
    t.localPosition = Vector3(p.x, p.y, t.localPosition.z);
  }
  if (!rb.freezeRotation_ && !rb.weightless_) {
    Vector3 r = t.rotation();
    r.z = body->GetAngle() * kRad2Deg;
    t.SetRotation(r);
  }
  // Read back from the transform, not copied from the body: the parent's inverse can round, and
  // the difference would look like a move by code in the next SyncBodyIn.
  rb.lastPos_ = t.parent() ? parentMap.Apply(t.localPosition).xy() : t.localPosition.xy();
  rb.lastAngle_ = t.rotation().z;
}

void PhysicsWorld::Impl::ClaimColliders(Rigidbody2D& rb) {
  for (std::size_t i = 0; i < colliders.size(); ++i) {
    Collider2D& c = *colliders[i];
    // The nearest-rigidbody test leaves colliders under a nested rigidbody with that one.
    if (c.rigidbody_ == &rb || !c.transform().IsChildOf(rb.transform()) || NearestRigidbody(c) != &rb)
      continue;
    DetachCollider(c);
    AttachCollider(c);
  }
}

void PhysicsWorld::Impl::DestroyBody(Rigidbody2D& rb) {
  // Set before anything else, so that colliders attached again at the end do not join this body.
  rb.gone_ = true;
  if (!rb.body_) return;
  // Its colliders' fixtures go with the body; those still in the world move to another body.
  for (Collider2D* c : colliders) {
    if (c->rigidbody_ != &rb) continue;
    // The pointers are cleared before world.DestroyBody frees the fixtures, so no collider is left
    // holding a dangling one.
    std::fill(std::begin(c->fixtures_), std::end(c->fixtures_), nullptr);
    c->fixtureCount_ = 0;
    c->body_ = nullptr;
    c->rigidbody_ = nullptr;
  }
  world.DestroyBody(rb.body_);
  rb.body_ = nullptr;
  bodies.erase(std::remove(bodies.begin(), bodies.end(), &rb), bodies.end());
  for (std::size_t i = 0; i < colliders.size(); ++i)
    if (!colliders[i]->body_ && !colliders[i]->gameObject().destroyed()) AttachCollider(*colliders[i]);
}

void PhysicsWorld::Impl::Forget(Rigidbody2D& rb) {
  if (rb.body_) DestroyBody(rb);
  bodies.erase(std::remove(bodies.begin(), bodies.end(), &rb), bodies.end());
  rb.world_ = nullptr;
}

// ---- component side ----

Rigidbody2D::~Rigidbody2D() {
  // After OnDestroy both pointers are null and nothing happens here; this covers a component
  // deleted while it still has its body.
  if (world_ && body_) {
    gone_ = true;
    world_->impl().Forget(*this);
  }
}

bool Rigidbody2D::ShouldSimulate() const {
  return simulated_ && isActiveAndEnabled() && !gameObject().destroyed() && !gone_;
}

void Rigidbody2D::OnEnable() {
  if (!world_) world_ = &PhysicsWorld::Of(scene());
  PhysicsWorld::Impl& w = world_->impl();
  w.EnsureBody(*this);
  // A body switched on again starts where its transform is.
  const BodyFrame f = FrameOf(transform());
  // Placed before being enabled, because Box2D creates the broad-phase boxes at the body's current
  // transform when it is switched on.
  body_->SetTransform(ToB2(f.position), f.angle);
  lastPos_ = transform().position().xy();
  lastAngle_ = transform().rotation().z;
  body_->SetEnabled(ShouldSimulate());
  w.ClaimColliders(*this);
}

void Rigidbody2D::OnDisable() {
  // Pending moves and forces are discarded, so they do not act when the component is enabled
  // again. The body itself is kept, only switched off.
  hasMove_ = false;
  moving_ = false;
  force_ = {};
  if (body_) body_->SetEnabled(false);
}

void Rigidbody2D::OnDestroy() {
  if (world_) world_->impl().Forget(*this);
  gone_ = true;
}

void Rigidbody2D::SetBodyType(RigidbodyType2D type) {
  type_ = type;
  if (body_) world_->impl().ApplyBodyType(*this);
}

// velocity_ is the last value set, not the live one, so the body answers whenever there is one.
Vector2 Rigidbody2D::velocity() const {
  return body_ ? FromB2(body_->GetLinearVelocity()) : velocity_;
}

void Rigidbody2D::SetVelocity(Vector2 v) {
  velocity_ = v;
  if (body_) body_->SetLinearVelocity(ToB2(v));
}

float Rigidbody2D::angularVelocity() const {
  return body_ ? body_->GetAngularVelocity() * kRad2Deg : angularVelocity_;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
  // A frozen body does not turn: Box2D would still integrate a spin given to it.
  if (freezeRotation_ || weightless_) degreesPerSecond = 0;
  angularVelocity_ = degreesPerSecond;
  if (body_) body_->SetAngularVelocity(degreesPerSecond * kDeg2Rad);
}

void Rigidbody2D::SetGravityScale(float scale) {
  gravityScale_ = scale;
  // A weightless body keeps zero gravity; the stored scale takes effect through ApplyBodyType once
  // it stops being weightless.
  if (body_ && !weightless_) body_->SetGravityScale(scale);
}

void Rigidbody2D::SetMass(float mass) {
  mass_ = std::max(mass, kMinMass);
  if (body_) world_->impl().ApplyMass(*this);
}

void Rigidbody2D::SetDrag(float drag) {
  drag_ = std::max(drag, 0.f);
  if (body_ && !weightless_) body_->SetLinearDamping(drag_);
}

void Rigidbody2D::SetFreezeRotation(bool freeze) {
  freezeRotation_ = freeze;
  // Goes through ApplyBodyType because weightless bodies stay fixed whatever this flag says, and
  // changing the flag in Box2D resets the mass.
  if (body_) world_->impl().ApplyBodyType(*this);
}

void Rigidbody2D::SetSimulated(bool on) {
  simulated_ = on;
  if (!body_) return;
  // Only a body that was off is placed anew; one already running keeps its simulated position.
  if (on && !body_->IsEnabled()) {
    const BodyFrame f = FrameOf(transform());
    body_->SetTransform(ToB2(f.position), f.angle);
    lastPos_ = transform().position().xy();
    lastAngle_ = transform().rotation().z;
  }
  body_->SetEnabled(ShouldSimulate());
}

// A transform moved by code shows up here only after SyncBodyIn has carried it to the body.
Vector2 Rigidbody2D::position() const {
  return body_ ? FromB2(body_->GetPosition()) : transform().position().xy();
}

void Rigidbody2D::SetPosition(Vector2 p) {
  Transform& t = transform();
  t.SetPosition(Vector3(p.x, p.y, t.position().z));
  if (!body_) return;
  body_->SetTransform(ToB2(p), body_->GetAngle());
  // Notes the move as already synced, so the next SyncBodyIn does not apply it a second time.
  lastPos_ = t.position().xy();
}

float Rigidbody2D::rotation() const {
  return body_ ? body_->GetAngle() * kRad2Deg : transform().rotation().z;
}

void Rigidbody2D::SetRotation(float degrees) {
  Transform& t = transform();
  Vector3 r = t.rotation();
  r.z = degrees;
  t.SetRotation(r);
  if (!body_) return;
  body_->SetTransform(body_->GetPosition(), degrees * kDeg2Rad);
  lastAngle_ = t.rotation().z;
}

// Only records the target: a second call before the step replaces the first, and BeginMove does
// the work.
void Rigidbody2D::MovePosition(Vector2 p) {
  moveTarget_ = p;
  hasMove_ = true;
}

void Rigidbody2D::AddForce(Vector2 force, ForceMode2D mode) {
  if (type_ != RigidbodyType2D::Dynamic) return;
  if (mode == ForceMode2D::Force) {
    force_ += force;
  } else if (body_) {
    body_->ApplyLinearImpulseToCenter(ToB2(force), true);
  } else {
    // Without a body the impulse changes the stored velocity that EnsureBody starts from: an
    // impulse of 6 on mass 2 adds 3 units per second.
    velocity_ += force / mass_;
  }
}

}  // namespace vorlix
