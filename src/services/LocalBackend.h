#pragma once
// A backend server running inside the game, on 127.0.0.1, for a machine with no backend_url configured.
// The game does not build the server itself: the program that links the server library registers a
// starter with RegisterLocalBackend before the game is set up (see the README's "online" section).
#include <filesystem>
#include <memory>
#include <string>

namespace vorlix {

class LocalBackend {
 public:
  virtual ~LocalBackend() = default;
  /// The server's address, scheme://127.0.0.1:port, no trailing slash.
  virtual std::string BaseUrl() const = 0;
  /// Approves the waiting sign-in with `userCode` as the player `name` of `country` (scripted runs).
  virtual bool ApproveDeviceCode(const std::string& userCode, const std::string& name,
                                 const std::string& country) = 0;
};

struct LocalBackendOptions {
  std::filesystem::path databaseFile;  ///< the server's SQLite file, in the player's data folder
};

/// Starts a local server; nothing (and the reason in `error`) when it cannot.
using LocalBackendStarter = std::unique_ptr<LocalBackend> (*)(const LocalBackendOptions& options,
                                                              std::string& error);

/// Makes `starter` the way the game starts a local server (nullptr: none, the default).
void RegisterLocalBackend(LocalBackendStarter starter);
/// The registered starter, or nullptr.
LocalBackendStarter RegisteredLocalBackend();

}  // namespace vorlix
