// Every menu screen worked from the keyboard or a controller alone: the arrows (d-pad) move a
// visible focus over the screen's own buttons, Enter (A) presses the focused one, Escape (B) does
// what the screen's back or close button does, and only the newest panel answers.
#include <SDL.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ShellGame.h"
#include "data/Manager.h"
#include "fight/GameManager.h"
#include "fight/MatchParameters.h"
#include "modes/TrainingRoom.h"
#include "platform/core/Engine.h"
#include "platform/core/QuitRequest.h"
#include "platform/input/Input.h"
#include "platform/render/Display.h"
#include "platform/render/UIButton.h"
#include "platform/render/UiFocus.h"

namespace vorlix {
namespace {

using testing::ShellGame;
using testing::TempDir;

// The fixture runs the whole game without a window and feeds it key and pad events through the
// display's Input. Time passes in the Frames, Until and UntilScene calls, so an event has no
// visible effect until some frames have run after it.
class KeyboardMenus : public ::testing::Test {
 protected:
  KeyboardMenus() : g(dir.path()) { display = Display::InstallHeadless(g.engine()); }
  ~KeyboardMenus() override { display.reset(); }
  Engine& e() { return g.engine(); }
  Input& input() { return display->input(); }

  /// The menu with its start-up popups out of the way and its columns in.
  void OpenMenu() {
    e().LoadSceneNow("Menu");
    g.Frames(60);
    // Escape is sent just for a popup that is on screen. With none above it the menu itself takes
    // the key and moves its focus to btnQuit, which would spoil tests that count on a fresh menu.
    for (const char* popup : {"uiLogin7Day", "popupFirstGift", "popupRate"})
      if (g.Shown(popup)) Key("Escape");
    g.Frames(30);
    // A failed ASSERT returns from this helper, not from the calling test, which then carries on
    // with the popup still up.
    ASSERT_FALSE(g.Shown("uiLogin7Day"));
  }
  /// Taps a key and lets the screen settle for `frames`.
  void Key(const char* name, int frames = 3) {
    input().TapKey(name);
    g.Frames(frames);
  }
  // The button stays down for one full frame so that a frame sees it held before the release,
  // which makes a press cost frames + 1 frames. Slot 0 must have been connected with
  // ConnectController first.
  void Pad(int button, int frames = 3) {
    input().PadButton(0, button, true);
    g.Frames(1);
    input().PadButton(0, button, false);
    g.Frames(frames);
  }
  UiFocusGroup* Top() { return UiFocusGroup::Top(e()); }
  // An empty string stands for two cases, no panel taking keys and a panel with nothing focused
  // yet. Tests that must tell them apart look at Top() as well.
  std::string Focused() {
    UiFocusGroup* top = Top();
    return top && top->focused() ? top->focused()->gameObject().name : "";
  }
  /// Arrows until `name` has the focus; false when the arrows never reach it.
  bool FocusOn(const std::string& name) {
    // The focus is checked before each tap, so nothing is pressed when the name already has it. A
    // button two steps down costs two taps, after which the other directions end at their first
    // check. The limit is 8 taps in each of 4 directions, 32 frames in all.
    for (const char* way : {"Down", "Right", "Up", "Left"})
      for (int i = 0; i < 8 && Focused() != name; ++i) Key(way, 1);
    return Focused() == name;
  }

