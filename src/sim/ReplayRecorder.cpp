#include "sim/ReplayRecorder.h"

#include <fmt/core.h>

#include <algorithm>
#include <fstream>

#include "fight/AIHero.h"
#include "fight/GameManager.h"
#include "fight/HeroController.h"
#include "fight/MatchParameters.h"
#include "fight/ReplayHooks.h"
#include "platform/core/ChildProcesses.h"
#include "platform/core/Engine.h"
#include "platform/core/Paths.h"
#include "platform/store/SettingsStore.h"
#include "sim/Replay.h"
#include "sim/StateHash.h"

namespace vorlix {

namespace {

constexpr const char* kExtension = ".vxr";

class Recorder : public ReplayHooks {
 public:
  Recorder(Engine& engine, std::filesystem::path folder, ReplayLimits limits)
      : engine_(engine), folder_(std::move(folder)), limits_(limits) {}

  void MatchStarting(GameManager& /*match*/) override {
    Engine& e = engine_;
    replay_ = Replay{};
    recording_ = true;
    outgrown_ = nullptr;
    frame_ = 0;
    lastFrameCount_ = -1;
    // The random source as the match begins: the menus' draws before it need not be replayed.
    const Random::Snapshot state = e.random().Save();
    std::copy(std::begin(state.words), std::end(state.words), replay_.random.begin());
    const MatchParameters& p = MatchParameters::Of(e);
    replay_.version = ReplayBuildVersion();
    replay_.date = e.clock().Now().ToString();
    replay_.mode = static_cast<int>(p.gameMode);
    replay_.hero = static_cast<int>(p.heroType);
    replay_.enemy = static_cast<int>(p.enemyType);
    replay_.difficulty = p.difficultyLevel;
    replay_.storyLevel = p.storyLevel;
    replay_.mapID = p.mapID;
    replay_.time = e.time().time;
    replay_.unscaledTime = e.time().unscaledTime;
    replay_.fixedTime = e.time().fixedTime;
    replay_.fixedAccumulator = e.time().fixedAccumulator;
    replay_.timeScale = e.time().timeScale;
    if (auto* store = e.Find<SettingsStore>()) replay_.store = store->List();
    replay_.frameSeconds.reserve(limits_.frames);
    replay_.hashes.reserve(limits_.frames / kReplayHashEvery + 1);
    replay_.inputs.reserve(limits_.inputs);
  }

  void MatchFrame(GameManager& match) override {
    if (!recording_) return;
    if (replay_.frameSeconds.size() == limits_.frames) return GiveUp("frames");
    if (frame_ % kReplayHashEvery == 0) replay_.hashes.push_back(MatchStateHash(engine_, match));
    replay_.frameSeconds.push_back(engine_.time().unscaledDeltaTime);
    ++frame_;
    lastFrameCount_ = engine_.time().frameCount;
  }

  void PlayerInput(FightInput input, Vector2 value) override {
    if (!recording_) return;
    if (replay_.inputs.size() == limits_.inputs) return GiveUp("inputs");
    // After the match's update in the same frame: it came from another component's update.
    const bool late = frame_ > 0 && engine_.time().frameCount == lastFrameCount_;
    replay_.inputs.push_back({late ? frame_ - 1 : frame_, late, input, value});
  }

  void MatchOver(GameManager& match) override {
    if (outgrown_) {
      engine_.log().Info("replay: this fight has more {} than a replay holds; it is not kept", outgrown_);
      outgrown_ = nullptr;
    }
    if (!recording_) return;
    recording_ = false;
    if (!match.ended() || replay_.frameSeconds.empty()) return;  // a fight left half-way is not kept
    replay_.winner = match.isVictory ? "player" : "enemy";
    if (match.player)
      if (auto* ai = match.player->gameObject().GetComponent<AIHero>()) replay_.autoPlayer = ai->enabled();
    // Inputs after the last recorded frame belong to no frame that is played again.
    const int frames = static_cast<int>(replay_.frameSeconds.size());
    std::erase_if(replay_.inputs, [frames](const ReplayInput& i) { return i.frame >= frames; });
    Save();
  }

