#pragma once
// The desktop's extra controls around the on-screen ones: a game controller presses the fight's
// buttons (A attack, X charge, B shield, Y / LB / RB skills 1-3, LT / RT the ultimates, Start
// pause; the left stick and d-pad move through the on-screen stick), and F1 (or the
// controller's Back) shows a panel listing every key. The keyboard presses the buttons through
// their own hotkeys (J K L U I O P Space, arrows / WASD to move).
#include <memory>
#include <string_view>

namespace vorlix {

class Engine;

/// Installs the controller bindings and the help panel; keeps them as an engine service.
void InstallDesktopControls(Engine& engine);

/// Whether the help panel is showing.
bool HelpShowing(Engine& engine);

/// The lines of the help panel (also printed by --help of the program).
std::string_view ControlsHelpText();

}  // namespace vorlix
