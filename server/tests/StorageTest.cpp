// One contract suite for the storage, run on SQLite and on PostgreSQL.
#include <gtest/gtest.h>

#include "ServerTestSupport.h"
#include "Storage.h"

namespace vorlix::server::test {
namespace {

// Gives each test an empty database of the parameter's kind and one open connection to it. A test
// that needs a second connection calls Open again, which uses the same URL.
class StorageTest : public testing::TestWithParam<DbKind> {
 protected:
  void SetUp() override {
    std::string why;
    url_ = FreshDatabase(GetParam(), dir_, &why);
    // Skipping in SetUp keeps the test body from running, so no test meets the storage_ that was
    // never opened.
    if (url_.empty()) GTEST_SKIP() << "PostgreSQL case skipped: " << why;
    storage_ = Open();
  }
  // Can be called more than once in a test. A failure is reported here with the storage's own
  // message, and the caller then gets null.
  std::unique_ptr<Storage> Open() {
    std::string error;
    auto storage = Storage::Open(url_, &error);
    EXPECT_TRUE(storage) << error;
    return storage;
  }
  Player MakePlayer(const std::string& id, const std::string& name) {
    Player p;
    p.id = id;
    p.name = name;
    p.email = name + "@example.org";
    p.country = "FR";
    p.created = 1700000000;
    return p;
  }

