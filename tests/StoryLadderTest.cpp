// The authored story ladder (content/story.json) and the checks that keep a broken ladder from
// reaching the story screen.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "ServicesTestSupport.h"
#include "data/RosterLoader.h"
#include "modes/StoryLadder.h"
#include "platform/core/ContentReader.h"
#include "platform/core/Paths.h"

namespace vorlix {
namespace {

using nlohmann::json;
using testing::TempDir;

std::filesystem::path AuthoredPath() {
  return ContentDir() / "story.json";
}

TEST(AuthoredStoryLadder, FortyOpponentsGrowingStrongerWithABossEveryFifthLevel) {
  const StoryLadder ladder = StoryLadder::Load(AuthoredPath());
  ASSERT_EQ(ladder.listLevel.size(), 40u);
  // Ranks come from the roster rather than the ladder. A ladder character missing from the roster
  // reads as rank 0 through operator[], so it fails the comparison below once a ranked opponent
  // has come before it.
  std::map<CHARACTER_TYPE, int> rank;
  for (const HeroDataBase& h : LoadRoster(DefaultRosterPath()).listHero) rank[h.heroType] = h.rank;

  std::set<CHARACTER_TYPE> seen;
  int lastRank = 0;
  for (const StoryLevel& level : ladder.listLevel) {
    SCOPED_TRACE("level " + std::to_string(level.levelIndex));
    EXPECT_TRUE(seen.insert(level.heroType).second) << CharacterName(level.heroType) << " comes twice";
    // Equal ranks may follow each other; only a drop fails.
    EXPECT_GE(rank[level.heroType], lastRank) << "a weaker opponent after a stronger one";
    lastRank = rank[level.heroType];
    EXPECT_EQ(level.isBoss, level.levelIndex % 5 == 0);
    // One line in English, then the same in Chinese.
    const auto split = level.textDes.find("\\n");
    // The separator is two characters, a backslash and an n, not a real line break. This has to be
    // an ASSERT, because the next check searches from split + 2, which means nothing when no
    // separator was found.
    ASSERT_NE(split, std::string::npos) << level.textDes;
    EXPECT_EQ(level.textDes.find("\\n", split + 2), std::string::npos) << level.textDes;
    // The separator's position equals the byte length of the English line before it, so 44 is the
    // longest line allowed.
    EXPECT_LE(split, 44u) << "the English line must fit the intro panel: " << level.textDes;
  }
  EXPECT_LE(ladder.listLevel.front().difficultyLevel, 1);
  EXPECT_EQ(ladder.listLevel.back().difficultyLevel, 10);
  // Each level is compared with the one five places earlier, so level 6 must pay more than level 1
  // and level 7 more than level 2. Neighbouring levels are free to pay less than the one before.
  for (std::size_t i = 5; i < ladder.listLevel.size(); ++i)
    EXPECT_GT(ladder.listLevel[i].coinBase, ladder.listLevel[i - 5].coinBase) << "level " << i + 1;

  // A reward character must be worth having: none the player owns from the start.
  for (const std::string& picture : ladder.listImageReward) {
    EXPECT_NE(picture, "GOKU0");
    EXPECT_NE(picture, "Kirrilin");
  }
}

class StoryLadderFile : public ::testing::Test {
 protected:
  // Parses the file anew on each call, so a test can edit its copy without spoiling the next one.
  static json Authored() {
    std::ifstream in(AuthoredPath());
    return json::parse(in);
  }
  // Writes the edited ladder to a temporary file and loads it from there, returning the loader's
  // message, or "no error" when it loads. The file keeps the name story.json because one expected
  // message begins with it. Only ContentError is caught; another exception fails the test.
  std::string ErrorOf(const json& j) {
    const auto file = dir.path() / "story.json";
    testing::WriteText(file, j.dump());
    try {
      StoryLadder::Load(file);
    } catch (const ContentError& e) {
      return e.what();
    }
    return "no error";
  }
  TempDir dir;
};

TEST_F(StoryLadderFile, RefusesABrokenLadderNamingWhereAndWhy) {
  struct Case {
    const char* what;
    std::function<void(json&)> edit;
    const char* message;
  };
  // Paths in the messages count from 0 while levels count from 1, so /listLevel/3 is level 4. Coin
  // rewards belong to levels 5, 15, 25 and 35 and pictures to levels 10, 20, 30 and 40, so erasing
  // element 3 takes away the reward of level 35 or of level 40.
  const Case cases[] = {
      {"a level out of order", [](json& j) { j["listLevel"][3]["levelIndex"] = 5; },
       "story.json: /listLevel/3/levelIndex: expected 4"},
      {"an unknown character", [](json& j) { j["listLevel"][0]["heroType"] = "Nobody"; },
       "/listLevel/0/heroType: unknown character \"Nobody\""},
      {"no particular character", [](json& j) { j["listLevel"][0]["heroType"] = "MAX"; },
       "/listLevel/0/heroType: unknown character \"MAX\""},
      {"a difficulty past 10", [](json& j) { j["listLevel"][2]["difficultyLevel"] = 11; },
       "/listLevel/2/difficultyLevel: 11 is outside 0 to 10"},
      {"a negative coin base", [](json& j) { j["listLevel"][2]["coinBase"] = -1; },
       "/listLevel/2/coinBase: -1 is outside"},
      {"an empty intro line", [](json& j) { j["listLevel"][1]["textDes"] = ""; },
       "/listLevel/1/textDes: the intro line is empty"},
      {"a boss flag of the wrong type", [](json& j) { j["listLevel"][4]["isBoss"] = 1; },
       "/listLevel/4/isBoss: expected true or false"},
      {"an unknown field", [](json& j) { j["listLevel"][0]["voice"] = "x"; }, "/listLevel/0"},
      {"a level past 40",
       [](json& j) {
         json extra = j["listLevel"][39];
         // Index 41 fits the new last position, so the level count is what gets refused and not
         // the order.
         extra["levelIndex"] = 41;
         j["listLevel"].push_back(extra);
       },
       "/listLevel: expected 1 to 40 levels, not 41"},
      {"no levels", [](json& j) { j["listLevel"] = json::array(); },
       "/listLevel: expected 1 to 40 levels, not 0"},
      {"a coin reward missing", [](json& j) { j["listCoinReward"].erase(3); },
       "/listCoinReward: no coin reward for level 35 (element 3)"},
      {"a coin reward of nothing", [](json& j) { j["listCoinReward"][1] = 0; },
       "/listCoinReward/1: a coin reward must be above 0"},
      {"a character picture missing", [](json& j) { j["listImageReward"].erase(3); },
       "/listImageReward: no picture for the character reward of level 40 (element 3)"},
      {"the picture of somebody else", [](json& j) { j["listImageReward"][1] = "Cell"; },
       "/listImageReward/1: \"Cell\" is not the avatar of level 20's opponent"},
      {"no reward lists", [](json& j) { j.erase("listCoinReward"); }, "missing key \"listCoinReward\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Every case starts from the intact ladder, so its edit is the only defect.
    json j = Authored();
    c.edit(j);
    const std::string error = ErrorOf(j);
    EXPECT_NE(error.find(c.message), std::string::npos) << "got: " << error << "\nwanted: " << c.message;
  }
}

TEST_F(StoryLadderFile, AShortLadderNeedsOnlyTheRewardsItReaches) {
  json j = Authored();
  j["listLevel"].erase(j["listLevel"].begin() + 12, j["listLevel"].end());  // levels 1 to 12
  // Twelve levels pass level 5 and level 10, so one coin reward and one picture are enough.
  j["listCoinReward"] = {700};
  j["listImageReward"] = {"Raditz"};
  EXPECT_EQ(ErrorOf(j), "no error");
  j["listLevel"].push_back(Authored()["listLevel"][12]);
  j["listLevel"].push_back(Authored()["listLevel"][13]);
  j["listLevel"].push_back(Authored()["listLevel"][14]);  // level 15 wants a second coin reward
  EXPECT_NE(ErrorOf(j).find("no coin reward for level 15"), std::string::npos) << ErrorOf(j);
}

}  // namespace
}  // namespace vorlix
