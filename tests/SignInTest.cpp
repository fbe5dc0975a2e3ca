// Signing in: the desktop device sign-in against a real loopback backend (code, polling pace, approval,
// expiry, cancel, the token kept in a private file), and the login client over the scripted SDK (first
// login by the button, automatic login a second after start, no network, cancel, profile errors), with
// the menu's 2000 coins paid only while the menu is up.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "BackendTestServer.h"
#include "ImageTestUtil.h"
#include "ServicesTestSupport.h"
#include "data/Constant.h"
#include "data/Manager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/net/HeadlessReachability.h"
#include "platform/net/HttpClient.h"
#include "platform/sdk/DeviceGrantLogin.h"
#include "platform/sdk/SocialLogin.h"
#include "platform/sdk/UrlOpener.h"
#include "services/FacebookManager.h"
#include "services/OnlineSetup.h"
#include "ui/MenuOnline.h"

namespace vorlix {
namespace {

using testing::BackendTestServer;

// This answer names no user: the id "u-77" the tests expect has to come from the /me request made
// with the token.
constexpr const char* kApproved = R"({"access_token":"tok-1","token_type":"Bearer","expires_in":3600})";

// Drives the device sign-in by hand: answers are delivered by polling `http` and waiting time
// passes through Tick, so the tests set the pace. The members are public because the ending
// callbacks in one test reach them through a DeviceSignIn reference, which protected access would
// refuse.
class DeviceSignIn : public ::testing::Test {
 public:
  void SetUp() override {
    ASSERT_TRUE(server.Start());
    log.SetQuiet(true);
    log.StartCapture();
    http = MakeCurlHttpClient(log);
    login = MakeLogin();
  }
  // Callable more than once: logins made here share one token file, so a second one stands for the
  // next start of the program. It is built on `*http`, which SetUp therefore makes first.
  std::unique_ptr<DeviceGrantLogin> MakeLogin() {
    DeviceGrantOptions o;
    o.baseUrl = server.BaseUrl();
    o.tokenFile = dir.path() / "social_token.json";
    auto l = std::make_unique<DeviceGrantLogin>(
        *http, [this](const std::string& url) { opener.Open(url); }, log, o);
    l->onPrompt = [this](const DevicePrompt& p) { prompts.push_back(p); };
    l->onPromptEnd = [this] { ++promptEnds; };
    return l;
  }
  /// Advances `seconds` of real time in steps of 0.25 s, letting the transfers finish between steps.
  void Run(float seconds) {
    // Whole steps are taken, so time rounds up: Run(2.1f) makes 9 steps, 2.25 s. Answers are
    // delivered before each Tick so that the login can act on them in that step. The poll after
    // the loop brings in the answer to a request sent by the last Tick.
    for (float t = 0; t < seconds; t += 0.25f) {
      testing::PollUntil([&] { http->Poll(); }, [&] { return http->Pending() == 0; }, 500);
      login->Tick(0.25f);
    }
    testing::PollUntil([&] { http->Poll(); }, [&] { return http->Pending() == 0; }, 500);
  }
  void StartLogin() {
    login->Init();
    // A Tick of 0 lets initialisation complete without using up any of the polling interval, which
    // the pace test measures.
    login->Tick(0);
    login->LogInWithReadPermissions({"public_profile"}, [this] { ++done; });
  }

  BackendTestServer server;
  testing::TempDir dir;
  Log log;
  std::unique_ptr<HttpClient> http;
  RecordingUrlOpener opener;
  std::unique_ptr<DeviceGrantLogin> login;
  std::vector<DevicePrompt> prompts;
  int promptEnds = 0;
  int done = 0;
};

TEST_F(DeviceSignIn, ShowsTheCodeOpensThePageAndCompletesOnApproval) {
  StartLogin();
  Run(2.1f);
  ASSERT_EQ(prompts.size(), 1u);
  EXPECT_EQ(prompts[0].userCode, "WDJB-MJHT");
  EXPECT_EQ(prompts[0].verificationUri, server.loop.Url("/device"));
  ASSERT_EQ(opener.opened.size(), 1u);
  // The page is opened with the code already in the query, while the prompt shows the plain
  // address for typing the code by hand.
  EXPECT_EQ(opener.opened[0], server.loop.Url("/device?user_code=WDJB-MJHT"));
  EXPECT_FALSE(login->IsLoggedIn());
  EXPECT_EQ(done, 0);
  const auto asked = server.On("/oauth/device_authorization");
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].fields, (decltype(asked[0].fields){{"client_id", "vorlix-desktop"}}));
  const auto polls = server.On("/oauth/token");
  ASSERT_GE(polls.size(), 1u);
  EXPECT_EQ(polls[0].Names(), (std::vector<std::string>{"grant_type", "device_code", "client_id"}));
  EXPECT_EQ(polls[0].Field("grant_type"), "urn:ietf:params:oauth:grant-type:device_code");
  EXPECT_EQ(polls[0].Field("device_code"), "dev-1");

