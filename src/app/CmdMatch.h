#pragma once
#include <string>
namespace CLI {
class App;
}
namespace vorlix {
struct ServiceOptions;
/// Adds `vorlix match HERO ENEMY [options]`: one headless AI-against-AI match printed as JSON.
/// `dataDir` and `services` are the program's global options; they must outlive `app`.
void AddMatchCommand(CLI::App& app, std::string& dataDir, ServiceOptions& services);
}  // namespace vorlix
