#pragma once
// Shared pieces of the services tests: a temporary data folder, and a headless engine with the real
// SQLite store in it, the scripted service twins, and a loaded scene.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/sdk/RecordingAnalytics.h"
#include "platform/store/SettingsStore.h"
#include "platform/store/SqliteStore.h"
#include "services/GameConfig.h"
#include "services/ServiceSetup.h"

namespace vorlix::testing {

/// A folder under the system's temporary folder, removed with everything in it at the end.
class TempDir {
 public:
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "vorlix-services-XXXXXX").string();
    if (char* made = ::mkdtemp(pattern.data())) path_ = made;
  }
  ~TempDir() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

inline std::string ReadText(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

inline void WriteText(const std::filesystem::path& file, const std::string& text) {
  std::ofstream(file, std::ios::binary) << text;
}

inline std::vector<std::string> ReadLines(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

/// One run of the game: a headless engine on the data folder `dir` with its SQLite store, the
/// service twins and the scene "S" loaded. Two runs on the same folder see the same store.
class GameRun {
 public:
  explicit GameRun(const std::filesystem::path& dir, GameConfig config = {}, uint64_t seed = 1)
      : engine(Config(dir, seed)) {
    engine.log().StartCapture();
    store = std::shared_ptr<SettingsStore>(OpenSqliteStore(StoreFile(dir), engine.log()));
    engine.Provide<SettingsStore>(store);
    twins = ProvideHeadlessServices(engine, config);
    engine.RegisterScene("S", [](Scene&) {});
    engine.LoadSceneNow("S");
  }

  Scene& scene() { return *engine.activeScene(); }
  /// The event names the analytics twin received, in order.
  std::vector<std::string> Events() const { return twins.analytics->EventNames(); }

  Engine engine;
  std::shared_ptr<SettingsStore> store;
  HeadlessServices twins;

 private:
  static EngineConfig Config(const std::filesystem::path& dir, uint64_t seed) {
    EngineConfig c = EngineConfig::Headless(seed);
    c.dataDir = dir;
    return c;
  }
};

/// The parameters of an event as "name=value" texts, for compact comparisons.
inline std::vector<std::string> ParamTexts(const AnalyticsParams& params) {
  std::vector<std::string> out;
  for (const auto& [k, v] : params) out.push_back(k + "=" + v);
  return out;
}

}  // namespace vorlix::testing
