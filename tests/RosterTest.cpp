/*
 * Checks the roster loader both on the authored roster and on damaged ones. The first two tests
 * load the authored file and test its content: ranks, costs, stronger forms and weak opponents.
 * The fixture tests mostly write their own roster.json to a temporary folder, then run the loader,
 * the printer or the whole program on it and compare the error text or the output. Many damaged
 * texts are edited copies of the authored JSON, so the row numbers in the expected messages depend
 * on that file's order and its 55 rows.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>

#include "app/CmdRoster.h"
#include "data/HeroData.h"
#include "data/RosterLoader.h"
#include "platform/core/ContentReader.h"
#include "platform/core/Engine.h"
#include "support/FakeStore.h"

namespace vorlix {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Returns a fresh parsed value on each call, so a test may edit it freely. A file that can't be
// opened or parsed makes json::parse throw, which fails the calling test.
json AuthoredRoster() {
  std::ifstream in(DefaultRosterPath());
  return json::parse(in);
}

// A temporary folder holding a roster.json, removed with the fixture.
class RosterFile : public ::testing::Test {
 protected:
  RosterFile() {
    // The process id keeps test processes running side by side apart, and the counter separates
    // fixtures within one process.
    static int serial = 0;
    dir = fs::temp_directory_path() /
          ("vorlix-roster-" + std::to_string(getpid()) + "-" + std::to_string(++serial));
    fs::create_directories(dir);
  }
  ~RosterFile() override { fs::remove_all(dir); }
  fs::path Write(const std::string& text) {
    // The unnamed stream closes at the end of this statement, so the text is on disk before the
    // path is returned. A second call replaces the first text, which lets one test try many.
    std::ofstream(dir / "roster.json") << text;
    return dir / "roster.json";
  }
  // Turns a ContentError into its text and a successful load into "no error", so both can be
  // compared as strings. Another exception type passes through and fails the test.
  std::string ErrorOf(const std::string& text) {
    try {
      LoadRoster(Write(text));
    } catch (const ContentError& e) {
      return e.what();
    }
    return "no error";
  }
  fs::path dir;
};

TEST(AuthoredRoster, HoldsEveryCharacterOnceAndAClimbableLadder) {
  const HeroDataStore roster = LoadRoster(DefaultRosterPath());
  std::map<CHARACTER_TYPE, HeroDataBase> byType;
  // Rows with the same type collapse into one entry, so equal sizes below prove that no type
  // appears twice.
  for (const HeroDataBase& h : roster.listHero) byType[h.heroType] = h;
  EXPECT_EQ(roster.listHero.size(), byType.size());
  ASSERT_EQ(byType.size(), 55u);  // 54 characters and the default row
  // The map is sorted by type, so its last key is the largest one present.
  EXPECT_EQ(byType.rbegin()->first, MAX);

  std::map<int, int> perRank;
  for (const auto& [type, h] : byType) {
    SCOPED_TRACE(CharacterName(type));
    EXPECT_GE(h.rank, 1);
    EXPECT_LE(h.rank, 5);
    EXPECT_GT(h.baseHp, 0);
    EXPECT_GT(h.baseDamage, 0);
    // Both ultimates must be affordable from a full bar.
    EXPECT_LE(h.ultimate1Sp, 100);
    EXPECT_LE(h.ultimate2Sp, 100);
    // The default row is left out so that it can't fill a rank that has no real character.
    if (type != MAX) ++perRank[h.rank];
  }
  EXPECT_GE(perRank[1], 6);
  // Indexing a rank nobody holds creates a zero, so an empty rank fails here with its number.
  for (int r = 2; r <= 5; ++r) EXPECT_GT(perRank[r], 0) << "rank " << r;
  // The default row never passes as a weak opponent.
  EXPECT_GT(byType[MAX].rank, 1);

  // A stronger form outranks the one it grows from.
  const std::vector<std::vector<CHARACTER_TYPE>> forms = {{GOKU0, Goku_SS1, Goku_SS3, Goku_SS4},
                                                          {Trunks, Trunks_SS1, Trunks_SS2},
                                                          {Gotenks, Gotenks_SS1, Gotenks_SS3},
                                                          {Cell, Cell1, Cell2},
                                                          {Frieza1, Frieza},
                                                          {Gohan, MysticGohan},
                                                          {Piccolo, Piccolo1}};
  for (const auto& line : forms)
    for (std::size_t i = 1; i < line.size(); ++i) {
      // Each form is compared with the one before it, and equal values fail too: Cell, Cell1,
      // Cell2 gives two comparisons.
      EXPECT_LT(byType[line[i - 1]].rank, byType[line[i]].rank) << CharacterName(line[i]);
      EXPECT_LT(byType[line[i - 1]].baseHp, byType[line[i]].baseHp) << CharacterName(line[i]);
    }
}

TEST(AuthoredRoster, WeakOpponentsAreRealCharactersOfRankOne) {
  Engine engine(EngineConfig::Headless(3));
  engine.Provide<SettingsStore>(std::make_shared<FakeStore>());
  const HeroDataStore roster = LoadRoster(DefaultRosterPath());
  // The pick is random, so a single draw would prove little.
  for (int i = 0; i < 200; ++i) {
    const CHARACTER_TYPE t = HeroData::GetRandomWeakHero(engine, roster);
    ASSERT_NE(t, MAX);
    EXPECT_EQ(HeroData::InitHeroFromData(t, roster).LEVEL, 1) << CharacterName(t);
  }
}

TEST_F(RosterFile, ErrorsNameTheFileThePathAndTheProblem) {
  // The authored rows are numbered 0 to 54, so a row pushed onto the list is reported as
  // /listHero/55.
  const json good = AuthoredRoster();
  auto edited = [&](const std::function<void(json&)>& edit) {
    // Each edit works on its own copy, so one case's damage never carries into the next.
    json j = good;
    edit(j);
    return j.dump();
  };
  struct Case {
    std::string text;
    // Only a part of the error is matched, so whatever precedes the file name, such as the
    // temporary folder, doesn't matter.
    std::string message;
  } cases[] = {
      {"{\"listHero\": [", "roster.json: not valid JSON"},
      {"{\"listHero\": [{\"baseHp\": 1e400}]}",
       "roster.json: /listHero/0/baseHp: number 1e400 is out of range"},
      {"{}", "roster.json: /: missing key \"listHero\""},
      {edited([](json& j) { j["heroes"] = 1; }), "roster.json: /: unknown key \"heroes\""},
      {"{\"listHero\": {}}", "roster.json: /listHero: expected an array"},
      {edited([](json& j) { j["listHero"][0] = 3; }), "roster.json: /listHero/0: expected an object"},
      {edited([](json& j) { j["listHero"][3].erase("baseHp"); }),
       "roster.json: /listHero/3: missing key \"baseHp\""},
      {edited([](json& j) { j["listHero"][3]["speed"] = 15; }),
       "roster.json: /listHero/3: unknown key \"speed\""},
      {edited([](json& j) { j["listHero"][3]["baseHp"] = "lots"; }),
       "roster.json: /listHero/3/baseHp: expected an integer"},
      {edited([](json& j) { j["listHero"][3]["rank"] = 2.5; }),
       "roster.json: /listHero/3/rank: expected an integer"},
      {edited([](json& j) { j["listHero"][3]["effectStyle"] = 2; }),
       "roster.json: /listHero/3/effectStyle: expected a text"},
      {edited([](json& j) { j["listHero"][3]["effectStyle"] = "RED"; }),
       "roster.json: /listHero/3/effectStyle: unknown effect colour \"RED\""},
      {edited([](json& j) { j["listHero"][3]["ultimate1Index"] = "SPIRITBOMB"; }),
       "roster.json: /listHero/3/ultimate1Index: unknown first ultimate \"SPIRITBOMB\""},
      {edited([](json& j) { j["listHero"][3]["ultimate2Index"] = "kame"; }),
       "roster.json: /listHero/3/ultimate2Index: unknown second ultimate \"kame\""},
      {edited([](json& j) { j["listHero"][3]["heroType"] = "Goku"; }),
       "roster.json: /listHero/3/heroType: unknown character \"Goku\""},
      {edited([](json& j) { j["listHero"][3]["baseSp"] = 150; }),
       "roster.json: /listHero/3/baseSp: 150 is outside 0 to 100"},
      {edited([](json& j) { j["listHero"][3]["baseHp"] = 0; }),
       "roster.json: /listHero/3/baseHp: 0 is outside"},
      {edited([](json& j) { j["listHero"].push_back(j["listHero"][7]); }),
       "roster.json: /listHero/55/heroType: \"Vegeta\" already has a row at /listHero/7"},
      {edited([](json& j) { j["listHero"].push_back(j["listHero"][54]); }),
       "roster.json: /listHero/55/heroType: \"MAX\" already has a row at /listHero/54"},
      {edited([](json& j) {
         auto& list = j["listHero"];
         // The later row goes first: erasing row 5 first would move row 53 down to 52. The message
         // still names them in roster order, Kame before Whis.
         list.erase(list.begin() + 53);
         list.erase(list.begin() + 5);
       }),
       "roster.json: /listHero: no row for Kame, Whis"},
  };
  for (const Case& c : cases) {
    const std::string error = ErrorOf(c.text);
    EXPECT_NE(error.find(c.message), std::string::npos) << "got: " << error << "\nwanted: " << c.message;
  }
  // The unedited text must load, which shows that the errors above come from the edits and not
  // from writing the JSON out again.
  EXPECT_EQ(ErrorOf(good.dump()), "no error");
}

TEST_F(RosterFile, LoadsWithoutADefaultRowAndKeepsFileOrder) {
  json j = AuthoredRoster();
  auto& list = j["listHero"];
  // Relies on the default row being the last one in the authored file.
  list.erase(list.end() - 1);  // the MAX row
  std::reverse(list.begin(), list.end());
  const HeroDataStore roster = LoadRoster(Write(j.dump()));
  ASSERT_EQ(roster.listHero.size(), 54u);
  EXPECT_EQ(roster.listHero.front().heroType, Whis);
  EXPECT_EQ(roster.listHero.back().heroType, GOKU0);
}

TEST_F(RosterFile, MissingFileNamesIt) {
  try {
    // Nothing has been written in this test, so the fixture's folder is still empty.
    LoadRoster(dir / "roster.json");
    FAIL() << "loaded a missing file";
  } catch (const ContentError& e) {
    EXPECT_NE(std::string(e.what()).find("roster.json: cannot open"), std::string::npos) << e.what();
  }
}

TEST_F(RosterFile, PrintsOneLinePerRowOrAnErrorWithCodeOne) {
  std::ostringstream out, err;
  ASSERT_EQ(PrintRoster(DefaultRosterPath(), out, err), 0) << err.str();
  EXPECT_EQ(err.str(), "");
  std::vector<std::vector<std::string>> lines;
  std::istringstream text(out.str());
  // Splitting on whitespace makes the check independent of column widths.
  for (std::string line; std::getline(text, line);) {
    std::istringstream words(line);
    lines.emplace_back();
    for (std::string w; words >> w;) lines.back().push_back(w);
  }
  ASSERT_EQ(lines.size(), 55u);  // a heading and the 54 characters (the default row is none)
  // The type serves as a row index, which holds only while the file lists its rows in type order;
  // the next line checks that.
  const HeroDataBase vegeta = HeroDataStore(LoadRoster(DefaultRosterPath())).listHero[Vegeta];
  ASSERT_EQ(vegeta.heroType, Vegeta);
  EXPECT_EQ(lines[1 + Vegeta],
            (std::vector<std::string>{
                "7", "Vegeta", std::to_string(vegeta.rank), std::to_string(vegeta.baseHp),
                std::to_string(vegeta.baseSp), std::to_string(vegeta.baseDamage),
                std::string(Ultimate1Name(vegeta.ultimate1Index)), std::to_string(vegeta.ultimate1Damage),
                std::to_string(vegeta.ultimate1Sp), std::string(Ultimate2Name(vegeta.ultimate2Index)),
                std::to_string(vegeta.ultimate2Damage), std::to_string(vegeta.ultimate2Sp),
                std::string(EffectStyleName(vegeta.effectStyle))}));
  // at() throws on a line with fewer than two words instead of reading past its end.
  for (const auto& line : lines) EXPECT_NE(line.at(1), "MAX");
  EXPECT_EQ(lines.back()[1], "Whis");

  std::ostringstream badOut, badErr;
  // An empty list is well formed, so the complaint is about absent rows, and nothing may be
  // printed before it.
  EXPECT_EQ(PrintRoster(Write("{\"listHero\": []}"), badOut, badErr), 1);
  EXPECT_EQ(badOut.str(), "");
  EXPECT_NE(badErr.str().find("roster.json: /listHero: no row for GOKU0"), std::string::npos) << badErr.str();
}

TEST_F(RosterFile, TheProgramExitsWithCodeOneOnABadRoster) {
  // The returned path isn't needed, because the program is pointed at the folder through
  // VORLIX_CONTENT.
  Write("{\"listHero\": [{\"heroType\": \"Goku\"}]}");
  const fs::path errFile = dir / "err.txt";
  // Standard error goes to a file because std::system hands back only a status. The single quotes
  // keep paths with spaces whole.
  const std::string command = "VORLIX_CONTENT='" + dir.string() +
                              "' '" VORLIX_BINARY "' roster >/dev/null 2>'" + errFile.string() + "'";
  const int status = std::system(command.c_str());
  // The status is a packed wait status, and its exit code is meaningful only after a normal exit.
  // A shell that can't find the program gives 127, so that isn't mistaken for the expected 1.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
  std::ifstream in(errFile);
  const std::string err((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(err.find("roster.json: /listHero/0/heroType: unknown character \"Goku\""), std::string::npos)
      << err;

  const std::string good = "'" VORLIX_BINARY "' roster >/dev/null";
  // A status of 0 already means a normal exit with code 0, so it needs no unpacking.
  EXPECT_EQ(std::system(good.c_str()), 0);
}

}  // namespace
}  // namespace vorlix
