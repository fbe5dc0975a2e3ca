#pragma once
// The menu's online pieces: the online battle and ranking buttons, the social profile panel, the
// ranking popup with its rows, and the no-internet popup.

namespace vorlix {

class Scene;
class GameObject;
class MenuController;
class MenuOnline;

/// Builds them under `canvas` (popups) and `column` (the menu's own buttons) and returns their logic.
MenuOnline& BuildMenuOnline(Scene& s, GameObject& canvas, GameObject& column, MenuController& hub);

}  // namespace vorlix
