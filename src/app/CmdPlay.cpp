/*
 * Adds the game's own options to the main command and starts the game when no subcommand was
 * named. Parsing fills a shared PlayOptions; the main callback then either lists a scene's buttons
 * or runs the game. Its result goes into the caller's exitCode instead of being thrown, so that
 * variable must live until parsing is over.
 */
#include "app/CmdPlay.h"

#include <CLI/CLI.hpp>
#include <iostream>
#include <memory>

#include "app/GameWindow.h"
#include "app/ListButtons.h"
#include "app/OptionChecks.h"

namespace vorlix {

void AddPlayOptions(CLI::App& app, std::string& dataDir, ServiceOptions& services, int& exitCode) {
  // The options and the callback keep using this after the function has returned, so it is shared.
  auto o = std::make_shared<PlayOptions>();
  app.add_option("--scene", o->scene, "Start in this scene (GamePlay: a fight; default: a versus fight)")
      ->check(StartScene());
  app.add_option("--hero", o->fight.hero, "The player's character in the fight (default: the current hero)")
      ->check(RosterName());
  app.add_option("--enemy", o->fight.enemy, "The opponent (default: a random character)")
      ->check(RosterName());
  app.add_option("--mode", o->fight.mode, "versus, story, tournament or online")
      ->check(OneOf({"versus", "story", "tournament", "online"}));
  app.add_option("--difficulty", o->fight.difficulty, "Opponent strength 0 to 10 (default 6)")
      ->check(WholeIn(0, 10));
  app.add_option("--map", o->fight.map, "Stage 1 to 4 (default: drawn)")->check(StageNumber());
  app.add_flag("--autoplay", o->autoplay, "The computer fights for the player too");
  app.add_option("--screenshot", o->screenshot, "Save the window as a PNG after --after seconds, then quit")
      ->check(PngFile());
  app.add_option("--after", o->after, "Seconds before the screenshot (default 3)")
      ->check(DecimalIn(0, kLongestRun, "seconds"));
  app.add_option("--script", o->script,
                 "Play a timed script (wait, click, key, screenshot, expect-scene, approve, quit)")
      ->check(ReadableFile());
  app.add_flag("--headless", o->headless, "No window and no sound: fixed 0.02 s frames as fast as possible");
  app.add_option("--seed", o->seed, "Random seed (default: drawn)")->check(SeedNumber());
  app.add_option("--fps-report", o->fpsReport,
                 "Run unpaced this many seconds and print the median frames per second of play")
      ->check(DecimalIn(1, kLongestFpsReport, "seconds"));
  app.add_option("--width", o->width, "Window width in pixels (default 1280)")->check(WholeIn(320, 7680));
  app.add_option("--height", o->height, "Window height in pixels (default 720)")->check(WholeIn(240, 4320));
  app.add_flag("--fullscreen", o->fullscreen, "Start full screen (F11 switches)");
  // Kept apart from PlayOptions because it replaces playing. It stays empty unless the option is
  // given, which is how the callback tells the two apart.
  auto listButtons = std::make_shared<std::string>();
  app.add_option("--list-buttons", *listButtons,
                 "Print the button names a script may click on this scene, then quit")
      ->check(StartScene());
  app.callback([&app, o, listButtons, &dataDir, &services, &exitCode] {
    // CLI11 runs the main callback even when a subcommand was parsed. Without this return, "match"
    // or "replay" would also start the game.
    if (!app.get_subcommands().empty()) return;
    if (!listButtons->empty()) {
      exitCode = ListButtons(*listButtons, std::cout, std::cerr);
      return;
    }
    // Copied only now, since the global options are filled during parsing.
    o->dataDir = dataDir;
    o->services = services;
    exitCode = RunGame(*o, std::cout, std::cerr);
  });
}

}  // namespace vorlix
