// The contact queue of a physics world: Box2D's listener records begin and end of touches between
// colliders; after the step the world hands them to the components.
#include "platform/core/GameObject.h"
#include "platform/physics/PhysicsWorldImpl.h"

namespace vorlix {

namespace {

using Kind = ContactEvent::Kind;

bool SamePair(const ContactEvent& e, const Collider2D* a, const Collider2D* b) {
  return (e.a == a && e.b == b) || (e.a == b && e.b == a);
}

/// Whether another fixture pair of the colliders `a` and `b` still touches besides `contact`
/// (a capsule is three fixtures, and it touches as one collider).
bool OtherFixturesTouch(b2Contact* contact, const Collider2D* a, const Collider2D* b) {
  for (b2ContactEdge* e = contact->GetFixtureA()->GetBody()->GetContactList(); e; e = e->next) {
    b2Contact* other = e->contact;
    if (other == contact || !other->IsTouching()) continue;
    const Collider2D* oa = PhysicsWorld::Impl::ColliderOf(other->GetFixtureA());
    const Collider2D* ob = PhysicsWorld::Impl::ColliderOf(other->GetFixtureB());
    if ((oa == a && ob == b) || (oa == b && ob == a)) return true;
  }
  return false;
}

void CallTrigger(GameObject& obj, Collider2D& other, bool enter) {
  if (obj.destroyed() || !obj.activeInHierarchy()) return;
  const auto& comps = obj.components();
  for (std::size_t i = 0; i < comps.size(); ++i) {
    Component* c = comps[i].get();
    if (!c->isActiveAndEnabled()) continue;
    if (enter)
      c->OnTriggerEnter2D(other);
    else
      c->OnTriggerExit2D(other);
  }
}

void CallCollision(GameObject& obj, Collision2D& collision) {
  if (obj.destroyed() || !obj.activeInHierarchy()) return;
  const auto& comps = obj.components();
  for (std::size_t i = 0; i < comps.size(); ++i) {
    Component* c = comps[i].get();
    if (c->isActiveAndEnabled()) c->OnCollisionEnter2D(collision);
  }
}

/// Tells `self`'s object, and its rigidbody's object when that is another one, of `other`.
void TellTrigger(Collider2D& self, Collider2D& other, bool enter) {
  if (!PhysicsWorld::Impl::Live(self)) return;
  GameObject& obj = self.gameObject();
  CallTrigger(obj, other, enter);
  Rigidbody2D* rb = self.attachedRigidbody();
  if (rb && &rb->gameObject() != &obj && PhysicsWorld::Impl::Live(self))
    CallTrigger(rb->gameObject(), other, enter);
}

void TellCollision(Collider2D& self, Collider2D& other, const ContactEvent& e, bool sideA) {
  if (!PhysicsWorld::Impl::Live(self)) return;
  Collision2D collision;
  collision.collider = &other;
  collision.otherCollider = &self;
  collision.rigidbody = other.attachedRigidbody();
  collision.otherRigidbody = self.attachedRigidbody();
  collision.gameObject = &other.gameObject();
  collision.point = e.point;
  collision.relativeVelocity = sideA ? e.relativeVelocity : -e.relativeVelocity;
  collision.normal = sideA ? -e.normal : e.normal;
  GameObject& obj = self.gameObject();
  CallCollision(obj, collision);
  Rigidbody2D* rb = self.attachedRigidbody();
  if (rb && &rb->gameObject() != &obj && PhysicsWorld::Impl::Live(self)) {
    Collision2D again = collision;  // a handler may have written into the first one
    CallCollision(rb->gameObject(), again);
  }
}

}  // namespace

bool PhysicsWorld::Impl::MultiFixture(const Collider2D* a, const Collider2D* b) {
  return a->built_.kind == ColliderShape::Kind::Capsule || b->built_.kind == ColliderShape::Kind::Capsule;
}

bool PhysicsWorld::Impl::Live(const Collider2D& c) {
  return c.world_ && c.fixtureCount_ > 0 && c.body_ && c.body_->IsEnabled() && c.isActiveAndEnabled() &&
         !c.gameObject().destroyed();
}

void PhysicsWorld::Impl::BeginContact(b2Contact* contact) {
  b2Fixture* fa = contact->GetFixtureA();
  b2Fixture* fb = contact->GetFixtureB();
  Collider2D* a = ColliderOf(fa);
  Collider2D* b = ColliderOf(fb);
  if (!a || !b) return;
  if (MultiFixture(a, b) && OtherFixturesTouch(contact, a, b)) return;
  ContactEvent e;
  e.a = a;
  e.b = b;
  if (fa->IsSensor() || fb->IsSensor()) {
    e.kind = Kind::TriggerEnter;
  } else {
    e.kind = Kind::CollisionEnter;
    b2WorldManifold wm;
    contact->GetWorldManifold(&wm);
    const b2Vec2 p = contact->GetManifold()->pointCount > 0 ? wm.points[0] : fa->GetBody()->GetPosition();
    const b2Vec2 va = fa->GetBody()->GetLinearVelocityFromWorldPoint(p);
    const b2Vec2 vb = fb->GetBody()->GetLinearVelocityFromWorldPoint(p);
    e.point = FromB2(p);
    e.normal = FromB2(wm.normal);
    e.relativeVelocity = FromB2(va - vb);
  }
  events.push_back(e);
}

void PhysicsWorld::Impl::EndContact(b2Contact* contact) {
  Collider2D* a = ColliderOf(contact->GetFixtureA());
  Collider2D* b = ColliderOf(contact->GetFixtureB());
  if (!a || !b) return;
  if (MultiFixture(a, b) && OtherFixturesTouch(contact, a, b)) return;
  // A touch that ends before anyone heard of it is dropped whole.
  const std::size_t pending = delivering ? (currentStarted ? cursor + 1 : cursor) : 0;
  for (std::size_t i = pending; i < events.size(); ++i) {
    ContactEvent& e = events[i];
    if (!e.cancelled && e.kind != Kind::TriggerExit && SamePair(e, a, b)) {
      e.cancelled = true;
      return;
    }
  }
  const bool trigger = contact->GetFixtureA()->IsSensor() || contact->GetFixtureB()->IsSensor();
  if (!trigger) return;  // solid touches report only their beginning
  ContactEvent e;
  e.kind = Kind::TriggerExit;
  e.a = a;
  e.b = b;
  events.push_back(e);
}

void PhysicsWorld::Impl::Deliver() {
  delivering = true;
  // Handlers may queue more (exits of colliders they switch off): those are delivered too.
  for (cursor = 0; cursor < events.size(); ++cursor) {
    // A collider destroyed by an earlier handler leaves before this event is heard, which drops
    // the event whole, like one switched off.
    currentStarted = false;
    // A cancelled event may name a collider that no longer exists (its object was flushed while
    // time stood still): it is skipped before either pointer is read.
    if (events[cursor].cancelled) continue;
    RetireIfDestroyed(*events[cursor].a);
    RetireIfDestroyed(*events[cursor].b);
    currentStarted = true;
    const ContactEvent e = events[cursor];
    if (e.cancelled) continue;
    switch (e.kind) {
      case Kind::TriggerEnter:
      case Kind::TriggerExit: {
        const bool enter = e.kind == Kind::TriggerEnter;
        TellTrigger(*e.a, *e.b, enter);
        TellTrigger(*e.b, *e.a, enter);
        break;
      }
      case Kind::CollisionEnter:
        TellCollision(*e.a, *e.b, e, true);
        TellCollision(*e.b, *e.a, e, false);
        break;
    }
  }
  events.clear();
  cursor = 0;
  delivering = false;
}

void PhysicsWorld::Impl::RetireIfDestroyed(Collider2D& c) {
  if (c.body_ && c.gameObject().destroyed()) DetachCollider(c);
}

void PhysicsWorld::Impl::FlushEventsOf(Collider2D& c) {
  for (std::size_t i = delivering ? cursor + 1 : 0; i < events.size(); ++i) {
    ContactEvent& e = events[i];
    if (e.cancelled || (e.a != &c && e.b != &c)) continue;
    e.cancelled = true;
    if (e.kind != Kind::TriggerExit) continue;
    Collider2D& other = e.a == &c ? *e.b : *e.a;
    TellTrigger(other, c, false);
  }
}

void PhysicsWorld::Impl::DropEventsOf(const Collider2D& c) {
  for (ContactEvent& e : events)
    if (e.a == &c || e.b == &c) e.cancelled = true;
}

}  // namespace vorlix
