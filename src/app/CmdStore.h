#pragma once
// The "store" commands: read and change the player's saved progress from the command line.
#include <string>

namespace CLI {
class App;
}

namespace vorlix {

/// Registers "store list", "store get KEY" and "store set KEY VALUE" under `app`. `dataDir` is the
/// global --data-dir value (empty for the default folder); it must outlive `app`. A failing command
/// ends the program through CLI::RuntimeError with exit code 1 (missing, store unusable) or 2 (refused
/// input).
void AddStoreCommands(CLI::App& app, std::string& dataDir);

}  // namespace vorlix
