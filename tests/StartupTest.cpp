// How the game program starts: every command runs, and those that open no window, play no sound,
// send no request and start no server load none of the libraries for them; the window opens while
// the game is built; the start-up report names each scene's first frame.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "ServicesTestSupport.h"
#include "app/FightSetup.h"
#include "app/GameSetup.h"
#include "fight/GameManager.h"
#include "fight/HeroController.h"
#include "fight/MatchParameters.h"
#include "platform/core/Engine.h"
#include "platform/net/Reachability.h"
#include "platform/store/SettingsStore.h"
#include "support/RunVorlix.h"

namespace vorlix {
namespace {

namespace fs = std::filesystem;

/// Sets an environment variable for the programs started while it lives.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) { setenv(name, value, 1); }
  ~ScopedEnv() { unsetenv(name_); }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  const char* name_;
};

bool Has(const std::string& text, const std::string& piece) {
  return text.find(piece) != std::string::npos;
}

/// Whether the dynamic loader's trace (LD_DEBUG=files) shows `library` loaded, by name or by path.
bool Loaded(const std::string& trace, const std::string& library) {
  for (std::size_t at = trace.find("file="); at != std::string::npos; at = trace.find("file=", at + 5)) {
    const std::size_t end = trace.find_first_of(" \n", at);
    const std::string file =
        trace.substr(at + 5, end == std::string::npos ? std::string::npos : end - at - 5);
    const std::size_t slash = file.rfind('/');
    if (file.compare(slash == std::string::npos ? 0 : slash + 1, library.size(), library) == 0) return true;
  }
  return false;
}

class ProgramStart : public ::testing::Test {
 protected:
  testing::Outcome Vorlix(std::vector<std::string> args) const {
    return testing::RunVorlix(std::move(args), dir.path());
  }
  std::string Data() const { return (dir.path() / "data").string(); }
  testing::TempDir dir;
};

// Every command of the program, run as a player types it. The dynamic loader lists each library it
// loads (LD_DEBUG=files); the game program built to load the desktop libraries when first used
// must load neither the network's libraries nor its server module for these, nor SDL for those
// that draw no picture (the economy and the simulator draw their charts with it).
TEST_F(ProgramStart, EveryCommandWithoutAWindowRunsWithoutTheDesktopLibraries) {
  struct Case {
    std::vector<std::string> args;
    std::string prints;  // a piece of the standard output
    bool draws = false;  // writes pictures
  };
  const std::string replays = (dir.path() / "data" / "replays").string();
  const std::vector<Case> cases = {
      {{"--version"}, "vorlix "},
      {{"roster"}, "Goku_SS4"},
      {{"--data-dir", Data(), "store", "set", "first_open", "1"}, ""},
      {{"--data-dir", Data(), "store", "get", "first_open"}, "1"},
      {{"--data-dir", Data(), "store", "list"}, "first_open"},
      {{"match", "Goku_SS4", "Frieza", "--seed", "3"}, "\"winner\""},
      {{"--data-dir", Data(), "match", "Goku_SS4", "Frieza", "--seed", "4"}, "\"winner\""},
      {{"--data-dir", Data(), "replay", "--list"}, "Goku_SS4 v Frieza"},
      {{"economy", "--days", "3", "--out", (dir.path() / "economy").string()}, "", true},
      {{"simulate", "--heroes", "Goku_SS4,Frieza", "--per-pair", "1", "--threads", "1", "--out",
        (dir.path() / "sim").string()},
       "",
       true},
  };
  for (const Case& c : cases) {
    std::string line;
    for (const auto& a : c.args) line += a + " ";
    SCOPED_TRACE(line);
    testing::Outcome run;
    {
      ScopedEnv trace("LD_DEBUG", "files");
      run = Vorlix(c.args);
    }
    EXPECT_EQ(run.exitCode, 0) << run.err.substr(0, 2000);
    EXPECT_TRUE(Has(run.out, c.prints)) << run.out;
#ifdef VORLIX_LEAN_PROGRAM
    for (const char* library : {"libcurl", "vorlix-backend.so", "libpq", "libssl"})
      EXPECT_FALSE(Loaded(run.err, library)) << library << " was loaded";
    EXPECT_EQ(Loaded(run.err, "libSDL2-2.0"), c.draws);
#endif
  }
  // A replay of the match above plays back to the same states.
  for (const auto& entry : fs::directory_iterator(replays)) {
    const testing::Outcome run = Vorlix({"--data-dir", Data(), "replay", "--verify", entry.path().string()});
    EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
  }
}

// A game with the desktop services and no backend configured answers its internet check at the built-in
// server's door: it loads the network's libraries and the server module only for the first online
// request.
TEST_F(ProgramStart, AGameThatStaysOfflineNeverLoadsItsServer) {
  testing::Outcome run;
  {
    ScopedEnv trace("LD_DEBUG", "files");
    run = Vorlix({"--data-dir", Data(), "--headless", "--desktop-services", "--scene", "GamePlay", "--hero",
                  "Goku_SS4", "--enemy", "Frieza", "--seed", "1", "--fps-report", "1"});
  }
  EXPECT_EQ(run.exitCode, 0) << run.err.substr(0, 2000);
  EXPECT_FALSE(fs::exists(dir.path() / "data" / "backend.sqlite"));
#ifdef VORLIX_LEAN_PROGRAM
  for (const char* library : {"libcurl", "libssl", "vorlix-backend.so"})
    EXPECT_FALSE(Loaded(run.err, library)) << library << " was loaded";
#endif
  // Signing in is an online request: the server starts (and its module loads) for it.
  const fs::path script = dir.path() / "signin.txt";
  std::ofstream(script) << "wait 1\nclick btnLoginFacebook\nwait 1\nquit\n";
  testing::Outcome signIn;
  {
    ScopedEnv trace("LD_DEBUG", "files");
    ScopedEnv browser("BROWSER", "/bin/true");  // the sign-in page would open in the desktop's browser
    signIn = Vorlix({"--data-dir", Data(), "--headless", "--desktop-services", "--width", "320", "--height",
                     "240", "--scene", "Menu", "--script", script.string()});
  }
  EXPECT_EQ(signIn.exitCode, 0) << signIn.err.substr(0, 2000);
  EXPECT_TRUE(fs::exists(dir.path() / "data" / "backend.sqlite"));
#ifdef VORLIX_LEAN_PROGRAM
  for (const char* library : {"libcurl", "vorlix-backend.so"})
    EXPECT_TRUE(Loaded(signIn.err, library)) << library << " was not loaded";
#endif
}

// With VORLIX_STARTUP_REPORT naming the first scene, a run shows that scene's first frame, says
// when, prints its memory and ends there.
TEST_F(ProgramStart, TheStartupReportNamesTheFirstFrameAndEndsThere) {
  testing::Outcome run;
  {
    ScopedEnv report("VORLIX_STARTUP_REPORT", "GamePlay");
    run = Vorlix({"--data-dir", Data(), "--headless", "--scene", "GamePlay", "--hero", "Goku_SS4", "--enemy",
                  "Frieza", "--seed", "1", "--fps-report", "30"});
  }
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_TRUE(Has(run.err, "startup: first frame of GamePlay at ")) << run.err;
  EXPECT_TRUE(Has(run.err, " ms after main)")) << run.err;
  EXPECT_TRUE(Has(run.err, "startup: rss ")) << run.err;
  // It ended at the first frame, long before the thirty seconds of the frame-rate report.
  EXPECT_TRUE(Has(run.out, "over 0 frames")) << run.out;

  // Without the variable the same run reports nothing of its start.
  const testing::Outcome plain =
      Vorlix({"--data-dir", Data(), "--headless", "--scene", "GamePlay", "--seed", "1", "--fps-report", "1"});
  EXPECT_EQ(plain.exitCode, 0) << plain.err;
  EXPECT_FALSE(Has(plain.err, "startup:")) << plain.err;
}

GameOptions HeadlessOptions(const fs::path& dir) {
  GameOptions o;
  o.dataDir = dir.string();
  o.headless = true;
  o.sound = false;
  o.quietLog = true;
  return o;
}

// What runs alongside runs once, on the caller's thread, while the game is built on another; the
// game it gives has every service a game made without it has.
TEST(GameSetupAlongside, RunsOnceOnTheCallersThreadAndTheGameIsComplete) {
  testing::TempDir dir;
  GameOptions o = HeadlessOptions(dir.path());
  int calls = 0;
  std::thread::id thread;
  o.alongside = [&] {
    ++calls;
    thread = std::this_thread::get_id();
  };
  auto game = Game::Create(o);
  Engine& e = game->engine();
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(thread, std::this_thread::get_id());
  ASSERT_NE(e.Find<Reachability>(), nullptr);
  EXPECT_EQ(e.Get<Reachability>().Current(), Reachability::Status::NotReachable);

  testing::TempDir plainDir;
  auto plain = Game::Create(HeadlessOptions(plainDir.path()));
  EXPECT_EQ(e.Find<Reachability>() != nullptr, plain->engine().Find<Reachability>() != nullptr);
  EXPECT_EQ(e.Find<SettingsStore>() != nullptr, plain->engine().Find<SettingsStore>() != nullptr);
  for (int i = 0; i < 20; ++i) game->Step();
}

// A failure alongside (no window could be made) reaches the caller once the game is built.
TEST(GameSetupAlongside, AFailureAlongsideReachesTheCaller) {
  testing::TempDir dir;
  GameOptions o = HeadlessOptions(dir.path());
  o.alongside = [] { throw std::runtime_error("no window"); };
  EXPECT_THROW(Game::Create(o), std::runtime_error);
}

// A game that cannot be built on the helper thread (its data folder is a file) says so to the
// caller as the same game built in order does, after what ran alongside has run.
TEST(GameSetupAlongside, AFailureOfTheBuildOnTheHelperReachesTheCaller) {
  testing::TempDir dir;
  const fs::path notAFolder = dir.path() / "a-file";
  testing::WriteText(notAFolder, "not a folder");
  GameOptions o = HeadlessOptions(notAFolder);
  EXPECT_THROW(Game::Create(o), std::runtime_error);
  int calls = 0;
  o.alongside = [&calls] { ++calls; };
  EXPECT_THROW(Game::Create(o), std::runtime_error);
  EXPECT_EQ(calls, 1);
}

/// Where a fight stands: both fighters' hit points, ki and places, and what the match drew.
std::vector<double> FightState(Engine& e) {
  const MatchParameters& p = MatchParameters::Of(e);
  std::vector<double> state{static_cast<double>(p.enemyType), static_cast<double>(p.mapID)};
  GameManager* match = GameManager::Instance(e);
  if (!match || !match->player || !match->enemy) return state;
  for (HeroController* h : {match->player, match->enemy}) {
    const Vector3 at = h->transform().position();
    state.insert(state.end(), {static_cast<double>(h->data.HP), h->data.SP, at.x, at.y});
  }
  return state;
}

// A fight started in a game built alongside plays frame for frame as one built in order: the same
// opponent and stage drawn from the seed, the same blows.
TEST(GameSetupAlongside, AFightInAGameBuiltAlongsidePlaysAsOneBuiltInOrder) {
  std::vector<std::vector<double>> states[2];
  for (int alongside = 0; alongside < 2; ++alongside) {
    testing::TempDir dir;
    GameOptions o = HeadlessOptions(dir.path());
    o.seed = 4242;
    if (alongside) o.alongside = [] {};
    auto game = Game::Create(o);
    Engine& e = game->engine();
    PrepareFight(e, {});  // a random opponent and stage
    MarkFirstOpen(e);
    e.LoadSceneNow("GamePlay");
    for (int frame = 0; frame < 900; ++frame) {
      LetComputerPlayForPlayer(e);
      game->Step();
      if (frame % 50 == 0) states[alongside].push_back(FightState(e));
    }
    ASSERT_GT(states[alongside].back().size(), 2u) << "no fight was running";
    // Blows landed: a fighter's hit points went down.
    EXPECT_TRUE(states[alongside].back()[2] < states[alongside].front()[2] ||
                states[alongside].back()[6] < states[alongside].front()[6]);
  }
  EXPECT_EQ(states[0], states[1]);
}

}  // namespace
}  // namespace vorlix
