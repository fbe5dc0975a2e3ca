#pragma once
// The story screen's scene "StoryMode": the opponent on its stand, the intro panel with the fight
// button, the ladder of levels along the bottom and the reward popup, from the authored ladder.
namespace vorlix {

class Scene;

void BuildStoryMode(Scene& scene);

}  // namespace vorlix