  // The server changes its answer while the login is waiting; 1.5 s is longer than the 1 s
  // interval, so a poll is sure to meet it.
  server.Set([](auto& s) {
    s.tokenStatus = 200;
    s.tokenAnswer = kApproved;
  });
  Run(1.5f);
  EXPECT_EQ(done, 1);
  EXPECT_TRUE(login->IsLoggedIn());
  EXPECT_EQ(login->AccessTokenUserId(), "u-77");
  EXPECT_EQ(login->AccessTokenString(), "tok-1");
  EXPECT_EQ(promptEnds, 1);
  EXPECT_EQ(server.On("/me").at(0).authorization, "Bearer tok-1");
  EXPECT_FALSE(log.Contains("tok-1"));  // the token never reaches the log

  // Kept for the next start, readable by the user only.
  struct stat st {};
  ASSERT_EQ(::stat((dir.path() / "social_token.json").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  // This second login gets no poll of `http`, so what it knows about the user comes from the file.
  auto later = MakeLogin();
  later->Init();
  later->Tick(0);
  EXPECT_TRUE(later->IsInitialized());
  EXPECT_TRUE(later->IsLoggedIn());
  EXPECT_EQ(later->AccessTokenUserId(), "u-77");
}

TEST_F(DeviceSignIn, PollsAtTheServersPaceAndSlowsDownWhenTold) {
  StartLogin();
  Run(0.5f);
  EXPECT_EQ(server.On("/oauth/token").size(), 0u);  // the first poll waits one interval
  Run(0.75f);
  ASSERT_EQ(server.On("/oauth/token").size(), 1u);
  server.Set([](auto& s) { s.tokenAnswer = R"({"error":"slow_down"})"; });
  Run(1.0f);
  const std::size_t afterSlowDown = server.On("/oauth/token").size();
  ASSERT_EQ(afterSlowDown, 2u);
  // The clock goes from 2.25 s to 7.75 s here: the old 1 s pace would give about five more polls,
  // while 6 s after the second one is about 8 s. The further second below, to 8.75 s, takes in
  // that poll.
  Run(5.5f);  // the interval is now 1 + 5 seconds
  EXPECT_EQ(server.On("/oauth/token").size(), afterSlowDown);
  Run(1.0f);
  EXPECT_EQ(server.On("/oauth/token").size(), afterSlowDown + 1);
}

TEST_F(DeviceSignIn, AnExpiredDeniedOrClosedSignInEndsLoggedOut) {
  struct Case {
    const char* name;
    std::function<void(DeviceSignIn&)> end;
  };
  const Case cases[] = {
      {"expired",
       [](DeviceSignIn& t) {
         t.server.Set([](auto& s) { s.tokenAnswer = R"({"error":"expired_token"})"; });
       }},
      {"denied",
       [](DeviceSignIn& t) {
         t.server.Set([](auto& s) { s.tokenAnswer = R"({"error":"access_denied"})"; });
       }},
      {"closed", [](DeviceSignIn& t) { t.login->CancelLogin(); }},
  };
  for (const Case& c : cases) {
    // Back to pending, or the ending left by the case before would meet this sign-in at its first
    // poll. The counters restart too, since the cases share one login.
    server.Set([](auto& s) { s.tokenAnswer = R"({"error":"authorization_pending"})"; });
    done = 0;
    promptEnds = 0;
    StartLogin();
    // Half a second is enough for the prompt and too short for a poll, so the ending is in place
    // before the first token answer.
    Run(0.5f);
    c.end(*this);
    Run(1.5f);
    // The completion callback also runs when the sign-in fails, exactly once; the outcome is told
    // by IsLoggedIn.
    EXPECT_EQ(done, 1) << c.name;
    EXPECT_EQ(promptEnds, 1) << c.name;
    EXPECT_FALSE(login->IsLoggedIn()) << c.name;
    EXPECT_FALSE(login->Waiting()) << c.name;
  }
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "social_token.json"));
}

