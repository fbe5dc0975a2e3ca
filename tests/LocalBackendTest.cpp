// A game with no backend_url uses the local server registered with RegisterLocalBackend, started at the
// first online request: until then a door on its port answers the internet check, and a sign-in
// approved by a script step ("approve NAME COUNTRY") logs the player in through the desktop device
// sign-in of the game.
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
int gStarts = 0;

std::unique_ptr<LocalBackend> StartTestBackend(const LocalBackendOptions& options, std::string& error) {
  ++gStarts;
  auto backend = std::make_unique<TestLocalBackend>();
  if (!backend->started) {
    error = "no loopback port";
    return nullptr;
  }
  gStarted = backend.get();
  gDatabase = options.databaseFile;
  return backend;
}

bool Has(const std::vector<std::string>& lines, const std::string& piece) {
  for (const auto& line : lines)
    if (line.find(piece) != std::string::npos) return true;
  return false;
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
    gStarts = 0;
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

/// The status of a probe made now, once it has answered (NotReachable when it never did).
Reachability::Status ProbeNow(LocalBackendSeam& seam) {
  auto& reach = seam.game->engine().Get<Reachability>();
  bool answered = false;
  Reachability::Status seen = Reachability::Status::NotReachable;
  reach.Probe(&seam, [&](Reachability::Status s) {
    answered = true;
    seen = s;
  });
  for (int i = 0; i < 500 && !answered; ++i) seam.Frames(1);
  EXPECT_TRUE(answered) << "the probe never answered";
  return seen;
}

TEST_F(LocalBackendSeam, AGameWithoutABackendUrlStartsTheLocalServerAtItsFirstOnlineRequest) {
  game = std::make_unique<testing::ShellGame>(dir.path());
  Engine& e = game->engine();
  // The internet check is answered on the server's port before, and without, the server.
  const std::string door = BackendEndpoint::Of(e).baseUrl;
  EXPECT_EQ(door.rfind("http://127.0.0.1:", 0), 0u) << door;
  EXPECT_EQ(e.Get<LocalBackend>().BaseUrl(), door);
  auto* reach = e.Find<Reachability>();
  for (int i = 0; i < 500 && reach->Current() != Reachability::Status::ReachableViaNetwork; ++i) Frames(1);
  EXPECT_EQ(reach->Current(), Reachability::Status::ReachableViaNetwork);
  EXPECT_EQ(ProbeNow(*this), Reachability::Status::ReachableViaNetwork);
  auto browser = std::make_shared<RecordingUrlOpener>();
  e.Provide<UrlOpener>(browser);
  FacebookManager& fb = FacebookManager::Instance(e);
  Frames(60);
  EXPECT_EQ(gStarts, 0) << "nothing online was asked for yet";

  // The sign-in is the first online request: the server starts, once, and gets it.
  fb.OnLoginClick();
  auto* login = e.Find<DeviceGrantLogin>();
  ASSERT_NE(login, nullptr);
  for (int i = 0; i < 200 && !login->Waiting(); ++i) Frames(1);
  ASSERT_TRUE(login->Waiting());
  ASSERT_NE(gStarted, nullptr);
  EXPECT_EQ(gStarts, 1);
  EXPECT_EQ(gDatabase, dir.path() / "backend.sqlite");
  EXPECT_NE(gStarted->BaseUrl(), door);
  EXPECT_TRUE(Has(e.log().Captured(), "online: local server at " + gStarted->BaseUrl()));

  GameScript script = GameScript::Parse("approve Lan VN\n", "signin.txt");
  NullHost host;
  for (int i = 0; i < 100 && login->prompt().userCode.empty(); ++i) Frames(1);
  EXPECT_FALSE(gStarted->server.On("/oauth/device_authorization").empty());
  ASSERT_EQ(script.Advance(e, 0, host), GameScript::Status::Finished);
  ASSERT_EQ(browser->opened.size(), 1u);
  EXPECT_EQ(browser->opened[0], gStarted->server.loop.Url("/device?user_code=WDJB-MJHT"));
  for (int i = 0; i < 1500 && !fb.player; ++i) Frames(1);
  ASSERT_TRUE(fb.player);
  EXPECT_EQ(fb.player->userName, "Lan");
  EXPECT_EQ(game->store().GetString("fb_userID", ""), "u-42");
  EXPECT_EQ(game->store().GetInt("auto_login", 0), 1);
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "social_token.json"));

  // From now on the internet check asks the running server itself.
  EXPECT_TRUE(gStarted->server.On("/healthz").empty());
  EXPECT_EQ(ProbeNow(*this), Reachability::Status::ReachableViaNetwork);
  EXPECT_FALSE(gStarted->server.On("/healthz").empty());
  EXPECT_EQ(gStarts, 1);
}

std::unique_ptr<LocalBackend> RefuseToStart(const LocalBackendOptions&, std::string& error) {
  ++gStarts;
  error = "the database is locked";
  return nullptr;
}

// A server that cannot start is tried once; its requests fail and the internet check says there is
// no internet, so the online buttons say so instead of waiting for answers that never come.
TEST_F(LocalBackendSeam, AServerThatCannotStartTurnsTheInternetCheckToNoInternet) {
  RegisterLocalBackend(RefuseToStart);
  game = std::make_unique<testing::ShellGame>(dir.path());
  Engine& e = game->engine();
  EXPECT_EQ(ProbeNow(*this), Reachability::Status::ReachableViaNetwork);
  FacebookManager& fb = FacebookManager::Instance(e);
  Frames(60);
  fb.OnLoginClick();
  auto* login = e.Find<DeviceGrantLogin>();
  ASSERT_NE(login, nullptr);
  Frames(100);
  EXPECT_FALSE(login->Waiting());
  EXPECT_EQ(gStarts, 1);
  EXPECT_TRUE(Has(e.log().Captured(), "online: the local server did not start: the database is locked"));
  EXPECT_EQ(ProbeNow(*this), Reachability::Status::NotReachable);
  fb.OnLoginClick();
  Frames(20);
  EXPECT_EQ(gStarts, 1) << "a server that did not start is not tried at every request";
}

// A configured probe page decides the internet check alone, and asking it starts no server.
TEST_F(LocalBackendSeam, AConfiguredProbePageTellsAReachableNetworkFromAnUnreachableOne) {
  testing::BackendTestServer page;
  ASSERT_TRUE(page.Start());
  struct Case {
    std::string probe;
    Reachability::Status expected;
  };
  const Case cases[] = {
      {page.loop.Url("/healthz"), Reachability::Status::ReachableViaNetwork},
      {"http://127.0.0.1:9/healthz", Reachability::Status::NotReachable},  // nothing listens there
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.probe);
    testing::TempDir caseDir;
    testing::WriteText(caseDir.path() / "vorlix.json", R"({"probe_url":")" + c.probe + R"("})");
    game = std::make_unique<testing::ShellGame>(caseDir.path());
    EXPECT_EQ(ProbeNow(*this), c.expected);
    EXPECT_EQ(gStarts, 0);
    game.reset();
  }
  EXPECT_FALSE(page.On("/healthz").empty());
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
  EXPECT_EQ(gStarts, 0);
  EXPECT_EQ(BackendEndpoint::Of(game->engine()).baseUrl, "http://127.0.0.1:9");
}

}  // namespace
}  // namespace vorlix
