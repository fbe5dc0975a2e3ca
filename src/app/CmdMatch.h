#pragma once
#include <string>
namespace CLI {
class App;
}
namespace vorlix {
/// Adds `vorlix match HERO ENEMY [options]`: one headless AI-against-AI match printed as JSON.
void AddMatchCommand(CLI::App& app, std::string& dataDir);
}  // namespace vorlix
