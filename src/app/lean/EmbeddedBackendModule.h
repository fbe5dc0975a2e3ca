#pragma once
// The backend server as a module of the game program: the server library and what it links
// (PostgreSQL's client, TLS, libsodium, GeoIP, image codecs) are loaded only when the game first
// starts a local server, so the commands that never do start without them.
#include <filesystem>
#include <memory>
#include <string>

#include "services/LocalBackend.h"

namespace vorlix {

/// Loads the backend module (once: beside the program, else in its installed folder) and starts
/// a server from it; nothing, with the reason in `error`, when either fails.
std::unique_ptr<LocalBackend> StartBackendFromModule(const LocalBackendOptions& options,
                                                     const std::filesystem::path& contentDir,
                                                     std::string& error);

}  // namespace vorlix
