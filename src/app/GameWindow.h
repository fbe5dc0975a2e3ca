#pragma once
// The game on a screen: the window (or a headless twin), the world renderer and the game's
// sprites, the desktop controls, and the frame loop that plays it, with the developer's tools
// around it: autoplay, timed screenshots, scripts and a frames-per-second report.
#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <string>

#include "app/FightSetup.h"
#include "services/ServiceSetup.h"

namespace vorlix {

/// The longest wait before a screenshot, in seconds (a day).
constexpr int kLongestRun = 86400;
/// The longest frame-rate report, in seconds: every frame's time is kept until the end.
constexpr int kLongestFpsReport = 600;

struct PlayOptions {
  std::string scene;                 ///< the first scene; "" starts a versus fight
  FightRequest fight;                ///< for "GamePlay" (and the default fight)
  bool autoplay = false;             ///< the computer drives the player's fighter too
  std::filesystem::path screenshot;  ///< saved after `after` seconds, then the game ends
  float after = 3;
  std::filesystem::path script;  ///< a timed script (see GameScript.h)
  bool headless = false;         ///< no window and no sound, fixed 0.02 s frames as fast as possible
  uint64_t seed = 0;             ///< 0 draws one
  std::string dataDir;           ///< "" = the per-user data folder
  float fpsReport = 0;           ///< > 0: run unpaced this many seconds and print the median fps of play
  int width = 1280, height = 720;
  bool fullscreen = false;
  /// --config, --notification-callback; a headless run uses the services' twins unless
  /// `services.desktopServices` asks for the desktop backends.
  ServiceOptions services;
};

/// Plays the game as `options` say until the window closes, a script quits or a limit is
/// reached. Every option is checked before the data folder is touched: a refused one writes nothing.
/// Progress lines go to `out`, problems to `err`. Returns the exit code: 0 done, 1 the
/// game could not run (content, data folder, no window, a screenshot not written), 2 a bad
/// option or script, 3 a script step failed.
int RunGame(const PlayOptions& options, std::ostream& out, std::ostream& err);

}  // namespace vorlix
