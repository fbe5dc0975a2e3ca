#pragma once
// `vorlix replay`: plays a recorded fight in a window, checks it headless, or lists the saved ones.
#include <string>

namespace CLI {
class App;
}

namespace vorlix {

void AddReplayCommand(CLI::App& app, std::string& dataDir);

}  // namespace vorlix
