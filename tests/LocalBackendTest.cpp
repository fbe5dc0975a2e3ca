// A game with no backend_url starts the local server registered with RegisterLocalBackend and uses it:
// the probe asks its /healthz, and a sign-in approved by a script step ("approve NAME COUNTRY") logs the
// player in through the desktop device sign-in of the game.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "BackendTestServer.h"
#include "ShellGame.h"
#include "app/GameScript.h"
#include "platform/net/Reachability.h"
#include "platform/sdk/DeviceGrantLogin.h"
#include "platform/sdk/UrlOpener.h"
#include "services/BackendEndpoint.h"
#include "services/FacebookManager.h"
#include "services/LocalBackend.h"

namespace vorlix {
namespace {

using testing::BackendTestServer;

/// The stand-in for the server library: a loopback backend whose approval turns the token answer on.
class TestLocalBackend final : public LocalBackend {
 public:
  TestLocalBackend() { started = server.Start(); }
  std::string BaseUrl() const override { return server.BaseUrl(); }
  bool ApproveDeviceCode(const std::string& userCode, const std::string& name,
                         const std::string& country) override {
    if (userCode != "WDJB-MJHT") return false;
    server.Set([&](auto& s) {
      s.tokenStatus = 200;
      s.tokenAnswer = R"({"access_token":"tok-1","token_type":"Bearer","expires_in":3600})";
      s.profileJson = R"({"id":"u-42","name":")" + name + R"("})";
      s.countryCode = country;
    });
    return true;
  }
  mutable BackendTestServer server;
  bool started = false;
};

TestLocalBackend* gStarted = nullptr;
std::filesystem::path gDatabase;

std::unique_ptr<LocalBackend> StartTestBackend(const LocalBackendOptions& options, std::string& error) {
  auto backend = std::make_unique<TestLocalBackend>();
  if (!backend->started) {
    error = "no loopback port";
    return nullptr;
  }
  gStarted = backend.get();
  gDatabase = options.databaseFile;
  return backend;
}

class NullHost final : public ScriptHost {
 public:
  void RequestScreenshot(const std::filesystem::path&) override {}
};

class LocalBackendSeam : public ::testing::Test {
 public:
  void SetUp() override { RegisterLocalBackend(StartTestBackend); }
  void TearDown() override {
    game.reset();
    RegisterLocalBackend(nullptr);
    gStarted = nullptr;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      game->Frames(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }
  testing::TempDir dir;
  std::unique_ptr<testing::ShellGame> game;
};

TEST_F(LocalBackendSeam, AGameWithoutABackendUrlStartsTheLocalServerAndSignsInThroughIt) {
  game = std::make_unique<testing::ShellGame>(dir.path());
  ASSERT_NE(gStarted, nullptr);
  EXPECT_EQ(gDatabase, dir.path() / "backend.sqlite");
  Engine& e = game->engine();
  EXPECT_EQ(BackendEndpoint::Of(e).baseUrl, gStarted->BaseUrl());
  // The internet check asks the local server's probe page.
  auto* reach = e.Find<Reachability>();
  for (int i = 0; i < 500 && reach->Current() != Reachability::Status::ReachableViaNetwork; ++i) Frames(1);
  EXPECT_FALSE(gStarted->server.On("/healthz").empty());

  auto browser = std::make_shared<RecordingUrlOpener>();
  e.Provide<UrlOpener>(browser);
  FacebookManager& fb = FacebookManager::Instance(e);
  Frames(60);
  fb.OnLoginClick();
  auto* login = e.Find<DeviceGrantLogin>();
  ASSERT_NE(login, nullptr);
  for (int i = 0; i < 200 && !login->Waiting(); ++i) Frames(1);
  ASSERT_TRUE(login->Waiting());

  GameScript script = GameScript::Parse("approve Lan VN\n", "signin.txt");
  NullHost host;
  for (int i = 0; i < 100 && login->prompt().userCode.empty(); ++i) Frames(1);
  ASSERT_EQ(script.Advance(e, 0, host), GameScript::Status::Finished);
  ASSERT_EQ(browser->opened.size(), 1u);
  EXPECT_EQ(browser->opened[0], gStarted->server.loop.Url("/device?user_code=WDJB-MJHT"));
  for (int i = 0; i < 1500 && !fb.player; ++i) Frames(1);
  ASSERT_TRUE(fb.player);
  EXPECT_EQ(fb.player->userName, "Lan");
  EXPECT_EQ(game->store().GetString("fb_userID", ""), "u-42");
  EXPECT_EQ(game->store().GetInt("auto_login", 0), 1);
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "social_token.json"));
}

TEST_F(LocalBackendSeam, AnApproveStepWithNoSignInWaitingFails) {
  game = std::make_unique<testing::ShellGame>(dir.path());
  GameScript script = GameScript::Parse("approve Lan VN\n", "signin.txt");
  NullHost host;
  EXPECT_THROW(script.Advance(game->engine(), 0, host), ScriptError);
}

TEST_F(LocalBackendSeam, AConfiguredBackendUrlIsUsedInsteadOfTheLocalServer) {
  testing::WriteText(dir.path() / "vorlix.json",
                     R"({"backend_url":"http://127.0.0.1:9/pellar/Quarnet/vorlix.php"})");
  game = std::make_unique<testing::ShellGame>(dir.path());
  EXPECT_EQ(gStarted, nullptr);
  EXPECT_EQ(BackendEndpoint::Of(game->engine()).baseUrl, "http://127.0.0.1:9");
}

}  // namespace
}  // namespace vorlix
