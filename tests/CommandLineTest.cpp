// The vorlix program's command line as a player types it: every bad option is refused with one
// line naming the option, the value and what is allowed, exit code 2, and nothing written in the
// data folder; the global options reach the game; a run with no window or a match uses the
// service twins and leaves only the progress store behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "ServicesTestSupport.h"
#include "app/FightSetup.h"
#include "app/GalleryScenes.h"
#include "app/GameSetup.h"
#include "app/HeadlessMatch.h"
#include "app/OptionChecks.h"
#include "modes/StoryLadder.h"
#include "platform/core/Engine.h"
#include "platform/core/Paths.h"
#include "platform/net/Reachability.h"
#include "platform/sdk/HouseAdNetwork.h"
#include "support/RunVorlix.h"

namespace vorlix {
namespace {

namespace fs = std::filesystem;

using testing::Listing;
using testing::Outcome;

class CommandLine : public ::testing::Test {
 protected:
  Outcome Vorlix(std::vector<std::string> args) const {
    return testing::RunVorlix(std::move(args), dir.path());
  }

  fs::path Data() const { return dir.path() / "data"; }
  testing::TempDir dir;
};

// Each bad value: the option, the value and what is allowed on one line, exit code 2, and the data
// folder of a fresh install still absent (no store, no device id, no analytics, no reminders).
TEST_F(CommandLine, EveryBadOptionIsOneLineWithExitCodeTwoAndWritesNothing) {
  struct Case {
    std::vector<std::string> args;
    std::vector<std::string> says;  // every piece must be in the one line
  };
  const std::string levels = std::to_string(StoryLadder::Load(ContentDir() / "story.json").listLevel.size());
  const std::vector<std::string> headless = {"--headless", "--screenshot", (dir.path() / "x.png").string()};
  auto play = [&](std::vector<std::string> args) {
    args.insert(args.end(), headless.begin(), headless.end());
    return args;
  };
  const std::vector<Case> cases = {
      {play({"--hero", "Nobody"}), {"--hero", "\"Nobody\"", "vorlix roster"}},
      {play({"--enemy", ""}), {"--enemy", "\"\"", "character of the roster"}},
      {play({"--scene", "Nowhere"}), {"--scene", "\"Nowhere\"", "GamePlay", "Menu"}},
      {play({"--mode", "arcade"}), {"--mode", "\"arcade\"", "versus, story, tournament or online"}},
      {play({"--difficulty", "11"}), {"--difficulty", "\"11\"", "from 0 to 10"}},
      {play({"--difficulty", "abc"}), {"--difficulty", "\"abc\"", "from 0 to 10"}},
      {play({"--map", "9"}), {"--map", "\"9\"", "from 1 to 4"}},
      {play({"--width", "100"}), {"--width", "\"100\"", "from 320 to 7680"}},
      {play({"--seed", "-1"}), {"--seed", "\"-1\"", "from 1 to 18446744073709551615"}},
      {play({"--seed", "18446744073709551616"}),
       {"--seed", "\"18446744073709551616\"", "18446744073709551615"}},
      {play({"--after", "-1"}), {"--after", "\"-1\"", "seconds from 0 to 86400"}},
      {play({"--fps-report", "0"}), {"--fps-report", "\"0\"", "seconds from 1 to 600"}},
      {{"--headless", "--screenshot", "shot.txt"}, {"--screenshot", "\"shot.txt\"", ".png"}},
      {play({"--script", (dir.path() / "none.txt").string()}), {"--script", "none.txt", "exists"}},
      {play({"--config", (dir.path() / "none.json").string()}), {"--config", "none.json", "exists"}},
      {play({"--notification-callback", ""}), {"--notification-callback", "\"\""}},
      {{"match", "GOKU0", "Frieza", "--story-level", "1000"},
       {"--story-level", "\"1000\"", "1 to " + levels}},
      {{"match", "GOKU0", "Frieza", "--story-level", "0"}, {"--story-level", "\"0\"", "1 to " + levels}},
      {{"match", "GOKU0", "Nobody"}, {"enemy", "\"Nobody\"", "roster"}},
      {{"match", "GOKU0", "Frieza", "--pet", "Dog"}, {"--pet", "\"Dog\"", "NoPet", "Kolin"}},
      {{"match", "GOKU0", "Frieza", "--difficulty", "-1"}, {"--difficulty", "\"-1\"", "from 0 to 10"}},
      {{"match", "GOKU0", "Frieza", "--seed", "-5"}, {"--seed", "\"-5\"", "from 1 to"}},
      {{"match", "GOKU0", "Frieza", "--max-seconds", "nan"},
       {"--max-seconds", "\"nan\"", "from 0.02 to 86400"}},
      {{"match", "GOKU0", "Frieza", "--max-seconds", "1e30"},
       {"--max-seconds", "\"1e30\"", "from 0.02 to 86400"}},
      {{"match", "GOKU0", "Frieza", "--max-seconds", "0"}, {"--max-seconds", "\"0\"", "from 0.02 to 86400"}},
      {{"match", "GOKU0"}, {"enemy", "required"}},
      {{"store", "set", "--type", "number", "my_key", "1"}, {"--type", "\"number\"", "int, float or text"}},
      {play({"--bogus"}), {"--bogus", "--help"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = c.args;
    args.insert(args.end(), {"--data-dir", Data().string()});
    std::string line;
    for (const auto& a : c.args) line += a + " ";
    SCOPED_TRACE(line);
    const Outcome run = Vorlix(args);
    EXPECT_EQ(run.exitCode, 2) << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    for (const std::string& piece : c.says) EXPECT_NE(run.err.find(piece), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find("e+308"), std::string::npos) << run.err;
    EXPECT_EQ(Listing(Data()), std::vector<std::string>{});
    fs::remove_all(Data());
  }
}

TEST_F(CommandLine, AnEmptyDataFolderIsAnErrorNotTheRealSaveFolder) {
  for (const auto& args :
       std::vector<std::vector<std::string>>{{"--data-dir", "", "store", "list"},
                                             {"store", "get", "CurrentVang", "--data-dir", ""},
                                             {"match", "GOKU0", "Frieza", "--data-dir", ""}}) {
    const Outcome run = Vorlix(args);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.err.find("--data-dir: \"\" is not allowed"), std::string::npos) << run.err;
    EXPECT_EQ(run.out, "");
  }
}

TEST_F(CommandLine, ReadingAMissingKeyCreatesNoStore) {
  const Outcome get = Vorlix({"--data-dir", Data().string(), "store", "get", "CurrentVang"});
  EXPECT_EQ(get.exitCode, 1);
  EXPECT_EQ(get.out, "(missing)\n");
  const Outcome list = Vorlix({"--data-dir", Data().string(), "store", "list"});
  EXPECT_EQ(list.exitCode, 0) << list.err;
  EXPECT_EQ(list.out, "");
  EXPECT_FALSE(fs::exists(Data()));
  // Once there is a store, the same commands read it.
  ASSERT_EQ(Vorlix({"--data-dir", Data().string(), "store", "set", "CurrentVang", "40"}).exitCode, 0);
  EXPECT_EQ(Vorlix({"--data-dir", Data().string(), "store", "get", "CurrentVang"}).out, "40\n");
}

// A match pays into the store and keeps its replay, and writes nothing else; a window-less run that
// ends no fight keeps only the store. Asked for, the desktop services write their files as a played
// game does.
TEST_F(CommandLine, AMatchAndAHeadlessRunLeaveOnlyTheProgressStore) {
  const std::string data = Data().string();
  const Outcome match = Vorlix({"match", "GOKU0", "Frieza", "--seed", "3", "--data-dir", data});
  ASSERT_EQ(match.exitCode, 0) << match.err;
  EXPECT_NE(match.out.find("\"winner\""), std::string::npos);
  EXPECT_EQ(Listing(Data()), (std::vector<std::string>{"progress.db", "replays"}));
  EXPECT_EQ(Listing(Data() / "replays").size(), 1u);
  EXPECT_NE(Vorlix({"--data-dir", data, "store", "get", "CountBattle"}).out, "(missing)\n")
      << "the match was saved";

  const fs::path other = dir.path() / "other";
  const Outcome run =
      Vorlix({"--headless", "--scene", "GamePlay", "--hero", "GOKU0", "--enemy", "Frieza", "--width", "320",
              "--height", "240", "--screenshot", (dir.path() / "s.png").string(), "--after", "0.2",
              "--data-dir", other.string()});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(Listing(other), std::vector<std::string>{"progress.db"});

  const fs::path desktop = dir.path() / "desktop";
  ASSERT_EQ(Vorlix({"match", "GOKU0", "Frieza", "--max-seconds", "1", "--desktop-services", "--data-dir",
                    desktop.string()})
                .exitCode,
            0);
  const auto files = Listing(desktop);
  const std::set<std::string> names(files.begin(), files.end());
  for (const char* file : {"progress.db", "device_id", "notifications.json", "analytics.jsonl"})
    EXPECT_TRUE(names.count(file)) << file;
}

TEST_F(CommandLine, TheConfigurationFileAndTheNotificationCallbackReachTheGame) {
  const fs::path bad = dir.path() / "bad.json";
  testing::WriteText(bad, R"({"ads_fill": 5})");
  const Outcome refused = Vorlix({"--config", bad.string(), "match", "GOKU0", "Frieza", "--max-seconds", "1",
                                  "--data-dir", Data().string()});
  EXPECT_EQ(refused.exitCode, 1);
  EXPECT_NE(refused.err.find("bad.json"), std::string::npos) << refused.err;
  EXPECT_NE(refused.err.find("ads_fill"), std::string::npos) << refused.err;
  EXPECT_EQ(Listing(Data()), std::vector<std::string>{}) << "a refused configuration opens no store";

  const fs::path good = dir.path() / "good.json";
  testing::WriteText(good, R"({"ads_fill": 0.5})");
  const Outcome run =
      Vorlix({"match", "GOKU0", "Frieza", "--max-seconds", "1", "--config", good.string(),
              "--notification-callback", "day2", "--desktop-services", "--data-dir", Data().string()});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  // Opened from the second day's reminder: the launch is counted with its callback.
  const std::string analytics = testing::ReadText(Data() / "analytics.jsonl");
  EXPECT_NE(analytics.find("notification_enter"), std::string::npos) << analytics;
  EXPECT_NE(analytics.find("\"day2\""), std::string::npos) << analytics;
}

// What the library itself refuses, for callers that do not come through the command line: a story
// level past the ladder would be stored as won.
TEST(HeadlessMatchTest, ANumberOutOfRangeIsRefusedBeforeTheDataFolderIsTouched) {
  testing::TempDir dir;
  const fs::path data = dir.path() / "data";
  struct Case {
    const char* name;
    std::function<void(MatchRequest&)> set;
  } cases[] = {
      {"story level 1000", [](MatchRequest& r) { r.storyLevel = 1000; }},
      {"story level 0", [](MatchRequest& r) { r.storyLevel = 0; }},
      {"difficulty 11", [](MatchRequest& r) { r.difficulty = 11; }},
      {"no time", [](MatchRequest& r) { r.maxSeconds = 0; }},
      {"endless time", [](MatchRequest& r) { r.maxSeconds = 1e30f; }},
      {"nan seconds", [](MatchRequest& r) { r.maxSeconds = std::numeric_limits<float>::quiet_NaN(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MatchRequest r;
    r.dataDir = data.string();
    c.set(r);
    EXPECT_THROW(RunHeadlessMatch(r), std::invalid_argument);
    EXPECT_FALSE(fs::exists(data));
  }
}

TEST(GameServicesTest, AGameWithTheTwinsHasNoNetworkAndNoDesktopServices) {
  testing::TempDir dir;
  GameOptions o;
  o.dataDir = dir.path().string();
  o.headless = true;
  o.sound = false;
  o.quietLog = true;
  auto game = Game::Create(o);
  Engine& e = game->engine();
  EXPECT_EQ(e.Find<HouseAdNetwork>(), nullptr);
  EXPECT_EQ(e.Get<Reachability>().Current(), Reachability::Status::NotReachable);
  for (int i = 0; i < 50; ++i) game->Step();
  // Only the store and, while it is open, its journal.
  for (const auto& entry : fs::directory_iterator(dir.path()))
    EXPECT_EQ(entry.path().filename().string().rfind("progress.db", 0), 0u) << entry.path();

  // Every scene --scene accepts is one the game can load.
  RegisterStandInScenes(e);
  RegisterGalleryScenes(e);
  for (const std::string& name : StartSceneNames()) EXPECT_TRUE(e.HasScene(name)) << name;
}

}  // namespace
}  // namespace vorlix
