// The economy's authored tables (content/economy.json): a wrong value in any table stops start-up
// naming the file, the place inside it and what is wrong; the tables are read once per process and
// shared by every game context.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "ServicesTestSupport.h"
#include "data/Economy.h"
#include "platform/core/ContentReader.h"
#include "platform/core/Engine.h"
#include "platform/core/Paths.h"
#include "scenes/GameContent.h"

namespace vorlix {
namespace {

using nlohmann::json;
using testing::TempDir;

std::filesystem::path AuthoredPath() {
  return ContentDir() / "economy.json";
}

// Tests start from the real tables, change them in memory and load the result from a temporary
// folder, so the authored file stays untouched. The test framework builds a new fixture, and with
// it a new folder, for each test.
class EconomyFile : public ::testing::Test {
 protected:
  // Parses the file again on every call, so a caller may edit the result freely without affecting
  // the next case.
  static json Authored() {
    std::ifstream in(AuthoredPath());
    return json::parse(in);
  }
  // Writes the tables out, loads them and returns the refusal's message, or "no error" when they
  // are accepted. Another kind of exception is not caught here and fails the test, so a refusal
  // has to be a ContentError.
  std::string ErrorOf(const json& j) {
    const auto file = dir.path() / "economy.json";
    testing::WriteText(file, j.dump());
    try {
      // Load is used rather than Shared because the same path is rewritten for each case and has
      // to be read afresh.
      Economy::Load(file);
    } catch (const ContentError& e) {
      return e.what();
    }
    return "no error";
  }
  TempDir dir;
};

TEST_F(EconomyFile, TheAuthoredTablesAreAccepted) {
  // The baseline for the cases below: the authored tables survive being written out and read back,
  // so an error there comes from the edit.
  EXPECT_EQ(ErrorOf(Authored()), "no error");
}

TEST_F(EconomyFile, RefusesAWrongValueInEveryTableNamingWhereAndWhy) {
  struct Case {
    const char* what;
    std::function<void(json&)> edit;
    // A fragment the error must contain. Some rows give just the place, and most range checks stop
    // at "1 to", so an upper limit can change without touching the row.
    const char* message;
  };
  // Places count from 0, as in the messages: erasing entry 6 of the seven-day calendar removes its
  // last day and leaves 6. Several rows sit right at a limit, such as 0 where the smallest allowed
  // value is 1.
  const Case cases[] = {
      // the login calendar
      {"a short calendar", [](json& j) { j["calendar"].erase(6); },
       "economy.json: /calendar: expected 7 entries, found 6"},
      {"a day with coins and a hero", [](json& j) { j["calendar"][0]["hero"] = "Vegeta"; },
       "economy.json: /calendar/0: expected exactly one of \"coins\" and \"hero\""},
      {"a day with nothing", [](json& j) { j["calendar"][2] = json::object(); },
       "/calendar/2: expected exactly one of"},
      {"a day of no coins", [](json& j) { j["calendar"][4]["coins"] = 0; },
       "/calendar/4/coins: 0 is outside 1 to"},
      {"an unknown calendar hero", [](json& j) { j["calendar"][1]["hero"] = "Nobody"; },
       "/calendar/1/hero: unknown character \"Nobody\""},
      {"no particular calendar hero", [](json& j) { j["calendar"][1]["hero"] = "MAX"; },
       "/calendar/1/hero: unknown character \"MAX\""},
      {"an unknown key in a day", [](json& j) { j["calendar"][3]["pet"] = "Puar"; }, "/calendar/3"},
      // the quests
      {"a quest that counts the wrong thing",
       [](json& j) { j["achievements"][1]["counter"] = "CountWinStory"; },
       "/achievements/1/counter: entry 1 counts \"CountWinBattle\", not \"CountWinStory\""},
      {"a daily quest list one short", [](json& j) { j["dailyQuests"].erase(9); },
       "/dailyQuests: expected 10 entries, found 9"},
      {"a target of nothing", [](json& j) { j["dailyQuests"][3]["target"] = 0; },
       "/dailyQuests/3/target: 0 is outside 1 to"},
      {"a reward as text", [](json& j) { j["achievements"][5]["reward"] = "6000"; },
       "/achievements/5/reward: expected an integer"},
      {"a quest without words", [](json& j) { j["achievements"][0]["text"] = ""; },
       "/achievements/0/text: expected a text"},
      // the hero shop
      {"a price list one short", [](json& j) { j["heroShop"]["coinPriceByRank"].erase(4); },
       "/heroShop/coinPriceByRank: expected 5 entries, found 4"},
      {"a free hero", [](json& j) { j["heroShop"]["coinPriceByRank"][2] = 0; },
       "/heroShop/coinPriceByRank/2: 0 is outside 1 to"},
      {"no adverts to unlock", [](json& j) { j["heroShop"]["advertsByRank"][0] = 0; },
       "/heroShop/advertsByRank/0: 0 is outside 1 to 50"},
      {"an upgrade price as text", [](json& j) { j["heroShop"]["upgradePrice"] = "3000"; },
       "/heroShop/upgradePrice: expected an integer"},
      {"a fractional upgrade price", [](json& j) { j["heroShop"]["upgradePrice"] = 2999.5; },
       "/heroShop/upgradePrice: expected an integer"},
      // the slot machine
      {"a negative spin price", [](json& j) { j["slotMachine"]["spinPrice"] = -1500; },
       "/slotMachine/spinPrice: -1500 is outside 1 to"},
      {"an unknown prize", [](json& j) { j["slotMachine"]["prizeHero"] = "Freezer"; },
       "/slotMachine/prizeHero: unknown character \"Freezer\""},
      {"no prize spins", [](json& j) { j["slotMachine"].erase("prizeSpins"); },
       "/slotMachine: missing key \"prizeSpins\""},
      // the pets
      {"an unknown pet", [](json& j) { j["petAdverts"]["Bulma"] = 2; }, "/petAdverts"},
      {"a pet left out", [](json& j) { j["petAdverts"].erase("Kolin"); },
       "/petAdverts: missing key \"Kolin\""},
      {"a pet for no adverts", [](json& j) { j["petAdverts"]["Puar"] = 0; },
       "/petAdverts/Puar: 0 is outside 1 to 50"},
      // the free coins
      {"no free coins", [](json& j) { j["freeCoins"] = json::array(); },
       "/freeCoins: expected at least one entry"},
      {"a free coin of nothing", [](json& j) { j["freeCoins"][1] = 0; }, "/freeCoins/1: 0 is outside 1 to"},
      {"free coins as one number", [](json& j) { j["freeCoins"] = 300; },
       "/freeCoins: expected an object or an array"},
      // the tournament pool
      {"a fighter twice in the pool", [](json& j) { j["tournamentPool"][5] = "GOKU0"; },
       "/tournamentPool/5: \"GOKU0\" is already in the pool"},
      {"a pool too small for the draw",
       [](json& j) {
         // A reference, so the erasing reaches the document itself. Fighters are dropped from the
         // end until 25 remain, one below the required 26, which tests the limit exactly and adds
         // no duplicate or unknown name.
         json& pool = j["tournamentPool"];
         while (pool.size() > 25) pool.erase(pool.size() - 1);
       },
       "/tournamentPool: expected at least 26 characters, found 25"},
      {"an unknown fighter in the pool", [](json& j) { j["tournamentPool"][0] = "Nobody"; },
       "/tournamentPool/0: unknown character \"Nobody\""},
      // the file as a whole
      {"an unknown table", [](json& j) { j["stagePrices"] = json::array(); }, "economy.json: /"},
      {"a table left out", [](json& j) { j.erase("calendar"); }, "economy.json: /: missing key \"calendar\""},
  };
  for (const Case& c : cases) {
    // Adds the row's description to a failure, since the cases share the same expectation.
    SCOPED_TRACE(c.what);
    // A fresh copy for each row keeps one wrong value from hiding the next.
    json j = Authored();
    c.edit(j);
    const std::string error = ErrorOf(j);
    EXPECT_NE(error.find(c.message), std::string::npos) << "got: " << error << "\nwanted: " << c.message;
  }
}

TEST_F(EconomyFile, AMissingFileStopsWithItsName) {
  try {
    // The folder is new and nothing has been written to it, so the path is valid but the file does
    // not exist.
    Economy::Load(dir.path() / "economy.json");
    FAIL() << "a missing file was accepted";
  } catch (const ContentError& e) {
    EXPECT_NE(std::string(e.what()).find("economy.json"), std::string::npos) << e.what();
  }
}

TEST_F(EconomyFile, TheContentOfTheGameStopsOnABrokenEconomy) {
  // A copy of the game's content with one wrong price: loading it as a whole refuses it too.
  const auto copy = dir.path() / "content";
  // The copy has to be recursive to bring subfolders along. With the rest of the content intact,
  // the changed price is the one reason to refuse it.
  std::filesystem::copy(ContentDir(), copy, std::filesystem::copy_options::recursive);
  json j = Authored();
  j["slotMachine"]["spinPrice"] = "cheap";
  testing::WriteText(copy / "economy.json", j.dump());
  try {
    // Loads from the copy's own path, so the result does not depend on the shared content other
    // tests use.
    GameContent::Load(copy);
    FAIL() << "the broken economy was accepted";
  } catch (const ContentError& e) {
    // The full place and reason must come through the outer loader, not just a note that the
    // economy failed.
    EXPECT_NE(std::string(e.what()).find("economy.json: /slotMachine/spinPrice: expected an integer"),
              std::string::npos)
        << e.what();
  }
}

// ---- read once, shared ----

TEST(SharedContent, EveryGameContextOfTheProcessSharesOneReadOnlyCopy) {
  std::shared_ptr<const GameContent> seen[4];
  std::vector<std::thread> threads;
  // Four threads ask at about the same time, to catch a first read that happens twice. Each writes
  // to its own slot, so the threads share nothing here but the call under test.
  for (auto& slot : seen) threads.emplace_back([&slot] { slot = GameContent::Shared(ContentDir()); });
  // The slots may be read only after the threads have finished writing them.
  for (std::thread& t : threads) t.join();
  // Compares addresses, not contents: two separate parses would hold equal values and still fail
  // here.
  for (const auto& c : seen) EXPECT_EQ(c.get(), seen[0].get()) << "parsed more than once";
  // The economy inside the content and the one requested by its path must be the same object,
  // whichever way a caller reaches it.
  EXPECT_EQ(seen[0]->economy.get(), Economy::Shared(AuthoredPath()).get()) << "the economy read twice";

  Engine a(EngineConfig::Headless(1)), b(EngineConfig::Headless(2));
  InstallGameContent(a, seen[0]);
  // The second engine asks for the content anew instead of being handed seen[0], so the equal
  // addresses below show that a later request also gets the existing copy.
  InstallGameContent(b, GameContent::Shared(ContentDir()));
  EXPECT_EQ(&GameContent::Of(a), &GameContent::Of(b));
  EXPECT_EQ(&Economy::Of(a), &Economy::Of(b));
}

}  // namespace
}  // namespace vorlix
