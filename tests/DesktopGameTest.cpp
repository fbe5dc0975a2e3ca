// The desktop game around the fight: how fights are set up and chained without menus, autoplay,
// the keyboard's held hotkeys, controller bindings and the help panel, timed scripts, and the
// program's options, all on a real game with no window.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "ServicesTestSupport.h"
#include "app/DesktopControls.h"
#include "app/FightSetup.h"
#include "app/GameScript.h"
#include "app/GameSetup.h"
#include "app/GameWindow.h"
#include "art/WorldArt.h"
#include "data/Strings.h"
#include "fight/AIHero.h"
#include "fight/FightControls.h"
#include "fight/FirstFightHints.h"
#include "fight/GameManager.h"
#include "fight/HeroController.h"
#include "fight/MatchParameters.h"
#include "platform/core/Engine.h"
#include "platform/input/Bindings.h"
#include "platform/input/Input.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Display.h"
#include "platform/render/UIButton.h"
#include "platform/render/UIText.h"
#include "platform/render/WorldRenderer.h"
#include "platform/sdk/HouseAdNetwork.h"
#include "support/DesktopFight.h"

namespace vorlix {
namespace {

/// A real game on a fresh data folder with a headless display, the desktop controls, and a
/// versus fight of Goku against Frieza loaded.
class DesktopGame : public testing::DesktopFight {
 protected:
  // The fight scene is loaded but no time has passed, so a test that needs running play must first
  // step past the opening countdown itself.
  void SetUp() override {
    OpenGame({.standInScenes = true});
    LoadFight();
  }
  void Seconds(float s) { e().StepSeconds(s); }
  // The name must belong to an existing object that carries a UIButton, because both lookups are
  // dereferenced straight away.
  UIButton& Button(const char* name) { return *e().Find(name)->GetComponent<UIButton>(); }
};

TEST(FightSetup, FillsTheMatchOfAFreeVersusFightAndNamesWhatIsWrong) {
  Engine engine(EngineConfig::Headless());
  // An empty hero name is filled from the saved current hero, so the engine needs a settings store
  // before PrepareFight runs. A memory store starts fresh and keeps the expected hero predictable.
  engine.Provide<SettingsStore>(std::shared_ptr<SettingsStore>(MakeMemoryStore()));
  PrepareFight(engine, {});
  // Held by reference on purpose: the later PrepareFight calls write into this same object, so the
  // expectations below read their results without fetching it again.
  const MatchParameters& p = MatchParameters::Of(engine);
  EXPECT_EQ(p.gameMode, GAME_MODE::VERSUS);
  EXPECT_EQ(p.heroType, GOKU0);  // the current hero of a fresh store
  EXPECT_EQ(p.difficultyLevel, 6);
  EXPECT_EQ(p.mapID, 0);

  // The fields run hero, enemy, mode, difficulty, map, so the 2 must come out as difficultyLevel
  // and the 4 as mapID.
  PrepareFight(engine, {"Vegeta", "Cell", "story", 2, 4});
  EXPECT_EQ(p.gameMode, GAME_MODE::STORY_MODE);
  EXPECT_EQ(p.heroType, Vegeta);
  EXPECT_EQ(p.enemyType, Cell);
  EXPECT_EQ(p.difficultyLevel, 2);
  EXPECT_EQ(p.mapID, 4);

  // One field is wrong in each row, so the message can be tied to it. The enemy is called
  // "Nobody2" so that a message about a hero "Nobody" could not satisfy its search. Map 5 is
  // refused although map 4 was accepted above.
  struct Bad {
    FightRequest request;
    const char* named;
  } bad[] = {{{"Nobody", "", "versus", -1, 0}, "Nobody"},
             {{"", "Nobody2", "versus", -1, 0}, "Nobody2"},
             {{"", "", "arcade", -1, 0}, "arcade"},
             {{"", "", "versus", -1, 5}, "map"}};
  for (const Bad& b : bad) {
    try {
      PrepareFight(engine, b.request);
      ADD_FAILURE() << b.named << " was accepted";
    } catch (const std::invalid_argument& ex) {
      // A substring is enough here: the message has to name the bad value, while its other wording
      // stays free to change.
      EXPECT_NE(std::string(ex.what()).find(b.named), std::string::npos) << ex.what();
    }
  }
  // Three of the bad requests leave the hero empty, which resolves to the store's current hero.
  // Had one of them been written before its bad field was noticed, GOKU0 would stand here instead
  // of Vegeta.
  EXPECT_EQ(p.heroType, Vegeta);  // a refused request changes nothing
}

TEST(FightSetup, StandInsTakeOnlyTheScenesNobodyRegistered) {
  Engine engine(EngineConfig::Headless());
  engine.RegisterScene("Menu", [](Scene&) {});
  EXPECT_EQ(RegisterStandInScenes(engine), 1);
  EXPECT_TRUE(engine.HasScene("Loading"));
  EXPECT_EQ(RegisterStandInScenes(engine), 0);
}

TEST_F(DesktopGame, TheEndPanelsNextButtonStartsAnotherFight) {
  Seconds(4);
  // Victory is triggered directly rather than fought for, which keeps the test independent of how
  // the fight goes.
  match().OnVictoryStart();
  Seconds(3.2f);
  ASSERT_TRUE(match().uiVictory->activeSelf());
  // The panel counts its reward before it offers its buttons.
  ASSERT_TRUE(e().StepUntil([&] { return PressButton(e(), "btNext"); }, 600));
  // Holds a scene's name when it differs from the last one noted, so many frames spent in Loading
  // leave a single entry.
  std::vector<std::string> shown;
  // The walk ends once GamePlay is noted, or after 400 frames. Since the old fight is also called
  // GamePlay, Loading must already be active after the first step; otherwise the list would be
  // just "GamePlay" and the comparison below would fail.
  for (int i = 0; i < 400 && (shown.empty() || shown.back() != "GamePlay"); ++i) {
    // The advert the button asks for holds the game until the player closes it.
    if (auto* house = e().Find<HouseAdNetwork>(); house && house->view().showing) {
      house->Finish();
      house->Close();
    }
    e().StepFrames(1);
    if (shown.empty() || shown.back() != e().activeScene()->name())
      shown.push_back(e().activeScene()->name());
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"Loading", "GamePlay"}));
  ASSERT_NE(GameManager::Instance(e()), nullptr);
  EXPECT_FALSE(match().ended());
  // The new fight keeps the mode of the one before it, with no menu in between to choose it again.
  EXPECT_EQ(MatchParameters::Of(e()).gameMode, GAME_MODE::VERSUS);
}