  // Members are destroyed in reverse order: the connection closes first and the folder holding a
  // SQLite file goes last.
  TempDir dir_;
  std::string url_;
  std::unique_ptr<Storage> storage_;
};

TEST_P(StorageTest, KeepsPlayersAndCountersAcrossReopening) {
  ASSERT_TRUE(storage_->CreatePlayer(MakePlayer("111", "Ana"), "hash"));
  storage_->PostOnline("111", 12, 7, "Vegeta");
  storage_->PostScore("111", 40, 1700000100);
  storage_.reset();  // every answered write is committed: a new connection sees it
  auto reopened = Open();
  auto ana = reopened->FindPlayer("111");
  ASSERT_TRUE(ana);
  EXPECT_EQ(ana->name, "Ana");
  EXPECT_EQ(ana->email, "Ana@example.org");
  EXPECT_EQ(ana->onlineTotal, 12);
  EXPECT_EQ(ana->onlineWins, 7);
  EXPECT_EQ(ana->topCharacter, "Vegeta");
  EXPECT_EQ(ana->score, 40);
  EXPECT_EQ(reopened->CountScores("111"), 1);
  EXPECT_EQ(reopened->SchemaVersion(), 1);
}

TEST_P(StorageTest, ScoreKeepsTheBestPostedAndEveryPostIsRecorded) {
  ASSERT_TRUE(storage_->CreatePlayer(MakePlayer("111", "Ana"), ""));
  // The lower score comes second on purpose: 20 after 50 must leave 50 as the player's score,
  // while both posts are counted.
  storage_->PostScore("111", 50, 1);
  storage_->PostScore("111", 20, 2);
  EXPECT_EQ(storage_->FindPlayer("111")->score, 50);
  EXPECT_EQ(storage_->CountScores("111"), 2);
}

TEST_P(StorageTest, NamesAreUniqueWhateverTheirCase) {
  ASSERT_TRUE(storage_->CreatePlayer(MakePlayer("111", "Ana"), ""));
  // "ANA" differs from "Ana" only in case, so the insert is refused with false and must leave no
  // row behind for 222.
  EXPECT_FALSE(storage_->CreatePlayer(MakePlayer("222", "ANA"), ""));
  EXPECT_EQ(storage_->FindPlayerByName("aNa")->id, "111");
  EXPECT_FALSE(storage_->FindPlayer("222"));
}

TEST_P(StorageTest, SqlMetacharactersAndUnicodeAreStoredVerbatim) {
  // Quotes would end an SQL literal, % and _ are wildcards in LIKE, and $1, ?1 and :x look like
  // bound parameters. Names must reach the database as bound values and be compared exactly, or
  // one of these is changed, lost or confused with another.
  const std::vector<std::string> names = {"Robert'); DROP TABLE players;--", "a\"b\\c%_*", "Nguyễn Văn Anh",
                                          "李小龍", "$1 ?1 :x"};
  int id = 1;
  for (const auto& name : names)
    ASSERT_TRUE(storage_->CreatePlayer(MakePlayer(std::to_string(id++), name), ""));
  id = 1;
  for (const auto& name : names) {
    EXPECT_EQ(storage_->FindPlayer(std::to_string(id++))->name, name);
    EXPECT_EQ(storage_->FindPlayerByName(name)->name, name);
  }
  // The count shows that the table still stands and that each name made exactly one row.
  EXPECT_EQ(storage_->AllPlayers().size(), names.size());
}

TEST_P(StorageTest, SessionsAnswerOnlyForTheirKindUntilTheyExpire) {
  ASSERT_TRUE(storage_->CreatePlayer(MakePlayer("111", "Ana"), ""));
  storage_->AddSession("h1", "111", SessionKind::Access, 1000);
  // The last argument is the current time, and the expiry itself is already too late: a session
  // that ends at 1000 answers at 999 but not at 1000. A wrong kind or an unknown hash gives "",
  // the same as an expired session.
  EXPECT_EQ(storage_->SessionPlayer("h1", SessionKind::Access, 999), "111");
  EXPECT_EQ(storage_->SessionPlayer("h1", SessionKind::Access, 1000), "");
  EXPECT_EQ(storage_->SessionPlayer("h1", SessionKind::Web, 999), "");
  EXPECT_EQ(storage_->SessionPlayer("other", SessionKind::Access, 0), "");
}

TEST_P(StorageTest, DeviceCodesMoveOnlyFromTheStateTheyAreIn) {
  // The fields in order: device code hash, user code, client, expiry, poll interval, last poll,
  // state and player.
  DeviceCode code{"dhash", "BCDF-GHJK", "vorlix-desktop", 5000, 5, 0, "pending", ""};
  storage_->AddDeviceCode(code);
  // The hash is new but the user code is taken. User codes must be unique, since a decision finds
  // its grant by them; a clash throws rather than returning false.
  EXPECT_THROW(storage_->AddDeviceCode(DeviceCode{"other", "BCDF-GHJK", "c", 1, 1, 0, "pending", ""}),
               std::exception);
  auto found = storage_->FindDeviceCodeByUser("BCDF-GHJK");
  ASSERT_TRUE(found);
  found->interval = 10;
  // Too large for 32 bits, so the column has to hold 64-bit values.
  found->lastPoll = 1700000000123;
  found->status = "approved";  // a poll never changes the state
  storage_->RecordPoll(*found);
  // Succeeds only if RecordPoll left the stored state alone: had it written "approved" from the
  // record above, the code would no longer be pending.
  EXPECT_TRUE(storage_->MoveDeviceCode("dhash", "pending", "approved", "111"));
  // A move names the state it expects and changes nothing when the code has left it. Of two
  // decisions the first wins, and its player 111 stays.
  EXPECT_FALSE(storage_->MoveDeviceCode("dhash", "pending", "denied", "222")) << "already moved";
  auto again = storage_->FindDeviceCode("dhash");
  ASSERT_TRUE(again);
  EXPECT_EQ(again->status, "approved");
  EXPECT_EQ(again->playerId, "111");
  EXPECT_EQ(again->interval, 10);
  EXPECT_EQ(again->lastPoll, 1700000000123);
  // A poll recorded between approval and use must not disturb the approval.
  storage_->RecordPoll(*again);
  EXPECT_TRUE(storage_->MoveDeviceCode("dhash", "approved", "used", "111"));
  EXPECT_FALSE(storage_->MoveDeviceCode("dhash", "approved", "used", "111")) << "one token per approval";
}

TEST_P(StorageTest, PurgingDropsOnlyWhatHasExpired) {
  ASSERT_TRUE(storage_->CreatePlayer(MakePlayer("111", "Ana"), ""));
  storage_->AddSession("hash-of-old-session", "111", SessionKind::Web, 100);
  storage_->AddSession("hash-of-live-session", "111", SessionKind::Web, 100000);
  // The limit for codes is 86500 - 86400 = 100, so this one, which expired exactly at 100, is
  // dropped. The other expires at the moment of the purge and stays.
  storage_->AddDeviceCode(DeviceCode{"hash-of-stale-code", "BBBB-BBBB", "c", 100, 5, 0, "pending", ""});
  storage_->AddDeviceCode(DeviceCode{"hash-of-recent-code", "CCCC-CCCC", "c", 86500, 5, 0, "pending", ""});
  storage_->PurgeExpired(86500);  // device codes are kept a day past their expiry
  // SessionPlayer answers "" for an expired session whether or not its row exists, so only the
  // dump can show that the row is gone.
  std::string left = storage_->DumpAllText();
  EXPECT_EQ(left.find("hash-of-old-session"), std::string::npos);
  EXPECT_EQ(storage_->SessionPlayer("hash-of-live-session", SessionKind::Web, 86500), "111");
  EXPECT_FALSE(storage_->FindDeviceCode("hash-of-stale-code"));
  EXPECT_TRUE(storage_->FindDeviceCode("hash-of-recent-code"));
}

TEST_P(StorageTest, AvatarsRoundTripAsBytes) {
  ASSERT_TRUE(storage_->CreatePlayer(MakePlayer("111", "Ana"), ""));
  EXPECT_FALSE(storage_->Avatar("111"));
  // The explicit length is needed because the data holds a zero byte, where a C string would end.
  // The bytes are not valid UTF-8 either, so storing them as text would not do.
  std::string bytes("\x89PNG\0\x01\xff", 7);
  storage_->SetAvatar("111", bytes);
  EXPECT_EQ(*storage_->Avatar("111"), bytes);
  // A second avatar replaces the first instead of failing on the existing row.
  storage_->SetAvatar("111", "second");
  EXPECT_EQ(*storage_->Avatar("111"), "second");
  EXPECT_TRUE(storage_->FindPlayer("111")->hasAvatar);
}

TEST_P(StorageTest, ASecondOpeningOfAMigratedDatabaseKeepsItsVersion) {
  ASSERT_TRUE(storage_->CreatePlayer(MakePlayer("111", "Ana"), ""));
  // The first connection is still open, and the player it wrote must be visible through the
  // second.
  auto second = Open();  // as a second server process sharing the database would
  ASSERT_TRUE(second);
  EXPECT_EQ(second->SchemaVersion(), 1);
  EXPECT_TRUE(second->FindPlayer("111"));
}

INSTANTIATE_TEST_SUITE_P(Databases, StorageTest, testing::Values(DbKind::Sqlite, DbKind::Postgres), DbName);

TEST(StorageOpenTest, RefusesUnknownAndUnreachableDatabases) {
  std::string error;
  EXPECT_FALSE(Storage::Open("mysql://x", &error));
  EXPECT_NE(error.find("unknown database"), std::string::npos);
  EXPECT_FALSE(Storage::Open("sqlite:/nonexistent-folder/x/server.db", &error));
  EXPECT_NE(error.find("SQLite"), std::string::npos);
  // The socket folder doesn't exist, so this case fails as wanted even where no PostgreSQL server
  // runs.
  EXPECT_FALSE(Storage::Open("postgresql:///nodb?host=/nonexistent-socket-folder", &error));
  EXPECT_NE(error.find("PostgreSQL"), std::string::npos);
}

}  // namespace
}  // namespace vorlix::server::test
