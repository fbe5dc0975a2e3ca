/*
 * Owns a scene's objects and systems, and splits destruction into marking and freeing. Destroy
 * flags a whole subtree at once but leaves it in memory; FlushDestroyed later runs the component
 * callbacks, unlinks the subtree from a surviving parent and frees it. The scene's systems are
 * driven in the order they were added.
 */
#include "platform/core/Scene.h"

#include <algorithm>

#include "platform/core/Engine.h"

namespace vorlix {

Scene::Scene(Engine& engine, std::string name) : engine_(engine), name_(std::move(name)) {
  objects_.reserve(256);
  pendingDestroy_.reserve(32);
}

Scene::~Scene() {
  DestroyAll();
}

GameObject& Scene::Create(std::string name, GameObject* parent) {
  auto obj = std::make_unique<GameObject>(*this, std::move(name));
  GameObject& ref = *obj;
  objects_.push_back(std::move(obj));
  if (parent) ref.transform().SetParent(&parent->transform(), false);
  return ref;
}

void Scene::CollectSubtree(GameObject& obj, std::vector<GameObject*>& out) {
  out.push_back(&obj);
  for (Transform* c : obj.transform().children()) CollectSubtree(c->gameObject(), out);
}

// Only the top object is queued, since the flush gathers its children again. The flag makes a
// repeated call harmless, including one for a child of an object already marked.
void Scene::Destroy(GameObject& obj) {
  if (obj.destroyed_) return;
  std::vector<GameObject*> subtree;
  CollectSubtree(obj, subtree);
  for (GameObject* o : subtree) o->destroyed_ = true;
  pendingDestroy_.push_back(&obj);
}

void Scene::FlushDestroyed() {
  // Callbacks may destroy further objects; swapping the queue out lets those collect for another
  // round.
  while (!pendingDestroy_.empty()) {
    std::vector<GameObject*> roots;
    roots.swap(pendingDestroy_);
    std::vector<GameObject*> doomed;
    for (GameObject* r : roots) CollectSubtree(*r, doomed);
    // A child destroyed before its parent is queued separately and also found under the parent.
    // Sorting puts the equal pointers together so that each object is handled once.
    std::sort(doomed.begin(), doomed.end());
    doomed.erase(std::unique(doomed.begin(), doomed.end()), doomed.end());
    for (GameObject* o : doomed) {
      for (auto& c : o->components_) {
        if (c->enableCalled_) {
          // Cleared before the call, so the component already counts as disabled while its
          // callback runs.
          c->enableCalled_ = false;
          c->OnDisable();
        }
        engine_.scheduler().Forget(c.get());
      }
    }
    // Starts only after every doomed component has been disabled and its routines and delayed
    // calls dropped. Nothing is freed yet, so callbacks can still reach other doomed objects.
    for (GameObject* o : doomed)
      for (auto& c : o->components_) {
        if (!c->destroyed_ && c->awoken_) c->OnDestroy();
        c->destroyed_ = true;
        engine_.UnregisterComponent(c.get());
      }
    for (GameObject* r : roots)
      if (r->transform().parent() && !r->transform().parent()->gameObject().destroyed_) {
        // Detach without activity changes: the subtree is going away.
        auto& sib = const_cast<std::vector<Transform*>&>(r->transform().parent()->children());
        // A surviving parent would otherwise keep a pointer to a freed transform.
        sib.erase(std::remove(sib.begin(), sib.end(), &r->transform()), sib.end());
      }
    objects_.erase(std::remove_if(objects_.begin(), objects_.end(),
                                  [&](const std::unique_ptr<GameObject>& o) {
                                    return std::find(doomed.begin(), doomed.end(), o.get()) != doomed.end();
                                  }),
                   objects_.end());
  }
}

void Scene::DestroyAll() {
  // Destroying roots is enough, because each takes its subtree along.
  for (auto& o : objects_)
    if (!o->transform().parent() && !o->destroyed_) Destroy(*o);
  FlushDestroyed();
  // Systems go last, so OnDisable and OnDestroy can still use them.
  systems_.clear();
}

GameObject* Scene::Find(std::string_view name) const {
  for (const auto& o : objects_)
    if (!o->destroyed() && o->activeInHierarchy() && o->name == name) return o.get();
  return nullptr;
}

void Scene::FixedStep(float dt) {
  for (auto& [type, s] : systems_) s->FixedStep(dt);
}

void Scene::LateFrame() {
  for (auto& [type, s] : systems_) s->LateFrame();
}

void Scene::MoveTo(GameObject& obj, Scene& other) {
  if (&other == this) return;
  if (obj.transform().parent()) obj.transform().SetParent(nullptr, true);
  std::vector<GameObject*> subtree;
  CollectSubtree(obj, subtree);
  for (GameObject* o : subtree) {
    auto it = std::find_if(objects_.begin(), objects_.end(), [&](auto& p) { return p.get() == o; });
    if (it == objects_.end()) continue;
    // Moves the owning pointer, not the object, so references to it stay valid. Parents come
    // before children in the new list too.
    other.objects_.push_back(std::move(*it));
    objects_.erase(it);
    o->scene_ = &other;
  }
}

}  // namespace vorlix
