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

/// How much one recording holds. It is all set aside as the fight begins, so recording never costs
/// a fight frame an allocation; a fight that outgrows it (a quarter of an hour at 60 frames a
/// second, or more inputs than a player makes in one) is not kept.
struct ReplayLimits {
  std::size_t frames = 60 * 60 * 15;
  std::size_t inputs = 16384;
};

/// Makes `engine` record its fights into ReplayFolder(dataDir).
void InstallReplayRecorder(Engine& engine, const std::filesystem::path& dataDir, ReplayLimits limits = {});

/// The path of the last replay saved by `engine`'s recorder, or empty.
std::filesystem::path LastSavedReplay(Engine& engine);

/// The replay files of `folder`, oldest first.
std::vector<std::filesystem::path> ListReplays(const std::filesystem::path& folder);

}  // namespace vorlix
