// The game's protocol against a real server on 127.0.0.1, on both databases.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <set>

#include "ServerTestSupport.h"

namespace vorlix::server::test {
namespace {

using Fields = std::vector<std::pair<std::string, std::string>>;
using nlohmann::json;

// Adds nothing to ServerTest; it gives these tests a suite name of their own to instantiate over
// the databases.
class ProtocolTest : public ServerTest {};

json Online(ProtocolTest& t, const Fields& fields);

TEST_P(ProtocolTest, PostOnlineModeStoresTheCountersOfTheTokensPlayer) {
  auto ana = AddPlayer("Ana");
  EXPECT_EQ(PostOnline(ana, 10, 6, "Vegeta"), 200);
  // Reads the row from storage rather than from a reply, so the check covers what was really
  // written.
  auto stored = running_->backend().storage->FindPlayer(ana.id);
  EXPECT_EQ(stored->onlineTotal, 10);
  EXPECT_EQ(stored->onlineWins, 6);
  EXPECT_EQ(stored->topCharacter, "Vegeta");
}

// Zero is the lowest valid score, and it must still be stored as a row.
TEST_P(ProtocolTest, PostScoreStoresTheScore) {
  auto ana = AddPlayer("Ana");
  auto res = Protocol(
      {{"action", "post_score"}, {"userID", ana.id}, {"name", "Ana"}, {"authen_type", "fb"}, {"score", "0"}},
      ana.token);
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 200);
  EXPECT_EQ(running_->backend().storage->CountScores(ana.id), 1);
}

// Every refused post answers 400 or 401 and leaves the stored counters as they were.
TEST_P(ProtocolTest, BadPostsAreRefusedAndChangeNothing) {
  auto ana = AddPlayer("Ana");
  auto bob = AddPlayer("Bob");
  // Starts from 4 fights and 2 wins so that a refused post that wrote anyway would show up against
  // a non-zero value.
  ASSERT_EQ(PostOnline(ana, 4, 2, "GOKU0"), 200);
  struct Case {
    const char* what;
    Fields fields;
    // When true the request carries Ana's token, whichever player its fields name; when false it
    // carries none.
    bool anasToken;
    int status;
  };
  auto online = [&](std::string user, std::string total, std::string wins, std::string top) {
    return Fields{{"action", "post_online_mode"},
                  {"userID", user},
                  {"total", total},
                  {"totalwin", wins},
                  {"top_character", top}};
  };
  auto score = [&](std::string user, std::string value) {
    return Fields{
        {"action", "post_score"}, {"userID", user}, {"name", "Ana"}, {"authen_type", "fb"}, {"score", value}};
  };
  // The status tells two kinds of refusal apart: 401 when the token is absent or belongs to
  // someone other than the known player named, 400 when the fields themselves are wrong. An
  // unknown player gets 400 even though Ana's token does not match that id either.
  const std::vector<Case> cases = {
      {"negative total", online(ana.id, "-1", "0", "GOKU0"), true, 400},
      {"total not a number", online(ana.id, "ten", "0", "GOKU0"), true, 400},
      {"fractional wins", online(ana.id, "10", "1.5", "GOKU0"), true, 400},
      {"missing wins",
       Fields{{"action", "post_online_mode"}, {"userID", ana.id}, {"total", "3"}, {"top_character", "GOKU0"}},
       true, 400},
      {"wins above total", online(ana.id, "5", "6", "GOKU0"), true, 400},
      {"unknown character", online(ana.id, "10", "5", "Superman"), true, 400},
      {"the roster's end marker", online(ana.id, "10", "5", "MAX"), true, 400},
      {"unknown player", online("999999999999999", "10", "5", "GOKU0"), true, 400},
      {"missing player", online("", "10", "5", "GOKU0"), true, 400},
      {"no token", online(ana.id, "10", "5", "GOKU0"), false, 401},
      {"another player's token", online(bob.id, "10", "5", "GOKU0"), true, 401},
      {"score not a number", score(ana.id, "12abc"), true, 400},
      {"negative score", score(ana.id, "-5"), true, 400},
      {"score for an unknown player", score("123", "5"), true, 400},
      {"score with another player's token", score(bob.id, "5"), true, 401},
      {"score without a token", score(ana.id, "5"), false, 401},
      {"SQL in the player id", online("1' OR '1'='1", "10", "5", "GOKU0"), true, 400},
  };
  for (const auto& c : cases) {
    auto res = Protocol(c.fields, c.anasToken ? ana.token : "");
    ASSERT_TRUE(res) << c.what;
    EXPECT_EQ(res->status, c.status) << c.what << ": " << res->body;
    // The first newline has to be the last byte, so a reason broken over several lines fails.
    EXPECT_EQ(res->body.find('\n'), res->body.size() - 1) << c.what << ": the reason is one line";
  }
  // Checked once after the whole list: Ana keeps her 4 fights, Bob keeps 0, and neither has a
  // score row.
  for (const auto& id : {ana.id, bob.id}) {
    auto stored = running_->backend().storage->FindPlayer(id);
    EXPECT_EQ(stored->onlineTotal, id == ana.id ? 4 : 0);
    EXPECT_EQ(running_->backend().storage->CountScores(id), 0);
  }
}

TEST_P(ProtocolTest, AForgedOrExpiredLookingTokenIsRefused) {
  auto ana = AddPlayer("Ana");
  // One token is far too short, one is a real token with a character added, so matching by prefix
  // would fail here, and one is 300 characters long.
  for (const std::string& token : {std::string("0000"), ana.token + "x", std::string(300, 'a')}) {
    auto res = Protocol({{"action", "post_online_mode"},
                         {"userID", ana.id},
                         {"total", "1"},
                         {"totalwin", "1"},
                         {"top_character", "GOKU0"}},
                        token);
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 401);
  }
}

