// The end panels of a fight and the coin effects: which buttons the reveal shows by mode and first
// run, the coin counting, the tripling by a watched advert, the count-up's twelve steps, the
// letter-by-letter text and the flying coin.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "ShellGame.h"
#include "data/Constant.h"
#include "data/Strings.h"
#include "data/TextFormat.h"
#include "fight/GameManager.h"
#include "fight/HeroController.h"
#include "fight/MatchParameters.h"
#include "modes/EffectCoin.h"
#include "modes/EffectUpScore.h"
#include "modes/TextCount.h"
#include "modes/Victory.h"
#include "platform/input/Input.h"
#include "platform/render/Display.h"
#include "platform/render/UIButton.h"
#include "platform/render/UIRect.h"
#include "platform/render/UIText.h"
#include "platform/sdk/HouseAdNetwork.h"
#include "platform/tween/Tweens.h"
#include "ui/MenuController.h"

namespace vorlix {
namespace {

using testing::ShellGame;
using testing::TempDir;

/// A versus-or-other fight that is ended at once, with its end panel run to the end.
struct EndedFight {
  // The match parameters are filled in before GamePlay loads, so that the fight starts from them,
  // and the outcome is then forced through the manager without any fighting. The reward figures
  // expected by the tests below rest on coinBase being 0.
  EndedFight(GAME_MODE mode, bool firstOpen, bool playerWins) : g(dir.path(), firstOpen) {
    MatchParameters& p = MatchParameters::Of(g.engine());
    p.gameMode = mode;
    p.heroType = GOKU0;
    p.enemyType = Vegeta;
    p.coinBase = 0;
    g.engine().LoadSceneNow("GamePlay");
    g.Frames(2);
    match = GameManager::Instance(g.engine());
    if (playerWins) {
      match->OnVictoryStart();
    } else {
      match->OnGameoverStart();
      if (mode == GAME_MODE::STORY_MODE) match->OnReviveCancel();  // the revive offer comes first
    }
    // The manager keeps a separate object for each outcome, and both carry a Victory component, so
    // one set of checks serves wins and losses.
    panel = &(playerWins ? match->uiVictory : match->uiGameOver)->GetComponent<Victory>()->gameObject();
    victory = panel->GetComponent<Victory>();
  }
  bool UntilPanel() {
    // The panel comes up some time after the result, so callers wait here before they look at
    // buttons or count figures.
    return g.Until([&] { return panel->activeSelf(); }, 200);
  }
  std::set<std::string> VisibleButtons() const {
    // A set of names compares directly with a case's expected buttons, whatever order they are
    // listed in, and a mismatch prints readable names.
    std::set<std::string> out;
    for (GameObject* b :
         {victory->btnMenu, victory->btX2, victory->btNext, victory->btnHome, victory->btnQuitTournament})
      if (b->activeSelf()) out.insert(b->name);
    return out;
  }

