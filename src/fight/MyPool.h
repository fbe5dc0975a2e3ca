#pragma once
// The game's only door to the object pools: spawn an item of a named pool in one of three
// placements, give an object back, drop a pool. No state of its own.
#include <string_view>

#include "platform/core/Math.h"

namespace vorlix {

class Engine;
class Transform;

class MyPool {
 public:
  MyPool() = delete;

  /// Spawns `itemName` of pool `poolName` with the template's own placement; nullptr (logged) when
  /// the pool or the item is unknown.
  static Transform* SpawnObj(Engine& engine, std::string_view poolName, std::string_view itemName);
  /// Spawns `itemName` of pool `poolName` as a child of `parent`.
  static Transform* SpawnObj(Engine& engine, std::string_view poolName, std::string_view itemName,
                             Transform& parent);
  /// Spawns `itemName` of pool `poolName` at world `position` with world Euler angles `rotation` (degrees).
  static Transform* SpawnObj(Engine& engine, std::string_view poolName, std::string_view itemName,
                             Vector3 position, Vector3 rotation);
  /// Gives `item` back to pool `poolName`; an object that pool has not out (or an unknown pool)
  /// is only deactivated, so ending an object twice is harmless.
  static void DespawnObj(Engine& engine, std::string_view poolName, Transform& item);
  /// Removes pool `name` from the registry.
  static void RemovePool(Engine& engine, std::string_view name);
};

}  // namespace vorlix
