// The online mode through the whole game against a real loopback backend: the menu's button and its
// opponent rule, the loading scene's search filling the opponent's card, the fight showing the received
// profile, and the results (a quit counted as a loss) posted only for a player who logged in.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "BackendTestServer.h"
#include "ShellGame.h"
#include "data/HeroData.h"
#include "data/Manager.h"
#include "fight/GameManager.h"
#include "fight/MatchParameters.h"
#include "platform/net/Reachability.h"
#include "platform/render/UIImage.h"
#include "platform/render/UIText.h"
#include "scenes/GameContent.h"
#include "services/ServicesManager.h"
#include "ui/MenuOnline.h"
#include "ui/Setting.h"

namespace vorlix {
namespace {

using testing::BackendTestServer;

class OnlineMode : public ::testing::Test {
 public:
  void SetUp() override {
    ASSERT_TRUE(server.Start());
    testing::WriteText(dir.path() / "vorlix.json", R"({"backend_url":")" + server.BaseUrl() + R"("})");
    game = std::make_unique<testing::ShellGame>(dir.path());
    Manager::Instance(game->engine()).flagAtlas = &flags;
  }
  void TearDown() override { game.reset(); }
  MatchParameters& Match() { return MatchParameters::Of(game->engine()); }
  /// Steps until the backend has had `n` script requests (and a few frames more for the answers).
  bool UntilScriptRequests(std::size_t n) {
    const bool got = Until([&] { return server.ScriptRequests().size() >= n; }, 1500);
    Frames(10);
    return got;
  }
  /// Frames that last about as long in real time, so loopback answers arrive as they would in play.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      game->Frames(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  bool Until(const std::function<bool()>& pred, int maxFrames) {
    for (int i = 0; i < maxFrames && !pred(); ++i) Frames(1);
    return pred();
  }
  bool UntilScene(const std::string& name, int maxFrames) {
    return Until([&] { return game->SceneName() == name; }, maxFrames);
  }
  /// Steps until the device reports the backend's probe page reachable.
  bool UntilOnline() {
    auto* reach = game->engine().Find<Reachability>();
    return Until([&] { return reach->Current() == Reachability::Status::ReachableViaNetwork; }, 1000);
  }

