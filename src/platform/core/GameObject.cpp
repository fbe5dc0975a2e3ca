/*
 * Decides when a scene object's components get Awake, OnEnable and OnDisable, as they are attached
 * and as the object goes on or off. An object is active when it and its whole parent chain are on;
 * a change of flag or parent runs RefreshActive down the tree. The flags awoken_ and enableCalled_
 * keep Awake to one call and let OnDisable follow only an earlier OnEnable.
 */
#include "platform/core/GameObject.h"

#include "platform/core/Engine.h"

namespace vorlix {

GameObject::GameObject(Scene& scene, std::string n)
    : name(std::move(n)), scene_(&scene), engine_(&scene.engine()), transform_(*this) {}

GameObject::~GameObject() = default;

void GameObject::Attach(std::unique_ptr<Component> c) {
  Component* comp = c.get();
  comp->gameObject_ = this;
  components_.push_back(std::move(c));
  Engine& e = engine();
  e.RegisterComponent(comp);
  if (e.building()) {
    e.QueueAwake(comp);
    return;
  }
  if (!activeInHierarchy_) return;
  comp->awoken_ = true;
  comp->Awake();
  if (comp->enabled_ && !comp->enableCalled_ && activeInHierarchy_) {
    comp->enableCalled_ = true;
    comp->OnEnable();
  }
}

void GameObject::SetActive(bool on) {
  if (activeSelf_ == on) return;
  activeSelf_ = on;
  const Transform* p = transform_.parent();
  // Switching on a child of an inactive parent records activeSelf_ but calls no handler until the
  // parent comes on.
  RefreshActive(p ? p->gameObject().activeInHierarchy_ : true);
}

void GameObject::OnParentChanged() {
  const Transform* p = transform_.parent();
  RefreshActive(p ? p->gameObject().activeInHierarchy_ : true);
}

void GameObject::RefreshActive(bool parentActive) {
  const bool now = activeSelf_ && parentActive;
  // Children depend only on this result, so an unchanged one ends the walk here.
  if (now == activeInHierarchy_) return;
  activeInHierarchy_ = now;
  Engine& e = engine();
  for (std::size_t i = 0; i < components_.size(); ++i) e.RefreshLive(components_[i].get());
  if (now)
    ActivateComponents();
  else
    DeactivateComponents();
  // Children may re-parent themselves in handlers: walk a snapshot by index.
  for (std::size_t i = 0; i < transform_.children().size(); ++i)
    transform_.children()[i]->gameObject().RefreshActive(activeInHierarchy_);
}

void GameObject::ActivateComponents() {
  // During a build EndBuild makes these calls instead, once the tree exists.
  if (destroyed_ || engine().building()) return;
  for (std::size_t i = 0; i < components_.size() && activeInHierarchy_; ++i) {
    Component* c = components_[i].get();
    if (!c->awoken_) {
      c->awoken_ = true;
      c->Awake();
    }
    if (c->enabled_ && !c->enableCalled_ && activeInHierarchy_) {
      c->enableCalled_ = true;
      c->OnEnable();
    }
  }
}

void GameObject::DeactivateComponents() {
  Engine& e = engine();
  for (std::size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i].get();
    if (!c->enableCalled_) continue;
    c->enableCalled_ = false;
    c->OnDisable();
    e.scheduler().Forget(c);
  }
}

void GameObject::SendMessage(std::string_view message) {
  // Reaches components whether or not they are enabled; ones added by a handler hear the message
  // too.
  for (std::size_t i = 0; i < components_.size(); ++i) components_[i]->OnMessage(message);
}

GameObject* GameObject::FindChild(std::string_view path) const {
  Transform* t = transform_.Find(path);
  return t ? &t->gameObject() : nullptr;
}

}  // namespace vorlix
