#pragma once
// A loaded scene: it owns its objects and its scene systems (the physics world, ...).
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

#include "platform/core/GameObject.h"

namespace vorlix {

class Engine;

/// A per-scene service that the frame loop drives (the physics world is one).
class SceneSystem {
 public:
  virtual ~SceneSystem() = default;
  /// One physics step of `dt` seconds of game time, after every FixedUpdate of the step.
  virtual void FixedStep(float /*dt*/) {}
  /// After LateUpdate, once per frame.
  virtual void LateFrame() {}
};

class Scene {
 public:
  Scene(Engine& engine, std::string name);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& name() const { return name_; }
  Engine& engine() const { return engine_; }

  /// Creates an active object, a root or a child of `parent`.
  GameObject& Create(std::string name, GameObject* parent = nullptr);
  /// Destroys `obj` and its children at the end of the frame.
  void Destroy(GameObject& obj);
  /// Every object of the scene (roots and children), in creation order.
  const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
  /// The first active object named `name`, or nullptr.
  GameObject* Find(std::string_view name) const;
  /// The first component of type T in the scene, or nullptr.
  template <typename T>
  T* FindObjectOfType(bool includeInactive = false) const {
    for (const auto& o : objects_) {
      if (o->destroyed() || (!includeInactive && !o->activeInHierarchy())) continue;
      if (auto* t = o->GetComponent<T>()) return t;
    }
    return nullptr;
  }

  template <typename T, typename... Args>
  T& AddSystem(Args&&... args) {
    auto s = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *s;
    systems_.push_back({std::type_index(typeid(T)), std::move(s)});
    return ref;
  }
  template <typename T>
  T* GetSystem() const {
    for (const auto& [type, s] : systems_)
      if (type == std::type_index(typeid(T))) return static_cast<T*>(s.get());
    return nullptr;
  }
  void FixedStep(float dt);
  void LateFrame();

  /// Hands the root `obj` and its children over to `other` (objects that survive scene loads).
  void MoveTo(GameObject& obj, Scene& other);
  /// Runs the destruction of objects marked this frame.
  void FlushDestroyed();
  /// Destroys every object now (the scene is being unloaded).
  void DestroyAll();

 private:
  void CollectSubtree(GameObject& obj, std::vector<GameObject*>& out);

  Engine& engine_;
  std::string name_;
  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<GameObject*> pendingDestroy_;
  std::vector<std::pair<std::type_index, std::unique_ptr<SceneSystem>>> systems_;
};

}  // namespace vorlix
