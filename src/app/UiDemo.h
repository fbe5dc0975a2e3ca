#pragma once
// A small scene that shows the interface kit at work (buttons, a bar, a cool-down cover, a stick,
// a list, Latin and Chinese text, glowing shapes), to look at in a window or a screenshot.

namespace vorlix {

class Scene;

/// Builds the demo into `scene`.
void BuildUiDemo(Scene& scene);

}  // namespace vorlix
