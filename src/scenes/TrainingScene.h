#pragma once
// The training room "Training": the fight scene with no match stakes, a dummy of the chosen
// opponent, the room's side panel, the hitbox view and the frame data panel.
namespace vorlix {

class Engine;
class Scene;
class GameObject;

void BuildTraining(Scene& scene);
void RegisterTrainingScene(Engine& engine);

}  // namespace vorlix