TEST_F(DesktopGame, AutoplayHandsThePlayersFighterToTheComputerOnceTheFightBegins) {
  // The player's fighter carries an AIHero component from the start, switched off. Autoplay
  // enables that component instead of adding one, so this pointer serves for both checks.
  auto* mine = player().gameObject().GetComponent<AIHero>();
  LetComputerPlayForPlayer(e());
  EXPECT_FALSE(mine->enabled());  // still counting down
  // The first request came during the countdown and left the component off, so the test asks again
  // once the fight is running.
  Seconds(4.6f);
  LetComputerPlayForPlayer(e());
  EXPECT_TRUE(mine->enabled());
}

TEST_F(DesktopGame, HeldHotkeysHoldTheControls) {
  Seconds(4);
  // PressKey leaves the key down until ReleaseKey. The charge must last across the five frames and
  // stop on release, and the on-screen button must show as pressed too, not just the fighter's
  // state.
  input().PressKey("K");
  e().StepFrames(5);
  EXPECT_TRUE(player().isBuff);
  EXPECT_TRUE(Button("btnCharge").isPressed());
  input().ReleaseKey("K");
  e().StepFrames(2);
  EXPECT_FALSE(player().isBuff);
  input().PressKey("L");
  e().StepFrames(5);
  EXPECT_TRUE(player().isShield);
  input().ReleaseKey("L");
  e().StepFrames(2);
  EXPECT_FALSE(player().isShield);
}

