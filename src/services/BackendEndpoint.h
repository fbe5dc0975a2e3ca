#pragma once
// Where the game's backend lives for this run: the configured backend_url, or the address of the local
// server the game started itself (LocalBackend.h). Provided to the engine context at start-up.
#include <string>

namespace vorlix {

class Engine;

struct BackendEndpoint {
  static constexpr const char* kScriptPath = "/pellar/Quarnet/vorlix.php";
  std::string baseUrl;  ///< scheme, host and port, no trailing slash ("http://127.0.0.1:8080")

  /// The address every backend form POST goes to.
  std::string ScriptUrl() const { return baseUrl + kScriptPath; }
  /// The endpoint provided to `engine`, else one on the configured backend_url.
  static BackendEndpoint Of(const Engine& engine);
};

}  // namespace vorlix
