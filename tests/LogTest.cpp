// The diagnostic log: what reaches the terminal and what the log file in the data folder keeps.
#include <gtest/gtest.h>

#include <fstream>

#include "ServicesTestSupport.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace vorlix {
namespace {

// The log runs in a block of its own, so the file is read back only after the log has been
// destroyed.
TEST(Log, TheTerminalShowsWarningsAndErrorsWhileTheFileKeepsEveryLineFromInfoUp) {
  testing::TempDir dir;
  const auto file = dir.path() / "vorlix.log";
  ::testing::internal::CaptureStderr();
  {
    Log log;
    ASSERT_TRUE(log.OpenFile(file));
    log.Info("store opened at {}", "here");
    // The debug line marks the lower bound of the file: it has to be missing there, while the info
    // line just above it has to be kept.
    log.Debug("a developer's trace");
    log.Warn("content: a clip is missing");
    log.Error("the match cannot start");
  }
  const std::string terminal = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(terminal.find("store opened"), std::string::npos) << terminal;
  EXPECT_NE(terminal.find("a clip is missing"), std::string::npos) << terminal;
  EXPECT_NE(terminal.find("cannot start"), std::string::npos) << terminal;

  const std::string kept = testing::ReadText(file);
  EXPECT_NE(kept.find("store opened at here"), std::string::npos) << kept;
  EXPECT_NE(kept.find("a clip is missing"), std::string::npos) << kept;
  EXPECT_NE(kept.find("cannot start"), std::string::npos) << kept;
  EXPECT_EQ(kept.find("a developer's trace"), std::string::npos) << kept;
}

TEST(Log, RunsAddToTheFileWhichRollsOverWhenFullKeepingTwoOldOnes) {
  testing::TempDir dir;
  const auto file = dir.path() / "vorlix.log";
  // Each pass builds a fresh log on the same path, as two runs of the game would. Two short lines
  // stay far below the 4096 byte limit, so no old file may appear yet.
  for (int run = 1; run <= 2; ++run) {
    Log log;
    log.SetQuiet(true);
    ASSERT_TRUE(log.OpenFile(file, 4096));
    log.Info("run {}", run);
  }
  const std::string both = testing::ReadText(file);
  EXPECT_NE(both.find("run 1"), std::string::npos) << "a new run adds to the file";
  EXPECT_NE(both.find("run 2"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "vorlix.1.log"));

  {
    Log log;
    log.SetQuiet(true);
    ASSERT_TRUE(log.OpenFile(file, 4096));
    // Each message is 21 characters long, so 400 of them make 8400 bytes of text alone. Two files
    // of 4096 bytes hold 8192, so the lines need the current file and both old ones.
    for (int i = 0; i < 400; ++i) log.Info("a long run, line {:04}", i);
  }
  EXPECT_LE(std::filesystem::file_size(file), 4096u);
  EXPECT_NE(testing::ReadText(file).find("line 0399"), std::string::npos) << "the newest lines stay in front";
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "vorlix.1.log"));
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "vorlix.2.log"));
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "vorlix.3.log"));
}

TEST(Log, AFileThatCannotBeOpenedIsReportedAndTheLogGoesOn) {
  testing::TempDir dir;
  Log log;
  log.SetQuiet(true);
  // Capturing has to start before the file is opened, or the line that reports the failure could
  // not be found below.
  log.StartCapture();
  // A plain file takes the place where the path needs a folder, so the open has to fail. The
  // temporary stream closes at the end of this statement, so the file is there before the log
  // tries.
  std::ofstream(dir.path() / "a-file") << "not a folder";
  EXPECT_FALSE(log.OpenFile(dir.path() / "a-file" / "vorlix.log"));
  EXPECT_TRUE(log.Contains("cannot write"));
  log.Info("still here");
  EXPECT_TRUE(log.Contains("still here"));
}

TEST(Log, AGameInAWindowKeepsItsLogInItsDataFolderAndHeadlessOrQuietOnesWriteNone) {
  testing::TempDir window, headless, quiet;
  {
    EngineConfig c;
    c.headless = false;
    c.dataDir = window.path();
    ::testing::internal::CaptureStderr();
    // The terminal is captured before the engine is built, so whatever its start-up prints would
    // fail the check too.
    Engine e(c);
    e.log().Info("the game starts");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  }
  EXPECT_NE(testing::ReadText(window.path() / "vorlix.log").find("the game starts"), std::string::npos);
  {
    EngineConfig c;  // a match or a headless run: the folder gets only its progress
    c.dataDir = headless.path();
    ::testing::internal::CaptureStderr();
    Engine e(c);
    e.log().Info("a match starts");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  }
  EXPECT_FALSE(std::filesystem::exists(headless.path() / "vorlix.log"));
  {
    EngineConfig c = EngineConfig::Headless();
    // With the headless flag cleared, only the other settings of the Headless() preset are left to
    // keep the file from being written.
    c.headless = false;
    c.dataDir = quiet.path();
    Engine e(c);
    e.log().Info("a test's game");
  }
  EXPECT_FALSE(std::filesystem::exists(quiet.path() / "vorlix.log"));
}

}  // namespace
}  // namespace vorlix