/// The keyboard's combo: J tapped every 0.15 s against a computer's fighter that stands still
/// `gap` units away (the player walks in with the arrow key while farther than reach).
struct KeyboardCombo {
  int strikes = 0;  // strikes the player started
  int landed = 0;   // strikes that cost the target hit points
  int combos = 0;   // five-strike combos completed
  // The value of strikes when the first combo ended, kept apart because strikes may go on counting
  // after that.
  int strikesAtCombo = 0;
};

// Expects a fight whose countdown is over. It sets up both fighters, taps J until one combo
// completes or the frames run out, and leaves judging the counts to the caller.
KeyboardCombo TapJ(Engine& e, Input& input, GameManager& match, float gap) {
  HeroController& me = *match.player;
  HeroController& foe = *match.enemy;
  // The computer is switched off before its movement, shield and charge are ended, so that it
  // cannot start them again. A shield left up from the seconds before would distort the hit count.
  foe.gameObject().GetComponent<AIHero>()->SetEnabled(false);
  foe.StopMove();
  foe.ShieldEnd();
  foe.BuffEnd();
  me.body->SetPosition({-2, 0});
  // Both stand on the same height, so the gap is purely horizontal: 0.9 puts the target at -1.1,
  // and 4 puts it at 2.
  foe.body->SetPosition({-2 + gap, 0});
  e.StepFrames(60);  // a second without strikes: the combo starts at its first strike
  KeyboardCombo k;
  // Calls with an index other than 0 are ignored, so strikes goes up for index 0 alone.
  me.OnPlayerAttack.Add([&](int index) { k.strikes += index == 0; });
  me.endCombo.Add([&] {
    if (++k.combos == 1) k.strikesAtCombo = k.strikes;
  });
  int hp = foe.data.HP;
  bool walking = false;
  // At 60 frames a second, 150 frames give the combo 2.5 seconds. With a tap on frames 0, 8, 16
  // and so on up to 144, that is at most 19 taps.
  for (int frame = 0; frame < 150 && k.combos == 0; ++frame) {
    const bool far = foe.transform().position().x - me.transform().position().x > 1.1f;
    // The arrow key changes only when the target crosses the 1.1 mark, so it is held down rather
    // than pressed anew each frame. A gap of 0.9 starts inside the mark with no walking; a gap of
    // 4 starts outside it.
    if (far != walking) {
      walking = far;
      if (far)
        input.PressKey("Right");
      else
        input.ReleaseKey("Right");
    }
    if (frame % 8 == 0) input.TapKey("J");
    e.StepFrames(1);
    // A hit is seen as a drop in hit points between two frames, so two hits in the same frame
    // would count as one. The fall is measured against the previous frame, not the starting value.
    if (foe.data.HP < hp) ++k.landed;
    hp = foe.data.HP;
  }
  // The loop can end in mid-walk, and a key left down would keep steering the player after this
  // returns.
  if (walking) input.ReleaseKey("Right");
  return k;
}

TEST_F(DesktopGame, JTappedAgainAndAgainLandsTheWholeFiveStrikeComboOnAStandingTarget) {
  Seconds(5);
  const int hp = match().enemy->data.HP;
  const KeyboardCombo k = TapJ(e(), input(), match(), 0.9f);
  EXPECT_EQ(k.combos, 1);
  EXPECT_EQ(k.strikesAtCombo, 5);
  EXPECT_EQ(k.landed, 5) << "every strike of the chain landed";
  // Exactly five times DAMAGE: the fifth strike costs no more than the others, and nothing else
  // has hurt the target since hp was read.
  EXPECT_EQ(match().enemy->data.HP, hp - 5 * player().data.DAMAGE);
  // The target began 0.9 away with its computer off, so a distance above 1.5 has to come from the
  // strike.
  EXPECT_GT(match().enemy->transform().position().x - player().transform().position().x, 1.5f)
      << "the fifth strike knocks the target away";
}

