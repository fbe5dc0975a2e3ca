/*
 * Looks the pool up by name in the engine's registry on each call and forwards the request to it.
 * Spawns and despawns share one lookup that logs an unknown pool; a spawn then yields null and a
 * despawn falls back to hiding the object.
 */
#include "fight/MyPool.h"

#include "platform/core/Engine.h"
#include "platform/pool/PoolRegistry.h"

namespace vorlix {

namespace {

Pool* PoolNamed(Engine& engine, std::string_view poolName) {
  Pool* pool = PoolRegistry::Of(engine).FindPool(poolName);
  if (!pool) engine.log().Error("no object pool named \"{}\"", poolName);
  return pool;
}

}  // namespace

Transform* MyPool::SpawnObj(Engine& engine, std::string_view poolName, std::string_view itemName) {
  Pool* pool = PoolNamed(engine, poolName);
  return pool ? pool->Spawn(itemName) : nullptr;
}

Transform* MyPool::SpawnObj(Engine& engine, std::string_view poolName, std::string_view itemName,
                            Transform& parent) {
  Pool* pool = PoolNamed(engine, poolName);
  return pool ? pool->Spawn(itemName, parent) : nullptr;
}

Transform* MyPool::SpawnObj(Engine& engine, std::string_view poolName, std::string_view itemName,
                            Vector3 position, Vector3 rotation) {
  Pool* pool = PoolNamed(engine, poolName);
  return pool ? pool->Spawn(itemName, position, rotation) : nullptr;
}

void MyPool::DespawnObj(Engine& engine, std::string_view poolName, Transform& item) {
  // Without a pool the object is still switched off, though nothing takes it back for reuse.
  if (Pool* pool = PoolNamed(engine, poolName))
    pool->Despawn(item);
  else
    item.gameObject().SetActive(false);
}

void MyPool::RemovePool(Engine& engine, std::string_view name) {
  // Goes to the registry directly, so this class logs nothing for an unknown name.
  PoolRegistry::Of(engine).RemovePool(name);
}

}  // namespace vorlix
