// Recorded fights: a fight saved with the player's inputs plays again to the same states; an
// altered state is found at its frame; a file from another build, cut short or changed on disk is
// refused with its reason; the folder keeps the newest fifty.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "app/FightSetup.h"
#include "app/GameSetup.h"
#include "app/HeadlessMatch.h"
#include "fight/GameManager.h"
#include "fight/InputController.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/render/Display.h"
#include "sim/Replay.h"
#include "sim/ReplayPlayer.h"
#include "sim/ReplayRecorder.h"

namespace vorlix {
namespace {

struct TempFolder {
  std::filesystem::path path;
  TempFolder() {
    path = std::filesystem::temp_directory_path() /
           ("vorlix-replaytest-" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(path);
  }
  ~TempFolder() { std::filesystem::remove_all(path); }
};

std::string Slurp(const std::filesystem::path& f) {
  std::ifstream in(f, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void Spit(const std::filesystem::path& f, const std::string& bytes) {
  std::ofstream out(f, std::ios::binary | std::ios::trunc);
  out << bytes;
}

/// A fight whose player also gets scripted inputs: walks, attacks, charges and fires skills.
std::filesystem::path RecordScriptedFight(const std::filesystem::path& dataDir) {
  MatchRequest r;
  r.hero = "Goku_SS1";
  r.enemy = "Cell";
  r.seed = 42;
  r.maxSeconds = 600;
  r.dataDir = dataDir.string();
  long long frame = 0;
  r.onFrame = [&frame](Engine& e, GameManager&) {
    InputController* c = InputController::Instance(e);
    if (!c) return;
    ++frame;
    switch (frame % 120) {
      case 5:
        c->OnJoyStickMove({frame % 240 < 120 ? 1.f : -1.f, 0.3f});
        break;
      case 40:
        c->OnJoyStickMoveEnd();
        break;
      case 50:
        c->OnAttackClick();
        break;
      case 70:
        c->OnChargeDown();
        break;
      case 90:
        c->OnChargeUp();
        break;
      case 100:
        c->OnSkill2Click();
        break;
      default:
        break;
    }
  };
  const MatchResult result = RunHeadlessMatch(r);
  EXPECT_NE(result.winner, "none") << "an unfinished fight keeps no replay";
  const auto files = ListReplays(ReplayFolder(dataDir));
  return files.empty() ? std::filesystem::path{} : files.back();
}

/// A headless game without sound on `dir`, a returning player's, recording its fights unless told.
std::unique_ptr<Game> QuietGame(const TempFolder& dir, bool recordReplays = true) {
  GameOptions go;
  go.dataDir = dir.path.string();
  go.headless = true;
  go.sound = false;
  go.seed = 11;
  go.quietLog = true;
  go.recordReplays = recordReplays;
  auto game = Game::Create(go);
  MarkFirstOpen(game->engine());
  return game;
}

class Replays : public ::testing::Test {
 protected:
  void SetUp() override {
    file = RecordScriptedFight(dir.path);
    ASSERT_FALSE(file.empty()) << "the fight left no replay";
    std::string reason;
    ASSERT_TRUE(LoadReplay(file.string(), replay, reason)) << reason;
  }
  TempFolder dir;
  std::filesystem::path file;
  Replay replay;
};

TEST_F(Replays, AScriptedFightIsSavedSmallAndPlaysAgainToTheSameStates) {
  EXPECT_LT(std::filesystem::file_size(file), 8 * 1024u);
  EXPECT_GT(replay.inputs.size(), 20u);
  EXPECT_EQ(replay.hashes.size(), (replay.frameSeconds.size() + kReplayHashEvery - 1) / kReplayHashEvery);
  EXPECT_NE(replay.winner, "");
  const ReplayCheck c = VerifyReplay(replay);
  EXPECT_TRUE(c.same) << c.message;
  EXPECT_EQ(c.firstMismatch, -1);
  EXPECT_EQ(c.frames, static_cast<int>(replay.frameSeconds.size()));
  EXPECT_EQ(c.hashes, static_cast<int>(replay.hashes.size()));
}

TEST_F(Replays, AnAlteredStateOrInputIsReportedAtItsFrame) {
  ASSERT_GT(replay.hashes.size(), 12u);
  Replay badHash = replay;
  badHash.hashes[10] ^= 0x100;  // one flipped bit in the state of second 10
  const ReplayCheck c = VerifyReplay(badHash);
  EXPECT_FALSE(c.same);
  EXPECT_EQ(c.firstMismatch, 10 * kReplayHashEvery);
  EXPECT_NE(c.message.find("frame 500"), std::string::npos) << c.message;

  // Without its first attack the fight goes another way from there on.
  Replay badInput = replay;
  auto attack = std::find_if(badInput.inputs.begin(), badInput.inputs.end(),
                             [](const ReplayInput& i) { return i.input == FightInput::Skill2; });
  ASSERT_NE(attack, badInput.inputs.end());
  const int changedAt = attack->frame;
  badInput.inputs.erase(attack);
  const ReplayCheck d = VerifyReplay(badInput);
  EXPECT_FALSE(d.same);
  EXPECT_GE(d.firstMismatch, changedAt);
}

TEST_F(Replays, FilesThatAreNotThisBuildsWholeReplayAreRefusedWithAReason) {
  const std::string bytes = Slurp(file);
  struct Case {
    const char* name;
    std::string bytes;
    const char* reason;
  };
  Replay other = replay;
  other.version = "0.0.1 0000000";
  std::string flipped = bytes;
  flipped[bytes.size() / 2] ^= 0x20;
  const Case cases[] = {
      {"another version", EncodeReplay(other), "recorded by version 0.0.1"},
      {"cut short", bytes.substr(0, bytes.size() - 10), "truncated"},
      {"header cut short", bytes.substr(0, 8), "truncated"},
      {"a byte flipped", flipped, "altered"},
      {"not a replay", "PNG\x89 hello", "not a replay"},
      {"empty", "", "not a replay"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto f = dir.path / "bad.vxr";
    Spit(f, c.bytes);
    Replay r;
    std::string reason;
    EXPECT_FALSE(LoadReplay(f.string(), r, reason));
    EXPECT_NE(reason.find(c.reason), std::string::npos) << reason;
    EXPECT_EQ(reason.find('\n'), std::string::npos);
  }
}

TEST_F(Replays, TheFolderKeepsTheNewestFifty) {
  const auto folder = ReplayFolder(dir.path);
  // Older recordings, named by their dates as the recorder names them.
  for (int i = 0; i < kReplaysKept; ++i)
    Spit(folder / ("2000-01-01_00-00-" + std::to_string(10 + i) + ".vxr"), "x");
  RecordScriptedFight(dir.path);
  const auto files = ListReplays(folder);
  std::string names;
  for (const auto& f : files) names += f.filename().string() + " ";
  ASSERT_EQ(files.size(), static_cast<size_t>(kReplaysKept)) << names;
  EXPECT_EQ(files.front().filename(), "2000-01-01_00-00-12.vxr");  // the two oldest went
  EXPECT_TRUE(std::filesystem::exists(file));
}

// Someone watching a replay in its window presses keys and clicks about: none of it may reach the
// recorded fight, which plays only what was recorded.
TEST_F(Replays, KeysAndClicksOfTheViewerDoNotChangeTheFight) {
  ReplaySession s(replay, false);
  auto display = Display::InstallHeadless(s.engine(), {1280, 720});
  Input& input = display->input();
  const char* keys[] = {"J", "D", "K", "U", "Space", "A"};
  for (int frame = 0; !s.Done(); ++frame) {
    if (frame % 15 == 0) input.PressKey(keys[(frame / 15) % 6]);
    if (frame % 15 == 8) input.ReleaseKey(keys[(frame / 15) % 6]);
    if (frame % 25 == 0)
      input.Tap({1120.f + static_cast<float>(frame % 100), 600.f});  // the fight buttons' corner
    s.StepFrame();
  }
  EXPECT_EQ(s.firstMismatch(), -1);
  EXPECT_EQ(s.winner(), replay.winner);
}

// Keys reach the fighter through the controls' own updates (the buttons' hotkeys, the keyboard
// joystick), in the middle of a frame: the replay plays them at that point of the frame too.
TEST(ReplayKeys, AFightPlayedWithTheKeysReplaysToTheSameStates) {
  TempFolder dir;
  auto game = QuietGame(dir);
  Engine& e = game->engine();
  auto display = Display::InstallHeadless(e, {1280, 720});
  PrepareFight(e, {"Jirem", "Pan", "versus", 5, 1});
  e.LoadSceneNow("GamePlay");
  Input& input = display->input();
  const char* keys[] = {"D", "J", "A", "U", "K", "J"};
  for (int frame = 0; frame < 20000 && LastSavedReplay(e).empty(); ++frame) {
    LetComputerPlayForPlayer(e);
    const int beat = frame % 40;  // a key every 0.8 s, held 0.2 s
    const char* key = keys[(frame / 40) % 6];
    if (frame > 200 && beat == 0) input.PressKey(key);
    if (frame > 200 && beat == 10) input.ReleaseKey(key);
    game->Step(0.02f);
  }
  ASSERT_FALSE(LastSavedReplay(e).empty()) << "the fight did not end";
  Replay replay;
  std::string reason;
  ASSERT_TRUE(LoadReplay(LastSavedReplay(e).string(), replay, reason)) << reason;
  int late = 0;
  for (const auto& i : replay.inputs) late += i.late;
  EXPECT_GT(late, 5) << "the keys came through the controls' updates";
  const ReplayCheck c = VerifyReplay(replay);
  EXPECT_TRUE(c.same) << c.message;
}

// A recording takes all its room as the fight begins; a fight that outgrows it is not kept, and the
// next one is recorded again.
TEST(ReplayLimits, AFightLongerThanARecordingHoldsIsNotKeptAndTheNextIs) {
  TempFolder dir;
  auto game = QuietGame(dir, false);
  Engine& e = game->engine();
  auto fight = [&] {
    PrepareFight(e, {"Jirem", "Pan", "versus", 5, 1});
    e.LoadSceneNow("GamePlay");
    for (int frame = 0; frame < 20000 && !GameManager::Instance(e)->ended(); ++frame) {
      LetComputerPlayForPlayer(e);
      game->Step(0.02f);
    }
    ASSERT_TRUE(GameManager::Instance(e)->ended());
    e.StepSeconds(4);  // the end panel, where the recording is saved
  };
  InstallReplayRecorder(e, dir.path, {.frames = 200});  // four seconds: less than any fight
  fight();
  EXPECT_TRUE(ListReplays(ReplayFolder(dir.path)).empty());
  InstallReplayRecorder(e, dir.path);
  fight();
  ASSERT_EQ(ListReplays(ReplayFolder(dir.path)).size(), 1u);
  Replay replay;
  std::string reason;
  ASSERT_TRUE(LoadReplay(ListReplays(ReplayFolder(dir.path)).front().string(), replay, reason)) << reason;
  EXPECT_GT(replay.frameSeconds.size(), 200u);
}

}  // namespace
}  // namespace vorlix
