#pragma once
// `vorlix --list-buttons SCENE`: the names a script's `click` step may use on that scene.
#include <ostream>
#include <string>

namespace vorlix {

/// Builds `scene` headless on a throwaway store (the player's data is not touched) and prints one
/// line per button: its name, then "(hidden)" for one that shows only later (a popup's, an end
/// panel's). Returns the exit code: 0 done, 1 the game could not be built.
int ListButtons(const std::string& scene, std::ostream& out, std::ostream& err);

}  // namespace vorlix