TEST_F(DesktopGame, StrikesThatMissWhileClosingInStillCountTowardTheCombo) {
  Seconds(5);
  // Starting 4 units away, the player taps J while still walking in, so the early strikes hit
  // nothing. The combo must still complete on the fifth strike, with between one and four of them
  // landing.
  const KeyboardCombo k = TapJ(e(), input(), match(), 4);
  EXPECT_EQ(k.combos, 1);
  EXPECT_EQ(k.strikesAtCombo, 5) << "the misses advanced the chain";
  EXPECT_GT(k.landed, 0) << "the last strikes reached the target";
  EXPECT_LT(k.landed, 5) << "the first ones were thrown from too far";
}

TEST_F(DesktopGame, AControllerPressesTheFightsButtons) {
  Seconds(4);
  input().ConnectController(0);
  // Held X charges like the on-screen button.
  input().PadButton(0, SDL_CONTROLLER_BUTTON_X, true);
  e().StepFrames(5);
  EXPECT_TRUE(player().isBuff);
  input().PadButton(0, SDL_CONTROLLER_BUTTON_X, false);
  e().StepFrames(2);
  EXPECT_FALSE(player().isBuff);
  struct Case {
    int button;  // or -1 for a trigger
    // The first six rows are buttons and the last two are triggers, which report an axis value
    // rather than a press. The unused member is -1, and that is how the lambda below tells the two
    // kinds apart.
    int axis;
    const char* target;
  } cases[] = {{SDL_CONTROLLER_BUTTON_A, -1, "btnAttack"},
               {SDL_CONTROLLER_BUTTON_X, -1, "btnCharge"},
               {SDL_CONTROLLER_BUTTON_B, -1, "btnShield"},
               {SDL_CONTROLLER_BUTTON_Y, -1, "btSkill1"},
               {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, -1, "btSkill2"},
               {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, -1, "btSkill3"},
               {-1, SDL_CONTROLLER_AXIS_TRIGGERLEFT, "btSkill4"},
               {-1, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, "btSkill5"}};
  for (const Case& c : cases) {
    // Puts the row's button or trigger fully down or fully up, then runs frames so the fight's
    // buttons can follow. Each row is released before the next begins, so no press carries over.
    auto set = [&](bool down) {
      if (c.button >= 0)
        input().PadButton(0, c.button, down);
      else
        input().PadAxis(0, c.axis, down ? 1.f : 0.f);
      input().NextFrame();
      e().StepFrames(2);
    };
    set(true);
    EXPECT_TRUE(Button(c.target).isPressed()) << c.target;
    set(false);
    EXPECT_FALSE(Button(c.target).isPressed()) << c.target;
  }
}

TEST_F(DesktopGame, F1ShowsAndHidesTheHelp) {
  EXPECT_FALSE(HelpShowing(e()));
  input().TapKey("F1");
  e().StepFrames(2);
  EXPECT_TRUE(HelpShowing(e()));
  ASSERT_NE(e().Find("helpPanel"), nullptr);
  input().TapKey("F1");
  e().StepFrames(2);
  EXPECT_FALSE(HelpShowing(e()));
  // Closing must leave no panel for Find to return, which is a stronger check than HelpShowing
  // alone.
  EXPECT_EQ(e().Find("helpPanel"), nullptr);
  EXPECT_NE(ControlsHelpText().find("F11"), std::string_view::npos);
}

