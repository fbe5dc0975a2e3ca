#pragma once
// The hero card's interface: three bars with their second bars, the rank badge and two ultimate icons.
#include "platform/core/Math.h"

namespace vorlix {

class Scene;
class GameObject;
class PlayerInfo;
struct HeroDataStore;

/// Builds the card under `parent`, its middle at `pos` from the top middle, 400 x 60 canvas units.
PlayerInfo& BuildPlayerInfoCard(Scene& s, GameObject& parent, Vector2 pos, const HeroDataStore& roster);

}  // namespace vorlix
