#pragma once
// The settings panel's Touch layout entry and the page it opens.
namespace vorlix {

class Scene;
class GameObject;

/// Builds the Touch layout page under `root` (the settings panel's dimmed screen, which covers the
/// whole canvas) and its button "btnTouchLayout" in the panel `content`, its middle `y` canvas
/// units above the panel's foot and `fromRight` from its right edge.
void BuildTouchLayoutEntry(Scene& s, GameObject& root, GameObject& content, float fromRight, float y);

}  // namespace vorlix