// The help is in the player's language, its two columns hold the same number of rows (so each
// action lines up with its keys), it stops the fight, and it never stacks over the pause panel.
TEST_F(DesktopGame, TheHelpSpeaksThePlayersLanguageInTwoColumnsAndNeverStacksOverThePause) {
  // The language is switched before the help opens, so the panel is built with the new texts.
  SetLanguage(e(), Language::Chinese);
  input().TapKey("F1");
  e().StepFrames(2);
  ASSERT_TRUE(HelpShowing(e()));
  const UIText& title = *e().Find("helpTitle")->GetComponent<UIText>();
  EXPECT_EQ(title.text, Tr(e(), "help.title"));
  // The comparison with Tr would still pass if both sides fell back to English, so the English
  // title is ruled out separately.
  EXPECT_NE(title.text, "Controls");
  const std::string actions = e().Find("helpActions")->GetComponent<UIText>()->text;
  const std::string keys = e().Find("helpKeys")->GetComponent<UIText>()->text;
  // Equal counts of line breaks mean equal counts of rows. One missing break would shift the later
  // keys against the wrong actions.
  EXPECT_EQ(std::count(actions.begin(), actions.end(), '\n'), std::count(keys.begin(), keys.end(), '\n'));
  EXPECT_NE(actions.find(Tr(e(), "help.attack")), std::string::npos);
  EXPECT_EQ(e().time().timeScale, 0) << "the fight waits while the player reads";
  // Time scale is 0 at this point, so this also shows that hotkeys are still handled while the
  // fight stands still.
  input().TapKey("F1");
  e().StepFrames(2);
  EXPECT_FALSE(HelpShowing(e()));

  // Paused first: F1 leaves the pause panel alone.
  input().TapKey("Escape");
  e().StepFrames(2);
  ASSERT_TRUE(e().Find("Setting") && e().Find("Setting")->activeInHierarchy());
  input().TapKey("F1");
  e().StepFrames(2);
  EXPECT_FALSE(HelpShowing(e()));
  // Closes the pause panel again, so the next case starts from a running fight.
  input().TapKey("Escape");
  e().StepFrames(2);
  // Help first, then Escape: the pause panel takes the help's place.
  input().TapKey("F1");
  e().StepFrames(2);
  ASSERT_TRUE(HelpShowing(e()));
  input().TapKey("Escape");
  e().StepFrames(3);
  EXPECT_FALSE(HelpShowing(e()));
}

// The very first fight shows three hints; each goes once done, and "F1 Help" sits in the corner.
TEST(FirstFight, ShowsThreeHintsThatGoOnceDone) {
  // The empty folder is what makes this the first fight. It is declared before the game, so it is
  // destroyed after it and the data folder outlives its user.
  testing::TempDir dir;
  GameOptions o;
  o.dataDir = dir.path().string();
  o.headless = true;
  o.quietLog = true;
  o.seed = 3;
  auto game = Game::Create(o);
  Engine& e = game->engine();
  PrepareFight(e, {"GOKU0", "Frieza", "versus", 1, 1});
  // Bound before the scene loads and to a key other than J, so a hint with a fixed text would be
  // caught.
  ASSERT_TRUE(FightBindings(e).Bind(BindDevice::Keyboard, "attack", "G").ok);
  e.LoadSceneNow("GamePlay");
  e.StepFrames(2);
  ASSERT_NE(e.Find("helpHint"), nullptr);
  auto* hints = e.activeScene()->FindObjectOfType<FirstFightHints>();
  ASSERT_NE(hints, nullptr);
  for (const char* row : {"hint.move", "hint.attack", "hint.shield"}) EXPECT_NE(e.Find(row), nullptr) << row;
  auto hint = [&](const char* row) { return e.Find(row)->GetComponentInChildren<UIText>()->text; };
  EXPECT_EQ(hint("hint.attack"), "Attack: G") << "the hints name the keys bound now";
  EXPECT_EQ(hint("hint.move"), "Move: arrows / WASD");
  EXPECT_EQ(hint("hint.shield"), "Shield: hold L");
  // Sends a touch's down and up straight to the on-screen button, so the hints are put away
  // without going through the keyboard.
  auto press = [&](const char* name) {
    UIButton& b = *e.Find(name)->GetComponent<UIButton>();
    PointerEvent p;
    p.pointerId = 1;
    b.OnPointerDown(p);
    b.OnPointerUp(p, true);
  };
  press("btnAttack");
  e.StepFrames(1);
  EXPECT_EQ(e.Find("hint.attack"), nullptr) << "attacking puts the attack hint away";
  EXPECT_NE(e.Find("hint.shield"), nullptr);
  press("btnShield");
  // The move hint is finished directly instead of by walking. Together with the shield press this
  // leaves no hint open, and one frame is enough for the strip to go.
  hints->Done(FirstFightHints::Move);
  e.StepFrames(1);
  EXPECT_EQ(e.Find("firstFightHints"), nullptr) << "all three done: the strip goes";
}