TEST_F(DeviceSignIn, AKeptSignInTheServerRefusesIsForgotten) {
  // A token from an earlier run. Its expires_at of 0 does not count as expired: the login comes up
  // signed in before the server has been heard, and the refusal shows at the first use.
  testing::WriteText(dir.path() / "social_token.json",
                     R"({"access_token":"tok-old","user_id":"u-77","expires_at":0})");
  login = MakeLogin();
  login->Init();
  login->Tick(0);
  ASSERT_TRUE(login->IsLoggedIn());
  GraphResult got;
  // The callback writes to a local, so the Run below must finish the request while `got` is alive.
  // The 401 has two effects: it reaches the caller as an error, and it drops the kept sign-in with
  // its file.
  login->GraphGet("/me?fields=id,name", [&](const GraphResult& r) { got = r; });
  Run(0.5f);
  EXPECT_EQ(got.error, "HTTP 401");
  EXPECT_FALSE(login->IsLoggedIn());
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "social_token.json"));
}

// ---- the login client over the scripted SDK ----

class LoginClient : public ::testing::Test {
 public:
  void SetUp() override {
    ASSERT_TRUE(server.Start());
    Boot();
  }
  void Boot() {
    // The old game goes before the new one is made: plain assignment would build the new one
    // first, with both on the same folder. `dir` is kept, so another Boot would find the stored
    // settings.
    run.reset();
    run = std::make_unique<testing::GameRun>(dir.path());
    http = MakeCurlHttpClient(run->engine.log());
    social = std::make_shared<ScriptedSocialLogin>();
    reach = std::make_shared<HeadlessReachability>();
    run->engine.Provide<Reachability>(reach);
    ProvideHeadlessOnlineServices(run->engine, *http, server.BaseUrl(), social);
  }
  // The engine's services use `*http`, and `http` is declared after `run`, so without this it
  // would be destroyed before them.
  void TearDown() override { run.reset(); }
  /// `seconds` of frames, with network completions delivered between them.
  void Frames(float seconds) {
    for (float t = 0; t < seconds; t += 0.02f) {
      http->Poll();
      reach->Poll();
      run->engine.Step(0.02f);
    }
  }
  void Settle() {
    // Goes round 100 times because one answer can start the next request: a login leads to the
    // profile, then to the score or the picture. That is also 2 s of game time. Unlike Frames it
    // does not call reach->Poll().
    for (int i = 0; i < 100; ++i) {
      testing::PollUntil([&] { http->Poll(); }, [&] { return http->Pending() == 0; }, 200);
      run->engine.Step(0.02f);
    }
  }
  FacebookManager& Client() { return FacebookManager::Instance(run->engine); }
  SettingsStore& store() { return *run->store; }
  bool Called(const std::string& call) const {
    return std::find(social->calls.begin(), social->calls.end(), call) != social->calls.end();
  }

  BackendTestServer server;
  testing::TempDir dir;
  std::unique_ptr<testing::GameRun> run;
  std::unique_ptr<HttpClient> http;
  std::shared_ptr<ScriptedSocialLogin> social;
  std::shared_ptr<HeadlessReachability> reach;
};

TEST_F(LoginClient, TheFirstLoginByTheButtonStoresTheProfileAndPostsTheScore) {
  FacebookManager& fb = Client();
  int fired = 0;
  fb.onLoggedIn.Add([&] { ++fired; });
  Frames(1.2f);  // past the automatic-login check, which finds no earlier login
  fb.OnLoginClick();
  Settle();
  EXPECT_TRUE(Called("LogIn:public_profile"));
  EXPECT_TRUE(Called("GraphGet:/me?fields=id,name,email,picture.width(120).height(120)"));
  EXPECT_EQ(store().GetInt("auto_login", 0), 1);
  EXPECT_EQ(store().GetString("fb_userID", ""), "10001");
  EXPECT_EQ(store().GetString("fb_name", ""), "Ana");
  ASSERT_TRUE(fb.player);
  EXPECT_EQ(fb.player->email, "ana@example.com");
  EXPECT_EQ(fired, 1);
  const auto posts = server.ScriptRequests();
  ASSERT_EQ(posts.size(), 1u);
  EXPECT_EQ(posts[0].Action(), "post_score");
  EXPECT_EQ(posts[0].Field("userID"), "10001");
  EXPECT_EQ(posts[0].Field("score"), "0");
}

