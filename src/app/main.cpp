// The vorlix program: the game window, and the command-line tools around it.
#include <CLI/CLI.hpp>
#include <iostream>

#include "app/CmdMatch.h"
#include "app/CmdPlay.h"
#include "app/CmdRoster.h"
#include "app/CmdStore.h"
#include "platform/core/BuildInfo.h"
#include "platform/core/Paths.h"

int main(int argc, char** argv) {
  CLI::App app{"Vorlix - a stick-figure fighting game. With no command it opens the game window."};
  app.set_version_flag("--version", std::string("vorlix ") + vorlix::BuildVersion() + " (commit " +
                                        vorlix::BuildCommit() + ")");
  std::string dataDir;
  int exitCode = 0;
  app.add_option("--data-dir", dataDir,
                 "Folder of the player's saved data (default: the per-user data folder)");
  app.add_option_function<std::string>(
         "--content", [](const std::string& dir) { vorlix::OverrideContentDir(dir); },
         "Folder of the game's content (default: the installed content, or the source tree's)")
      ->check(CLI::ExistingDirectory);
  app.fallthrough();
  vorlix::AddStoreCommands(app, dataDir);
  vorlix::AddRosterCommand(app);
  vorlix::AddMatchCommand(app, dataDir);
  vorlix::AddPlayOptions(app, dataDir, exitCode);
  CLI11_PARSE(app, argc, argv);
  return exitCode;
}
