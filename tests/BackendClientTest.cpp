// The game's backend requests over real HTTP: fields and their order per action, what is stored and
// logged, failures that change nothing, image fetches with their size cap, answers dropped with their
// owner.
#include <gtest/gtest.h>

#include "BackendTestServer.h"
#include "ImageTestUtil.h"
#include "ServicesTestSupport.h"
#include "data/Manager.h"
#include "platform/core/Log.h"
#include "platform/net/HttpClient.h"
#include "platform/sdk/SocialLogin.h"
#include "services/BackendClient.h"
#include "services/FacebookManager.h"
#include "services/OnlineSetup.h"

namespace vorlix {
namespace {

using testing::BackendTestServer;
using testing::SeenRequest;

// Each test gets its own server, directory, game run and HTTP client, so stored settings, log
// lines and request counts start fresh. A test sends through client(), waits with Settle() and
// then checks the server's record, the store and the log.
class BackendClientTest : public ::testing::Test {
 public:
  // The order follows the dependencies: the HTTP client is built on the run's log, and the
  // services are registered with the engine, the client and the server's address.
  void SetUp() override {
    ASSERT_TRUE(server.Start());
    run = std::make_unique<testing::GameRun>(dir.path());
    http = MakeCurlHttpClient(run->engine.log(), options);
    social = std::make_shared<ScriptedSocialLogin>();
    ProvideHeadlessOnlineServices(run->engine, *http, server.BaseUrl(), social);
  }
  void TearDown() override {
    // The engine's services were handed this client by reference, so the run goes first, while the
    // client still exists.
    run.reset();
    http.reset();
  }
  /// Polls until the server has seen `count` requests and their answers are delivered.
  void Settle(std::size_t count) {
    // Both conditions are needed: the server records a request before answering it, so the count
    // can be reached while the answer is still on its way. The count is a running total for the
    // whole test, which is why a second request is awaited with Settle(2).
    ASSERT_TRUE(testing::PollUntil([&] { http->Poll(); },
                                   [&] { return server.Count() >= count && http->Pending() == 0; }));
  }
  // The client is a temporary, gone at the end of the statement, while its answers arrive in later
  // polls. What ties a request to a lifetime is the owner address passed with it.
  BackendClient client() { return BackendClient(run->engine); }
  SettingsStore& store() { return *run->store; }
  bool Logged(std::string_view text) { return run->engine.log().Contains(text); }