TEST(FirstFight, ALaterFightHasNoHints) {
  testing::TempDir dir;
  GameOptions o;
  o.dataDir = dir.path().string();
  o.headless = true;
  o.quietLog = true;
  auto game = Game::Create(o);
  Engine& e = game->engine();
  // The mark has to be set before the scene loads, because the folder is as new as in the test
  // above and would otherwise count as a first fight.
  MarkFirstOpen(e);
  PrepareFight(e, {"GOKU0", "Frieza", "versus", 1, 1});
  e.LoadSceneNow("GamePlay");
  e.StepFrames(2);
  EXPECT_EQ(e.activeScene()->FindObjectOfType<FirstFightHints>(true), nullptr);
}

// Keeps the requested paths in order and writes no file, so a script's progress can be read from
// the list without drawing anything.
struct RecordingHost : ScriptHost {
  std::vector<std::string> shots;
  void RequestScreenshot(const std::filesystem::path& f) override { shots.push_back(f.string()); }
};

TEST(Scripts, BadLinesAreRefusedWithTheirLine) {
  struct Case {
    const char* text;
    const char* says;
  } cases[] = {
      {"wait 1\njump 3\n", "s.txt:2: unknown step \"jump\""},
      {"wait soon\n", "s.txt:1: \"soon\" is not a number"},
      {"wait -1\n", "s.txt:1: \"-1\" is not a number"},
      {"\n# a comment\nkey Nokey down\n", "s.txt:3: unknown key \"Nokey\""},
      {"key J sideways\n", "s.txt:1: a key goes \"down\" or \"up\""},
      {"click\n", "s.txt:1: expected \"click NAME\""},
      {"screenshot shot.bmp\n", "s.txt:1: a screenshot is a .png file"},
      {"quit now\n", "s.txt:1: expected \"quit\""},
  };
  for (const Case& c : cases) {
    try {
      GameScript::Parse(c.text, "s.txt");
      ADD_FAILURE() << c.text << " was accepted";
    } catch (const ScriptError& e) {
      EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
    }
  }
  EXPECT_EQ(GameScript::Parse("# nothing\n\n  \n", "s.txt").steps().size(), 0u);
}

TEST(Scripts, StepsRunWhenTheirTimeHasCome) {
  Engine engine(EngineConfig::Headless());
  engine.RegisterScene("GamePlay", [](Scene&) {});
  engine.LoadSceneNow("GamePlay");
  RecordingHost host;
  // The two waits add up, so their steps fall due at 1.5 and 2.0 seconds.
  GameScript s = GameScript::Parse(
      "screenshot a.png\nwait 1.5\nscreenshot b.png\nwait 0.5\nexpect-scene GamePlay\nquit\n"
      "screenshot never.png\n",
      "s.txt");
  EXPECT_EQ(s.Advance(engine, 0, host), GameScript::Status::Running);
  EXPECT_EQ(host.shots, std::vector<std::string>{"a.png"});
  // The time passed in is the total so far, not the step since the last call. Were these values
  // summed, the next call would reach 2.9 and already quit.
  EXPECT_EQ(s.Advance(engine, 1.4, host), GameScript::Status::Running);
  EXPECT_EQ(host.shots.size(), 1u);
  // A wait is over at exactly its time: 1.5 is enough, with no need to go past it.
  EXPECT_EQ(s.Advance(engine, 1.5, host), GameScript::Status::Running);
  EXPECT_EQ(host.shots.size(), 2u);
  EXPECT_EQ(s.Advance(engine, 2.0, host), GameScript::Status::Quit);
  EXPECT_EQ(host.shots.size(), 2u);  // nothing after quit runs
}

