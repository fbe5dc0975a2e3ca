#pragma once
// The physics layers of a fight. The fight scene sets which pairs of layers collide; an object's
// layer is its GameObject's `layer`.

namespace vorlix {

enum PhysicsLayer : int {
  kFloorLayer = 0,        ///< the floor, the walls and everything not given a layer
  kPlayerLayer = 8,       ///< the player's fighter and its model
  kEnemyLayer = 9,        ///< the opponent's fighter and its model
  kProjectileLayer = 10,  ///< bolts, beams and the other projectiles of the pools
  kObstacleLayer = 11,    ///< the stages' rocks
  kPetLayer = 12,         ///< the pets and what they throw
};

/// The mask of one layer, for casts that stop only at that layer.
constexpr unsigned MaskOf(PhysicsLayer layer) {
  return 1u << static_cast<unsigned>(layer);
}

/// The layer of the fighter on the player's side (`player`) or the opponent's.
constexpr PhysicsLayer FighterLayer(bool player) {
  return player ? kPlayerLayer : kEnemyLayer;
}

}  // namespace vorlix
