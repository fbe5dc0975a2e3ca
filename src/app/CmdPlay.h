#pragma once
#include <string>
namespace CLI {
class App;
}
namespace vorlix {
/// Adds the options of the game itself to `app`; with no subcommand, `vorlix [options]` plays.
/// `exitCode` receives the game's exit code.
void AddPlayOptions(CLI::App& app, std::string& dataDir, int& exitCode);
}  // namespace vorlix
