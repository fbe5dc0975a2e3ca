#pragma once
// Named pools of reusable scene objects. A pool lives in one scene: its instances not in use wait,
// inactive, under the pool's own (inactive) root object, and the pool leaves the registry when
// that root goes (the scene unloads, or RemovePool / Clear). Each item of a pool is an engine
// template with a number of instances made at load; a pool that runs dry makes more.
//
// Spawning re-activates an instance, so its OnEnable handlers run again, and leaves its components'
// fields as its previous user left them. Once every item has made its instances, spawning and
// despawning allocate nothing: names are looked up as string views, never built.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"

namespace vorlix {

class Engine;
class GameObject;
class Scene;
class Transform;
struct PoolDef;
class PoolMark;

class Pool {
 public:
  Pool(const Pool&) = delete;
  Pool& operator=(const Pool&) = delete;
  ~Pool();

  const std::string& name() const { return name_; }
  Scene& scene() const { return *scene_; }
  /// The inactive object holding the instances not in use.
  Transform& root() const;

  /// Adds item `name` built from template `templateName` and makes `preload` inactive instances now.
  /// Throws std::invalid_argument when the item exists already or the template is not registered.
  void AddItem(std::string_view name, std::string_view templateName, int preload);
  /// The index of item `name` (for spawning without a name lookup), or -1.
  int FindItem(std::string_view name) const;
  /// Items declared in this pool.
  int itemCount() const;

  /// Spawns `item` with its template's own placement, as a root of the pool's scene.
  /// Returns nullptr (and logs an error) for an unknown item.
  Transform* Spawn(std::string_view item);
  /// Spawns `item` as a child of `parent`, at the template's local placement.
  Transform* Spawn(std::string_view item, Transform& parent);
  /// Spawns `item` at world `position` with world Euler angles `rotation` (degrees).
  Transform* Spawn(std::string_view item, Vector3 position, Vector3 rotation);
  /// The three forms by item index (from FindItem); an index out of range returns nullptr.
  Transform* Spawn(int item);
  Transform* Spawn(int item, Transform& parent);
  Transform* Spawn(int item, Vector3 position, Vector3 rotation);

  /// Gives `instance` back: it is deactivated and moved under root(), ready for reuse. An object
  /// this pool did not spawn (or has back already) is only deactivated. Returns whether it was ours.
  bool Despawn(Transform& instance);
  /// Whether `instance` is one of this pool's instances currently spawned.
  bool IsSpawned(const Transform& instance) const;

  /// Instances of `item` in existence (spawned or ready); 0 for an unknown item.
  int InstanceCount(std::string_view item) const;
  /// Instances of `item` currently spawned.
  int SpawnedCount(std::string_view item) const;
  /// Instances of `item` waiting in the pool.
  int ReadyCount(std::string_view item) const;

 private:
  friend class PoolRegistry;
  friend class PoolMark;
  struct Item;
  struct Link;
  Pool(std::shared_ptr<Link> link, uint32_t id, std::string name, Scene& scene);
  PoolMark* Take(int item, Transform* parent);
  PoolMark* Make(int item);
  void Forget(PoolMark& mark);
  const Item* ItemNamed(std::string_view name) const;

  std::shared_ptr<Link> link_;
  uint32_t id_;
  std::string name_;
  Scene* scene_;
  GameObject* root_ = nullptr;
  std::vector<Item> items_;
  std::vector<int> byName_;  // item indices sorted by name
};

/// Every pool of one engine context, by name.
class PoolRegistry {
 public:
  PoolRegistry();
  ~PoolRegistry();
  PoolRegistry(const PoolRegistry&) = delete;
  PoolRegistry& operator=(const PoolRegistry&) = delete;

  /// The registry of `engine`, made and provided on first use.
  static PoolRegistry& Of(Engine& engine);

  /// Creates an empty pool `name` in `scene`; throws std::invalid_argument when the name is taken.
  Pool& CreatePool(Scene& scene, std::string_view name);
  /// Creates pool `def.name` in `scene` with every item of `def` and its preloaded instances.
  Pool& CreatePool(Scene& scene, const PoolDef& def);
  /// The pool named `name`, or nullptr.
  Pool* FindPool(std::string_view name) const;
  /// Removes pool `name`: its waiting instances are destroyed, spawned ones live on as plain
  /// objects. Returns whether there was such a pool.
  bool RemovePool(std::string_view name);
  /// Removes every pool (as RemovePool does).
  void Clear();
  int poolCount() const { return static_cast<int>(pools_.size()); }

 private:
  friend class PoolMark;
  void OnRootGone(uint32_t poolId);
  Pool* FindById(uint32_t poolId) const;
  void Destroy(std::size_t index);

  std::shared_ptr<Pool::Link> link_;
  std::vector<std::unique_ptr<Pool>> pools_;
  uint32_t nextId_ = 1;
};

}  // namespace vorlix
