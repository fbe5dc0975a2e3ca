#pragma once
#include <filesystem>
#include <memory>
#include <string>

#include "services/LocalBackend.h"

namespace vorlix {

/// Makes the game start its own backend server in-process when no backend_url is configured.
/// Call once, before the game is set up (the game program does, first thing in main).
void RegisterEmbeddedBackend();

/// Starts the server on 127.0.0.1 with the game's content at `contentDir`; nothing (and the reason
/// in `error`) when it cannot.
std::unique_ptr<LocalBackend> StartEmbeddedBackend(const LocalBackendOptions& options,
                                                   const std::filesystem::path& contentDir,
                                                   std::string& error);

}  // namespace vorlix

/// The same as a C entry, which the game program looks up in the backend module (a null result
/// with the reason in `*error` when the server cannot start).
extern "C" [[gnu::visibility("default")]] vorlix::LocalBackend* vorlix_start_embedded_backend(
    const vorlix::LocalBackendOptions* options, const std::filesystem::path* contentDir, std::string* error);
