#pragma once
// The fight scene "GamePlay": the match, its camera, the pools, both pets, the heads-up display,
// the controls and the end panels.
namespace vorlix {

class Scene;

void BuildGamePlay(Scene& scene);

}  // namespace vorlix