TEST_F(LoginClient, ALaterStartLogsInByItselfAboutASecondAfterStart) {
  store().SetInt("auto_login", 1);
  social->loggedIn = true;
  Client();
  // 0.9 s and then 1.2 s in total sit on either side of the one-second mark, so a login that comes
  // too soon fails the test as surely as one that comes late.
  Frames(0.9f);
  EXPECT_FALSE(Called("GraphGet:/me?fields=id,name,email,picture.width(120).height(120)"));
  Frames(0.3f);
  EXPECT_TRUE(Called("GraphGet:/me?fields=id,name,email,picture.width(120).height(120)"));
  Settle();
  EXPECT_TRUE(Client().player);
}

TEST_F(LoginClient, AnInstallThatNeverLoggedInIsNotLoggedInByItself) {
  Client();
  Frames(3);
  EXPECT_FALSE(Called("LogIn:public_profile"));
  EXPECT_TRUE(server.ScriptRequests().empty());
}

TEST_F(LoginClient, WithoutInternetAtStartSixProbesGoOutTwoSecondsApart) {
  store().SetInt("auto_login", 1);
  reach->Set(Reachability::Status::NotReachable);
  Client();
  // At 2 s apart five probes fit in 9.5 s. The next 6 s have room for three more, yet just one
  // comes: the probing gives up at six.
  Frames(9.5f);
  EXPECT_EQ(reach->Probes(), 5);
  Frames(6);
  EXPECT_EQ(reach->Probes(), 6);
  EXPECT_FALSE(Client().hasInternet);
  // Back in the app with the network: the probe starts over and logs in.
  reach->Set(Reachability::Status::ReachableViaNetwork);
  // The network is set back before the resume, because the new probe goes out within 0.2 s of it
  // and must find the connection.
  Client().OnApplicationPause(false);
  Frames(0.2f);
  EXPECT_EQ(reach->Probes(), 7);
  EXPECT_TRUE(Client().hasInternet);
  EXPECT_TRUE(Called("LogIn:public_profile"));
}

TEST_F(LoginClient, ACancelledLoginOrAFailedProfileChangesNothing) {
  social->loginSucceeds = false;
  Client();
  Frames(0.1f);
  Client().OnLoginClick();
  Settle();
  EXPECT_TRUE(run->engine.log().Contains("User cancelled login"));
  EXPECT_FALSE(store().HasKey("auto_login"));

  social->loginSucceeds = true;
  // Here the login itself succeeds and the profile request fails, which must leave no half-stored
  // player: no id, no event, no score.
  social->graph = GraphResult{"profile unavailable", "{}"};
  int fired = 0;
  Client().onLoggedIn.Add([&] { ++fired; });
  Client().OnLoginClick();
  Settle();
  EXPECT_TRUE(run->engine.log().Contains("profile unavailable"));
  EXPECT_FALSE(store().HasKey("fb_userID"));
  EXPECT_FALSE(Client().player);
  EXPECT_EQ(fired, 0);
  EXPECT_TRUE(server.ScriptRequests().empty());
}

// ---- the menu's profile panel ----

