// The main menu: its start-up on a first and a later start, the hero's change sequence on the stand,
// the pet beside the hero, the play button's mode panel and the coming-soon note, the versus stand,
// the coin shower and the restricted iOS paths.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "ShellGame.h"
#include "art/WorldShape.h"
#include "data/Constant.h"
#include "data/HeroData.h"
#include "data/Manager.h"
#include "data/Progress.h"
#include "fight/MatchParameters.h"
#include "modes/EffectCoin.h"
#include "platform/anim/Animator.h"
#include "platform/anim/StickSkeleton.h"
#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/Canvas.h"
#include "platform/render/Display.h"
#include "platform/render/UIButton.h"
#include "platform/render/UIRect.h"
#include "platform/render/UIText.h"
#include "services/RemoteConfigControl.h"
#include "ui/MenuController.h"

namespace vorlix {
// Screen sizes print as "800x600" in test listings.
void PrintTo(const PixelSize& size, std::ostream* os) {
  *os << size.w << "x" << size.h;
}

namespace {

// The number a coin text shows, read past its thousands marks.
int ShownCoins(const std::string& text) {
  // The marks have to go before the conversion, because std::stoi stops at the first character
  // that is no digit: "1,500" would read as 1 instead of 1500.
  std::string digits;
  for (char c : text)
    if (c != ',') digits += c;
  return std::stoi(digits);
}

using testing::ShellGame;
using testing::TempDir;

// The base of the menu tests. The constructor opens no menu, so a test can first store heroes,
// pets or flags and then call Open(), which loads the scene and fills in `menu`.
class MainMenu : public ::testing::Test {
 protected:
  // True stands for a player whose first start is already past. FirstMenu passes false to get the
  // first start with its gift.
  explicit MainMenu(bool firstOpen = true) : g(dir.path(), firstOpen) {}
  void Open(int frames = 2) {
    g.engine().LoadSceneNow("Menu");
    g.Frames(frames);
    // The pointer belongs to the scene just loaded, so a test that loads the menu again has to
    // fetch it again.
    menu = MenuController::Existing(g.engine());
    ASSERT_NE(menu, nullptr);
  }
  /// The skin on a stand's model.
  static std::string Skin(StickSkeleton* model) { return model->skin() ? model->skin()->name : ""; }
  /// How many times the hero's voice `type` was played.
  int Voices(CHARACTER_TYPE type) { return g.sound().Count(AudioCall::Kind::Play, CharacterName(type)); }
  /// The figure's height from its lowest to its highest joint, world units.
  static float FigureHeight(StickSkeleton& model) {
    // The joints are brought up to date first, so the height is that of the current pose.
    model.Refresh();
    // The bounds start the wrong way round, so the first joint replaces both of them.
    float low = 1e9f, high = -1e9f;
    for (std::size_t i = 0; i < model.worldStarts().size(); ++i)
      for (Vector2 p : {model.worldStarts()[i], model.worldEnds()[i]}) {
        low = std::min(low, p.y);
        high = std::max(high, p.y);
      }
    return high - low;
  }
  // Neither lookup is checked, so the object has to exist in the open scene and carry a UIButton.
  UIButton& ButtonNamed(const std::string& name) { return *g.engine().Find(name)->GetComponent<UIButton>(); }
  std::string ModelState(StickSkeleton* model) {
    return std::string(model->gameObject().GetComponent<Animator>()->CurrentStateName());
  }

  // The folder is declared before the game because the game's constructor takes its path. Members
  // are destroyed in reverse order, so the game is gone before the folder is.
  TempDir dir;
  ShellGame g;
  MenuController* menu = nullptr;
};

// The same fixture for a player who has never opened the game.
class FirstMenu : public MainMenu {
 protected:
  FirstMenu() : MainMenu(false) {}
};

TEST_F(MainMenu, TheStandShowsTheStoredHeroAnimatedAtAThirdOfTheScreen) {
  // The hero is given and selected before the menu opens, so the start-up itself has to put it on
  // the stand.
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
  // The orthographic size is half the view's height, so it is doubled here. With 10 units in view,
  // the figure has to be between 2.8 and 4.5 units tall.
  EXPECT_GT(height / (2 * camera->orthographicSize), 0.28f);
  EXPECT_LT(height / (2 * camera->orthographicSize), 0.45f);
  EXPECT_FALSE(g.Shown("SelectMode")) << "the mode panel waits for the play button";
}

}  // namespace
}  // namespace vorlix

