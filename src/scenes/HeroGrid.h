#pragma once
// The grid of hero buttons that the versus setup and the hero shop share: ten to a row, each with
// the character's avatar and a lock overlay, named "BtHero_" + the character's name.
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace vorlix {

class BtHero;
class GameObject;
class Scene;

namespace hero_grid {
inline constexpr int kColumns = 10;
inline constexpr float kPitch = 76;   ///< from one button's middle to the next, canvas units
inline constexpr float kButton = 68;  ///< a button's side
}  // namespace hero_grid

/// Builds the grid `name` under `parent`, its top middle at `top` from the parent's top middle: a
/// random button ("BtHero_Random", type MAX) first when `withRandom`, then every character in
/// roster order. Returns the buttons in that order.
std::vector<BtHero*> BuildHeroGrid(Scene& s, GameObject& parent, const std::string& name, Vector2 top,
                                   bool withRandom);

}  // namespace vorlix
