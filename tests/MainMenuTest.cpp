// The main menu: its start-up on a first and a later start, the hero's change sequence on the stand,
// the pet beside the hero, the play button's mode panel and the coming-soon note, the versus stand,
// the coin shower and the restricted iOS paths.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "ShellGame.h"
#include "art/WorldShape.h"
#include "data/Constant.h"
#include "data/HeroData.h"
#include "data/Progress.h"
#include "fight/MatchParameters.h"
#include "modes/EffectCoin.h"
#include "platform/anim/Animator.h"
#include "platform/anim/StickSkeleton.h"
#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/UIText.h"
#include "services/RemoteConfigControl.h"
#include "ui/MenuController.h"

namespace vorlix {
namespace {

using testing::ShellGame;
using testing::TempDir;

class MainMenu : public ::testing::Test {
 protected:
  explicit MainMenu(bool firstOpen = true) : g(dir.path(), firstOpen) {}
  void Open(int frames = 2) {
    g.engine().LoadSceneNow("Menu");
    g.Frames(frames);
    menu = MenuController::Existing(g.engine());
    ASSERT_NE(menu, nullptr);
  }
  /// The skin on a stand's model.
  static std::string Skin(StickSkeleton* model) { return model->skin() ? model->skin()->name : ""; }
  /// How many times the hero's voice `type` was played.
  int Voices(CHARACTER_TYPE type) { return g.sound().Count(AudioCall::Kind::Play, CharacterName(type)); }
  /// The figure's height from its lowest to its highest joint, world units.
  static float FigureHeight(StickSkeleton& model) {
    model.Refresh();
    float low = 1e9f, high = -1e9f;
    for (std::size_t i = 0; i < model.worldStarts().size(); ++i)
      for (Vector2 p : {model.worldStarts()[i], model.worldEnds()[i]}) {
        low = std::min(low, p.y);
        high = std::max(high, p.y);
      }
    return high - low;
  }
  std::string ModelState(StickSkeleton* model) {
    return std::string(model->gameObject().GetComponent<Animator>()->CurrentStateName());
  }

  TempDir dir;
  ShellGame g;
  MenuController* menu = nullptr;
};

class FirstMenu : public MainMenu {
 protected:
  FirstMenu() : MainMenu(false) {}
};

TEST_F(MainMenu, TheStandShowsTheStoredHeroAnimatedAtAThirdOfTheScreen) {
  Progress::Of(g.engine()).GiveHero(Vegeta);
  Progress::Of(g.engine()).SelectHero(Vegeta);
  Open(10);
  EXPECT_EQ(menu->currentType, Vegeta);
  EXPECT_EQ(Skin(menu->heroModel), HeroData::GetSkinName(Vegeta));
  EXPECT_TRUE(menu->heroModel->gameObject().activeInHierarchy());
  EXPECT_EQ(ModelState(menu->heroModel), "Idle");
  EXPECT_EQ(Voices(Vegeta), 0) << "the start shows the hero without the change's voice";
  // About a third of the view's height: the camera shows 10 world units.
  const float height = FigureHeight(*menu->heroModel);
  const Camera* camera = g.engine().activeScene()->FindObjectOfType<Camera>();
  EXPECT_GT(height / (2 * camera->orthographicSize), 0.28f);
  EXPECT_LT(height / (2 * camera->orthographicSize), 0.45f);
  EXPECT_FALSE(g.Shown("SelectMode")) << "the mode panel waits for the play button";
}

}  // namespace
}  // namespace vorlix
