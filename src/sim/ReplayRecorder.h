#pragma once
// Records every fight of a game context and saves it in the data folder's replays/ when the fight
// ends, keeping the newest 50.
#include <filesystem>
#include <string>
#include <vector>

namespace vorlix {

class Engine;

/// Replays kept in the folder; the oldest go first.
constexpr int kReplaysKept = 50;

/// The replays folder of the data folder `dataDir`.
std::filesystem::path ReplayFolder(const std::filesystem::path& dataDir);

/// Makes `engine` record its fights into ReplayFolder(dataDir).
void InstallReplayRecorder(Engine& engine, const std::filesystem::path& dataDir);

/// The path of the last replay saved by `engine`'s recorder, or empty.
std::filesystem::path LastSavedReplay(Engine& engine);

/// The replay files of `folder`, oldest first.
std::vector<std::filesystem::path> ListReplays(const std::filesystem::path& folder);

}  // namespace vorlix
