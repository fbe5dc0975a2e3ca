#pragma once
// The training room "Training": the fight scene with no match stakes, a dummy of the chosen
// opponent, the room's side panel, the hitbox view and the frame data panel.
namespace vorlix {

class Engine;
class Scene;
class GameObject;

void BuildTraining(Scene& scene);
/// The menu's way into the room: a Training button under `parent` that takes the player's current
/// fighter against the dummy last chosen.
void AddTrainingButton(Scene& scene, GameObject& parent);
void RegisterTrainingScene(Engine& engine);

}  // namespace vorlix