namespace vorlix {
namespace {

/// The pet shown beside the hero on the stand, or "" when none shows.
std::string StandPet(const MenuController& menu) {
  // An inactive model means that no pet shows, whatever creature its shape still names.
  if (!menu.petModel->activeInHierarchy()) return "";
  return menu.petModel->GetComponentInChildren<WorldShape>(true)->creature;
}

TEST_F(MainMenu, TheShopsSlideTheColumnsOutAndPreviewALockedPetBesideTheHero) {
  Open(10);
  g.Click("btnShop");
  g.Frames(30);
  EXPECT_FALSE(g.Shown("btnPlay"));
  EXPECT_FALSE(g.Shown("btnQuest")) << "the left column has slid out";
  EXPECT_TRUE(menu->cameraAnim->IsInState("camera_shop"));
  g.Click("btnShopBack");
  g.Frames(30);
  EXPECT_TRUE(g.Shown("btnPlay"));
  EXPECT_TRUE(g.Shown("btnQuest"));
  EXPECT_TRUE(menu->cameraAnim->IsInState("camera_shopback"));

  g.Click("btnPetShop");
  g.Frames(30);
  // Opening the shop alone previews nothing, so the pet seen below comes from the click on its
  // entry.
  EXPECT_EQ(StandPet(*menu), "");
  g.Click("BtPet_Kolin");
  g.Frames(5);
  EXPECT_EQ(StandPet(*menu), "Kolin") << "a locked pet is previewed on the stand";
  EXPECT_TRUE(menu->petModel->GetComponent<Animator>()->IsInState("Kolin_Attack"));
  g.Click("btnPetShopBack");
  g.Frames(5);
  EXPECT_EQ(StandPet(*menu), "") << "closing puts back the pet the player has: none";
}

}  // namespace
}  // namespace vorlix
namespace vorlix {
namespace {

/// Whether a line of the diagnostic log so far contains `text`.
bool Logged(Engine& e, const std::string& text) {
  // A part of a line is enough, so a caller need not know what else the log writes around the
  // text.
  for (const std::string& line : e.log().Captured())
    if (line.find(text) != std::string::npos) return true;
  return false;
}

TEST_F(FirstMenu, TheFirstStartGivesTheGiftAndSkipsTheCalendar) {
  // The hero has to be locked beforehand, or finding it unlocked below would prove nothing about
  // the menu's start.
  ASSERT_FALSE(Constant::IsUnlockHero(g.engine(), Kirrilin));
  Open(5);
  EXPECT_TRUE(Constant::IsUnlockHero(g.engine(), Kirrilin));
  EXPECT_EQ(g.store().GetInt("first_open", 0), 1);
  EXPECT_TRUE(g.Shown("popupFirstGift"));
  // Zero marks the first-launch gift, which leads on to the rating prompt. A login day's gift
  // holds its day number here instead and brings no prompt.
  EXPECT_EQ(menu->currentRewardLogin, 0);
  EXPECT_FALSE(g.Shown("uiLogin7Day")) << "the calendar waits for a later start";
  EXPECT_TRUE(Logged(g.engine(), "config IOS : 0"));

  // The gift is Goku: it goes on the stand, then the rating prompt asks.
  g.Click("btnGiftOk");
  EXPECT_FALSE(g.Shown("popupFirstGift"));
  EXPECT_TRUE(g.Shown("popupRate"));
  // A frame is 0.02 s, so 40 frames give 0.8 s, enough for the change on the stand to reach its
  // voice.
  g.Frames(40);
  EXPECT_EQ(menu->currentType, GOKU0);
  EXPECT_EQ(Voices(GOKU0), 1);

  // A later start: the calendar opens for today's gift and no first-launch gift shows.
  g.engine().LoadSceneNow("Menu");
  g.Frames(5);
  menu = MenuController::Existing(g.engine());
  EXPECT_FALSE(g.Shown("popupFirstGift"));
  EXPECT_TRUE(g.Shown("uiLogin7Day"));
  // The menu has been loaded twice by now, yet the event is counted once.
  EXPECT_EQ(g.LevelUserEvents("value_open_menu"), 1);
}

TEST_F(MainMenu, ALoginDayGiftPutsItsHeroOnTheStandWithoutTheRatingPrompt) {
  Open(5);
  // The popup is opened directly, without going through the calendar, so only the handling of the
  // day's gift is tested.
  menu->ShowPopupRewardDay(2);
  EXPECT_EQ(menu->currentRewardLogin, 2);
  EXPECT_TRUE(g.Shown("popupFirstGift"));
  g.Click("btnGiftOk");
  g.Frames(40);
  EXPECT_EQ(menu->currentType, Vegeta);
  EXPECT_EQ(menu->currentRewardLogin, 0);
  EXPECT_FALSE(g.Shown("popupRate"));
}

TEST_F(MainMenu, QuickHeroClicksShowOnlyTheLastWithOneVoice) {
  Open(10);
  // The clicks come 3 frames, or 0.06 s, apart. Each new one has to cancel the change before it,
  // or the earlier heroes' voices would be counted below.
  for (CHARACTER_TYPE type : {Vegeta, Cell, Buu}) {
    menu->OnChangeHero(type);
    g.Frames(3);  // less than the 0.2 s teleport: the next click comes first
  }
  g.Frames(40);
  EXPECT_EQ(Skin(menu->heroModel), HeroData::GetSkinName(Buu));
  EXPECT_EQ(Voices(Vegeta) + Voices(Cell), 0);
  EXPECT_EQ(Voices(Buu), 1);
  // The sequence may have just settled or still be ending at this point, so both states are
  // accepted.
  EXPECT_TRUE(menu->heroAnim->IsInState("Idle") || menu->heroAnim->IsInState("Change"));
  EXPECT_EQ(Constant::GetCurrentHero(g.engine()), GOKU0) << "a change on the stand stores nothing";

  // The steps in order: teleport out, then the new skin jumps in, then the landing and the voice.
  menu->OnChangeHero(Cell);
  // One frame in, the teleport plays and the old skin is still on: the skin may change only once
  // the figure has gone.
  g.Frames(1);
  EXPECT_EQ(ModelState(menu->heroModel), "Tele");
  EXPECT_EQ(Skin(menu->heroModel), HeroData::GetSkinName(Buu));
  // This makes 11 frames, or 0.22 s, just past the teleport's 0.2 s. The new skin is on and
  // jumping, but the voice has to wait for the landing.
  g.Frames(10);
  EXPECT_EQ(Skin(menu->heroModel), HeroData::GetSkinName(Cell));
  EXPECT_EQ(ModelState(menu->heroModel), "Jump");
  EXPECT_TRUE(menu->heroAnim->IsInState("Change"));
  EXPECT_EQ(Voices(Cell), 0);
  // At 32 frames, or 0.64 s, the landing has come and the voice has played once.
  g.Frames(21);
  EXPECT_EQ(Voices(Cell), 1);

  menu->OnChangeHero(MAX);
  g.Frames(30);
  EXPECT_EQ(Skin(menu->heroModel), HeroData::GetSkinName(Cell)) << "MAX is no hero";
  // The changes above stored nothing, so this goes back to GOKU0. No frame runs before the checks,
  // so it has to skip the teleport and the jump.
  menu->SetCurrentHero();
  EXPECT_EQ(Skin(menu->heroModel), HeroData::GetSkinName(GOKU0)) << "at once";
  EXPECT_EQ(menu->currentType, GOKU0);
}

TEST_F(MainMenu, ThePlayButtonOpensTheModesAndComingSoonIsNotExtended) {
  Open(5);
  EXPECT_FALSE(g.Shown("btnStory"));
  g.Click("btnPlay");
  EXPECT_TRUE(menu->SelectMode->IsInState("SelectModeAnimation"));
  for (const char* mode :
       {"btnStory", "btnVersus", "btnTournament", "btnOnline", "btnChallenges", "btnTraining"})
    EXPECT_TRUE(g.Shown(mode)) << mode;

  g.Click("btnChallenges");
  EXPECT_TRUE(g.Shown("notiCommingSoon"));
  g.Frames(50);              // 1 s in, pressed again: it still goes at 2 s
  g.Click("btnChallenges");  // pressed again: the note keeps its first end
  // Had the second press started the 2 s again, the note would still have about 1 s to go at this
  // check.
  g.Frames(49);
  EXPECT_FALSE(g.Shown("notiCommingSoon"));

  g.Click("btnCloseSelectMode");
  EXPECT_TRUE(menu->SelectMode->IsInState("CloseSelectModeAnimation"));
  // 18 frames are 0.36 s, just short of the closing animation's 0.4 s. The 4 frames after that
  // bring it to 0.44 s, when the panel has to be gone.
  g.Frames(18);
  EXPECT_TRUE(g.Shown("SelectMode")) << "closing plays for 0.4 s";
  g.Frames(4);
  EXPECT_FALSE(g.Shown("SelectMode"));
}

TEST_F(MainMenu, TrainingOpensTheTrainingRoomWhenTheGameHasOne) {
  // The test registers a scene of its own under the name the button loads. One plain object is
  // enough, as only the change of scene is checked.
  g.engine().RegisterScene("Training", [](Scene& s) { s.Create("TrainingRoom"); });
  Open(5);
  g.Click("btnPlay");
  g.Click("btnTraining");
  EXPECT_TRUE(g.UntilScene("Training", 5));
}

TEST_F(MainMenu, VersusBringsUpTheSecondStandAndBackPutsItAway) {
  Open(5);
  GameObject& stand1 = menu->heroAnim1->gameObject();
  EXPECT_FALSE(stand1.activeSelf());
  g.Click("btnPlay");
  g.Click("btnVersus");
  EXPECT_TRUE(menu->cameraAnim->IsInState("camera_versus"));
  EXPECT_FALSE(g.Shown("btnPlay"));
  // 20 frames are 0.4 s, before the camera's 0.5 s are over. The next 10 make it 0.6 s, so the two
  // checks enclose the moment the stand appears.
  g.Frames(20);
  EXPECT_FALSE(stand1.activeSelf()) << "the stand comes up after the camera's 0.5 s";
  g.Frames(10);
  EXPECT_TRUE(stand1.activeSelf());
  EXPECT_TRUE(g.Shown("versusView"));
  EXPECT_EQ(ModelState(menu->heroModel1), "Jump");
  g.Frames(25);
  // The landing may be reached or still be blending in from the jump, so an animator in transition
  // passes as well.
  EXPECT_TRUE(ModelState(menu->heroModel1) == "Jump_End" ||
              menu->heroModel1->gameObject().GetComponent<Animator>()->IsInTransition());

  // The chosen opponent changes on the second stand.
  menu->OnChangeHero1(Cell);
  g.Frames(40);
  EXPECT_EQ(Skin(menu->heroModel1), HeroData::GetSkinName(Cell));
  EXPECT_EQ(Skin(menu->heroModel), HeroData::GetSkinName(GOKU0)) << "the player's stand keeps its hero";

  g.Click("btnVersusBack");
  EXPECT_TRUE(menu->cameraAnim->IsInState("camera_normal"));
  // The opponent teleports out first, and the stand is switched off only later, which is why its
  // state can still be read here.
  EXPECT_EQ(ModelState(menu->heroModel1), "Tele");
  EXPECT_TRUE(g.Shown("btnVersus")) << "the mode panel comes back";
  g.Frames(30);
  EXPECT_FALSE(stand1.activeSelf());
  EXPECT_FALSE(g.Shown("versusView"));
  EXPECT_TRUE(g.Shown("btnPlay"));
}

TEST_F(MainMenu, ABackDuringTheVersusTransitionWins) {
  Open(5);
  g.Click("btnPlay");
  g.Click("btnVersus");
  // 0.1 s in, the camera is still moving and the second stand is not up yet.
  g.Frames(5);
  menu->OnVersusBack();  // the setup's back (its Escape key), before the setup is up
  // 1.2 s is well past the 0.5 s wait, so a step left over from the cancelled opening would have
  // shown itself by now.
  g.Frames(60);
  EXPECT_FALSE(g.Shown("versusView"));
  EXPECT_FALSE(menu->heroAnim1->gameObject().activeSelf());
  EXPECT_TRUE(g.Shown("btnPlay"));
}

TEST_F(MainMenu, RestrictedIosPlaysAgainstGinyuAndHasNoVersus) {
  // The flag is set before the menu loads, so the start-up already runs restricted and puts that
  // build's first hero on the stand.
  Manager::Instance(g.engine()).isIos = true;
  Open(5);
  EXPECT_FALSE(g.Shown("popupFirstGift"));
  // No frame runs between the click and the checks, so the click itself has to fill in the match
  // parameters.
  ButtonNamed("btnPlay").Click();
  const MatchParameters& p = MatchParameters::Of(g.engine());
  EXPECT_EQ(p.heroType, menu->currentType) << "the hero on the stand fights";
  EXPECT_EQ(p.heroType, Dodoria) << "the restricted build's first hero";
  EXPECT_EQ(p.gameMode, GAME_MODE::VERSUS);
  EXPECT_EQ(p.enemyType, Ginyu);
  EXPECT_EQ(p.difficultyLevel, 0);
  EXPECT_TRUE(g.UntilScene("Loading", 5));
}

TEST_F(MainMenu, RestrictedIosVersusOnlyShowsComingSoon) {
  Manager::Instance(g.engine()).isIos = true;
  Open(5);
  // The handler is called directly, because the play button in this build starts a fight instead
  // of opening the mode panel.
  menu->OnVersusClick();
  // 0.8 s is longer than the 0.5 s after which the versus view would come up, and shorter than the
  // 2 s for which the note stays.
  g.Frames(40);
  EXPECT_TRUE(g.Shown("notiCommingSoon"));
  EXPECT_FALSE(g.Shown("versusView"));
  EXPECT_EQ(g.LevelUserEvents("value_open_versus"), 0);
}

TEST_F(MainMenu, TheCoinEffectCountsUpAndShowersCoinsToTheIcon) {
  Open(5);
  Progress::Of(g.engine()).AddCoins(1000);
  // The counter gets 1.6 s to settle on 1,000, so the count below starts from a known total.
  g.Frames(80);
  ASSERT_EQ(menu->coinText->text, "1,000");
  Progress::Of(g.engine()).AddCoins(500);
  // The coins are already added, so the total is 1500. The amount passed here is the part to count
  // up, from 1000.
  menu->CallStartEffectCoin(500);
  // After 0.06 s the first coin is on its way while the last one still waits for its turn.
  g.Frames(3);
  const int shown = ShownCoins(menu->coinText->text);
  EXPECT_GE(shown, 1000);
  EXPECT_LT(shown, 1500) << "the text counts up from the old total";
  ASSERT_FALSE(menu->listEffectCoin.empty());
  EXPECT_TRUE(menu->listEffectCoin.front()->flying());
  EXPECT_FALSE(menu->listEffectCoin.back()->flying()) << "the coins leave 0.05 s apart";
  // The bump is brief and the icon ends at scale 1 again, so the largest scale is gathered frame
  // by frame.
  float peak = 1;
  for (int i = 0; i < 120; ++i) {
    g.Frames(1);
    peak = std::max(peak, menu->coinIcon->transform().localScale.x);
  }
  EXPECT_EQ(menu->coinText->text, "1,500");
  EXPECT_GT(peak, 1.1f) << "arriving coins bump the icon";
  EXPECT_FLOAT_EQ(menu->coinIcon->transform().localScale.x, 1);
  for (EffectCoin* coin : menu->listEffectCoin) EXPECT_FALSE(coin->flying());
}

TEST_F(MainMenu, ToastStripShowsTheMessage) {
  Open(5);
  menu->ShowMessage("Hello");
  EXPECT_EQ(menu->notiText->text, "Hello");
  EXPECT_TRUE(menu->notiAnim->IsInState("noti"));
  // 125 frames are 2.5 s, in which the strip has to play and switch itself off.
  g.Frames(125);
  EXPECT_FALSE(menu->notiAnim->gameObject().activeSelf()) << "the strip goes by itself";
}

TEST_F(MainMenu, OwnedPetStandsBesideTheHeroFromTheStart) {
  // The pet is unlocked and chosen before the menu opens, so the start-up has to place it without
  // a click.
  Constant::UnlockPet(g.engine(), Chaozu);
  Constant::SetCurrentPet(g.engine(), Chaozu);
  Open(5);
  EXPECT_EQ(StandPet(*menu), "Chaozu");
  EXPECT_TRUE(menu->petModel->GetComponent<Animator>()->IsInState("Chaozu_Attack"));
  // The position is copied, so it stays as it was while the pet moves on.
  const Vector3 start = menu->petModel->transform().localPosition;
  g.Frames(100);
  EXPECT_NE(menu->petModel->transform().localPosition.x, start.x) << "it wanders beside the hero";
  EXPECT_LT(menu->petModel->transform().localPosition.x, 0) << "on the hero's near side";
  // Max is no pet, so choosing it clears the place beside the hero.
  menu->OnChangePet(Max);
  EXPECT_EQ(StandPet(*menu), "");
}

}  // namespace
}  // namespace vorlix