TEST_P(ProtocolTest, UnknownOrMissingActionsAre400) {
  // The empty field list sends an empty body, which must be answered like an unknown action.
  for (const Fields& fields : {Fields{}, Fields{{"action", "drop_all"}}, Fields{{"action", ""}}}) {
    auto res = Protocol(fields);
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 400);
  }
}

// Ranking rule: wins, then win rate, then fights, then who joined first.
TEST_P(ProtocolTest, TheBoardIsOrderedByWinsThenWinRateThenFights) {
  struct Entry {
    const char* name;
    int total, wins;
  };
  const std::vector<Entry> entries = {{"Few", 3, 1},    {"Most", 30, 20}, {"Rate", 20, 10},
                                      {"Busy", 40, 10}, {"Same", 40, 10}, {"Idle", 0, 0}};
  std::map<std::string, SignedIn> players;
  // Players are created in list order, which is what puts Busy before Same in the tie.
  for (const auto& e : entries) {
    players[e.name] = AddPlayer(e.name);
    ASSERT_EQ(PostOnline(players[e.name], e.total, e.wins), 200);
  }
  auto board = Online(*this, {{"action", "get_online_new"}, {"count", "50"}});
  const std::vector<std::string> order = {"Most", "Rate", "Busy", "Same", "Few", "Idle"};
  ASSERT_EQ(board["online"].size(), order.size());
  for (size_t i = 0; i < order.size(); ++i) {
    EXPECT_EQ(board["online"][i]["userName"], order[i]);
    // Positions count from 1, array indexes from 0.
    EXPECT_EQ(board["online"][i]["position"], i + 1);
  }
  auto most = board["online"][0];
  EXPECT_EQ(most["userID"], players["Most"].id);
  EXPECT_EQ(most["onlineTotal"], 30);
  EXPECT_EQ(most["onlineWinrate"], 66);  // 20 of 30, rounded down
  // PostOnline and AddPlayer were called without a character or a country, so this value and the
  // next are their defaults.
  EXPECT_EQ(most["topCharacter"], "GOKU0");
  EXPECT_EQ(most["countryCode"], "VN");
  // The server was started on port 0, so the address has to be built from the port it really got.
  EXPECT_EQ(most["avatarURL"], "http://127.0.0.1:" + std::to_string(running_->port()) + "/avatars/" +
                                   players["Most"].id + ".png");
  EXPECT_TRUE(board["user"].empty()) << "no userID: no own entry";
}

// The five players have 9, 8, 7, 6 and 5 wins out of 10. P3 with 6 wins is fourth, outside the two
// rows asked for, so its entry and position must come from the whole board and not from the
// returned page.
TEST_P(ProtocolTest, TheCallersOwnEntryCarriesItsPosition) {
  std::vector<SignedIn> players;
  for (int i = 0; i < 5; ++i) {
    players.push_back(AddPlayer("P" + std::to_string(i)));
    ASSERT_EQ(PostOnline(players.back(), 10, 9 - i), 200);
  }
  auto board = Online(*this, {{"action", "get_online_new"}, {"count", "2"}, {"userID", players[3].id}});
  EXPECT_EQ(board["online"].size(), 2u);
  EXPECT_EQ(board["user"]["userName"], "P3");
  EXPECT_EQ(board["user"]["positionOnline"], 4);
  EXPECT_EQ(board["user"]["onlineWinrate"], 60);
  auto unknown = Online(*this, {{"action", "get_online_new"}, {"count", "2"}, {"userID", "42"}});
  // A caller who is not on the board may get an empty entry or one with an empty name. The order
  // of the two checks matters: value() throws on a null, and empty() catches that first.
  EXPECT_TRUE(unknown["user"].empty() || unknown["user"].value("userName", "").empty());
}