  TempDir dir;
  ShellGame g;
  GameManager* match = nullptr;
  GameObject* panel = nullptr;
  Victory* victory = nullptr;
};

struct ButtonCase {
  const char* name;
  GAME_MODE mode;
  bool playerWins;
  // Judge this by the cases below rather than by its name: false is the very first fight, which
  // offers btnHome, and true is an ordinary one.
  bool firstOpen;
  std::set<std::string> buttons;
  const char* escapeGoesTo;  ///< the button Escape presses
  // GoogleTest finds this function through the argument's type and prints the case's name in a
  // failure instead of the raw bytes of the struct.
  friend void PrintTo(const ButtonCase& c, std::ostream* os) { *os << c.name; }
};

class EndPanelButtons : public ::testing::TestWithParam<ButtonCase> {};

TEST_P(EndPanelButtons, RevealTheWaysOnByModeAndFirstRun) {
  const ButtonCase& c = GetParam();
  EndedFight f(c.mode, c.firstOpen, c.playerWins);
  ASSERT_TRUE(f.UntilPanel());
  EXPECT_TRUE(f.VisibleButtons().empty()) << "the buttons come with the reveal";
  f.g.Frames(200);
  EXPECT_EQ(f.VisibleButtons(), c.buttons);
  // The ways on sit centred on the bottom row: one in the middle, two side by side, apart.
  std::vector<float> xs;
  // Only the buttons that share the bottom row are gathered. btX2 and btnQuitTournament are left
  // out, so a lost tournament gives an empty list, which the next check accepts only when the quit
  // button is showing.
  for (GameObject* b : {f.victory->btnMenu, f.victory->btnHome, f.victory->btNext})
    if (b->activeSelf()) xs.push_back(b->GetComponent<UIRect>()->anchoredPosition.x);
  ASSERT_FALSE(xs.empty() && !f.victory->btnQuitTournament->activeSelf()) << "a way on";
  float sum = 0;
  for (float x : xs) sum += x;
  // A zero sum puts a single button at x = 0 and two buttons at opposite distances from the
  // middle. That alone would also pass for two buttons both at 0, hence the separate check of
  // their distance.
  EXPECT_NEAR(sum, 0, 0.01f) << "centred";
  if (xs.size() == 2) {
    EXPECT_GE(std::abs(xs[0] - xs[1]), 300) << "side by side, not overlapping";
  }
  ASSERT_NE(f.victory->WayHome(), nullptr);
  EXPECT_EQ(f.victory->WayHome()->name, c.escapeGoesTo);
  // Won or lost, the advert's button says what it pays in the end.
  EXPECT_EQ(f.victory->textX3Coin->text, "+" + Grouped(3 * f.match->coinValue, ","));
}

// A lost versus fight is not a dead end: Escape (as the Menu button, M) goes back to the menu.
TEST(EndPanelKeys, EscapeOnALostVersusFightGoesToTheMenu) {
  EndedFight f(GAME_MODE::VERSUS, true, false);
  auto display = Display::InstallHeadless(f.g.engine());
  ASSERT_TRUE(f.UntilPanel());
  f.g.Frames(200);
  ASSERT_TRUE(f.victory->btnMenu->activeSelf());
  EXPECT_EQ(f.victory->btnMenu->GetComponent<UIButton>()->hotkey, "M");
  // The key is held across one whole frame, so that the frame's update sees it down before it is
  // released.
  display->input().PressKey("Escape");
  f.g.Frames(1);
  display->input().ReleaseKey("Escape");
  EXPECT_TRUE(f.g.Until([&] { return f.g.engine().activeScene()->name() == "Menu"; }, 300))
      << f.g.engine().activeScene()->name();
}

// Versus and online fights offer the menu button, won or lost, while story and tournament fights
// lead on through btNext. A first fight replaces both with btnHome, and a lost tournament leaves
// only the way out. The case names become part of the test names, so they must be unique and hold
// no spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(
    Victory, EndPanelButtons,
    ::testing::Values(
        ButtonCase{"WinVersus", GAME_MODE::VERSUS, true, true, {"btX2", "btNext", "btnMenu"}, "btnMenu"},
        ButtonCase{"WinOnline", GAME_MODE::QUICK_MODE, true, true, {"btX2", "btNext", "btnMenu"}, "btnMenu"},
        ButtonCase{"WinStory", GAME_MODE::STORY_MODE, true, true, {"btX2", "btNext"}, "btNext"},
        ButtonCase{"WinTournament", GAME_MODE::TOURNAMENT, true, true, {"btX2", "btNext"}, "btNext"},
        ButtonCase{"WinVeryFirstFight", GAME_MODE::VERSUS, true, false, {"btX2", "btnHome"}, "btnHome"},
        ButtonCase{
            "LoseTournament", GAME_MODE::TOURNAMENT, false, true, {"btnQuitTournament"}, "btnQuitTournament"},
        ButtonCase{"LoseVersus", GAME_MODE::VERSUS, false, true, {"btX2", "btNext", "btnMenu"}, "btnMenu"},
        ButtonCase{
            "LoseOnline", GAME_MODE::QUICK_MODE, false, true, {"btX2", "btNext", "btnMenu"}, "btnMenu"},
        ButtonCase{"LoseStory", GAME_MODE::STORY_MODE, false, true, {"btX2", "btNext"}, "btNext"},
        ButtonCase{
            "LoseStoryFirstFight", GAME_MODE::STORY_MODE, false, false, {"btX2", "btnHome"}, "btnHome"}),
    [](const auto& test) { return std::string(test.param.name); });

/// The figures textCoin shows, in order, each once, from the panel's appearance for `frames`.
std::vector<int> CountedFigures(EndedFight& f, int frames) {
  // Each figure is read before its frame is run, so the list begins with what the label shows at
  // the time of the call. Only neighbouring repeats are merged; a count that ran backwards would
  // show up as an extra entry.
  std::vector<int> seen;
  for (int i = 0; i < frames; ++i) {
    const std::string& t = f.victory->textCoin->text;
    EXPECT_EQ(t.front(), '+');
    std::string digits;
    // The grouping commas are dropped before parsing: "+1,050" gives 1050.
    for (char ch : t.substr(1))
      if (ch != ',') digits += ch;
    const int v = std::stoi(digits);
    if (seen.empty() || seen.back() != v) seen.push_back(v);
    f.g.Frames(1);
  }
  return seen;
}

// Builds the figures a count should pass through. The target is appended once and never overshot,
// so a step that does not divide the range ends short: 0 to 100 by 30 gives 0, 30, 60, 90, 100.
// The step must be positive or the loop would not end.
std::vector<int> Steps(int from, int to, int step) {
  std::vector<int> out;
  for (int v = from; v < to; v += step) out.push_back(v);
  out.push_back(to);
  return out;
}

TEST(Victory, CountsTheRewardUpInTwentiethsOrTens) {
  {
    // The inner scope tears the first game down before the second fight is set up.
    EndedFight f(GAME_MODE::VERSUS, true, true);
    ASSERT_EQ(f.match->coinValue, 700) << "350 for the win and 350 for a full life";
    ASSERT_TRUE(f.UntilPanel());
    f.g.Frames(1);
    EXPECT_EQ(f.victory->textCoin->text, "+0");
    // With the frame above this makes 31 frames of 0.02 s, or 0.62 s, which is still inside the
    // pause before the count.
    f.g.Frames(30);
    EXPECT_EQ(f.victory->textCoin->text, "+0") << "the count starts 0.8 s after the panel";
    // One twentieth of 700 is 35, so the label goes 0, 35, 70 and so on to 700 in twenty steps.
    EXPECT_EQ(CountedFigures(f, 120), Steps(0, 700, 35));
  }
  EndedFight f(GAME_MODE::VERSUS, true, false);
  ASSERT_TRUE(f.UntilPanel());
  // A twentieth of 100 would be 5, but the step expected here is 10. The sampling starts as soon
  // as the panel is up, so it spans the pause too, whose repeated zeros merge into one entry.
  EXPECT_EQ(CountedFigures(f, 150), Steps(0, 100, 10)) << "a small reward counts in tens";
}

TEST(Victory, AWatchedAdvertTriplesTheRewardOnce) {
  EndedFight f(GAME_MODE::VERSUS, true, true);
  ASSERT_TRUE(f.UntilPanel());
  f.g.Frames(200);
  // Read after the reveal has run, so that later differences show only what the advert pays.
  const int before = Constant::GetCurrentCoin(f.g.engine());
  auto& ads = f.g.engine().Get<HouseAdNetwork>();
  ASSERT_TRUE(ads.IsRewardedVideoAvailable());

  // A video closed before its end pays nothing and keeps the offer.
  ASSERT_TRUE(f.victory->btX2->GetComponent<UIButton>()->Click());
  ASSERT_TRUE(ads.view().showing);
  EXPECT_EQ(ads.view().placement, "x2_coin");
  // Closing without a call to Finish stands for a viewer who gives up early.
  ASSERT_TRUE(ads.Close());
  // These 30 frames last 0.6 s, longer than the 0.2 s a reward takes to arrive, so a wrongly
  // granted one would be noticed.
  f.g.Frames(30);
  EXPECT_EQ(Constant::GetCurrentCoin(f.g.engine()), before);
  EXPECT_TRUE(f.victory->btX2->activeSelf());
  EXPECT_EQ(f.victory->textCoin->text, "+700");

  // The second attempt has to wait until the network has a video to offer again.
  ASSERT_TRUE(f.g.Until([&] { return ads.IsRewardedVideoAvailable(); }, 200));
  ASSERT_TRUE(f.victory->btX2->GetComponent<UIButton>()->Click());
  // Finish has to come before Close, since that is what sets this viewing apart from the abandoned
  // one.
  ads.Finish();
  ASSERT_TRUE(ads.Close());
  ASSERT_TRUE(f.g.Until([&] { return !f.victory->btX2->activeSelf(); }, 20))
      << "the reward comes 0.2 s later";
  // The total becomes 3 * 700 = 2100, of which 700 was the original reward, so the advert adds
  // only the remaining 1400.
  EXPECT_EQ(Constant::GetCurrentCoin(f.g.engine()), before + 1400);
  EXPECT_EQ(f.victory->coinReward, 2100);
  // The second count starts at once from the figure shown, with a step of 1400 / 20.
  EXPECT_EQ(CountedFigures(f, 60), Steps(770, 2100, 70));
}

// ---- the count-up ----

struct LabelWorld {
  // Both effects sit on the same object as the label and write to it, so each test drives only one
  // of them. White and size 40 are the resting look that the count-up has to restore.
  LabelWorld() : engine(EngineConfig::Headless()) {
    engine.RegisterScene("S", [](Scene&) {});
    engine.LoadSceneNow("S");
    GameObject& o = engine.activeScene()->Create("coinText");
    label = &o.AddComponent<UIText>();
    label->color = {1, 1, 1, 1};
    label->fontSize = 40;
    effect = &o.AddComponent<EffectUpScore>();
    text = &o.AddComponent<TextCount>();
  }
  Engine engine;
  UIText* label = nullptr;
  EffectUpScore* effect = nullptr;
  TextCount* text = nullptr;
};

TEST(EffectUpScore, CountsUpInTwelvePhysicsSteps) {
  LabelWorld w;
  // The new value comes first and the old one second: this counts from 1000 up to 1500.
  w.effect->StartEffect(1500, 1000);
  std::vector<std::string> shown;
  float peakSize = 0;
  Color peakColor;
  for (int step = 1; step <= 14; ++step) {
    w.engine.Step(0.02f);  // one physics step per frame
    shown.push_back(w.label->text);
    if (step == 5) {
      peakSize = w.label->fontSize;
      peakColor = w.label->color;
    }
  }
  // Each step adds a tenth of the difference, 500 / 10 = 50. The tenth step reaches 1,500, the
  // eleventh overshoots to 1,550 and the twelfth settles on the target, where the two spare steps
  // must leave it.
  const std::vector<std::string> expected = {"1,050", "1,100", "1,150", "1,200", "1,250", "1,300", "1,350",
                                             "1,400", "1,450", "1,500", "1,550", "1,500", "1,500", "1,500"};
  EXPECT_EQ(shown, expected);
  EXPECT_FLOAT_EQ(peakSize, 45) << "five points larger at the peak";
  EXPECT_NEAR(peakColor.b, EffectUpScore::kYellow.b, 1e-4f) << "yellow at the peak";
  EXPECT_FALSE(w.effect->mesEffect);
  EXPECT_FLOAT_EQ(w.label->fontSize, 40);
  EXPECT_EQ(w.label->color, (Color{1, 1, 1, 1}));

  // A restart in the middle of a pulse starts over from the new values.
  w.effect->StartEffect(100);
  w.engine.StepFrames(3);
  w.effect->StartEffect(200, 100);
  // Twelve frames are just enough for a full run from the restart. The size and colour must return
  // to the resting ones, not to the values the interrupted pulse had reached after three frames.
  w.engine.StepFrames(12);
  EXPECT_EQ(w.label->text, "200");
  EXPECT_FLOAT_EQ(w.label->fontSize, 40);
  EXPECT_EQ(w.label->color, (Color{1, 1, 1, 1}));
}

TEST(TextCount, RevealsWholeCharactersOneAFrame) {
  LabelWorld w;
  // This reveal is cut off after two frames. Had it kept running, pieces of the old text would
  // turn up among the figures collected below.
  w.text->Init("old text");
  w.engine.StepFrames(2);
  // The two Chinese characters take three bytes each in UTF-8, so a reveal that advanced by bytes
  // would show broken text in between.
  w.text->Init("战斗 GO");
  EXPECT_EQ(w.label->text, "战") << "the first character shows at once";
  std::vector<std::string> shown{w.label->text};
  for (int i = 0; i < 8; ++i) {
    w.engine.Step(0.02f);
    if (shown.back() != w.label->text) shown.push_back(w.label->text);
  }
  const std::vector<std::string> expected = {"战", "战斗", "战斗 ", "战斗 G", "战斗 GO"};
  EXPECT_EQ(shown, expected) << "one whole character at a time, the earlier reveal stopped";
  EXPECT_EQ(w.text->currentText, "战斗 GO");

  w.text->Clear();
  // A few more frames prove that no reveal is left running to write into the cleared label.
  w.engine.StepFrames(3);
  EXPECT_EQ(w.label->text, "");
  EXPECT_EQ(w.text->textTarget, "");
}

// ---- the flying coin ----

struct CoinCase {
  const char* name;
  int variant;  // 0 SetUp(end), 1 SetUp(middle, end), 2 SetUpTournament, 3 SetUpInGame
  float seconds;
  bool sound;
  bool menuBump;
  friend void PrintTo(const CoinCase& c, std::ostream* os) { *os << c.name; }
};

class FlyingCoin : public ::testing::TestWithParam<CoinCase> {};

TEST_P(FlyingCoin, FliesHiddenToItsEndAndLands) {
  const CoinCase& c = GetParam();
  TempDir dir;
  ShellGame g(dir.path());
  g.engine().LoadSceneNow("Menu");
  g.Frames(2);
  MenuController* hub = g.engine().FindObjectOfType<MenuController>();
  GameObject& coinObj = g.engine().activeScene()->Create("coin");
  auto& coin = coinObj.AddComponent<EffectCoin>();
  EXPECT_FALSE(coinObj.activeSelf()) << "hidden at rest";
  // Sounds played while the menu was loading must not count towards the coin's own.
  g.sound().ClearCalls();

  const Vector3 middle{1, -1, 0}, end{600, 650, 0};
  switch (c.variant) {
    case 0:
      coin.SetUp(end);
      break;
    case 1:
      coin.SetUp(middle, end);
      break;
    case 2:
      coin.SetUpTournament(middle, end);
      break;
    default:
      coin.SetUpInGame(middle, end);
      break;
  }
  EXPECT_TRUE(coinObj.activeSelf());
  // Adding a half before the cast rounds to the nearest frame: 0.5 s gives 25 and 1.0 s gives 50,
  // even if the float division lands slightly below.
  const int frames = static_cast<int>(c.seconds / 0.02f + 0.5f);
  // Stopping three frames early, at 22 or 47, shows that the flight does not end before its time.
  g.Frames(frames - 3);
  EXPECT_TRUE(coin.flying());
  EXPECT_TRUE(coinObj.activeSelf());
  float iconScale = 1;
  // Three of these frames finish the flight and the other twelve leave 0.24 s for the icon's bump.
  // The bump is brief, so the largest scale seen is kept; without one it stays at 1.
  for (int i = 0; i < 15; ++i) {
    g.Frames(1);
    iconScale = std::max(iconScale, hub->coinIcon->transform().localScale.x);
  }
  EXPECT_FALSE(coin.flying());
  EXPECT_FALSE(coinObj.activeSelf());
  EXPECT_EQ(coinObj.transform().position(), end);
  EXPECT_EQ(g.sound().Count(AudioCall::Kind::Play, "Coin"), c.sound ? 1 : 0);
  EXPECT_EQ(iconScale > 1.1f, c.menuBump) << "the menu's coin icon bumps";
  EXPECT_FLOAT_EQ(hub->coinIcon->transform().localScale.x, 1) << "and settles back";
}

INSTANTIATE_TEST_SUITE_P(EffectCoin, FlyingCoin,
                         ::testing::Values(CoinCase{"Straight", 0, 0.5f, false, false},
                                           CoinCase{"ToTheMenu", 1, 1.0f, true, true},
                                           CoinCase{"ToTheTournament", 2, 1.0f, true, false},
                                           CoinCase{"InGame", 3, 1.0f, true, false}),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace vorlix