  // Declared before g because g is built from its path. Members are destroyed in reverse order, so
  // the folder also outlives the game.
  TempDir dir;
  ShellGame g;
  std::shared_ptr<Display> display;
};

TEST_F(KeyboardMenus, FromTheMenuToAVersusFightWithKeysAlone) {
  OpenMenu();
  Key("Down");
  EXPECT_EQ(Focused(), "btnPlay") << "the first arrow focuses the screen's main button";
  GameObject* ring = e().Find("focusRing");
  ASSERT_NE(ring, nullptr);
  // The ring is a child of the focused button, so its parent tells where the focus is drawn,
  // independently of what the focus group reports.
  EXPECT_EQ(&ring->transform().parent()->gameObject(), e().Find("btnPlay")) << "the ring sits on it";
  Key("Return", 20);
  ASSERT_TRUE(g.Shown("SelectMode"));
  ASSERT_TRUE(FocusOn("btnVersus"));
  Key("Return", 80);
  ASSERT_TRUE(g.Shown("versusView"));
  // The tabs are in reach of the arrows: the stage page, then back to the fighters.
  ASSERT_TRUE(FocusOn("tabMap"));
  Key("Return");
  EXPECT_TRUE(g.Shown("mapView"));
  ASSERT_TRUE(FocusOn("btnFight"));
  Key("Return");
  EXPECT_TRUE(g.UntilScene("GamePlay", 600)) << "the fight starts from the keys";
  EXPECT_EQ(MatchParameters::Of(e()).gameMode, GAME_MODE::VERSUS);
}

TEST_F(KeyboardMenus, EscapeOrBClosesEachMenuPanelAsItsOwnButtonDoes) {
  struct Case {
    const char* opener;  // the menu button that opens it
    const char* panel;   // what shows until it is closed
    bool pad;            // B rather than Escape
  };
  const Case cases[] = {
      {"btnPlay", "SelectMode", false},
      {"btnShop", "shopView", false},
      {"btnPetShop", "shopPet", true},
      {"btnSlotMachine", "popupSlotMachineParent", false},
      {"btnQuest", "popupQuest", false},
      {"btnAchievement", "popupAchievement", true},
      {"btn7Day", "uiLogin7Day", false},
      {"btnFreeCoin", "popupFreeCoin", false},
      {"ButtonPopupSaleTruck", "popupSaleTruck", true},
      {"btnSetting", "Setting", false},
  };
  OpenMenu();
  // The cases with pad set send B to slot 0, so the controller is connected once before the loop.
  input().ConnectController(0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.panel);
    // The opener is clicked rather than reached by arrows, so a failure here points at the panel's
    // own keys and not at the way to its button.
    g.Click(c.opener);
    g.Frames(40);
    ASSERT_TRUE(g.Shown(c.panel));
    // The panel answers the keys: the arrows put the ring on one of its own buttons.
    Key("Down");
    // Top() and its focused button are dereferenced below, so both are asserted first; a non-empty
    // name proves that a button is focused.
    ASSERT_NE(Top(), nullptr);
    ASSERT_FALSE(Focused().empty());
    GameObject* panel = e().Find(c.panel);
    bool inside = false;
    // Climbs from the focused button to the scene root and remembers whether the panel was met.
    // For a button two levels below the panel the flag goes false, false, true, then stays true up
    // to the root.
    for (const Transform* t = &Top()->focused()->transform(); t; t = t->parent())
      inside = inside || &t->gameObject() == panel;
    EXPECT_TRUE(inside) << Focused() << " is not on the panel";
    if (c.pad)
      Pad(SDL_CONTROLLER_BUTTON_B, 60);
    else
      Key("Escape", 60);
    EXPECT_FALSE(g.Shown(c.panel)) << "the back key closes it";
    // One menu serves all the cases, so each must end with it showing again or the next opener
    // could not be clicked.
    EXPECT_TRUE(g.Shown("btnPlay")) << "and the menu is back";
  }
  EXPECT_EQ(g.SceneName(), "Menu");
}

TEST_F(KeyboardMenus, EscapeOnTheMenuOnlyShowsTheQuitButtonAndAPanelUnderAnotherKeepsStill) {
  OpenMenu();
  Key("Escape");
  EXPECT_EQ(Focused(), "btnQuit");
  EXPECT_FALSE(QuitRequest::IsRequested(e())) << "Escape alone never quits";
  Key("Return");
  EXPECT_TRUE(QuitRequest::IsRequested(e())) << "a press of the focused quit button does";

  // The play button's Enter does not reach through the settings popup.
  QuitRequest::Of(e()).requested = false;
  g.Click("btnSetting");
  Key("Return");
  EXPECT_FALSE(g.Shown("SelectMode")) << "the menu under the popup took the key";
  // The menu's focus was last seen on btnQuit, so a leaked Return could ask to quit instead of
  // opening SelectMode. The flag was cleared above so that the earlier press does not count here.
  EXPECT_FALSE(QuitRequest::IsRequested(e()));
}

TEST_F(KeyboardMenus, TheStoryTournamentAndSearchScreensGoBackAndFightFromKeys) {
  struct Case {
    const char* scene;
    GAME_MODE mode;
    const char* key;
    const char* then;  // the scene the key leads to
  };
  const Case cases[] = {
      {"StoryMode", GAME_MODE::STORY_MODE, "Escape", "Menu"},
      {"Tournament", GAME_MODE::TOURNAMENT, "Escape", "Menu"},
      {"Tournament", GAME_MODE::TOURNAMENT, "Return", "GamePlay"},
      {"Loading", GAME_MODE::QUICK_MODE, "Escape", "Menu"},  // the online search given up
  };
  for (const Case& c : cases) {
    // The key is part of the trace because Tournament appears twice, once leaving with Escape and
    // once fighting with Return.
    SCOPED_TRACE(std::string(c.scene) + " " + c.key);
    MatchParameters::Of(e()).gameMode = c.mode;
    e().LoadSceneNow(c.scene);
    // The search is waited for by its panel, up to 200 frames, while the other screens get a fixed
    // 120 frames to settle.
    if (c.mode == GAME_MODE::QUICK_MODE)
      ASSERT_TRUE(g.Until([&] { return g.Shown("online_Loading"); }, 200)) << "the search is on";
    else
      g.Frames(120);
    ASSERT_NE(Top(), nullptr) << "the screen takes the keys";
    Key(c.key);
    EXPECT_TRUE(g.UntilScene(c.then, 600));
  }
}

/// A versus fight under way, for the fight's panels.
class KeyboardFight : public KeyboardMenus {
 protected:
  void SetUp() override {
    MatchParameters& p = MatchParameters::Of(e());
    p.heroType = GOKU0;
    p.enemyType = Frieza;
    p.gameMode = GAME_MODE::VERSUS;
    p.mapID = 1;
    e().LoadSceneNow("GamePlay");
    // Instance is tested before isStart because the condition is polled from the first frames of
    // the scene. A timeout here fails the set-up, and the test body is then not run.
    ASSERT_TRUE(
        g.Until([&] { return GameManager::Instance(e()) && GameManager::Instance(e())->isStart; }, 600));
  }
};

TEST_F(KeyboardFight, ThePausePanelTakesTheKeysAndTheFightDoesNot) {
  Key("Escape");
  ASSERT_TRUE(g.Shown("Setting")) << "Escape pauses";
  UIButton& attack = *e().Find("btnAttack")->GetComponent<UIButton>();
  // PressKey holds the key until ReleaseKey, unlike the tap in Key, so the button's state can be
  // read while J is down.
  input().PressKey("J");
  g.Frames(2);
  EXPECT_FALSE(attack.isPressed()) << "the fight's attack key waits under the pause panel";
  input().ReleaseKey("J");
  Key("Down");
  EXPECT_FALSE(Focused().empty());
  ASSERT_TRUE(FocusOn("btnBack"));
  Key("Return");
  EXPECT_FALSE(g.Shown("Setting")) << "Enter on the resume button resumes";
  Key("Escape");
  ASSERT_TRUE(g.Shown("Setting"));
  Key("Escape");
  EXPECT_FALSE(g.Shown("Setting")) << "and Escape closes the panel again";
  // The same key and the same wait as under the panel, so the earlier false came from the pause
  // and not from a key that does nothing.
  input().PressKey("J");
  g.Frames(2);
  EXPECT_TRUE(attack.isPressed()) << "the fight has its keys back";
  input().ReleaseKey("J");
}

TEST_F(KeyboardFight, TheEndPanelIsWorkedByTheArrowsAndEnter) {
  // The victory is called directly instead of being fought for, then both end buttons are awaited
  // before any arrow is pressed.
  GameManager::Instance(e())->OnVictoryStart();
  ASSERT_TRUE(g.Until([&] { return g.Shown("btnMenu") && g.Shown("btNext"); }, 600));
  ASSERT_TRUE(FocusOn("btnMenu"));
  Key("Return");
  EXPECT_TRUE(g.UntilScene("Menu", 600)) << "the focused menu button leads home";
}

TEST_F(KeyboardFight, EscapeDeclinesTheReviveOffer) {
  MatchParameters::Of(e()).gameMode = GAME_MODE::STORY_MODE;
  // SetUp has already started a versus fight, so the scene is loaded again for the new mode.
  e().LoadSceneNow("GamePlay");
  g.Frames(2);
  GameManager::Instance(e())->OnGameoverStart();
  ASSERT_TRUE(g.Until([&] { return g.Shown("popupRevive"); }, 300));
  Key("Down");
  // With btnRevive focused, the Escape that follows also shows that the back key does not press
  // the focused button.
  EXPECT_EQ(Focused(), "btnRevive");
  Key("Escape");
  EXPECT_FALSE(g.Shown("popupRevive"));
  EXPECT_TRUE(g.Until([&] { return g.Shown("uiGameOver"); }, 300)) << "declined, the fight ends";
}

TEST_F(KeyboardMenus, TabHandsTheKeysToTheTrainingRoomsPanelAndBack) {
  // This test builds on KeyboardMenus because the fight fixture would first load a versus match in
  // GamePlay.
  PrepareTrainingMatch(e());
  e().LoadSceneNow("Training");
  ASSERT_TRUE(
      g.Until([&] { return GameManager::Instance(e()) && GameManager::Instance(e())->isStart; }, 600));
  TrainingRoom& room = *e().activeScene()->FindObjectOfType<TrainingRoom>();
  UIButton& attack = *e().Find("btnAttack")->GetComponent<UIButton>();
  EXPECT_EQ(Top(), nullptr) << "while playing, no panel takes the keys";
  Key("Tab");
  ASSERT_EQ(Top(), room.sideFocus);
  // On the menu the first arrow gives the focus, but here Tab alone does, so the next arrow
  // already moves on to btSlow.
  EXPECT_EQ(Focused(), "btDummy") << "the panel's first button has the focus at once";
  Key("Right");
  EXPECT_EQ(Focused(), "btSlow");
  Key("Return");
  // 0.5 has an exact float value, so comparing for equality is sound.
  EXPECT_EQ(room.slowMotion, 0.5f);
  input().PressKey("J");
  g.Frames(2);
  EXPECT_FALSE(attack.isPressed()) << "the fight's keys rest while the panel has them";
  input().ReleaseKey("J");
  Key("Escape");
  EXPECT_EQ(Top(), nullptr);
  // In a fight with no panel open Escape brings up Setting, so its absence shows that the side
  // panel used up the key.
  EXPECT_FALSE(g.Shown("Setting")) << "Escape left the panel rather than pausing";
  input().PressKey("J");
  g.Frames(2);
  EXPECT_TRUE(attack.isPressed()) << "back to the fight";
  input().ReleaseKey("J");
}

}  // namespace
}  // namespace vorlix
