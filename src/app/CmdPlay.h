#pragma once
#include <string>
namespace CLI {
class App;
}
namespace vorlix {
struct ServiceOptions;
/// Adds the options of the game itself to `app`; with no subcommand, `vorlix [options]` plays.
/// `dataDir` and `services` are the program's global options; `exitCode` receives the game's exit code.
void AddPlayOptions(CLI::App& app, std::string& dataDir, ServiceOptions& services, int& exitCode);
}  // namespace vorlix
