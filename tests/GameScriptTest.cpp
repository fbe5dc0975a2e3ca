// Timed scripts: a script runs its steps as time passes, and a run with no window ends with the
// script's last step, a last wait included.
#include <gtest/gtest.h>

#include <filesystem>

#include "ServicesTestSupport.h"
#include "app/GameScript.h"
#include "platform/core/Engine.h"
#include "support/RunVorlix.h"

namespace vorlix {
namespace {

namespace fs = std::filesystem;

class NoHost final : public ScriptHost {
 public:
  void RequestScreenshot(const fs::path&) override {}
};

TEST(GameScriptTest, AScriptEndingInAWaitFinishesWhenTheWaitIsOver) {
  Engine engine(EngineConfig::Headless());
  NoHost host;
  GameScript s = GameScript::Parse("wait 1\nwait 100\n", "walk.txt");
  EXPECT_EQ(s.Advance(engine, 0, host), GameScript::Status::Running);
  EXPECT_EQ(s.Advance(engine, 1, host), GameScript::Status::Running);
  EXPECT_EQ(s.Advance(engine, 100.9, host), GameScript::Status::Running);
  EXPECT_FALSE(s.finished());
  EXPECT_EQ(s.Advance(engine, 101, host), GameScript::Status::Finished);
  EXPECT_TRUE(s.finished());

  GameScript quit = GameScript::Parse("wait 2\nquit\n", "quit.txt");
  EXPECT_EQ(quit.Advance(engine, 0, host), GameScript::Status::Running);
  EXPECT_EQ(quit.Advance(engine, 2, host), GameScript::Status::Quit);
}

TEST(GameScriptTest, AHeadlessRunLastsThroughTheScriptsFinalWait) {
  testing::TempDir dir;
  const fs::path script = dir.path() / "wait.txt";
  testing::WriteText(script, "wait 1.5\n");
  const fs::path shot = dir.path() / "late.png";
  // The screenshot is due after 1 s: only a run that lasts through the wait takes it.
  const testing::Outcome run =
      testing::RunVorlix({"--headless", "--scene", "GamePlay", "--hero", "GOKU0", "--enemy", "Frieza",
                          "--width", "320", "--height", "240", "--script", script.string(), "--screenshot",
                          shot.string(), "--after", "1", "--data-dir", (dir.path() / "data").string()},
                         dir.path());
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_TRUE(fs::exists(shot));
}

}  // namespace
}  // namespace vorlix