  /// Opens the last saved fight in a window of its own: a second program, so the player's game and
  /// store stay as they are.
  bool WatchLastFight() override {
    std::error_code ec;
    if (last.empty() || !std::filesystem::exists(last, ec)) return false;
    const std::string content = ContentDir().string(), file = last.string();
    std::string error;
    const pid_t pid =
        watchers_.Start("/proc/self/exe", {"vorlix", "--content", content, "replay", file}, false, error);
    if (pid < 0) {
      engine_.log().Warn("replay: cannot open a window for {}: {}", file, error);
      return false;
    }
    engine_.log().Info("replay: watching {} (process {})", file, static_cast<long>(pid));
    return true;
  }

  std::filesystem::path last;

 private:
  // Said when the fight ends: a fight frame has nothing to spare for a log line.
  void GiveUp(const char* what) {
    recording_ = false;
    outgrown_ = what;
  }

  ChildProcesses watchers_;  ///< the replay windows opened from this game
  void Save() {
    std::error_code ec;
    std::filesystem::create_directories(folder_, ec);
    std::string stamp = replay_.date;
    std::replace(stamp.begin(), stamp.end(), ' ', '_');
    std::replace(stamp.begin(), stamp.end(), ':', '-');
    std::filesystem::path file;
    for (int n = 0;; ++n) {
      file = folder_ / (stamp + (n ? fmt::format("_{:03}", n) : "") + kExtension);
      if (!std::filesystem::exists(file, ec)) break;
    }
    const std::filesystem::path partial = file.string() + ".part";
    {
      std::ofstream out(partial, std::ios::binary | std::ios::trunc);
      const std::string bytes = EncodeReplay(replay_);
      out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
      if (!out) {
        engine_.log().Warn("replay: cannot write {}", partial.string());
        std::filesystem::remove(partial, ec);
        return;
      }
    }
    std::filesystem::rename(partial, file, ec);
    if (ec) {
      engine_.log().Warn("replay: cannot save {}: {}", file.string(), ec.message());
      return;
    }
    last = file;
    auto files = ListReplays(folder_);
    for (size_t i = 0; i + kReplaysKept < files.size(); ++i) std::filesystem::remove(files[i], ec);
  }

  Engine& engine_;
  std::filesystem::path folder_;
  ReplayLimits limits_;
  Replay replay_;
  bool recording_ = false;
  const char* outgrown_ = nullptr;  // what the fight had too much of, once it outgrew its recording
  int frame_ = 0;
  long long lastFrameCount_ = -1;  // the engine's frame count at the match's last update
};

}  // namespace

std::filesystem::path ReplayFolder(const std::filesystem::path& dataDir) {
  return dataDir / "replays";
}

void InstallReplayRecorder(Engine& engine, const std::filesystem::path& dataDir, ReplayLimits limits) {
  auto recorder = std::make_shared<Recorder>(engine, ReplayFolder(dataDir), limits);
  engine.Provide<ReplayHooks>(recorder);
}

std::filesystem::path LastSavedReplay(Engine& engine) {
  auto* r = dynamic_cast<Recorder*>(engine.Find<ReplayHooks>());
  return r ? r->last : std::filesystem::path{};
}

std::vector<std::filesystem::path> ListReplays(const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> files;
  std::error_code ec;
  for (auto it = std::filesystem::directory_iterator(folder, ec);
       !ec && it != std::filesystem::directory_iterator(); it.increment(ec))
    if (it->is_regular_file(ec) && it->path().extension() == kExtension) files.push_back(it->path());
  // The names begin with the date and time: their order is the recordings' order.
  std::sort(files.begin(), files.end());
  return files;
}

}  // namespace vorlix
