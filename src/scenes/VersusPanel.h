#pragma once
// The menu's versus setup panel: a back button, the three tabs (fighters, stage, difficulty) with
// their pages, the two fighters' previews, which double as the side switches, and the fight button.

namespace vorlix {

class GameObject;
class MenuController;
class Scene;
class Versus;

/// Builds the panel "versusView" under `canvas`, hidden; its back button calls `hub`'s OnVersusBack.
Versus& BuildVersusPanel(Scene& s, GameObject& canvas, MenuController& hub);

}  // namespace vorlix
