// Two servers on one database, as an operator runs them behind a load balancer.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <thread>

#include "ServerTestSupport.h"

namespace vorlix::server::test {
namespace {

class SharedDatabaseTest : public ServerTest {
  void Adjust(ServerOptions& options) override { options.refreshSeconds = 1; }
};

TEST_P(SharedDatabaseTest, AWriteOnOneServerReachesTheOthersBoard) {
  ServerOptions options;
  options.database = database_;
  options.port = 0;
  options.threads = 4;
  options.refreshSeconds = 1;
  RunningServer second(options);  // migrates nothing: the schema is there already
  auto ana = AddPlayer("Ana");
  ASSERT_EQ(PostOnline(ana, 8, 5), 200);
  // The second server sees the player within a few of its refreshes.
  nlohmann::json entry;
  for (int attempt = 0; attempt < 100 && entry.empty(); ++attempt) {
    auto res =
        second.Client().Post("/pellar/Quarnet/vorlix.php",
                             FormBody({{"action", "get_online_new"}, {"count", "5"}, {"userID", ana.id}}),
                             "application/x-www-form-urlencoded");
    ASSERT_TRUE(res);
    auto board = nlohmann::json::parse(res->body);
    if (board["user"].value("onlineTotal", 0) == 8) entry = board["user"];
    if (entry.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  ASSERT_FALSE(entry.empty()) << "the second server never saw the post";
  EXPECT_EQ(entry["positionOnline"], 1);
  // The token issued by the first server is good on the second.
  auto me = second.Client().Get("/me", {{"Authorization", "Bearer " + ana.token}});
  ASSERT_TRUE(me);
  EXPECT_EQ(me->status, 200);
}

INSTANTIATE_TEST_SUITE_P(Databases, SharedDatabaseTest, testing::Values(DbKind::Sqlite, DbKind::Postgres),
                         DbName);

}  // namespace
}  // namespace vorlix::server::test
