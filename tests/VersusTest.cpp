// The versus setup on the menu: the tabs, the two sides' choices with the lock check, the stage and
// difficulty rows, and what the fight button writes into the match.
#include <gtest/gtest.h>

#include "ShellGame.h"
#include "data/Constant.h"
#include "fight/MatchParameters.h"
#include "modes/Versus.h"
#include "platform/core/Engine.h"
#include "platform/render/UIImage.h"
#include "platform/render/UIRect.h"

namespace vorlix {
namespace {

using testing::ShellGame;
using testing::TempDir;

/// The menu's versus setup, opened by a player who owns Vegeta besides Goku and plays Vegeta.
class VersusSetup : public ::testing::Test {
 protected:
  // Both writes to the store come before the menu loads, so the scene already finds Vegeta
  // unlocked and current when it opens. The versus view is then reached through the buttons a
  // player presses, with frames run after each click so that the next control is there to be used.
  void SetUp() override {
    Constant::UnlockHero(e(), Vegeta);
    Constant::SetCurrentHero(e(), Vegeta);
    e().LoadSceneNow("Menu");
    g.Frames(2);
    Click("btnPlay");
    g.Frames(20);  // the mode panel has opened
    Click("btnVersus");
    g.Frames(50);  // the camera has moved and the opponent's stand has come up
    versus = e().FindObjectOfType<Versus>();
    // A fatal failure in SetUp keeps the test body from running, so the tests may use versus
    // without checking it again.
    ASSERT_NE(versus, nullptr);
  }
  Engine& e() { return g.engine(); }
  void Click(const std::string& name) { g.Click(name); }
  // Meant for names the scene is known to hold, since the result of Find is dereferenced
  // unchecked.
  GameObject& Object(const std::string& name) { return *e().Find(name); }
  bool Shown(const std::string& name) { return g.Shown(name); }
  /// The hero button that `marker` sits on.
  std::string MarkerOn(GameObject* marker) { return marker->transform().parent()->gameObject().name; }
  // Presses the fight button and hands back what it wrote. The wait uses EXPECT because an ASSERT
  // cannot stand in a function that returns a value; a missed scene change is recorded and the
  // caller's checks still run.
  MatchParameters& Fight() {
    Click("btnFight");
    EXPECT_TRUE(g.UntilScene("Loading", 5));
    return MatchParameters::Of(e());
  }