namespace vorlix {
namespace {

/// The menu at every screen from 800 x 600 to 2560 x 1440, in 4:3 and 16:9: its buttons, counter,
/// logo and profile stay on screen without overlapping each other or the hero on the stand.
class MenuLayout : public ::testing::TestWithParam<PixelSize> {};

// The bounds are in canvas units, the same units as the screen and hero boxes they are compared
// with.
Rect Bounds(GameObject& o) {
  return o.GetComponent<UIRect>()->CanvasBounds();
}
bool Overlap(const Rect& a, const Rect& b) {
  // The comparisons are strict, so boxes that merely touch do not overlap: one that ends at 100
  // and one that starts at 100 pass.
  return a.x < b.xMax() && b.x < a.xMax() && a.y < b.yMax() && b.y < a.yMax();
}

TEST_P(MenuLayout, NothingOverlapsOrLeavesTheScreen) {
  TempDir dir;
  ShellGame g(dir.path());
  // The display is installed before the menu loads, so the menu is laid out for the tested size
  // from the start.
  auto display = Display::InstallHeadless(g.engine(), GetParam());
  g.engine().LoadSceneNow("Menu");
  g.Frames(2);
  g.engine().LoadSceneNow("Menu");  // the second start, which shows the more-games button
  g.Frames(40);                     // the columns have slid in
  // The calendar is closed only if it is there, since Find gives null otherwise. The frames after
  // it let the closing finish before anything is measured.
  if (GameObject* calendar = g.engine().Find("btnLoginClose")) calendar->GetComponent<UIButton>()->Click();
  g.Frames(20);
  Engine& e = g.engine();
  const Canvas& canvas = *e.activeScene()->FindObjectOfType<Canvas>();
  const Rect screen{0, 0, canvas.size().x, canvas.size().y};
  std::vector<std::pair<std::string, Rect>> boxes;
  for (const char* name : {"btnShop", "btnPetShop", "btnQuest", "btnAchievement", "btn7Day", "btnSlotMachine",
                           "btnRanking", "ButtonPopupSaleTruck", "btnSetting", "btnQuit", "btnPlay", "coins",
                           "logo", "btnLoginFacebook", "btMoreGame"}) {
    GameObject* o = e.Find(name);
    // A missing object has to end the test here, because Bounds() reads through the pointer on the
    // next line.
    ASSERT_NE(o, nullptr) << name;
    boxes.emplace_back(name, Bounds(*o));
  }
  // The hero: its joints on the canvas, padded by a head's size.
  const MenuController& menu = *MenuController::Existing(e);
  const Camera& camera = *e.activeScene()->FindObjectOfType<Camera>();
  menu.heroModel->Refresh();
  // Only the left and bottom edges are gathered in the rectangle. The right and top edges are kept
  // apart, and the width and height follow from them after the loop.
  Rect hero{1e9f, 1e9f, 0, 0};
  float right = -1e9f, top = -1e9f;
  for (std::size_t i = 0; i < menu.heroModel->worldEnds().size(); ++i)
    for (Vector2 w : {menu.heroModel->worldStarts()[i], menu.heroModel->worldEnds()[i]}) {
      // The viewport runs from 0 to 1, so multiplying by the canvas size gives canvas units: 0.5
      // across a canvas 1280 wide is 640.
      const Vector2 v = camera.WorldToViewportPoint({w.x, w.y, 0});
      const Vector2 c{v.x * screen.w, v.y * screen.h};
      hero.x = std::min(hero.x, c.x);
      hero.y = std::min(hero.y, c.y);
      right = std::max(right, c.x);
      top = std::max(top, c.y);
    }
  // The width grows by 60 because the left edge moves out by 30, which leaves 30 on the right:
  // joints from 600 to 680 give a box from 570 to 710. The height gets 40 above the top joint and
  // nothing below the feet.
  hero = {hero.x - 30, hero.y, right - hero.x + 60, top - hero.y + 40};
  boxes.emplace_back("hero", hero);
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    const Rect& r = boxes[i].second;
    // Half a unit is allowed at the right and top edges for rounding.
    EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.xMax() <= screen.w + 0.5f && r.yMax() <= screen.h + 0.5f)
        << boxes[i].first << " leaves the screen";
    // Starting after i checks each pair once and never a box against itself.
    for (std::size_t j = i + 1; j < boxes.size(); ++j)
      EXPECT_FALSE(Overlap(r, boxes[j].second)) << boxes[i].first << " overlaps " << boxes[j].first;
  }
  // Every text the menu shows is at least 18 pixels high on a 1280 x 720 screen.
  if (GetParam().w != 1280 || GetParam().h != 720) return;
  for (const auto& o : e.activeScene()->objects()) {
    const auto* text = o->GetComponent<UIText>();
    if (text && o->activeInHierarchy() && !text->text.empty()) {
      // The font size is in canvas units, and the scale factor turns it into pixels: size 12 at a
      // scale of 1.5 is just enough.
      EXPECT_GE(text->fontSize * canvas.scaleFactor(), 18) << o->name << ": " << text->text;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Screens, MenuLayout,
                         ::testing::Values(PixelSize{800, 600}, PixelSize{1024, 768}, PixelSize{1280, 720},
                                           PixelSize{1920, 1080}, PixelSize{2560, 1440}),
                         [](const auto& screen) {
                           // GoogleTest allows only letters, digits and underscores in these names
                           // and needs each to be unique, so the size is joined with an "x".
                           return std::to_string(screen.param.w) + "x" + std::to_string(screen.param.h);
                         });

}  // namespace
}  // namespace vorlix