// A count of 0 is raised to 1 instead of being refused. 100000 is accepted too, and returns the
// three players there are. Text that is not a plain non-negative number is a 400.
TEST_P(ProtocolTest, CountIsClampedToOneHundredAndMustBeANumber) {
  for (int i = 0; i < 3; ++i) AddPlayer("P" + std::to_string(i));
  EXPECT_EQ(Online(*this, {{"action", "get_online_new"}, {"count", "0"}})["online"].size(), 1u);
  EXPECT_EQ(Online(*this, {{"action", "get_online_new"}, {"count", "100000"}})["online"].size(), 3u);
  for (const char* bad : {"", "-3", "5x", "1e3"}) {
    auto res = Protocol({{"action", "get_online_new"}, {"count", bad}});
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 400) << bad;
  }
}

// No player is added here, so the opponents have to come from the generated ones. The picks may
// repeat, which is why 40 draws need only more than 25 names and more than 8 countries.
TEST_P(ProtocolTest, AFreshServerHandsOutVariedGeneratedOpponents) {
  std::set<std::string> names, countries;
  for (int i = 0; i < 40; ++i) {
    auto res = Protocol({{"action", "get_opponent"}});
    ASSERT_TRUE(res);
    ASSERT_EQ(res->status, 200);
    auto opponent = json::parse(res->body);
    names.insert(opponent["name"]);
    countries.insert(opponent["country"]);
    EXPECT_EQ(opponent["country"].get<std::string>().size(), 2u);
    std::string picture = opponent["picture"];
    ASSERT_EQ(picture.rfind("http://127.0.0.1:", 0), 0u);
    // The client is already bound to the host and port, so only the path of the absolute picture
    // URL is requested.
    auto avatar = running_->Client().Get(picture.substr(picture.find("/avatars/")));
    ASSERT_TRUE(avatar);
    EXPECT_EQ(avatar->status, 200);
    EXPECT_EQ(avatar->get_header_value("Content-Type"), "image/png");
  }
  EXPECT_GT(names.size(), 25u);
  EXPECT_GT(countries.size(), 8u);
}

// Ana identifies herself by the userID field, Bob only by his token, and both ways must exclude
// the caller. NeverPlayed has no fights and must not turn up, nor may a generated opponent once a
// real one is available.
TEST_P(ProtocolTest, OpponentsAreRealPlayersWithFightsAndNeverTheCaller) {
  auto ana = AddPlayer("Ana");
  auto bob = AddPlayer("Bob");
  AddPlayer("NeverPlayed");
  ASSERT_EQ(PostOnline(ana, 3, 1), 200);
  ASSERT_EQ(PostOnline(bob, 5, 2), 200);
  std::set<std::string> seen;
  for (int i = 0; i < 30; ++i) {
    auto res = Protocol({{"action", "get_opponent"}, {"userID", ana.id}});
    ASSERT_TRUE(res);
    seen.insert(json::parse(res->body)["name"]);
    auto byToken = Protocol({{"action", "get_opponent"}}, bob.token);
    ASSERT_TRUE(byToken);
    // The prefix keeps the two callers' results apart in one set. Without it, Ana being offered
    // herself would look the same as Bob being offered Ana.
    seen.insert(std::string("token:") + json::parse(byToken->body)["name"].get<std::string>());
  }
  EXPECT_EQ(seen, (std::set<std::string>{"Bob", "token:Ana"}));
}

TEST_P(ProtocolTest, CountryCodeIsPlainTextFromTheLanguageOrTheDefault) {
  auto client = running_->Client();
  auto fallback = client.Post("/pellar/Quarnet/vorlix.php", "action=get_countrycode",
                              "application/x-www-form-urlencoded");
  ASSERT_TRUE(fallback);
  EXPECT_EQ(fallback->body, "US");  // a loopback caller, no language: the default
  // Comparing only the start lets a charset follow the type.
  EXPECT_EQ(fallback->get_header_value("Content-Type").rfind("text/plain", 0), 0u);
  auto vietnamese =
      client.Post("/pellar/Quarnet/vorlix.php", {{"Accept-Language", "vi-VN,vi;q=0.9,en;q=0.8"}},
                  "action=get_countrycode", "application/x-www-form-urlencoded");
  ASSERT_TRUE(vietnamese);
  EXPECT_EQ(vietnamese->body, "VN");
}

