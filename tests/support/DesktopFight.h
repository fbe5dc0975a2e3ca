#pragma once
// A real game on a fresh data folder with a headless display and the desktop controls (keys,
// controller, help), with a versus fight of Goku against Frieza on the first stage: the fixture of
// the tests of the fight's keys, pads, pages and popups.
#include <gtest/gtest.h>

#include <memory>

#include "../ServicesTestSupport.h"
#include "app/DesktopControls.h"
#include "app/FightSetup.h"
#include "app/GameSetup.h"
#include "art/WorldArt.h"
#include "fight/AIHero.h"
#include "fight/GameManager.h"
#include "fight/HeroController.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/render/Display.h"

namespace vorlix::testing {

struct DesktopFightOptions {
  unsigned long long seed = 3;
  bool desktopServices = false;  ///< the house adverts and the other desktop services too
  bool standInScenes = false;    ///< stand-ins for the menu and the other screens a fight leads to
  bool art = true;               ///< the game's own drawing of the world
};

class DesktopFight : public ::testing::Test {
 protected:
  /// The game with nothing loaded yet.
  void OpenGame(const DesktopFightOptions& options = {}) {
    GameOptions o;
    o.dataDir = dir.path().string();
    o.headless = true;
    o.sound = false;
    o.quietLog = true;
    o.seed = options.seed;
    o.services.desktopServices = options.desktopServices;
    game = Game::Create(o);
    display = Display::InstallHeadless(e());
    if (options.art) WorldArt::Install(e());
    InstallDesktopControls(e());
    if (options.standInScenes) RegisterStandInScenes(e());
    MarkFirstOpen(e());
  }
  /// Loads the versus fight in `scene` (the fight, or the training room).
  void LoadFight(const char* scene = "GamePlay") {
    PrepareFight(e(), {"GOKU0", "Frieza", "versus", 1, 1});
    e().LoadSceneNow(scene);
  }
  /// Plays until the countdown is over, then holds the opponent still: a stagger would refuse the
  /// strikes a test asks for.
  void UntilTheFightStartsWithAStillOpponent() {
    ASSERT_TRUE(e().StepUntil([&] { return match().isStart; }, 400));
    if (auto* ai = match().enemy->gameObject().GetComponent<AIHero>()) ai->SetEnabled(false);
  }

  Engine& e() { return game->engine(); }
  Input& input() { return display->input(); }
  GameManager& match() { return *GameManager::Instance(e()); }
  HeroController& player() { return *match().player; }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) game->Step(0.02f);
  }

  TempDir dir;
  std::unique_ptr<Game> game;
  std::shared_ptr<Display> display;
};

}  // namespace vorlix::testing