  BackendTestServer server;
  testing::TempDir dir;
  std::unique_ptr<testing::GameRun> run;
  HttpClientOptions options;
  std::unique_ptr<HttpClient> http;
  std::shared_ptr<ScriptedSocialLogin> social;
  // Serves through its address alone, as the owner key of the requests; the value is not read.
  int owner = 0;
};

// Each action's fields, in the order the backend reads them.
TEST_F(BackendClientTest, EveryActionSendsItsFieldsInOrder) {
  struct Case {
    const char* name;
    // The table's lambdas reach the fixture through a BackendClientTest reference, which is why
    // its members are public: protected ones could not be used through the base type here.
    std::function<void(BackendClientTest&)> send;
    std::vector<std::string> fields;
  };
  const std::vector<Case> cases = {
      {"get_countrycode", [](auto& t) { t.client().LoadCountryCode(&t.owner); }, {"action"}},
      {"post_score",
       [](auto& t) { t.client().PostScore(&t.owner); },
       {"action", "userID", "name", "authen_type", "score"}},
      {"post_online_mode",
       [](auto& t) { t.client().PostOnline(&t.owner, "Vegeta"); },
       {"action", "userID", "total", "totalwin", "top_character"}},
      {"get_online_new", [](auto& t) { t.client().GetListHighScore(&t.owner, 50, {}); }, {"action", "count"}},
      {"get_opponent", [](auto& t) { t.client().GetOpponent(&t.owner, {}); }, {"action"}},
  };
  // The server's record is not cleared between cases, so case i waits for i + 1 requests and looks
  // at the last one.
  for (std::size_t i = 0; i < cases.size(); ++i) {
    cases[i].send(*this);
    Settle(i + 1);
    const auto seen = server.ScriptRequests();
    // Needed before back(): a failed assertion inside Settle() leaves Settle(), not the test.
    ASSERT_EQ(seen.size(), i + 1) << cases[i].name;
    EXPECT_EQ(seen.back().Action(), cases[i].name);
    // Comparing whole vectors makes a missing, extra or swapped field fail. No fb_userID is stored
    // here, so get_online_new has just two fields.
    EXPECT_EQ(seen.back().Names(), cases[i].fields) << cases[i].name;
  }
}

TEST_F(BackendClientTest, AFreshInstallPostsScoreZeroWithTheStoredNameAndTheToken) {
  // With the scripted login reporting a player, the token travels in the Authorization header
  // rather than as a form field.
  social->loggedIn = true;
  store().SetString("fb_userID", "u-1");
  store().SetString("fb_name", "Ana Lê");
  // Rounding would give 42, so the "41" expected below shows that the fraction is cut off.
  store().SetFloat("HighScore", 41.9f);
  client().PostScore(&owner);
  Settle(1);
  SeenRequest r = server.ScriptRequests().at(0);
  EXPECT_EQ(r.Field("userID"), "u-1");
  EXPECT_EQ(r.Field("name"), "Ana Lê");
  EXPECT_EQ(r.Field("authen_type"), "fb");
  EXPECT_EQ(r.Field("score"), "41");  // the whole part
  EXPECT_EQ(r.authorization, "Bearer scripted-token");

  store().SetFloat("HighScore", 0);
  // A second run on an empty directory has no HighScore key, and the score field must still be
  // sent, as 0. It shares the HTTP client and the server, so its request is the second on record.
  testing::TempDir fresh;
  auto other = std::make_unique<testing::GameRun>(fresh.path());
  ProvideHeadlessOnlineServices(other->engine, *http, server.BaseUrl(), social);
  BackendClient(other->engine).PostScore(&owner);
  Settle(2);
  EXPECT_EQ(server.ScriptRequests().at(1).Field("score"), "0");
}

TEST_F(BackendClientTest, OnlineResultsCarryTheTrackingTotalsAndTheToken) {
  social->loggedIn = true;
  store().SetString("fb_userID", "u-9");
  // The totals come from this engine's Manager, not from the settings store. 12 and 7 differ so
  // that swapped fields would show.
  Manager& m = Manager::Instance(run->engine);
  m.dataTracking.total = 12;
  m.dataTracking.totalWin = 7;
  client().PostOnline(&owner, "Goku_SS3");
  Settle(1);
  SeenRequest r = server.ScriptRequests().at(0);
  EXPECT_EQ(r.Field("userID"), "u-9");
  EXPECT_EQ(r.Field("total"), "12");
  EXPECT_EQ(r.Field("totalwin"), "7");
  EXPECT_EQ(r.Field("top_character"), "Goku_SS3");
  EXPECT_EQ(r.authorization, "Bearer scripted-token");
  EXPECT_TRUE(Logged("Form upload complete!"));
}

TEST_F(BackendClientTest, TheLeaderboardAsksWithTheUserIdOnlyOnceOneIsStored) {
  // Stays unset until the callback runs, which tells no answer apart from an answer holding
  // default values.
  std::optional<DataRanking> got;
  client().GetListHighScore(&owner, 50, [&](const DataRanking& d) { got = d; });
  Settle(1);
  EXPECT_EQ(server.ScriptRequests().at(0).Names(), (std::vector<std::string>{"action", "count"}));
  EXPECT_EQ(server.ScriptRequests().at(0).Field("count"), "50");
  ASSERT_TRUE(got);
  EXPECT_EQ(got->user.userName, "Me");
  EXPECT_EQ(got->user.positionOnline, 7);
  // Stops the test on a shorter list, as online[1] would then read past the end.
  ASSERT_EQ(got->online.size(), 2u);
  EXPECT_EQ(got->online[1].userName, "B");
  EXPECT_TRUE(server.ScriptRequests().at(0).authorization.empty());

  store().SetString("fb_userID", "u-3");
  // An empty callback is accepted: the answer is still received, with nobody to hand it to.
  client().GetListHighScore(&owner, 50, {});
  Settle(2);
  EXPECT_EQ(server.ScriptRequests().at(1).Field("userID"), "u-3");
}

TEST_F(BackendClientTest, TheCountryCodeIsStoredVerbatimEvenEmpty) {
  client().LoadCountryCode(&owner);
  Settle(1);
  EXPECT_EQ(store().GetString("country_code", "?"), "VN");
  EXPECT_TRUE(Logged("Country code: VN"));
  server.Set([](auto& s) { s.countryCode = ""; });
  client().LoadCountryCode(&owner);
  Settle(2);
  // An empty answer must replace VN, not be skipped. GetString() would return "?" for a missing
  // key, so the empty string read next really was stored.
  EXPECT_TRUE(store().HasKey("country_code"));
  EXPECT_EQ(store().GetString("country_code", "?"), "");
}

TEST_F(BackendClientTest, AFailedOrUnreadableOpponentAnswerCallsNothing) {
  // Counts across the first two requests, a status 500 and then a readable status with an
  // unreadable body; neither may raise it.
  int calls = 0;
  server.Set([](auto& s) { s.scriptStatus = 500; });
  client().GetOpponent(&owner, [&](OpponentUser&) { ++calls; });
  Settle(1);
  EXPECT_EQ(calls, 0);
  EXPECT_TRUE(Logged("Loi roi. k load duoc data enemy online !"));
  EXPECT_TRUE(Logged("Load data enemy online."));

  // The first request has already logged the failure line, so its count is kept and compared: a
  // 200 with a body that does not parse must not log it again.
  const int failures = run->engine.log().Count("Loi roi");
  server.Set([](auto& s) {
    s.scriptStatus = 200;
    s.opponentJson = "<html>maintenance</html>";
  });
  client().GetOpponent(&owner, [&](OpponentUser&) { ++calls; });
  Settle(2);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(run->engine.log().Count("Loi roi"), failures);
  EXPECT_FALSE(Logged("load user online done !"));

  // The body has an unknown key and lacks picture, and the opponent is still accepted.
  server.Set([](auto& s) { s.opponentJson = R"({"name":"Linh","country":"vn","extra":1})"; });
  std::string name;
  client().GetOpponent(&owner, [&](OpponentUser& u) { name = u.name + "/" + u.country; });
  Settle(3);
  EXPECT_EQ(name, "Linh/vn");
  EXPECT_TRUE(Logged("load user online done !"));
}

TEST_F(BackendClientTest, ARankingThatIsNotJsonIsNoAnswer) {
  // The array is cut short but sent with status 200, so it is the parsing that has to turn it
  // down.
  server.Set([](auto& s) { s.rankingJson = "[1,2"; });
  bool called = false;
  client().GetListHighScore(&owner, 50, [&](const DataRanking&) { called = true; });
  Settle(1);
  EXPECT_FALSE(called);
}

TEST_F(BackendClientTest, AnAnswerIsDroppedWithItsOwner) {
  bool called = false;
  client().GetOpponent(&owner, [&](OpponentUser&) { called = true; });
  // The cancel comes before the test's first Poll(), so the answer cannot have been delivered yet.
  http->CancelOwner(&owner);
  // There is no event to wait for when nothing should happen; the 200 polls give a wrongly kept
  // answer the chance to arrive.
  for (int i = 0; i < 200; ++i) http->Poll();
  EXPECT_FALSE(called);
}

TEST_F(BackendClientTest, ImagesDecodeAndAnOversizedOneIsRefused) {
  const std::string png = testing::AsString(testing::PngBytes(testing::GradientImage(8, 6)));
  const std::string big(200000, 'x');
  // The handlers stay in the server, which outlives this test body's locals, so they capture the
  // bytes by value.
  server.loop.server.Get("/a.png", [png](const httplib::Request&, httplib::Response& res) {
    res.set_content(png, "image/png");
  });
  server.loop.server.Get("/big.png", [big](const httplib::Request&, httplib::Response& res) {
    res.set_content(big, "image/png");
  });
  // The cap is given to a client when it is made, so a new one is needed. That destroys the old
  // client, and the services must be registered again to use the new one. At 100000 bytes the
  // small PNG passes and the 200000-byte body does not.
  options.maxImageBytes = 100000;
  http = MakeCurlHttpClient(run->engine.log(), options);
  ProvideHeadlessOnlineServices(run->engine, *http, server.BaseUrl(), social);
  Image a, b;
  client().LoadImg(&owner, server.loop.Url("/a.png"), [&](const Image& i) { a = i; });
  client().LoadImg(&owner, server.loop.Url("/big.png"), [&](const Image& i) { b = i; });
  // Settle() would not fit: these two routes do not record their requests, so the server's count
  // stays at 0.
  ASSERT_TRUE(testing::PollUntil([&] { http->Poll(); }, [&] { return http->Pending() == 0; }));
  EXPECT_EQ(a.width, 8);
  EXPECT_EQ(a.height, 6);
  EXPECT_TRUE(b.Empty());
}

// A token holding a line break would smuggle a header of its own: such a request never leaves.
TEST_F(BackendClientTest, AHeaderWithALineBreakIsRefusedBeforeSending) {
  std::string error;
  // Goes to the HTTP client directly, since BackendClient builds its own headers and offers no way
  // here to pass a raw one.
  http->PostFormWithHeaders(&owner, server.loop.Url("/pellar/Quarnet/vorlix.php"), {{"action", "post_score"}},
                            {{"Authorization", "Bearer x\r\nX-Admin: 1"}},
                            [&](const HttpResponse& r) { error = r.error; });
  // The refusal reaches the callback as a response with an error, so waiting for Pending() to drop
  // to 0 is enough; no request count can be awaited.
  ASSERT_TRUE(testing::PollUntil([&] { http->Poll(); }, [&] { return http->Pending() == 0; }));
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(server.Count(), 0u);
  // CheckHeaders() returns an empty result for acceptable headers. A name with a space and a colon
  // is refused too, without a line break.
  EXPECT_TRUE(CheckHeaders({{"Authorization", "Bearer abc"}}).empty());
  EXPECT_FALSE(CheckHeaders({{"Bad Name:", "v"}}).empty());
}

// The login check before posting online results.
TEST_F(BackendClientTest, OnlineResultsGoOutOnlyForAPlayerWhoLoggedIn) {
  FacebookManager& fb = FacebookManager::Instance(run->engine);
  fb.PostScoreOnlineMode("GOKU0");
  // Polls a fixed number of times, as no request is expected; one sent by mistake would show up in
  // the record.
  for (int i = 0; i < 50; ++i) http->Poll();
  EXPECT_TRUE(server.ScriptRequests().empty());
  EXPECT_TRUE(Logged("Need to login first"));

  // Logged in once: the stored id is enough though the SDK reports nobody.
  store().SetString("fb_userID", "u-5");
  fb.PostScoreOnlineMode("GOKU0");
  Settle(1);
  EXPECT_EQ(server.ScriptRequests().at(0).Action(), "post_online_mode");
  // Entry 0 is the first script request of the test, so finding u-5 there also shows that the
  // earlier call sent nothing.
  EXPECT_EQ(server.ScriptRequests().at(0).Field("userID"), "u-5");
}

}  // namespace
}  // namespace vorlix
