#pragma once
// The pets of the fight: a small creature with its four kinds of attack objects.
namespace vorlix {

class Scene;
class GameObject;
struct GameContent;

/// Builds a pet object for one side of the match (hidden until the match starts it).
GameObject& BuildPet(Scene& scene, const GameContent& content, bool playerSide);

}  // namespace vorlix
