// Device sign-in: the grant's answers, the verification page's forms, /me, and what the database keeps.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <thread>

#include "Handlers.h"
#include "Image.h"
#include "ServerTestSupport.h"
#include "vorlix_server/EmbeddedServer.h"

namespace vorlix::server::test {
namespace {

using nlohmann::json;
// The grant_type value RFC 8628 defines for device codes. Poll sends it unless a test passes
// another one.
constexpr const char* kGrant = "urn:ietf:params:oauth:grant-type:device_code";

// Walks through the device grant over HTTP, as a desktop client would, and reaches into the same
// server's backend where a test needs a player, an approval or the stored state. The fixtures
// derived from it below change only the server's options, through Adjust, so the helpers work the
// same for them.
class SignInTest : public ServerTest {
 protected:
  json StartGrant() {
    auto res = running_->Client().Post("/oauth/device_authorization", "client_id=vorlix-desktop",
                                       "application/x-www-form-urlencoded");
    // The ASSERT macros return without a value, so a helper that returns something has to use
    // EXPECT.
    EXPECT_TRUE(res && res->status == 200);
    return json::parse(res->body);
  }
  /// The status and JSON of one token poll.
  std::pair<int, json> Poll(const std::string& deviceCode, const std::string& clientId = "vorlix-desktop",
                            const std::string& grant = kGrant) {
    auto res = running_->Client().Post(
        "/oauth/token",
        FormBody({{"grant_type", grant}, {"device_code", deviceCode}, {"client_id", clientId}}),
        "application/x-www-form-urlencoded");
    EXPECT_TRUE(res);
    return {res->status, json::parse(res->body)};
  }
  // Checks that a poll was refused with 400 and gives its error code. An answer without an "error"
  // field yields "", so the caller's comparison fails with a readable message instead of an
  // exception.
  std::string Error(const std::pair<int, json>& answer) {
    EXPECT_EQ(answer.first, 400);
    return answer.second.value("error", "");
  }
  // Stores the player directly, so no sign-up is needed first. Names are unique in a database
  // whatever their case, so a test may call this only once with a given name. The fixed email is
  // the one the /me test reads back.
  std::string MakePlayer(const std::string& name) {
    Player p;
    p.id = Backend::NewPlayerId();
    p.name = name;
    p.country = "JP";
    p.email = "ken@example.org";
    EXPECT_TRUE(running_->backend().storage->CreatePlayer(p, ""));
    return p.id;
  }
};

TEST_P(SignInTest, TheGrantAnswersWhatTheStandardAsks) {
  json grant = StartGrant();
  for (const char* key : {"device_code", "user_code", "verification_uri", "verification_uri_complete"}) {
    EXPECT_TRUE(grant[key].is_string()) << key;
  }
  EXPECT_EQ(grant["expires_in"], 600);
  EXPECT_EQ(grant["interval"], 0);  // this fixture polls without waiting
  std::string base = "http://127.0.0.1:" + std::to_string(running_->port());
  EXPECT_EQ(grant["verification_uri"], base + "/device");
  // The complete address is the plain one plus the user code, which spares the player typing it.
  EXPECT_EQ(grant["verification_uri_complete"],
            base + "/device?user_code=" + grant["user_code"].get<std::string>());
  // Codes are issued already normalized: normalizing one again must give back the same text.
  EXPECT_EQ(NormalizeUserCode(grant["user_code"]), grant["user_code"]);
}

TEST_P(SignInTest, PendingThenApprovedThenUsed) {
  json grant = StartGrant();
  // The order of the steps is the test: a poll before the decision must leave the grant usable,
  // the approval must turn the next poll into a token, and that poll must use the code up.
  EXPECT_EQ(Error(Poll(grant["device_code"])), "authorization_pending");
  std::string id = MakePlayer("Ken");
  ASSERT_TRUE(DecideDeviceCode(running_->backend(), grant["user_code"], id, true));
  auto [status, token] = Poll(grant["device_code"]);
  ASSERT_EQ(status, 200);
  EXPECT_EQ(token["token_type"], "Bearer");
  EXPECT_GT(token["expires_in"].get<int64_t>(), 0);
  EXPECT_EQ(Error(Poll(grant["device_code"])), "invalid_grant");  // a code gives one token
  // A used code can't be decided again either, although its user code was valid a moment ago.
  EXPECT_FALSE(DecideDeviceCode(running_->backend(), grant["user_code"], id, true));

  // The fields parameter picks what the profile holds, and the picture field carries its own size
  // arguments inside the same comma-separated list.
  auto me = running_->Client().Get("/me?fields=id,name,email,picture.width(120).height(120)",
                                   {{"Authorization", "Bearer " + token["access_token"].get<std::string>()}});
  ASSERT_TRUE(me);
  ASSERT_EQ(me->status, 200);
  json profile = json::parse(me->body);
  EXPECT_EQ(profile["id"], id);
  EXPECT_EQ(profile["name"], "Ken");
  EXPECT_EQ(profile["email"], "ken@example.org");
  std::string url = profile["picture"]["data"]["url"];
  EXPECT_EQ(url, "http://127.0.0.1:" + std::to_string(running_->port()) + "/avatars/" + id + ".png");
  // No avatar was stored for Ken, yet the address from his profile must answer with an image that
  // decodes to 120 by 120.
  auto avatar = running_->Client().Get("/avatars/" + id + ".png");
  ASSERT_TRUE(avatar);
  Rgba image;
  std::string why;
  ASSERT_TRUE(DecodeImage(avatar->body, &image, &why)) << why;
  EXPECT_EQ(image.width, 120);
  EXPECT_EQ(image.height, 120);
}

TEST_P(SignInTest, DeniedCodesAnswerAccessDenied) {
  json grant = StartGrant();
  // The last argument is the decision: false denies. The denial is stored with the code, so the
  // client learns of it at its next poll.
  ASSERT_TRUE(DecideDeviceCode(running_->backend(), grant["user_code"], MakePlayer("Ken"), false));
  EXPECT_EQ(Error(Poll(grant["device_code"])), "access_denied");
}

TEST_P(SignInTest, WrongClientsGrantsAndCodesAreRefused) {
  auto res = running_->Client().Post("/oauth/device_authorization", "client_id=someone-else",
                                     "application/x-www-form-urlencoded");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 400);
  EXPECT_EQ(json::parse(res->body)["error"], "invalid_client");
  // Each poll below departs from a valid request in one field, so the error names that field's
  // fault. They can follow each other at once because this fixture's interval is 0; with a longer
  // one, slow_down could get in the way.
  json grant = StartGrant();
  EXPECT_EQ(Error(Poll(grant["device_code"], "someone-else")), "invalid_client");
  EXPECT_EQ(Error(Poll(grant["device_code"], "vorlix-desktop", "password")), "unsupported_grant_type");
  // An unknown device code is an invalid grant, while an empty one counts as a malformed request.
  EXPECT_EQ(Error(Poll("not-a-code")), "invalid_grant");
  EXPECT_EQ(Error(Poll("")), "invalid_request");
}

TEST_P(SignInTest, MeRefusesMissingAndWrongTokens) {
  // Three ways to fail: no header, a Bearer token that was never issued, and a scheme other than
  // Bearer. All must give 401.
  for (const httplib::Headers& headers :
       {httplib::Headers{}, httplib::Headers{{"Authorization", "Bearer nope"}},
        httplib::Headers{{"Authorization", "Basic dXNlcjpwYXNz"}}}) {
    auto res = running_->Client().Get("/me?fields=id,name", headers);
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 401);
  }
}