// The bodies are written by hand because FormBody would escape them correctly. The token goes
// along so that the otherwise valid post is refused for its encoding and not with a 401.
TEST_P(ProtocolTest, BadEncodingAndOversizedBodiesAreRefused) {
  auto ana = AddPlayer("Ana");
  auto client = running_->Client();
  httplib::Headers bearer = {{"Authorization", "Bearer " + ana.token}};
  const std::vector<std::pair<const char*, std::string>> bodies = {
      {"invalid UTF-8 in a value",
       "action=post_online_mode&userID=" + ana.id + "&total=1&totalwin=0&top_character=GOKU0%FF"},
      {"overlong UTF-8", "action=get_online_new&count=5&userID=%C0%AF"},
      {"bad escape", "action=get_online_new&count=%G1"},
      {"repeated field", "action=get_online_new&count=5&count=6"},
      {"a field past 256 characters", "action=get_online_new&count=5&userID=" + std::string(300, '1')},
  };
  for (const auto& [what, body] : bodies) {
    auto res = client.Post("/pellar/Quarnet/vorlix.php", bearer, body, "application/x-www-form-urlencoded");
    ASSERT_TRUE(res) << what;
    EXPECT_EQ(res->status, 400) << what;
  }
  // This body is a little over 70 KiB, and its size gets an answer of its own, 413, in place of
  // the 400 for bad content.
  auto huge =
      client.Post("/pellar/Quarnet/vorlix.php", "action=get_opponent&pad=" + std::string(70 * 1024, 'a'),
                  "application/x-www-form-urlencoded");
  ASSERT_TRUE(huge);
  EXPECT_EQ(huge->status, 413);
  // The first body would have stored a total of 1 had its bad byte been overlooked.
  EXPECT_EQ(running_->backend().storage->FindPlayer(ana.id)->onlineTotal, 0);
}

TEST_P(ProtocolTest, TheBoardNeverShowsEmailAddresses) {
  Player p;
  p.id = "123456789012345";
  p.name = "Private";
  p.email = "private@example.org";
  // Written straight to storage because AddPlayer sets no email. Refresh then brings the new row
  // to the board, which the request below reads.
  ASSERT_TRUE(running_->backend().storage->CreatePlayer(p, ""));
  running_->backend().Refresh(p.id);
  auto res = Protocol({{"action", "get_online_new"}, {"count", "5"}, {"userID", p.id}});
  ASSERT_TRUE(res);
  EXPECT_EQ(res->body.find("private@example.org"), std::string::npos);
  auto board = json::parse(res->body);
  // The key must still be present: a missing one would read as null, which does not equal an empty
  // string.
  EXPECT_EQ(board["online"][0]["email"], "");
  EXPECT_EQ(board["user"]["email"], "");
}

// Quotes and angle brackets must survive storage and JSON escaping unchanged, with no HTML
// escaping added on the way.
TEST_P(ProtocolTest, NamesWithMarkupAndQuotesComeBackAsJsonText) {
  auto odd = AddPlayer("<b>\"O'Neil\"</b> 李");
  ASSERT_EQ(PostOnline(odd, 1, 1), 200);
  auto board = Online(*this, {{"action", "get_online_new"}, {"count", "5"}, {"userID", odd.id}});
  EXPECT_EQ(board["online"][0]["userName"], "<b>\"O'Neil\"</b> 李");
  EXPECT_EQ(board["user"]["userName"], "<b>\"O'Neil\"</b> 李");
}

TEST_P(ProtocolTest, HealthTellsTheDatabaseState) {
  auto res = running_->Client().Get("/healthz");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 200);
  auto health = json::parse(res->body);
  EXPECT_EQ(health["database"]["ok"], true);
  EXPECT_EQ(health["database"]["kind"], GetParam() == DbKind::Sqlite ? "sqlite" : "postgresql");
}

// Uses EXPECT because gtest's ASSERT macros need a function returning void. Without a reply it
// returns a null value. A wrong status is reported first and the body is parsed all the same, so a
// body that is not JSON throws and fails the test.
json Online(ProtocolTest& t, const Fields& fields) {
  auto res = t.Protocol(fields);
  EXPECT_TRUE(res);
  if (!res) return json();
  EXPECT_EQ(res->status, 200) << res->body;
  return json::parse(res->body);
}

// Runs each test above once per database, with DbName supplying the readable suffix. On a machine
// where no PostgreSQL can be had, SetUp skips that half.
INSTANTIATE_TEST_SUITE_P(Databases, ProtocolTest, testing::Values(DbKind::Sqlite, DbKind::Postgres), DbName);

}  // namespace
}  // namespace vorlix::server::test
