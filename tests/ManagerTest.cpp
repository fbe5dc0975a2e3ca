#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "ImageTestUtil.h"
#include "data/Economy.h"
#include "data/Manager.h"
#include "data/OnlineScorePoster.h"
#include "platform/core/Engine.h"
#include "platform/core/Paths.h"
#include "platform/net/HeadlessReachability.h"
#include "platform/sdk/DeviceToast.h"
#include "platform/store/SettingsStore.h"

namespace vorlix {
namespace {

namespace fs = std::filesystem;

// Keeps its own string for each call, because the view it is given need not outlive the call.
struct RecordingPoster : OnlineScorePoster {
  void PostScoreOnlineMode(std::string_view topCharacter) override { posted.emplace_back(topCharacter); }
  std::vector<std::string> posted;
};

// Owns a uniquely named folder for one test and deletes it with everything inside. Whatever holds
// a file open in it should be declared after it, so that it is destroyed first.
class TempDir {
 public:
  TempDir() {
    std::string pattern = (fs::temp_directory_path() / "vorlix-manager-XXXXXX").string();
    // mkdtemp needs a writable buffer ending in six X characters and overwrites them with the name
    // it chose, so the path is taken from the buffer only after the call has succeeded.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("no temporary folder");
    path_ = pattern;
  }
  ~TempDir() { fs::remove_all(path_); }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

// The data folder is also where the cached avatar is looked for, which is why the avatar test
// writes its picture straight into the folder it gave the game.
EngineConfig GameConfig(const fs::path& dataDir, uint64_t seed) {
  EngineConfig config = EngineConfig::Headless(seed);
  config.dataDir = dataDir;
  return config;
}

// One game on its own store file: the first scene "Splash" holds the authored Manager.
class Game {
 public:
  explicit Game(const fs::path& dir, uint64_t seed = 1) : engine(GameConfig(dir, seed)) {
    // A test with several cases passes a subfolder that does not exist yet, and the store file can
    // only be created in an existing folder.
    fs::create_directories(dir);
    engine.Provide<SettingsStore>(OpenSqliteStore(dir / "progress.db", engine.log()));
    // The engine and this object share the recorders, so a test can read or change them while the
    // game runs.
    engine.Provide<DeviceToast>(toast);
    engine.Provide<Reachability>(reach);
    engine.Provide<OnlineScorePoster>(poster);
    engine.log().StartCapture();
    // Empty scenes are enough here: loading a screen needs a registered name to go to, not any
    // content.
    for (const char* name : {"Menu", "StoryMode", "Tournament", "Loading", "GamePlay"})
      engine.RegisterScene(name, [](Scene&) {});
    engine.RegisterScene("Splash", [this](Scene& scene) {
      // The atlases are given as plain pointers to members of this object, so they must outlive
      // the Manager.
      Manager& m = scene.Create("Manager").AddComponent<Manager>();
      m.characterAtlas = &characters;
      m.flagAtlas = &flags;
    });
  }

  /// Loads the first scene, whose Manager reads the stored records.
  Manager& Start() {
    // A test that wants stored records to be read must write them through store() before this
    // call; later writes come after the Manager has already read.
    engine.LoadSceneNow("Splash");
    return *Manager::Existing(engine);
  }
  SettingsStore& store() { return engine.Get<SettingsStore>(); }

