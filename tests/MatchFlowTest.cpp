// One match from the countdown to the end panel: the payout, the counters and the rating prompt,
// the story revive offer, the knock-out's slow motion, the combo counter, and a whole scripted fight.
#include <gtest/gtest.h>

#include <cmath>

#include "data/Strings.h"
#include "data/TextFormat.h"
#include "fight/ComboCount.h"
#include "fight/FightServices.h"
#include "fight/InputController.h"
#include "platform/render/UIText.h"
#include "support/FightFixtures.h"

namespace vorlix {
namespace {

using testing::GameMatch;
using testing::MatchSetup;

/// Knocks the opponent out in one unblockable blow.
void KnockOutEnemy(GameMatch& m) {
  m.enemy->GetHit(100000, false, {0, 0}, 3, false, 1);
}
void KnockOutPlayer(GameMatch& m) {
  m.player->data.HP = 1;
  m.player->GetHit(100000, false, {0, 0}, 3, false, 1);
}
// A null object counts as not shown, so a check that a panel is hidden also passes when the match
// has no such panel.
bool Active(GameObject* o) {
  return o && o->activeSelf();
}

struct PayoutCase {
  const char* name;
  GAME_MODE mode;
  int coinBase;  ///< what the story screen wrote before the fight
  int hp, hpMax;
  int paid;
  friend void PrintTo(const PayoutCase& c, std::ostream* os) { *os << c.name; }
};

// The reward is a base plus 350 times the share of health left, rounded down. The base is the
// story level's own in story mode and 350 in the other modes.
class Payout : public ::testing::TestWithParam<PayoutCase> {};

TEST_P(Payout, VictoryPaysTheBasePlusTheHealthLeft) {
  const PayoutCase c = GetParam();
  MatchSetup setup;
  setup.mode = c.mode;
  setup.coinBase = c.coinBase;
  GameMatch m(setup);
  m.player->data.HP_MAX = c.hpMax;
  m.player->data.HP = c.hp;
  // Payments are measured as a difference, so the tests do not depend on how many coins the player
  // starts with.
  const int before = m.Coins();
  KnockOutEnemy(m);
  // No frame has been stepped since the blow: the reward is paid inside the death itself, not when
  // the end panel opens.
  EXPECT_EQ(m.Coins() - before, c.paid);
  EXPECT_EQ(m.match->coinValue, c.paid);
  EXPECT_EQ(m.match->victoryReward->text, std::to_string(c.paid));
}

// Half health in the story gives 200 + 175 = 375. One point of 300 gives 350 + 1.17, paid as 351,
// and 200 of 301 gives 350 + 232.56, paid as 582. The stale base of 80 must leave the versus
// reward at 350 + 350 = 700.
INSTANTIATE_TEST_SUITE_P(
    MatchFlow, Payout,
    ::testing::Values(PayoutCase{"story_full_health", GAME_MODE::STORY_MODE, 200, 300, 300, 550},
                      PayoutCase{"story_half_health", GAME_MODE::STORY_MODE, 200, 150, 300, 375},
                      PayoutCase{"versus_one_point_left", GAME_MODE::VERSUS, 0, 1, 300, 351},
                      PayoutCase{"versus_ignores_a_stale_base", GAME_MODE::VERSUS, 80, 300, 300, 700},
                      PayoutCase{"tournament_rounds_down", GAME_MODE::TOURNAMENT, 0, 200, 301, 582},
                      PayoutCase{"online", GAME_MODE::QUICK_MODE, 0, 100, 200, 525}),
    [](const ::testing::TestParamInfo<PayoutCase>& i) { return std::string(i.param.name); });

TEST(MatchFlow, DefeatPaysAHundred) {
  GameMatch m;
  const int before = m.Coins();
  KnockOutPlayer(m);
  EXPECT_TRUE(m.match->isGameOver);
  EXPECT_EQ(m.Coins() - before, 100);
  EXPECT_EQ(m.match->gameOverReward->text, "100");
}

// One win moves three counters: wins, battles overall, and battles in the current mode. The
// reported event is matched as exact text, double spaces included.
TEST(MatchFlow, VictoryCountsTheWinAndTheBattle) {
  GameMatch m;
  KnockOutEnemy(m);
  EXPECT_EQ(m.store().GetInt("CountWinBattle", 0), 1);
  EXPECT_EQ(m.store().GetInt(GameParameter::CountBattle, 0), 1);
  EXPECT_EQ(m.store().GetInt("CountBattleVersusMode", 0), 1);
  EXPECT_TRUE(m.hooks->Called("PlayMode _end _versus  _win"));
}

// The prompt depends on a stored win count that stops at 5. Wins 6 and 7 leave it at 5, so
// reaching 5 must prompt only at the win that gets there, not whenever the count reads 5.
TEST(MatchFlow, RatingPromptComesAfterTheSecondAndTheFifthWinOnly) {
  GameMatch m;
  for (int win = 1; win <= 7; ++win) {
    // Loads a new match on the same store, so the win count carries over. The prompt is made again
    // after each load because it belongs to the active scene.
    if (win > 1) m.Load();
    // The fight scene has no rating panel of its own yet; the match shows whatever it is given.
    GameObject& prompt = m.engine().activeScene()->Create("popupRate");
    prompt.SetActive(false);
    m.match->popupRate = &prompt;
    KnockOutEnemy(m);
    EXPECT_FALSE(prompt.activeSelf()) << "the prompt waits for the reward's count-up, win " << win;
    m.StepReal(10);
    EXPECT_EQ(prompt.activeSelf(), win == 2 || win == 5) << "win " << win;
    EXPECT_EQ(m.store().GetInt(GameParameter::CountVictory, 0), std::min(win, 5)) << "win " << win;
  }
}

TEST(MatchFlow, PlayerWhoRatedIsNotAskedAgain) {
  GameMatch m;
  m.store().SetInt(GameParameter::KeyStar, 4);
  // One earlier win makes this the second, which would bring up the prompt had the player not
  // rated. The win is still counted.
  m.store().SetInt(GameParameter::CountVictory, 1);
  GameObject& prompt = m.engine().activeScene()->Create("popupRate");
  prompt.SetActive(false);
  m.match->popupRate = &prompt;
  KnockOutEnemy(m);
  m.StepReal(10);
  EXPECT_FALSE(prompt.activeSelf());
  EXPECT_EQ(m.store().GetInt(GameParameter::CountVictory, 0), 2);
}

// The wait runs in real time. Three seconds of game time at a scale of 0.3 would take ten real
// seconds, so the panel appearing between 2.9 and 3.02 shows which clock is used.
TEST(MatchFlow, KnockOutSlowsTimeThenShowsTheEndPanelAfterThreeRealSeconds) {
  GameMatch m;
  m.SkipCountdown();
  KnockOutEnemy(m);
  EXPECT_EQ(m.engine().time().timeScale, 0.3f);
  EXPECT_TRUE(Active(m.match->KO));
  EXPECT_FALSE(Active(m.match->uiIngame));
  m.StepReal(2.9f);
  EXPECT_FALSE(Active(m.match->uiVictory));
  EXPECT_EQ(m.engine().time().timeScale, 0.3f);
  m.StepReal(0.12f);
  EXPECT_TRUE(Active(m.match->uiVictory));
  EXPECT_FALSE(Active(m.match->KO));
  EXPECT_FALSE(Active(m.match->uiGameOver));
  EXPECT_EQ(m.engine().time().timeScale, 1);
}

// The first knock-out decides the match. The player's fighter may still die afterwards, but that
// must not pay, report a defeat or swap the end panel.
TEST(MatchFlow, DeathAfterTheKnockOutIsIgnored) {
  GameMatch m;
  KnockOutEnemy(m);
  const int coins = m.Coins();
  KnockOutPlayer(m);  // a projectile still in flight, say
  EXPECT_EQ(m.player->State(), STATE::DIE);
  EXPECT_FALSE(m.match->isGameOver);
  EXPECT_EQ(m.Coins(), coins);
  EXPECT_FALSE(m.hooks->Called("PlayMode _end _versus  _lose"));
  m.StepReal(3.1f);
  EXPECT_TRUE(Active(m.match->uiVictory));
  EXPECT_FALSE(Active(m.match->uiGameOver));
}

// ---- the story revive offer ----

class Revive : public ::testing::Test {
 protected:
  // Static because it is called to build the match member, before the fixture is fully
  // constructed.
  static MatchSetup Story() {
    MatchSetup s;
    s.mode = GAME_MODE::STORY_MODE;
    s.storyLevel = 3;
    s.coinBase = 120;
    return s;
  }
  float Scale() { return m.engine().time().timeScale; }
  GameMatch m{Story()};
};

// The first story death settles nothing yet: time stops, and no defeat is recorded and no coins
// are paid until the player answers.
TEST_F(Revive, FirstDeathPausesOnTheOffer) {
  m.SkipCountdown();
  const int coins = m.Coins();
  KnockOutPlayer(m);
  EXPECT_EQ(Scale(), 0);
  EXPECT_TRUE(Active(m.match->popupRevive));
  EXPECT_FALSE(m.match->isGameOver);
  EXPECT_EQ(m.Coins(), coins);
  // Longer than the three seconds a defeat takes to show, so a defeat timer started by mistake
  // would be noticed.
  m.StepReal(4);
  EXPECT_FALSE(Active(m.match->uiGameOver)) << "the offer waits for the player";
}

TEST_F(Revive, DecliningShowsTheDefeatThreeSecondsLater) {
  KnockOutPlayer(m);
  const int coins = m.Coins();
  m.match->OnReviveCancel();
  EXPECT_FALSE(Active(m.match->popupRevive));
  EXPECT_TRUE(m.match->isGameOver);
  // The defeat reward is the flat 100; the level's base of 120 plays no part in it.
  EXPECT_EQ(m.Coins() - coins, 100);
  // Declining takes the stopped game into the same slow motion as any other knock-out, and the
  // three seconds start from here.
  EXPECT_EQ(Scale(), 0.3f);
  m.StepReal(3.1f);
  EXPECT_TRUE(Active(m.match->uiGameOver));
  EXPECT_TRUE(m.hooks->Called("LevelStory _end 3 _lose"));
}

// A match offers one revive. The fighter returns idle with half its full health, and the next
// death goes straight to the defeat without an offer.
TEST_F(Revive, WatchingTheAdvertRevivesOnceThenTheNextDeathIsTheDefeat) {
  m.SkipCountdown();
  KnockOutPlayer(m);
  m.match->OnReviveClick();  // the recorder pays the reward at once
  EXPECT_TRUE(m.hooks->Called("ShowRewardVideo revive"));
  EXPECT_FALSE(Active(m.match->popupRevive));
  EXPECT_EQ(Scale(), 1);
  EXPECT_EQ(m.player->State(), STATE::IDLE);
  EXPECT_EQ(m.player->data.HP, m.player->data.HP_MAX / 2);

  KnockOutPlayer(m);
  EXPECT_FALSE(Active(m.match->popupRevive));
  EXPECT_TRUE(m.match->isGameOver);
}

// Time is already stopped by the landed strike when the offer opens. Restoring the scale found at
// that moment would bring back 0 and freeze the game, so the revive has to end at 1.
TEST_F(Revive, OfferOpenedDuringAHitStopResumesAtNormalSpeed) {
  m.SkipCountdown();
  testing::BareDuel::ArmsLength(*m.player, *m.enemy);
  m.player->AttackNormal();
  m.player->EndAttack();  // the strike lands: time stops for a blink
  // Without a hit-stop actually running, the rest of the test would prove nothing, so it ends
  // here.
  ASSERT_EQ(Scale(), 0);
  KnockOutPlayer(m);  // a beam tick, which runs in real time, finishes the player in the blink
  // Frames pass while the offer is open, so the hit-stop has a chance to run out underneath it
  // before the player answers.
  m.Step(3);
  m.match->OnReviveClick();
  m.Step(3);
  EXPECT_EQ(Scale(), 1) << "the game stayed frozen after the revive";
}

TEST(MatchFlow, OutsideTheStoryTheFirstDeathIsTheDefeat) {
  for (GAME_MODE mode : {GAME_MODE::VERSUS, GAME_MODE::QUICK_MODE, GAME_MODE::TOURNAMENT}) {
    MatchSetup setup;
    setup.mode = mode;
    GameMatch m(setup);
    KnockOutPlayer(m);
    EXPECT_FALSE(m.match->isRevive) << GameModeName(mode);
    EXPECT_FALSE(Active(m.match->popupRevive)) << GameModeName(mode);
    EXPECT_TRUE(m.match->isGameOver) << GameModeName(mode);
  }
}

// ---- countdown ----

TEST(MatchFlow, CountdownThenTheOpponentsAiComesOn) {
  GameMatch m;
  m.enemyAi = true;
  auto* ai = m.enemy->gameObject().GetComponent<AIHero>();
  ASSERT_NE(ai, nullptr);
  UIText& text = *m.match->textCountdown;
  const std::string steps[] = {"3", "2", "1", Tr(m.engine(), "fight.countdown.go")};
  // Each text stands for one game second, so the match starts after four seconds, not three.
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(text.text, steps[i]) << "second " << i;
    EXPECT_TRUE(text.gameObject().activeSelf());
    EXPECT_FALSE(m.match->isStart);
    m.StepGame(1);
  }
  EXPECT_TRUE(m.match->isStart);
  EXPECT_FALSE(text.gameObject().activeSelf());
  EXPECT_FALSE(ai->enabled());
  // The opponent's AI waits about half a second after the start: still off at 0.46 seconds, on by
  // 0.52.
  m.StepGame(0.46f);
  EXPECT_FALSE(ai->enabled());
  m.StepGame(0.06f);
  EXPECT_TRUE(ai->enabled());
  EXPECT_FALSE(m.player->gameObject().GetComponent<AIHero>()->enabled()) << "the player's fighter has no AI";
}

// The countdown holds back the match start and the opponent's AI, but not the player's input.
TEST(MatchFlow, PlayerCanMoveAndStrikeDuringTheCountdown) {
  MatchSetup setup;
  setup.firstFrame = false;  // the joystick is held from the match's very first frame
  GameMatch m(setup);
  InputController& input = *InputController::Instance(m.engine());
  const float x = m.player->transform().position().x;
  ASSERT_EQ(x, -4.5f);
  int strikes = 0;
  m.player->OnPlayerAttack.Add([&](int) { ++strikes; });
  for (int i = 0; i < 10; ++i) {
    input.OnJoyStickMove({1, 0});
    m.Step();
  }
  input.OnJoyStickMoveEnd();
  input.OnAttackClick();
  EXPECT_FALSE(m.match->isStart);
  // Ten frames of 0.02 seconds at full speed give the expected distance. The tolerance allows for
  // a small loss, but not for a move that begins from another position.
  EXPECT_NEAR(m.player->body->position().x - x, 10 * 0.02f * static_cast<float>(m.player->data.SPEED), 0.35f)
      << "the first step of the move started from the wrong place";
  EXPECT_EQ(strikes, 1);
}

// ---- the combo counter ----

TEST(MatchFlow, HitsLessThanTwoSecondsApartBuildOneCombo) {
  GameMatch m;
  ComboCount& combo = *m.match->comboCount;
  UIText& label = *combo.textCount;
  // The damage is tiny so that no number of taps in this test can knock the opponent out.
  auto tap = [&] { m.enemy->GetHit(0.1f, false, {0, 0}, 3, true, 0.2f); };
  tap();
  m.Step();
  EXPECT_FALSE(label.gameObject().activeSelf()) << "a single hit is no combo";
  // With the step before it, the second hit comes about 1.92 seconds after the first, just inside
  // the two-second limit.
  m.StepGame(1.9f);
  tap();
  m.Step();
  EXPECT_TRUE(label.gameObject().activeSelf());
  EXPECT_EQ(label.text, "2 Hits");
  // More than two seconds without a hit ends the combo and hides the label.
  m.StepGame(2.1f);
  EXPECT_FALSE(label.gameObject().activeSelf());
  tap();
  m.Step();
  // The count restarts at 1 instead of going on to 3. Despite its name, this field holds the
  // number of hits.
  EXPECT_EQ(combo.comboCountTime, 1);
  EXPECT_FALSE(label.gameObject().activeSelf());
}

// Two quick hits would make a combo if they landed on the opponent; hits the player takes leave
// the count at 0.
TEST(MatchFlow, PlayersOwnHitsAreNotCounted) {
  GameMatch m;
  m.player->GetHit(0.1f, false, {0, 0}, 3, true, 0.2f);
  m.player->GetHit(0.1f, false, {0, 0}, 3, true, 0.2f);
  EXPECT_EQ(m.match->comboCount->comboCountTime, 0);
}

// ---- a whole fight ----

/// The player walks up to a passive opponent and keeps hitting the attack button, the way a
/// person would, until the knock-out; the real service hooks are in place.
TEST(ScriptedFight, PlayerKnocksOutAPassiveOpponentAndIsPaid) {
  MatchSetup setup;
  setup.recordHooks = false;
  GameMatch m(setup);
  InputController& input = *InputController::Instance(m.engine());
  const int before = m.Coins();
  int frames = 0;
  // At most 6000 frames, 120 seconds at 50 frames a second, so a fight that never finishes fails
  // the test instead of hanging it.
  for (; frames < 50 * 120 && !m.match->ended(); ++frames) {
    const Vector2 gap = m.enemy->body->position() - m.player->body->position();
    // Further than one unit away, the player walks straight at the opponent. The gap is divided by
    // its length to give the joystick a direction of length 1, and that length cannot be zero in
    // this branch.
    if (gap.Length() > 1.0f)
      input.OnJoyStickMove(gap / gap.Length());
    else
      input.OnJoyStickMoveEnd();
    input.OnAttackClick();
    m.Step();
  }
  ASSERT_TRUE(m.match->ended()) << "no knock-out after " << frames << " frames; enemy HP "
                                << m.enemy->data.HP;
  EXPECT_TRUE(m.match->isVictory);
  EXPECT_EQ(m.enemy->State(), STATE::DIE);
  EXPECT_EQ(m.player->data.HP, m.player->data.HP_MAX) << "the opponent was passive";
  // Full health in this mode pays 350 + 350, so the 700 also confirms that the reward was paid
  // only once.
  EXPECT_EQ(m.Coins() - before, 700);
  EXPECT_GT(m.Played("PunchStrong"), 0);
  m.StepReal(3.1f);
  EXPECT_TRUE(Active(m.match->uiVictory));
  EXPECT_EQ(m.engine().time().timeScale, 1);
}

}  // namespace
}  // namespace vorlix
