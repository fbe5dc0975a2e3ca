// The vorlix program: the game window, and the command-line tools around it.
#include <CLI/CLI.hpp>
#include <iostream>

#include "app/CmdEconomy.h"
#include "app/CmdMatch.h"
#include "app/CmdPlay.h"
#include "app/CmdReplay.h"
#include "app/CmdRoster.h"
#include "app/CmdSimulate.h"
#include "app/CmdStore.h"
#include "app/EmbeddedBackend.h"
#include "app/OptionChecks.h"
#include "app/StartupReport.h"
#include "platform/core/BuildInfo.h"
#include "platform/core/Paths.h"
#include "services/ServiceSetup.h"

// The strings and structs declared here are bound to options by reference, so they have to stay
// alive until ParseAndRun has returned.
int main(int argc, char** argv) {
  vorlix::NoteMainStarted();
  vorlix::RegisterEmbeddedBackend();
  CLI::App app{"Vorlix - a stick-figure fighting game. With no command it opens the game window."};
  app.set_version_flag("--version", std::string("vorlix ") + vorlix::BuildVersion() + " (commit " +
                                        vorlix::BuildCommit() + ")");
  std::string dataDir;
  vorlix::ServiceOptions services;
  // Handed to the play options; its value becomes the program's result when ParseAndRun itself
  // reports 0.
  int exitCode = 0;
  app.add_option("--data-dir", dataDir,
                 "Folder of the player's saved data (default: the per-user data folder)")
      ->check(vorlix::NotEmpty("a folder"));
  vorlix::AddServiceOptions(app, services);
  // get_option throws for a name that is not registered, so these two checks must follow
  // AddServiceOptions.
  app.get_option("--config")->check(vorlix::ReadableFile());
  app.get_option("--notification-callback")->check(vorlix::NotEmpty("the callback text of a reminder"));
  app.add_option_function<std::string>(
         "--content", [](const std::string& dir) { vorlix::OverrideContentDir(dir); },
         "Folder of the game's content (default: the installed content, or the source tree's)")
      ->check(vorlix::ContentFolder());
  // Lets a global option stand after a command's name, as in `vorlix match --data-dir x`. CLI11
  // copies this setting into a subcommand when it is created, so the call has to precede the
  // Add...Command calls.
  app.fallthrough();
  vorlix::AddStoreCommands(app, dataDir);
  vorlix::AddRosterCommand(app);
  vorlix::AddMatchCommand(app, dataDir, services);
  vorlix::AddSimulateCommand(app);
  vorlix::AddReplayCommand(app, dataDir);
  vorlix::AddEconomyCommand(app);
  vorlix::AddPlayOptions(app, dataDir, services, exitCode);
  const int parsed = vorlix::ParseAndRun(app, argc, argv, std::cerr);
  // A nonzero result from parsing or running wins over exitCode.
  return parsed != 0 ? parsed : exitCode;
}