  // "char_default" is the picture that stands in for a character value with no sprite of its own.
  NamedSpriteSet characters{"Vegeta", "Goku_Blue", "char_default"};
  NamedSpriteSet flags{"vn", "us"};
  std::shared_ptr<RecordingToast> toast = std::make_shared<RecordingToast>();
  std::shared_ptr<HeadlessReachability> reach = std::make_shared<HeadlessReachability>();
  std::shared_ptr<RecordingPoster> poster = std::make_shared<RecordingPoster>();
  // Declared last so that it is destroyed first: the Manager in it points at the sprite sets
  // above, which must still exist while it is torn down.
  Engine engine;
};

// The folder belongs to the fixture and a Game is local to the test body, so the store is closed
// before the folder is removed.
class ManagerTest : public ::testing::Test {
 protected:
  TempDir tmp;
};

/// The authored tournament pool, in draw order.
const std::vector<CHARACTER_TYPE>& Pool() {
  return Economy::Shared(ContentDir() / "economy.json")->tournamentPool;
}

// A character outside the pool gives the pool's size, since the search then stops at the end.
// Callers detect it by checking that the index is below that size.
int PoolIndex(int character) {
  const auto& pool = Pool();
  return static_cast<int>(std::find(pool.begin(), pool.end(), character) - pool.begin());
}

// ---- the tournament record ----

TEST_F(ManagerTest, FirstRunDrawsAndStoresABracketOfSixteenPoolCharacters) {
  Game game(tmp.path());
  // Set to something other than 50 first, so the check below proves that starting the Manager
  // changed it.
  game.engine.time().targetFrameRate = 30;
  Manager& manager = game.Start();
  EXPECT_EQ(game.engine.time().targetFrameRate, 50);
  EXPECT_EQ(game.store().GetString("data_tournamentmode"), ToJson(manager.dataTournament));

  std::set<int> slotZeroSeen;
  // Draw 0 looks at the bracket made by the first start; the other 199 each look at a fresh reset.
  for (int draw = 0; draw < 200; ++draw) {
    if (draw > 0) manager.ResetTournament();  // the same draw as the first run
    const DataTournament& t = manager.dataTournament;
    // Sixteen slots collapsing into a set of sixteen means that no character was drawn twice.
    const std::set<int> field(t.listPlayer.begin(), t.listPlayer.begin() + 16);
    ASSERT_EQ(field.size(), 16u) << "draw " << draw;
    for (int slot = 0; slot < 16; ++slot)
      ASSERT_LT(PoolIndex(t.listPlayer[slot]), static_cast<int>(Pool().size())) << "slot " << slot;
    slotZeroSeen.insert(t.listPlayer[0]);
    // Draws come from the list left after the earlier ones, so positions map to pool indices:
    // slot 1 from the first 12 left (pool index < 13), slot 2 (< 14), slots 3-15 past the first ten.
    EXPECT_LT(PoolIndex(t.listPlayer[1]), 13);
    // Two characters are gone by now, so the twelfth one left is at most pool index 13.
    EXPECT_LT(PoolIndex(t.listPlayer[2]), 14);
    for (int slot = 3; slot < 16; ++slot) EXPECT_GE(PoolIndex(t.listPlayer[slot]), 10) << "slot " << slot;
    // No round is played in this test, so the slots for later rounds keep their initial zeros. A
    // reset does not clear them, so this would not hold after a played tournament.
    for (int slot = 16; slot < 30; ++slot) EXPECT_EQ(t.listPlayer[slot], 0);
    EXPECT_EQ(t.currentRound, 0);
    EXPECT_FALSE(t.isWin || t.isLose);
    EXPECT_EQ(std::count(t.listWin.begin(), t.listWin.end(), true), 0);
  }
  // Over 200 draws slot 0 has to reach all six of these characters and nobody else, which checks
  // the range of the draw at both ends.
  EXPECT_EQ(slotZeroSeen, (std::set<int>{GOKU0, Kirrilin, Piccolo, Pan, Kame, Tien}));
}

// Pins the stored text character by character, including key order and list lengths, and then
// parses the same text back. Changing the format would break records already saved.
TEST(ManagerRecords, StoredTextsAreExactAndReadBack) {
  DataTournament t;
  for (int i = 0; i < 16; ++i) t.listPlayer[i] = Pool()[static_cast<std::size_t>(i)];
  // Slot 16 stays 0 between the sixteen drawn players and this mark, so a list written one place
  // off shows in the text.
  t.listPlayer[17] = 53;
  t.listWin[0] = t.listWin[13] = true;
  t.currentRound = 2;
  t.isLose = true;
  const std::string tournamentText =
      "{\"listPlayer\":[0,1,2,4,5,6,7,8,12,13,14,19,20,22,25,28,0,53,0,0,0,0,0,0,0,0,0,0,0,0],"
      "\"listWin\":[true,false,false,false,false,false,false,false,false,false,false,false,false,true],"
      "\"currentRound\":2,\"isWin\":false,\"isLose\":true}";
  EXPECT_EQ(ToJson(t), tournamentText);

  DataTracking d;
  d.total = 12;
  d.totalWin = 7;
  d.characters[0] = 3;
  d.characters[54] = 9;
  // Builds 55 entries: the 3, then 53 zeros, then the 9 for index 54.
  std::string counts = "3";
  for (int i = 1; i < 54; ++i) counts += ",0";
  counts += ",9";
  const std::string trackingText =
      "{\"maxRound\":0,\"totalSurvival\":0,\"total\":12,\"totalWin\":7,\"characters\":[" + counts + "]}";
  EXPECT_EQ(ToJson(d), trackingText);

  std::string error;
  // A failed parse yields no record, which compares unequal, so the failure shows here together
  // with the parser's reason.
  EXPECT_EQ(ParseDataTournament(tournamentText, error), t) << error;
  EXPECT_EQ(ParseDataTracking(trackingText, error), d) << error;
}

// Match m is fought between slots 2m and 2m+1, and its winner goes to slot 16+m; a true result
// means the even slot won. Match 9, for example, pairs slots 18 and 19 and fills slot 25. The
// player starts in slot 0 and so plays matches 0, 8 and 12, then the final.
TEST_F(ManagerTest, WinningEachRoundFillsTheOtherWinnersSlotsOnly) {
  Game game(tmp.path());
  Manager& manager = game.Start();
  // A reference to the live record, so it changes with every call on the manager. The snapshots
  // below have to be copies.
  DataTournament& t = manager.dataTournament;
  struct Round {
    int firstMatch, endMatch, playerNextSlot;
  };
  // Eight, four and two matches per round. The third number is 16 plus the player's own match, the
  // slot that the manager must leave alone.
  const Round rounds[] = {{0, 8, 16}, {8, 12, 24}, {12, 14, 28}};
  // A mark in the player's own later slots: a write there, even of the same character, shows.
  for (const Round& r : rounds) t.listPlayer[r.playerNextSlot] = Whis;
  for (int r = 0; r < 3; ++r) {
    SCOPED_TRACE("round " + std::to_string(r));
    const DataTournament before = t;
    manager.NextRoundTournament();
    EXPECT_EQ(t.currentRound, r + 1);
    EXPECT_TRUE(t.listWin[rounds[r].firstMatch]);
    EXPECT_EQ(t.listPlayer[rounds[r].playerNextSlot], Whis);
    // Both contestants are read from the snapshot, and the result from the live record, because
    // the round has just drawn it.
    for (int m = rounds[r].firstMatch + 1; m < rounds[r].endMatch; ++m)
      EXPECT_EQ(t.listPlayer[16 + m], before.listPlayer[t.listWin[m] ? 2 * m : 2 * m + 1]) << "match " << m;
    // Nothing outside this round moved.
    for (int m = 0; m < 14; ++m) {
      if (m >= rounds[r].firstMatch && m < rounds[r].endMatch) continue;
      EXPECT_EQ(t.listWin[m], before.listWin[m]) << "match " << m;
    }
    // The winners' slots of this round are the only ones allowed to change; they run from 16 plus
    // its first match up to 16 plus its end.
    for (int slot = 0; slot < 30; ++slot) {
      if (slot >= 16 + rounds[r].firstMatch && slot < 16 + rounds[r].endMatch) continue;
      EXPECT_EQ(t.listPlayer[slot], before.listPlayer[slot]) << "slot " << slot;
    }
    EXPECT_EQ(game.store().GetString("data_tournamentmode"), ToJson(t));
  }
  const DataTournament beforeFinal = t;
  manager.NextRoundTournament();  // the final
  EXPECT_TRUE(t.isWin);
  // The round number stops at 3, the highest value the parser accepts, and the final has no entry
  // in the 14 results. Winning it therefore shows only in isWin.
  EXPECT_EQ(t.currentRound, 3);
  EXPECT_EQ(t.listWin, beforeFinal.listWin);
  EXPECT_EQ(t.listPlayer, beforeFinal.listPlayer);
  EXPECT_EQ(game.store().GetInt("CountWinTournament"), 1);
  // Four won rounds count as one tournament battle, not four.
  EXPECT_EQ(game.store().GetInt("CountBattleTournamentMode"), 1);
  EXPECT_EQ(game.store().GetString("data_tournamentmode"), ToJson(t));

  // A won tournament is not won twice, nor lost afterwards.
  manager.NextRoundTournament();
  manager.LoseTournament();
  EXPECT_TRUE(t.isWin);
  EXPECT_FALSE(t.isLose);
  EXPECT_EQ(game.store().GetInt("CountWinTournament"), 1);
  // One line for each of the two refused calls, so neither is dropped silently.
  EXPECT_EQ(game.engine.log().Count("tournament already over"), 2);

  // A new tournament starts at round 0 and keeps the later slots of the old one.
  const DataTournament won = t;
  // The snapshot above is needed because the reset redraws the first sixteen slots in the very
  // record that t refers to.
  manager.ResetTournament();
  EXPECT_FALSE(t.isWin || t.isLose);
  EXPECT_EQ(t.currentRound, 0);
  EXPECT_EQ(std::count(t.listWin.begin(), t.listWin.end(), true), 0);
  EXPECT_TRUE(std::equal(t.listPlayer.begin() + 16, t.listPlayer.end(), won.listPlayer.begin() + 16));
}

// A defeat closes the whole bracket: results from the player's match onward are settled, earlier
// ones stay as they were, and no winner is moved into a later slot.
TEST_F(ManagerTest, LosingEndsTheTournamentAndDrawsOnlyTheUnplayedResults) {
  struct Case {
    int round, playerMatch;
  };
  // The second number is the player's match in that round. For the final it is 14, one past the
  // last stored result.
  for (const Case c : {Case{0, 0}, Case{1, 8}, Case{2, 12}, Case{3, 14}}) {
    SCOPED_TRACE("lost in round " + std::to_string(c.round));
    // Each case gets its own folder and so its own store; otherwise it would start from the
    // tournament the previous case lost.
    Game game(tmp.path() / std::to_string(c.round));
    Manager& manager = game.Start();
    DataTournament& t = manager.dataTournament;
    for (int r = 0; r < c.round; ++r) manager.NextRoundTournament();
    const DataTournament before = t;
    manager.LoseTournament();
    EXPECT_TRUE(t.isLose);
    EXPECT_FALSE(t.isWin);
    // Even a loss in round 0 moves the round to 3, so a finished tournament has the same round
    // number however early it ended.
    EXPECT_EQ(t.currentRound, 3);
    EXPECT_EQ(t.listPlayer, before.listPlayer);
    for (int m = 0; m < c.playerMatch; ++m)
      EXPECT_EQ(t.listWin[m], before.listWin[m]) << "played match " << m;
    // The final has no stored result, so there is no entry to read when the match is 14.
    if (c.playerMatch < 14) {
      EXPECT_FALSE(t.listWin[c.playerMatch]);
    }
    // Losing at once leaves matches 1 to 13 to be drawn. Requiring more than 0 and fewer than 13
    // wins for the even slot shows that they were drawn and not filled with one value.
    if (c.round == 0) {
      const auto heads = std::count(t.listWin.begin() + 1, t.listWin.end(), true);
      EXPECT_GT(heads, 0);
      EXPECT_LT(heads, 13);
    }
    EXPECT_EQ(game.store().GetString("data_tournamentmode"), ToJson(t));
    manager.NextRoundTournament();  // a lost tournament takes no more wins
    EXPECT_FALSE(t.isWin);
    EXPECT_EQ(game.store().GetInt("CountWinTournament"), 0);
  }
}

// ---- the tracking record ----

TEST_F(ManagerTest, FirstRunStoresAFreshTrackingRecord) {
  Game game(tmp.path());
  Manager& manager = game.Start();
  // With nothing in the store, the Manager must both hold the default record and write it out
  // immediately.
  EXPECT_EQ(manager.dataTracking, DataTracking{});
  EXPECT_EQ(game.store().GetString("data_tracking"), ToJson(DataTracking{}));
}

// A record with fewer characters than the game now has is still valid. The missing counts become 0
// in memory, while the stored text stays as it was until something is saved.
TEST_F(ManagerTest, AShortCharacterListIsPaddedAndWrittenAtTheNextSave) {
  std::string counts = "1";
  // Entry i holds i+1, so every count is different and a shifted or reordered list cannot pass.
  for (int i = 1; i < 40; ++i) counts += "," + std::to_string(i + 1);
  const std::string stored =
      "{\"maxRound\":0,\"totalSurvival\":0,\"total\":9,\"totalWin\":4,\"characters\":[" + counts + "]}";
  Game game(tmp.path());
  game.store().SetString("data_tracking", stored);
  Manager& manager = game.Start();
  const DataTracking& d = manager.dataTracking;
  ASSERT_EQ(d.characters.size(), 55u);
  for (int i = 0; i < 40; ++i) EXPECT_EQ(d.characters[i], i + 1);
  for (int i = 40; i < 55; ++i) EXPECT_EQ(d.characters[i], 0);
  EXPECT_EQ(d.total, 9);
  // Reading alone must not rewrite the record.
  EXPECT_EQ(game.store().GetString("data_tracking"), stored);

  manager.SaveDataTrackingOnline("Whis", false);
  EXPECT_EQ(game.store().GetString("data_tracking"), ToJson(d));
  // This entry was one of those padded with 0, so the count shows that padded places are usable.
  EXPECT_EQ(d.characters[Whis], 1);
  EXPECT_EQ(d.total, 10);
  EXPECT_EQ(d.totalWin, 4);
  EXPECT_EQ(game.poster->posted, std::vector<std::string>{"Goku_SS1"});  // 39 holds the most
}

// The fights build on each other, so the order of the rows matters. GOKU0 draws level at 1 after
// the third fight but loses the tie to the later Goku_Blue, then leads with 2 after the fourth and
// 3 after the fifth.
TEST_F(ManagerTest, EachOnlineFightCountsItsCharacterAndPostsTheFavourite) {
  struct Fight {
    const char* character;
    bool won;
    int countedAs;
    const char* favourite;
  };
  const Fight fights[] = {
      {"Vegeta", true, Vegeta, "Vegeta"},
      {"Goku_Blue", false, Goku_Blue, "Goku_Blue"},  // a tie goes to the later character
      {"NotAHero", true, GOKU0, "Goku_Blue"},        // no such member: counted for value 0
      {"vegeta", false, GOKU0, "GOKU0"},             // names match exactly
      {"", false, GOKU0, "GOKU0"},
      {"MAX", true, MAX, "GOKU0"},
  };
  Game game(tmp.path());
  Manager& manager = game.Start();
  // A second record is counted by hand beside the manager's, so every field is compared after each
  // fight, not only the one expected to move.
  DataTracking expected;
  std::vector<std::string> posted;
  for (const Fight& f : fights) {
    SCOPED_TRACE(f.character);
    manager.SaveDataTrackingOnline(f.character, f.won);
    ++expected.total;
    expected.totalWin += f.won ? 1 : 0;
    ++expected.characters[f.countedAs];
    posted.emplace_back(f.favourite);
    EXPECT_EQ(manager.dataTracking, expected);
    EXPECT_EQ(game.store().GetString("data_tracking"), ToJson(expected));
    EXPECT_EQ(game.poster->posted, posted);
  }
}

// The counters stop at the largest int instead of wrapping. A wrapped count would be negative, and
// the parser refuses a negative count, so the player's whole record would be set aside at the next
// start.
TEST_F(ManagerTest, CountsAtTheLargestIntStayThereAndTheRecordStillReadsBack) {
  const std::string top = std::to_string(std::numeric_limits<int>::max());
  std::string counts = top;
  for (int i = 1; i < 55; ++i) counts += ",0";
  Game game(tmp.path());
  game.store().SetString("data_tracking", "{\"maxRound\":0,\"totalSurvival\":0,\"total\":" + top +
                                              ",\"totalWin\":" + top + ",\"characters\":[" + counts + "]}");
  Manager& manager = game.Start();
  ASSERT_EQ(manager.dataTracking.total, std::numeric_limits<int>::max());
  manager.SaveDataTrackingOnline("GOKU0", true);
  EXPECT_EQ(manager.dataTracking.total, std::numeric_limits<int>::max());
  EXPECT_EQ(manager.dataTracking.totalWin, std::numeric_limits<int>::max());
  EXPECT_EQ(manager.dataTracking.characters[GOKU0], std::numeric_limits<int>::max());
  std::string error;
  // Parsing what was just saved proves that the top value itself is still inside the accepted
  // range.
  const auto reread = ParseDataTracking(game.store().GetString("data_tracking"), error);
  ASSERT_TRUE(reread) << error;
  EXPECT_EQ(*reread, manager.dataTracking);
}

TEST(ManagerRecords, TheFavouriteIsTheLastOfTheLargest) {
  struct Case {
    std::vector<int> list;
    int index;
  };
  // An all-zero list gives its last index, 54, and {3, 1, 3} gives 2, because an equal later entry
  // takes over. The all-negative row would fail if the search started from a largest value of 0,
  // and a list with no entries gives -1.
  const Case cases[] = {
      {std::vector<int>(55, 0), 54},
      {{3, 1, 3}, 2},
      {{5, 1, 2}, 0},
      {{1, 2, 2, 1}, 2},
      {{-4, -2, -3}, 1},
      {{7}, 0},
      {{}, -1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Manager::GetIndexMaxOfList(c.list), c.index) << ::testing::PrintToString(c.list);
}

// ---- unreadable stored records ----

TEST_F(ManagerTest, AnUnreadableRecordIsLoggedKeptAsideAndStartedAfresh) {
  // This list and the next are valid, so each tournament row that uses them has exactly one thing
  // wrong and the logged reason is certain to be about that.
  const std::string players30 = "[0,1,2,4,5,6,7,8,12,13,14,19,20,22,25,28,0,0,0,0,0,0,0,0,0,0,0,0,0,0]";
  const std::string wins14 =
      "[false,false,false,false,false,false,false,false,false,false,false,false,false,false]";
  // One entry more than the 55 characters. A short list is padded, but a long one is refused.
  std::string counts56 = "[0";
  for (int i = 1; i < 56; ++i) counts56 += ",0";
  counts56 += "]";
  struct Case {
    const char* key;
    std::string text;
    const char* reason;
  };
  const Case cases[] = {
      {"data_tournamentmode", "{\"listPlayer\":[1,2", "not valid JSON"},
      {"data_tournamentmode", "[1,2,3]", "not a JSON object"},
      {"data_tournamentmode",
       "{\"listPlayer\":[0,1],\"listWin\":" + wins14 +
           ",\"currentRound\":0,\"isWin\":false,\"isLose\":false}",
       "\"listPlayer\" holds 2 entries instead of 30"},
      {"data_tournamentmode",
       "{\"listPlayer\":" + players30 +
           ",\"listWin\":[0],\"currentRound\":0,\"isWin\":false,\"isLose\":false}",
       "\"listWin\" holds 1 entries instead of 14"},
      {"data_tournamentmode",
       "{\"listPlayer\":" + players30 + ",\"listWin\":" + wins14 +
           ",\"currentRound\":7,\"isWin\":false,\"isLose\":false}",
       "\"currentRound\" is 7, outside 0 to 3"},
      {"data_tournamentmode",
       "{\"listPlayer\":" + players30 + ",\"listWin\":" + wins14 + ",\"currentRound\":1,\"isWin\":false}",
       "\"isLose\" is missing"},
      {"data_tracking",
       "{\"maxRound\":0,\"totalSurvival\":0,\"total\":\"3\",\"totalWin\":1,\"characters\":[]}",
       "\"total\" is not a whole number"},
      {"data_tracking",
       "{\"maxRound\":0,\"totalSurvival\":0,\"total\":3,\"totalWin\":1,\"characters\":" + counts56 + "}",
       "\"characters\" holds 56 entries, more than 55"},
      {"data_tracking",
       "{\"maxRound\":0,\"totalSurvival\":0,\"total\":3,\"totalWin\":1,\"characters\":[2,-1]}",
       "\"characters\" entry 1 is -1, outside 0 to 2147483647"},
      {"data_tracking", "", "not valid JSON"},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Game game(tmp.path() / std::to_string(n++));
    game.store().SetString(c.key, c.text);
    Manager& manager = game.Start();
    // The damaged text is moved to a key of its own before a fresh record takes the old key, so
    // nothing the player had is lost.
    const std::string damagedKey = std::string(c.key) + "_damaged";
    EXPECT_EQ(game.store().GetString(damagedKey), c.text);
    const std::string line = std::string("stored record \"") + c.key + "\" is unreadable (" + c.reason + ")";
    EXPECT_EQ(game.engine.log().Count(line), 1) << ::testing::PrintToString(game.engine.log().Captured());
    // Only the damaged record may be reported. The other one is simply absent from this store, and
    // that is an ordinary first run.
    EXPECT_EQ(game.engine.log().Count("unreadable"), 1);
    if (std::string_view(c.key) == "data_tracking") {
      EXPECT_EQ(manager.dataTracking, DataTracking{});
      EXPECT_EQ(game.store().GetString(c.key), ToJson(DataTracking{}));
    } else {
      EXPECT_EQ(manager.dataTournament.currentRound, 0);
      // A record left at its defaults would hold 0 in both slots, so two different values show
      // that a bracket was drawn.
      EXPECT_NE(manager.dataTournament.listPlayer[1], manager.dataTournament.listPlayer[2]);  // a real draw
      EXPECT_EQ(game.store().GetString(c.key), ToJson(manager.dataTournament));
    }
  }
}

// ---- scenes, sprites, avatar, message, internet ----

TEST_F(ManagerTest, ScreensLoadByNameAndTheManagerSurvivesThem) {
  Game game(tmp.path());
  Manager& manager = game.Start();
  // A mark that would be lost if a scene change replaced the Manager or reread its record.
  manager.dataTracking.total = 5;
  struct Case {
    TypeScene screen;
    const char* scene;
  };
  for (const Case c : {Case{TypeScene::Menu, "Menu"}, Case{TypeScene::StoryMode, "StoryMode"},
                       Case{TypeScene::Tournament, "Tournament"}, Case{TypeScene::Loading, "Loading"},
                       Case{TypeScene::Gameplay, "GamePlay"}}) {
    manager.LoadScene(c.screen);
    // The new scene is looked for only after a step of the engine, unlike the immediate load used
    // to start the game.
    game.engine.Step();
    ASSERT_EQ(game.engine.activeScene()->name(), c.scene);
    EXPECT_EQ(Manager::Existing(game.engine), &manager);
    EXPECT_EQ(manager.dataTracking.total, 5);
  }
  // This is why it survives: it no longer belongs to the scene that created it, but to the
  // engine's persistent one.
  EXPECT_EQ(&manager.scene(), &game.engine.persistentScene());
}

// A lookup by character value falls back to the default picture, even for a value outside the
// enumeration. A lookup by name has no fallback and returns nothing. Flag names are matched in
// lower case, so "VN" finds "vn".
TEST_F(ManagerTest, SpritesComeFromTheAtlasesByName) {
  Game game(tmp.path());
  Manager& manager = game.Start();
  EXPECT_EQ(manager.GetAvatarSprite(Vegeta), "Vegeta");
  EXPECT_EQ(manager.GetAvatarSprite(Pan), "char_default");
  EXPECT_EQ(manager.GetAvatarSprite(static_cast<CHARACTER_TYPE>(77)), "char_default");
  EXPECT_EQ(manager.GetAvatarSprite("Goku_Blue"), "Goku_Blue");
  EXPECT_EQ(manager.GetAvatarSprite("Pan"), std::nullopt);
  EXPECT_EQ(manager.GetFlagSprite("VN"), "vn");
  EXPECT_EQ(manager.GetFlagSprite("fr"), std::nullopt);
  EXPECT_EQ(manager.GetFlagSprite(""), std::nullopt);
  // Without an atlas there is no default picture either, so the fallback itself comes back as
  // nothing.
  manager.characterAtlas = nullptr;
  EXPECT_EQ(manager.GetAvatarSprite(Vegeta), std::nullopt);
}

TEST_F(ManagerTest, TheCachedAvatarIsShownWhenItIsThere) {
  Game game(tmp.path());
  Manager& manager = game.Start();
  Image tex = testing::SolidImage(2, 2, 1, 2, 3);
  // A missing file is a normal state: the call returns false, leaves the image alone and logs
  // nothing.
  EXPECT_FALSE(manager.SetAvatarLocal(tex));  // no login has saved one
  EXPECT_EQ(tex.width, 2);
  EXPECT_EQ(game.engine.log().Count("avatar"), 0);

  std::string error;
  ASSERT_TRUE(EncodePng(testing::GradientImage(5, 3), tmp.path() / "avatarfb.png", error)) << error;
  EXPECT_TRUE(manager.SetAvatarLocal(tex));
  EXPECT_EQ(tex.width, 5);
  EXPECT_EQ(tex.height, 3);
  EXPECT_EQ(tex.rgba, testing::GradientImage(5, 3).rgba);

  // The temporary stream closes at the end of the statement, so the bytes are on disk before the
  // next call reads them. An unreadable file returns false like a missing one, but it is logged,
  // and the image keeps its earlier 5 by 3 picture.
  std::ofstream(tmp.path() / "avatarfb.png", std::ios::binary | std::ios::trunc) << "not a picture";
  EXPECT_FALSE(manager.SetAvatarLocal(tex));
  EXPECT_EQ(tex.width, 5);
  EXPECT_EQ(game.engine.log().Count("avatar \"avatarfb.png\" not shown"), 1);
}

TEST_F(ManagerTest, CheckInternetCallsTheRightActionOrShowsTheMessage) {
  struct Case {
    bool reachable, withFallback;
    int connected, fallback;
    bool message;
  };
  // The fallback replaces the message: the toast appears only when the device is offline and no
  // fallback was given.
  const Case cases[] = {
      {true, false, 1, 0, false},
      {true, true, 1, 0, false},
      {false, true, 0, 1, false},
      {false, false, 0, 0, true},
  };
  Game game(tmp.path());
  Manager& manager = game.Start();
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "reachable " << c.reachable << ", fallback " << c.withFallback);
    game.reach->Set(c.reachable ? Reachability::Status::ReachableViaNetwork
                                : Reachability::Status::NotReachable);
    // One game serves all the rows, so messages from an earlier row have to be cleared.
    game.toast->shown.clear();
    int connected = 0, fallback = 0;
    std::function<void()> noInternet;
    // Otherwise the function object stays empty, which is how a caller says it has no fallback.
    if (c.withFallback) noInternet = [&] { ++fallback; };
    manager.CheckInternet([&] { ++connected; }, noInternet);
    EXPECT_EQ(connected, c.connected);
    EXPECT_EQ(fallback, c.fallback);
    EXPECT_EQ(game.toast->shown,
              c.message ? std::vector<std::string>{"No internet connection!"} : std::vector<std::string>{});
  }
}

// Only the settings store is provided. Every other service the Manager uses may be absent, and it
// must then carry on without it.
TEST(ManagerWithoutServices, NoReachabilityCountsAsOfflineAndMessagesGoToTheLog) {
  TempDir tmp;
  Engine engine(EngineConfig::Headless());
  engine.Provide<SettingsStore>(OpenSqliteStore(tmp.path() / "progress.db", engine.log()));
  engine.log().StartCapture();
  // No scene holds a Manager here, so asking for the instance creates one.
  Manager& manager = Manager::Instance(engine);
  bool connected = false;
  manager.CheckInternet([&] { connected = true; });
  EXPECT_FALSE(connected);
  EXPECT_TRUE(engine.log().Contains("message: No internet connection!"));
  manager.SaveDataTrackingOnline("Vegeta", true);  // no social client: nothing posted, nothing thrown
  EXPECT_EQ(manager.dataTracking.characters[Vegeta], 1);
}

TEST_F(ManagerTest, AnAuthoredManagerIsFoundAndKeptAcrossLoads) {
  Game game(tmp.path());
  Manager& authored = game.Start();
  EXPECT_EQ(authored.gameObject().name, "Manager");
  // Instance() has to return the one the scene created; the search below confirms that no second
  // object was made under the name used for a self-created Manager.
  EXPECT_EQ(&Manager::Instance(game.engine), &authored);
  EXPECT_EQ(game.engine.Find("Manager (Singleton)"), nullptr);
}

}  // namespace
}  // namespace vorlix