TEST(Scripts, AFailedStepSaysWhatWasExpected) {
  Engine engine(EngineConfig::Headless());
  engine.RegisterScene("GamePlay", [](Scene&) {});
  engine.LoadSceneNow("GamePlay");
  RecordingHost host;
  for (auto [text, says] :
       {std::pair{"expect-scene Menu\n", "t.txt:1: expected the scene \"Menu\" but \"GamePlay\" is showing"},
        std::pair{"wait 0\nclick btNope\n", "t.txt:2: no active button named \"btNope\" to click"}}) {
    GameScript s = GameScript::Parse(text, "t.txt");
    try {
      s.Advance(engine, 0, host);
      ADD_FAILURE() << text;
    } catch (const ScriptError& e) {
      EXPECT_EQ(std::string(e.what()), says);
    }
  }
}

class GameProgram : public ::testing::Test {
 protected:
  // Takes the options by value and overwrites folder, size and seed, so a test cannot set those
  // itself. The streams are emptied first, which lets a test with several runs match each run's
  // own messages.
  int Run(PlayOptions o) {
    o.dataDir = dir.path().string();
    o.width = 320;
    o.height = 180;
    o.seed = 5;
    out.str("");
    err.str("");
    return RunGame(o, out, err);
  }
  // Writes to one fixed file, so a later call replaces the script of an earlier one.
  std::filesystem::path Script(const std::string& text) {
    const auto file = dir.path() / "script.txt";
    testing::WriteText(file, text);
    return file;
  }
  testing::TempDir dir;
  std::ostringstream out, err;
};

TEST_F(GameProgram, AHeadlessScriptPlaysTheFightAndTakesItsPictures) {
  PlayOptions o;
  o.headless = true;
  o.scene = "GamePlay";
  o.fight = {"GOKU0", "Frieza", "versus", 1, 2};
  const auto shot = dir.path() / "fight.png";
  // J is held for 0.1 seconds between its down and up steps, and the click and picture follow in
  // the same run. The closing "quit" is what ends the program with code 0.
  o.script = Script("wait 0.4\nkey J down\nwait 0.1\nkey J up\nclick btnAttack\nscreenshot " + shot.string() +
                    "\nexpect-scene GamePlay\nquit\n");
  EXPECT_EQ(Run(o), 0) << err.str();
  EXPECT_TRUE(std::filesystem::exists(shot));
  EXPECT_NE(out.str().find("screenshot " + shot.string()), std::string::npos);
}

TEST_F(GameProgram, ProblemsEndTheRunWithTheirOwnExitCode) {
  // Code 3 is for a script whose expectation fails while running. Code 2 is for a run refused over
  // its input: an unreadable script, an unknown hero or scene, or no script without a window.
  struct Case {
    std::function<void(PlayOptions&)> set;
    int code;
    const char* says;
  } cases[] = {
      {[this](PlayOptions& o) { o.script = Script("expect-scene Menu\n"); }, 3,
       "expected the scene \"Menu\""},
      {[this](PlayOptions& o) { o.script = Script("bounce\n"); }, 2, "unknown step \"bounce\""},
      {[](PlayOptions& o) { o.fight.hero = "Nobody"; }, 2, "unknown character \"Nobody\""},
      {[](PlayOptions& o) { o.scene = "Arcade"; }, 2, "no scene \"Arcade\""},
      {[](PlayOptions& o) { o.script.clear(); }, 2, "--headless needs"},
  };
  for (const Case& c : cases) {
    PlayOptions o;
    o.headless = true;
    // A working script goes in first and the row's change after it. In the other order this call
    // would overwrite the row's bad script in their shared file.
    o.script = Script("quit\n");
    c.set(o);
    EXPECT_EQ(Run(o), c.code) << c.says;
    EXPECT_NE(err.str().find(c.says), std::string::npos) << err.str();
  }
}

}  // namespace
}  // namespace vorlix
