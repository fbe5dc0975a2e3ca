#pragma once
// The panels shared by the shell's scenes and the fight: the settings / pause panel, the rating
// prompt and the end panels of a fight.
namespace vorlix {

class GameManager;
class GameObject;
class Scene;
class Setting;
class Victory;

/// The settings panel under `canvas`, hidden. In a fight (`isMenu` false) it carries the ways out
/// and pauses the match while open; the menu's has only the switches.
Setting& BuildSettingPanel(Scene& scene, GameObject& canvas, bool isMenu);

/// The rating prompt "popupRate" (five star buttons and "Later") under `canvas`, hidden.
GameObject& BuildRatePopup(Scene& scene, GameObject& canvas);

/// The victory (or, with `isGameOver`, the game-over) panel of `match` under `canvas`, hidden, its
/// buttons bound to the match's end-panel handlers and to the tripling advert.

Victory& BuildEndPanel(Scene& scene, GameObject& canvas, GameManager& match, bool isGameOver);

}  // namespace vorlix