// Asks for a real interval, where the plain fixture has 0 and would never answer slow_down.
class SlowPollTest : public SignInTest {
  void Adjust(ServerOptions& options) override { options.pollIntervalSeconds = 3; }
};

TEST_P(SlowPollTest, PollingFasterThanTheIntervalAnswersSlowDown) {
  json grant = StartGrant();
  EXPECT_EQ(grant["interval"], 3);
  // The first poll has no earlier one to be measured against, so it is merely pending. The second
  // follows at once, well inside the three seconds.
  EXPECT_EQ(Error(Poll(grant["device_code"])), "authorization_pending");
  EXPECT_EQ(Error(Poll(grant["device_code"])), "slow_down");
  // The longer interval must be kept in the database, since later polls are measured against it: 3
  // + 5 = 8.
  auto stored = running_->backend().storage->FindDeviceCodeByUser(grant["user_code"]);
  EXPECT_EQ(stored->interval, 8);  // each slow_down adds five seconds
}

// Codes live for one second, so a test can outlast one without a long wait.
class ShortCodeTest : public SignInTest {
  void Adjust(ServerOptions& options) override { options.deviceCodeSeconds = 1; }
};

TEST_P(ShortCodeTest, ExpiredCodesAnswerExpiredTokenAndCannotBeApproved) {
  json grant = StartGrant();
  // A wait of 2.1 s crosses at least two whole-second boundaries, so a one-second code has run out
  // wherever within a second it was issued.
  std::this_thread::sleep_for(std::chrono::milliseconds(2100));
  EXPECT_EQ(Error(Poll(grant["device_code"])), "expired_token");
  EXPECT_FALSE(DecideDeviceCode(running_->backend(), grant["user_code"], MakePlayer("Ken"), true));
}

