#pragma once

namespace vorlix {

/// Makes the game start its own backend server in-process when no backend_url is configured.
/// Call once, before the game is set up (the game program does, first thing in main).
void RegisterEmbeddedBackend();

}  // namespace vorlix
