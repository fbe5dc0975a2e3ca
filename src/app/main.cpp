// The vorlix program: the game window, and the command-line tools around it.
#include <CLI/CLI.hpp>

#include <iostream>

#include "app/CmdRoster.h"

int main(int argc, char** argv) {
  CLI::App app{"Vorlix - a stick-figure fighting game"};
  app.set_version_flag("--version", std::string("vorlix ") + VORLIX_VERSION);
  vorlix::AddRosterCommand(app);
  CLI11_PARSE(app, argc, argv);
  return 0;
}
