#pragma once
// The scenes around the fight: "Splash" (the first scene of a launch), "Loading" (before every
// fight), the hub "Menu", the story screen "StoryMode" and the tournament screen "Tournament".
namespace vorlix {

class Engine;
class Scene;

/// Registers "Splash", "Loading", "Menu", "StoryMode" and "Tournament" with `engine` (its GameContent
/// must be installed).
void RegisterShellScenes(Engine& engine);

void BuildSplash(Scene& scene);
void BuildLoading(Scene& scene);
void BuildMenu(Scene& scene);

}  // namespace vorlix