  // The directory is declared before the game because the game is built from its path; destruction
  // runs in reverse, so the directory outlives the game.
  TempDir dir;
  ShellGame g{dir.path()};
  Versus* versus = nullptr;
};

TEST_F(VersusSetup, UntouchedTabsFightTheCurrentHeroAgainstAnyoneOnARandomStageAtSix) {
  SelectHero& heroes = *versus->selectHero;
  EXPECT_EQ(heroes.playerHeroType, Vegeta);
  EXPECT_EQ(MarkerOn(heroes.selectPlayer), "BtHero_Vegeta");
  EXPECT_EQ(MarkerOn(heroes.selectCPU), "BtHero_Random");
  EXPECT_TRUE(Shown("heroView"));
  EXPECT_FALSE(Shown("mapView"));
  EXPECT_TRUE(heroes.selectPlayerHand->activeInHierarchy());
  EXPECT_FALSE(heroes.selectCPUHand->activeInHierarchy());
  EXPECT_FALSE(Shown("btnVersus")) << "the setup covers the menu's own buttons";
  EXPECT_EQ(g.LevelUserEvents("value_open_versus"), 1);

  const MatchParameters& p = Fight();
  EXPECT_EQ(p.gameMode, GAME_MODE::VERSUS);
  EXPECT_EQ(p.heroType, Vegeta);
  // The opponent was left on random, so only the range can be checked: the fight must hold a real
  // hero, from 0 up to but not including MAX.
  EXPECT_GE(static_cast<int>(p.enemyType), 0);
  EXPECT_LT(static_cast<int>(p.enemyType), static_cast<int>(MAX));
  EXPECT_EQ(p.mapID, 0);
  EXPECT_EQ(p.difficultyLevel, 6);
}

TEST_F(VersusSetup, ThePlayersSideTakesOnlyUnlockedHeroesTheComputersTakesAny) {
  SelectHero& heroes = *versus->selectHero;
  EXPECT_TRUE(Object("BtHero_Cell").GetComponent<BtHero>()->lockImg->activeSelf());
  EXPECT_FALSE(Object("BtHero_Vegeta").GetComponent<BtHero>()->lockImg->activeSelf());
  EXPECT_FALSE(Object("BtHero_GOKU0").GetComponent<BtHero>()->lockImg->activeSelf()) << "Goku is always free";

  Click("BtHero_Cell");  // locked, on the player's side
  EXPECT_EQ(heroes.playerHeroType, Vegeta);
  EXPECT_EQ(MarkerOn(heroes.selectPlayer), "BtHero_Vegeta");
  EXPECT_EQ(g.Toasted(), SelectHero::kLockedMessage);

  Click("BtHero_GOKU0");
  EXPECT_EQ(heroes.playerHeroType, GOKU0);
  EXPECT_EQ(MarkerOn(heroes.selectPlayer), "BtHero_GOKU0");

  // From here hero clicks go to the other side, so the same Cell button that was just refused is
  // now accepted.
  Click("btnCPU");
  EXPECT_FALSE(heroes.selectPlayerHand->activeInHierarchy());
  EXPECT_TRUE(heroes.selectCPUHand->activeInHierarchy());
  Click("BtHero_Cell");  // locked, but the computer may play anyone
  EXPECT_EQ(heroes.cpuHeroType, Cell);
  EXPECT_EQ(MarkerOn(heroes.selectCPU), "BtHero_Cell");
  EXPECT_EQ(heroes.playerHeroType, GOKU0) << "the player's side keeps its choice";

  const MatchParameters& p = Fight();
  EXPECT_EQ(p.heroType, GOKU0);
  EXPECT_EQ(p.enemyType, Cell);
  EXPECT_EQ(Constant::GetCurrentHero(e()), Vegeta) << "the store's current hero is not changed";
}

TEST_F(VersusSetup, TheRandomButtonGivesTheFightAnUnlockedHero) {
  Click("BtHero_Random");
  EXPECT_EQ(versus->selectHero->playerHeroType, MAX);
  EXPECT_EQ(MarkerOn(versus->selectHero->selectPlayer), "BtHero_Random");
  const MatchParameters& p = Fight();
  // The fixture unlocks Vegeta and Goku is free, so either of these two passes. MAX, which marks
  // the random choice in the setup, must have been replaced by the time the fight is written.
  EXPECT_TRUE(p.heroType == GOKU0 || p.heroType == Vegeta) << CharacterName(p.heroType);
}

TEST_F(VersusSetup, StageAndDifficultyTabsSetTheirRowsAndTheFight) {
  Click("tabMap");
  EXPECT_TRUE(Shown("mapView"));
  EXPECT_FALSE(Shown("heroView"));
  EXPECT_FALSE(Shown("diffView"));
  Click("BtMap_3");
  EXPECT_EQ(versus->selectMap->mapIndex, 3);
  EXPECT_EQ(versus->selectMap->select->transform().parent()->gameObject().name, "BtMap_3");
  EXPECT_TRUE(versus->selectMap->select->activeInHierarchy());

  Click("tabDifficulty");
  EXPECT_TRUE(Shown("diffView"));
  EXPECT_FALSE(Shown("mapView"));
  Click("BtDifficuilty_2");
  SelectDifficulty& diff = *versus->selectDiff;
  EXPECT_EQ(diff.diff, 2);
  for (BtDifficuilty* b : diff.listDiff) {
    const float alpha = b->gameObject().GetComponent<UIImage>()->color.a;
    // Levels up to the chosen one are opaque and the higher ones almost invisible: with 2 chosen,
    // level 2 has alpha 1 and level 3 has 1/255, about 0.004.
    EXPECT_FLOAT_EQ(alpha, b->level <= 2 ? 1.f : 1 / 255.f) << "level " << b->level;
  }
  const UIRect& marker = *diff.select->GetComponent<UIRect>();
  const UIRect& chosen = *Object("BtDifficuilty_2").GetComponent<UIRect>();
  EXPECT_FLOAT_EQ(marker.anchoredPosition.x, chosen.anchoredPosition.x);
  EXPECT_FLOAT_EQ(marker.anchoredPosition.y, chosen.anchoredPosition.y + SelectDifficulty::kMarkerRaise);

  const MatchParameters& p = Fight();
  EXPECT_EQ(p.mapID, 3);
  // The two rows are numbered differently: stage button 3 is written as 3, while difficulty button
  // 2 becomes 3, one higher than its index.
  EXPECT_EQ(p.difficultyLevel, 3);
}

TEST_F(VersusSetup, BackReturnsToTheMenuKeepingTheChoices) {
  Click("BtHero_GOKU0");
  Click("btnVersusBack");
  g.Frames(30);
  EXPECT_FALSE(Shown("versusView"));
  EXPECT_TRUE(Shown("btnVersus")) << "back on the menu with the mode panel open";
  // No second press of btnPlay is needed, because Back leaves the mode panel open.
  Click("btnVersus");
  g.Frames(50);
  EXPECT_EQ(versus->selectHero->playerHeroType, GOKU0);
  EXPECT_EQ(g.LevelUserEvents("value_open_versus"), 1) << "reported the first time only";
}

}  // namespace
}  // namespace vorlix
