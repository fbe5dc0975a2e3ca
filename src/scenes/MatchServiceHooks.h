#pragma once
// The match's doors to the real services: analytics through the tracker and Quendra's helpers,
// adverts through the ad manager, the tournament and online records through the global manager.
namespace vorlix {

class Engine;

/// Installs the hooks in `engine` (the match then reports to the services of that engine).
void InstallMatchServiceHooks(Engine& engine);

}  // namespace vorlix
