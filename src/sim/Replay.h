#pragma once
// A recorded fight: the build that played it, the match's parameters and seed, the player's store
// as the fight began, every frame's length, the player's inputs as they changed and a state hash
// every second. Saved as a small zlib-compressed file with a checksum.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fight/ReplayHooks.h"
#include "platform/store/SettingsStore.h"

namespace vorlix {

/// Frames between two state hashes: one second of the game's 50 frames.
constexpr int kReplayHashEvery = 50;

struct ReplayInput {
  int frame = 0;  ///< frames of the match before the one it arrived in
  /// It arrived during the frame's updates (a control that reads the keyboard in its update), not
  /// before them: it is played after that frame's updates.
  bool late = false;
  FightInput input = FightInput::Move;
  Vector2 value{};
};

struct Replay {
  std::string version;  ///< the build that recorded it ("0.1.0 abc1234")
  std::string date;     ///< "YYYY-MM-DD HH:MM:SS", local time of the recording
  int mode = 0, hero = 0, enemy = 0, difficulty = 0, storyLevel = 1, mapID = 0;
  uint64_t seed = 1;                 ///< the game's seed (informative)
  std::array<uint64_t, 4> random{};  ///< the random source's state as the match was built
  bool autoPlayer = false;           ///< the computer fought for the player (a headless match)
  // The engine's clock as the match was built: logic that compares times sees the same sums.
  double time = 0, unscaledTime = 0, fixedTime = 0;
  float fixedAccumulator = 0, timeScale = 1;
  std::vector<SettingsStore::Entry> store;
  std::vector<float> frameSeconds;  ///< real length of every frame
  std::vector<ReplayInput> inputs;
  std::vector<uint64_t> hashes;  ///< at the start of frames 0, 50, 100, ...
  std::string winner;            ///< "player", "enemy" or "none"
};

/// The version a replay of this build carries.
std::string ReplayBuildVersion();

/// The file's bytes.
std::string EncodeReplay(const Replay& replay);

/// Reads a file's bytes; false with a one-line `reason` for a file that is not a replay, is cut
/// short, altered, or damaged. The version is read, not judged: see ReplayBuildVersion.
bool DecodeReplay(std::string_view bytes, Replay& out, std::string& reason);

/// Reads `path` and refuses, with a one-line reason, anything DecodeReplay refuses and a replay
/// of another build.
bool LoadReplay(const std::string& path, Replay& out, std::string& reason);

}  // namespace vorlix