INSTANTIATE_TEST_SUITE_P(Databases, SignInTest, testing::Values(DbKind::Sqlite, DbKind::Postgres), DbName);
// The timing cases run on SQLite only. StorageTest checks RecordPoll and MoveDeviceCode on both
// databases.
INSTANTIATE_TEST_SUITE_P(Databases, SlowPollTest, testing::Values(DbKind::Sqlite), DbName);
INSTANTIATE_TEST_SUITE_P(Databases, ShortCodeTest, testing::Values(DbKind::Sqlite), DbName);

TEST(EmbeddedServerTest, ServesOnAFreePortAndApprovesScriptedSignIns) {
  // Declared before the server and so destroyed after it: the folder with the database file is
  // removed only once the server object is gone.
  TempDir dir;
  std::string error;
  EmbeddedOptions options;
  options.database = "sqlite:" + dir.path() + "/embedded.db";
  auto server = EmbeddedServer::Start(options, &error);
  ASSERT_TRUE(server) << error;
  EXPECT_GT(server->Port(), 0);
  EXPECT_EQ(server->BaseUrl(), "http://127.0.0.1:" + std::to_string(server->Port()));
  httplib::Client client("127.0.0.1", server->Port());
  auto start = client.Post("/oauth/device_authorization", "client_id=vorlix-desktop",
                           "application/x-www-form-urlencoded");
  ASSERT_TRUE(start);
  json grant = json::parse(start->body);
  // A code that was not issued is refused. The real one is approved with just a name and a
  // country: no player has to be created beforehand, and /me must then answer with that name.
  EXPECT_FALSE(server->ApproveDeviceCode("BBBB-BBBB", "Mai", "VN"));
  ASSERT_TRUE(server->ApproveDeviceCode(grant["user_code"], "Mai", "VN"));
  auto token = client.Post(
      "/oauth/token",
      FormBody(
          {{"grant_type", kGrant}, {"device_code", grant["device_code"]}, {"client_id", "vorlix-desktop"}}),
      "application/x-www-form-urlencoded");
  ASSERT_TRUE(token);
  ASSERT_EQ(token->status, 200);
  auto me = client.Get(
      "/me", {{"Authorization", "Bearer " + json::parse(token->body)["access_token"].get<std::string>()}});
  ASSERT_TRUE(me);
  EXPECT_EQ(json::parse(me->body)["name"], "Mai");
}

TEST(EmbeddedServerTest, ReportsABadDatabase) {
  std::string error;
  EmbeddedOptions nowhere;
  nowhere.database = "sqlite:/nonexistent-folder/x/y.db";
  // A failed start gives a null server and fills the error, which must name the database kind so
  // the cause can be told from the message.
  EXPECT_FALSE(EmbeddedServer::Start(nowhere, &error));
  EXPECT_NE(error.find("SQLite"), std::string::npos);
}

}  // namespace
}  // namespace vorlix::server::test

namespace vorlix::server::test {
namespace {

// Keeps ServerTest's own options. Their poll interval is 0, so simultaneous polls are not turned
// away as too fast and really compete for the approval.
class RacingPollTest : public ServerTest {};

// Many polls at once on one approved code: exactly one of them gets a token.
TEST_P(RacingPollTest, OneApprovalGivesOneToken) {
  auto start = running_->Client().Post("/oauth/device_authorization", "client_id=vorlix-desktop",
                                       "application/x-www-form-urlencoded");
  auto grant = nlohmann::json::parse(start->body);
  Player p;
  p.id = Backend::NewPlayerId();
  p.name = "Ken";
  ASSERT_TRUE(running_->backend().storage->CreatePlayer(p, ""));
  // Approved before the threads start: a poll that came earlier would get authorization_pending
  // and drop out of the race.
  ASSERT_TRUE(DecideDeviceCode(running_->backend(), grant["user_code"], p.id, true));
  // Atomic because the polling threads all add to it.
  std::atomic<int> tokens{0};
  std::vector<std::thread> polls;
  for (int i = 0; i < 8; ++i) {
    polls.emplace_back([&] {
      auto res = running_->Client().Post("/oauth/token",
                                         FormBody({{"grant_type", kGrant},
                                                   {"device_code", grant["device_code"]},
                                                   {"client_id", "vorlix-desktop"}}),
                                         "application/x-www-form-urlencoded");
      // Only tokens are counted; the losing polls may fail in whatever way the server chooses.
      if (res && res->status == 200) ++tokens;
    });
  }
  // The threads use this function's locals by reference, so they must all end before the count is
  // read and the locals go.
  for (auto& t : polls) t.join();
  // Equality catches both failures: 2 or more means the approval was spent twice, 0 means it was
  // lost.
  EXPECT_EQ(tokens.load(), 1);
}

INSTANTIATE_TEST_SUITE_P(Databases, RacingPollTest, testing::Values(DbKind::Sqlite, DbKind::Postgres),
                         DbName);

}  // namespace
}  // namespace vorlix::server::test
