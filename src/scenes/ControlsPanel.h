#pragma once
// The settings panel's extra entries: a Controls button opening the Controls page, and the export
// and import of the player's progress; also gives the panel its keyboard and controller focus.
namespace vorlix {

class Scene;
class GameObject;
class Setting;

/// Adds the entries to the settings panel `content` (under `root`, the panel's dimmed screen) at
/// the height of its back button, `bottom` canvas units above the panel's foot.
void BuildControlsEntries(Scene& s, GameObject& root, GameObject& content, Setting& setting, float bottom);

}  // namespace vorlix