  BackendTestServer server;
  testing::TempDir dir;
  NamedSpriteSet flags{"vn", "us"};
  std::unique_ptr<testing::ShellGame> game;
};

// The first three online fights of an install are against a weak hero at difficulty 0.
TEST_F(OnlineMode, TheFirstThreeFightsDrawAWeakOpponentThenAnyAtTwoToTen) {
  Engine& e = game->engine();
  const HeroDataStore& roster = GameContent::Of(e).roster;
  for (int fight = 1; fight <= 12; ++fight) {
    MenuOnline::DrawOnlineOpponent(e, roster);
    EXPECT_EQ(game->store().GetInt("quick_bt", 0), fight);
    if (fight <= 3) {
      EXPECT_EQ(Match().difficultyLevel, 0) << fight;
      const HeroDataBase* row = nullptr;
      for (const auto& r : roster.listHero)
        if (r.heroType == Match().enemyType) row = &r;
      ASSERT_NE(row, nullptr);
      EXPECT_LE(row->rank, 1) << fight;
    } else {
      EXPECT_GE(Match().difficultyLevel, 2) << fight;
      EXPECT_LE(Match().difficultyLevel, 10) << fight;
    }
  }
}

TEST_F(OnlineMode, TheSearchFillsTheOpponentsCardAndTheFightWearsTheProfile) {
  game->engine().LoadSceneNow("Menu");
  ASSERT_TRUE(UntilOnline());
  game->Click("btnPlay");
  game->Click("btnOnline");
  ASSERT_TRUE(UntilScene("Loading", 50));
  EXPECT_EQ(Match().gameMode, GAME_MODE::QUICK_MODE);
  EXPECT_EQ(game->store().GetInt("quick_bt", 0), 1);
  ASSERT_TRUE(UntilScriptRequests(1));
  EXPECT_EQ(server.ScriptRequests().back().Action(), "get_opponent");
  ASSERT_TRUE(Until([&] { return !Manager::Instance(game->engine()).enemyOnline.name.empty(); }, 200));
  ServicesManager* services = ServicesManager::Existing(game->engine());
  ASSERT_NE(services, nullptr);
  ASSERT_NE(services->name, nullptr);
  EXPECT_EQ(services->name->text, "Linh");
  EXPECT_EQ(services->flag->sprite, "vn");
  EXPECT_EQ(Manager::Instance(game->engine()).enemyOnline.name, "Linh");

  ASSERT_TRUE(UntilScene("GamePlay", 600));
  Frames(5);
  auto* match = game->engine().FindObjectOfType<GameManager>();
  ASSERT_NE(match, nullptr);
  EXPECT_EQ(match->textNamePlayer2->text, "Linh");
  EXPECT_EQ(match->spriteEnermy->sprite, "char_default");  // no picture was handed out
}

TEST_F(OnlineMode, TheMenuShowsTheStoredProfileOfAPlayerWhoLoggedIn) {
  game->engine().LoadSceneNow("Menu");
  Frames(3);
  auto* corner = game->engine().FindObjectOfType<MenuOnline>();
  ASSERT_NE(corner, nullptr);
  ASSERT_NE(corner->panelProfileFacebook, nullptr);
  EXPECT_TRUE(corner->btnLoginFacebook->activeSelf());
  EXPECT_FALSE(corner->panelProfileFacebook->activeSelf());

  game->store().SetInt("auto_login", 1);
  game->store().SetString("fb_name", "Ana");
  game->store().SetString("country_code", "VN");
  game->engine().LoadSceneNow("Menu");
  ASSERT_TRUE(UntilOnline());
  Frames(3);
  corner = game->engine().FindObjectOfType<MenuOnline>();
  EXPECT_FALSE(corner->btnLoginFacebook->activeSelf());
  EXPECT_TRUE(corner->panelProfileFacebook->activeInHierarchy());
  EXPECT_EQ(corner->fbName->text, "Ana");
  EXPECT_EQ(corner->imgFlag->sprite, "vn");
}

TEST_F(OnlineMode, AFailedSearchLeavesTheFightAgainstEnemy) {
  server.Set([](auto& s) { s.scriptStatus = 503; });
  Match().gameMode = GAME_MODE::QUICK_MODE;
  Match().heroType = GOKU0;
  Match().enemyType = Piccolo;
  game->engine().LoadSceneNow("Loading");
  // The search lasts at least four seconds of frames, far longer than a loopback answer.
  EXPECT_TRUE(
      Until([&] { return game->engine().log().Contains("Loi roi. k load duoc data enemy online !"); }, 200));
  ASSERT_TRUE(UntilScene("GamePlay", 800));
  Frames(5);
  auto* match = game->engine().FindObjectOfType<GameManager>();
  ASSERT_NE(match, nullptr);
  EXPECT_EQ(match->textNamePlayer2->text, "ENEMY");
}

TEST_F(OnlineMode, QuittingCountsALossAndIsPostedOnlyForAPlayerWhoLoggedIn) {
  Match().gameMode = GAME_MODE::QUICK_MODE;
  Match().heroType = Vegeta;
  Match().enemyType = Piccolo;
  game->engine().LoadSceneNow("GamePlay");
  Frames(5);
  auto* pause = game->engine().FindObjectOfType<Setting>(true);
  ASSERT_NE(pause, nullptr);
  pause->OnQuitOnlineMode();
  Frames(20);
  const Manager& m = Manager::Instance(game->engine());
  EXPECT_EQ(m.dataTracking.total, 1);
  EXPECT_EQ(m.dataTracking.totalWin, 0);
  EXPECT_TRUE(server.ScriptRequests().empty());  // never logged in: nothing posted

  game->store().SetString("fb_userID", "u-8");
  game->engine().LoadSceneNow("GamePlay");
  Frames(5);
  game->engine().FindObjectOfType<Setting>(true)->OnQuitOnlineMode();
  ASSERT_TRUE(UntilScriptRequests(1));
  Frames(50);
  const auto post = server.ScriptRequests().back();
  EXPECT_EQ(post.Action(), "post_online_mode");
  EXPECT_EQ(post.Field("userID"), "u-8");
  EXPECT_EQ(post.Field("total"), "2");
  EXPECT_EQ(post.Field("totalwin"), "0");
  EXPECT_EQ(post.Field("top_character"), "Vegeta");
}

}  // namespace
}  // namespace vorlix