TEST_F(LoginClient, ALoginWhileTheMenuIsUpPaysTwoThousandCoinsAndSavesTheAvatar) {
  const std::string png = testing::AsString(testing::PngBytes(testing::GradientImage(12, 12)));
  // The handler keeps its own copy of the bytes because the server outlives the locals of the test
  // body.
  server.loop.server.Get("/face.png", [png](const httplib::Request&, httplib::Response& res) {
    res.set_content(png, "image/png");
  });
  social->graph.fieldsJson =
      R"({"id":"10001","name":"Ana","picture":{"data":{"url":")" + server.loop.Url("/face.png") + R"("}}})";
  GameObject& menu = run->scene().Create("MenuOnline");
  GameObject& button = run->scene().Create("btnLoginFacebook");
  GameObject& panel = run->scene().Create("panelProfileFacebook");
  auto& online = menu.AddComponent<MenuOnline>();
  online.btnLoginFacebook = &button;
  online.panelProfileFacebook = &panel;
  Frames(1.2f);
  EXPECT_TRUE(button.activeSelf());
  EXPECT_FALSE(panel.activeSelf());
  const int before = Constant::GetCurrentCoin(run->engine);
  online.OnFbClick();
  Settle();
  EXPECT_EQ(Constant::GetCurrentCoin(run->engine), before + MenuOnline::kLoginCoins);
  EXPECT_FALSE(button.activeSelf());
  EXPECT_TRUE(panel.activeSelf());
  EXPECT_EQ(store().GetString("country_code", ""), "VN");
  Image saved;
  // Despite its name the call fills `saved` from the kept avatar and returns whether there was
  // one. The width of 12 ties it to the picture served above.
  ASSERT_TRUE(Manager::Instance(run->engine).SetAvatarLocal(saved));
  EXPECT_EQ(saved.width, 12);
}

TEST_F(LoginClient, ALoginCompletedInAnotherScenePaysNoCoins) {
  // No MenuOnline is in the scene, and the coins depend on that component, not on the client: the
  // profile and the score go through all the same.
  const int before = Constant::GetCurrentCoin(run->engine);
  Client();
  Frames(1.2f);
  Client().OnLoginClick();
  Settle();
  EXPECT_EQ(store().GetString("fb_userID", ""), "10001");
  EXPECT_EQ(server.ScriptRequests().size(), 1u);  // the score
  EXPECT_EQ(Constant::GetCurrentCoin(run->engine), before);
}

TEST_F(LoginClient, TheLoginButtonWithoutANetworkShowsThePopupAndSendsNothing) {
  reach->Set(Reachability::Status::NotReachable);
  GameObject& menu = run->scene().Create("MenuOnline");
  GameObject& popup = run->scene().Create("popupNoInternet");
  popup.SetActive(false);
  auto& online = menu.AddComponent<MenuOnline>();
  online.popupNoInternet = &popup;
  Frames(0.1f);
  online.OnFbClick();
  Settle();
  EXPECT_TRUE(popup.activeSelf());
  EXPECT_FALSE(Called("LogIn:public_profile"));
  EXPECT_TRUE(server.ScriptRequests().empty());
}

// The buttons that need the network: without one each shows the no-internet popup and changes nothing.
TEST_F(LoginClient, OnlineButtonsWithoutANetworkShowThePopupAndChangeNothing) {
  reach->Set(Reachability::Status::NotReachable);
  struct Case {
    const char* name;
    void (MenuOnline::*press)();
  };
  const Case cases[] = {{"login", &MenuOnline::OnFbClick},
                        {"online battle", &MenuOnline::OnQuitckBattleClick},
                        {"ranking", &MenuOnline::ShowPopupRanking}};
  for (const Case& c : cases) {
    // Each round adds fresh objects to the same scene and ties them to its own MenuOnline, so a
    // popup shown in an earlier round can't satisfy the checks of this one.
    GameObject& menu = run->scene().Create("MenuOnline");
    GameObject& popup = run->scene().Create("popupNoInternet");
    GameObject& ranking = run->scene().Create("popupRanking");
    popup.SetActive(false);
    ranking.SetActive(false);
    auto& online = menu.AddComponent<MenuOnline>();
    online.popupNoInternet = &popup;
    online.popupRanking = &ranking;
    Frames(0.1f);
    (online.*c.press)();
    Settle();
    EXPECT_TRUE(popup.activeSelf()) << c.name;
    EXPECT_FALSE(ranking.activeSelf()) << c.name;
    EXPECT_FALSE(store().HasKey("quick_bt")) << c.name;
    EXPECT_EQ(run->engine.activeScene()->name(), "S") << c.name;
  }
  EXPECT_FALSE(Called("LogIn:public_profile"));
  EXPECT_TRUE(server.ScriptRequests().empty());
}

}  // namespace
}  // namespace vorlix
