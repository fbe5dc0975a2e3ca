// The stage list of content/stages.json: every fault refused with its place, and the game's own
// list drawn, named and used by the versus panel and the tournament.
#include <gtest/gtest.h>

#include <fstream>

#include "ServicesTestSupport.h"
#include "data/Stages.h"
#include "data/Strings.h"
#include "platform/core/ContentReader.h"
#include "scenes/GameContent.h"
#include "scenes/StageTemplates.h"

namespace vorlix {
namespace {

TEST(Stages, AWrongListIsRefusedWithItsPlace) {
  struct Case {
    const char* name;
    const char* text;
    // Text the error message must contain: the path of the faulty value inside the JSON, or just
    // the key's name for an unknown key.
    const char* where;
  };
  // Each list breaks one rule. Indexes in the paths count from 0 while ids start at 1, so the
  // repeated id in the second entry is reported at /stages/1/id.
  const Case cases[] = {
      {"Empty", R"({"stages": [], "tournamentStage": 1})", "/stages"},
      {"IdPastTheList", R"({"stages": [{"id": 2, "name": "a"}], "tournamentStage": 1})", "/stages/0/id"},
      {"Twice", R"({"stages": [{"id": 1, "name": "a"}, {"id": 1, "name": "b"}], "tournamentStage": 1})",
       "/stages/1/id"},
      {"NoName", R"({"stages": [{"id": 1}], "tournamentStage": 1})", "/stages/0"},
      {"UnknownKey", R"({"stages": [{"id": 1, "name": "a", "sky": 3}], "tournamentStage": 1})", "sky"},
      {"TournamentElsewhere", R"({"stages": [{"id": 1, "name": "a"}], "tournamentStage": 2})",
       "/tournamentStage"},
  };
  testing::TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The temporary stream closes at the end of this statement, so the text is on disk before Load
    // reads it; trunc drops the previous case's text.
    std::ofstream(dir.path() / "stages.json", std::ios::trunc) << c.text;
    try {
      StageList::Load(dir.path() / "stages.json");
      // Not fatal, so the remaining cases still run after a wrongly accepted list.
      ADD_FAILURE() << "accepted";
    } catch (const ContentError& e) {
      EXPECT_NE(std::string(e.what()).find("stages.json"), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find(c.where), std::string::npos) << e.what();
    }
  }
}

TEST(Stages, TheGamesListIsDrawnAndNamedInBothLanguages) {
  const auto content = GameContent::Shared(VORLIX_CONTENT_DIR);
  const StageList& list = content->stages;
  ASSERT_EQ(list.Count(), kStageLooks) << "every drawn stage is offered, and only those";
  for (const StageEntry& stage : list.stages) {
    EXPECT_TRUE(content->strings.Has(stage.name)) << stage.name;
    // A Chinese text identical to the stage's own name counts as not translated.
    EXPECT_NE(content->strings.Get(stage.name, Language::Chinese), stage.name);
  }
  // The tournament uses this id, so it must be one the list offers.
  EXPECT_TRUE(list.Has(list.tournamentStage));
}

}  // namespace
}  // namespace vorlix
