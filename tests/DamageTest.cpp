// The receiving side of a fighter: what a hit costs and gives back, blocks, stagger, hits during
// an ultimate, death and revive.
#include <gtest/gtest.h>

#include "fight/ComboCount.h"
#include "fight/FXController.h"
#include "fight/HeroInfo.h"
#include "platform/render/CameraShaker.h"
#include "support/FightFixtures.h"

namespace vorlix {
namespace {

using testing::BareDuel;
using testing::GameMatch;

// One hit and what it must do to the fighter. The expected losses and gains are whole numbers with
// the fraction dropped, not rounded to the nearest.
struct LoseCase {
  const char* name;
  bool player;  ///< the player's fighter is hit (else the computer's)
  GAME_MODE mode;
  int storyLevel;
  int firstOpen;  ///< 0 during the very first run of the game
  float damage;
  int hpMax;
  int hpLost;
  int energyGained;
  // GoogleTest finds this by argument lookup and prints the case's name in a failure instead of
  // the raw bytes of the struct.
  friend void PrintTo(const LoseCase& c, std::ostream* os) { *os << c.name; }
};

class LoseHP : public ::testing::TestWithParam<LoseCase> {};

TEST_P(LoseHP, HitCostsHitPointsAndGivesEnergy) {
  const LoseCase c = GetParam();
  BareDuel duel;
  // First run, mode and level are set before the hit because they decide how much the player's
  // fighter is spared. The computer's fighter takes the damage at face value.
  duel.store->SetInt(GameParameter::FirstOpen, c.firstOpen);
  MatchParameters& p = MatchParameters::Of(duel.engine);
  p.gameMode = c.mode;
  p.storyLevel = c.storyLevel;
  HeroController& f = c.player ? *duel.player : *duel.enemy;
  f.data.HP = f.data.HP_MAX = c.hpMax;
  // Starting at 20 leaves room for the gain, so the maximum does not cut the measured energy.
  f.data.SP = 20;
  f.GetHit(c.damage, false, {0, 0}, 0, true, 0.8f);
  // For story level 2, a hit of 100 costs 17.5 and takes 17 points. A cost of 0.7 takes none,
  // since the fraction is dropped.
  EXPECT_EQ(c.hpMax - f.data.HP, c.hpLost);
  // The gain uses the cost before its fraction is dropped: 17.5 / 200 x 50 is 4.375 and gives 4.
  // For a cost of 0.7 the result is 0.175, which the minimum lifts to 1.
  EXPECT_FLOAT_EQ(f.data.SP - 20, static_cast<float>(c.energyGained));
}

using M = GAME_MODE;
// Energy for a hit is its cost in hit points (before rounding) / HP_MAX x 50, at least 1.
INSTANTIATE_TEST_SUITE_P(
    Damage, LoseHP,
    ::testing::Values(LoseCase{"story_level_1", true, M::STORY_MODE, 1, 1, 10, 200, 1, 1},  // 10 x 0.25 x 0.7
                      LoseCase{"story_level_4", true, M::STORY_MODE, 4, 1, 10, 200, 2, 1},  // 10 / 3 x 0.7
                      LoseCase{"versus", true, M::VERSUS, 1, 1, 10, 200, 7, 1},             // 10 x 0.7
                      LoseCase{"versus_first_run", true, M::VERSUS, 1, 0, 10, 200, 1, 1},   // 10 / 5 x 0.7
                      LoseCase{"story_level_2", true, M::STORY_MODE, 2, 1, 100, 200, 17, 4},  // 17.5
                      LoseCase{"story_level_3", true, M::STORY_MODE, 3, 1, 100, 200, 23, 5},  // 23.3
                      LoseCase{"story_level_5", true, M::STORY_MODE, 5, 1, 100, 200, 23, 5},
                      LoseCase{"story_level_6", true, M::STORY_MODE, 6, 1, 100, 200, 52, 13},  // 52.5
                      LoseCase{"story_level_9", true, M::STORY_MODE, 9, 1, 100, 200, 52, 13},
                      LoseCase{"story_level_10", true, M::STORY_MODE, 10, 1, 100, 200, 70, 17},  // 70
                      LoseCase{"online", true, M::QUICK_MODE, 1, 1, 100, 200, 70, 17},
                      LoseCase{"tournament", true, M::TOURNAMENT, 1, 1, 100, 200, 70, 17},
                      LoseCase{"story_first_run", true, M::STORY_MODE, 1, 0, 100, 200, 3, 1},  // 3.5
                      LoseCase{"under_one_point", true, M::VERSUS, 1, 1, 1, 200, 0, 1},        // 0.7
                      LoseCase{"computer_at_face_value", false, M::STORY_MODE, 1, 0, 30, 100, 30, 15},
                      LoseCase{"computer_fifth_of_its_hp", false, M::VERSUS, 1, 1, 40, 200, 40, 10},
                      LoseCase{"computer_in_versus", false, M::VERSUS, 1, 1, 30, 200, 30, 7}),
    [](const ::testing::TestParamInfo<LoseCase>& i) { return std::string(i.param.name); });

TEST(Damage, EnergyFromHitsStopsAtTheMaximum) {
  BareDuel duel;
  HeroController& f = *duel.enemy;
  // A hit gives at least 1 energy, so without a limit this would become 100.5 or more; SP must
  // come to rest exactly on SP_MAX.
  f.data.SP = 99.5f;
  f.GetHit(100, true, {0, 0}, 3, false, 1);
  EXPECT_EQ(f.data.SP, static_cast<float>(f.data.SP_MAX));
}

TEST(Damage, NewHitRestartsTheStaggerFromItsOwnTime) {
  BareDuel duel;
  HeroController& f = *duel.enemy;
  f.GetHit(1, false, {0, 0}, 0, true, 0.8f);
  duel.StepGame(0.5f);
  f.GetHit(1, false, {0, 0}, 0, true, 0.8f);
  // The second hit lands at 0.5 s and runs until 1.3 s. At 1.2 s the first hit's end, due at 0.8
  // s, has passed without effect, and the further 0.14 s reaches 1.34 s, just after the second
  // end.
  duel.StepGame(0.7f);
  EXPECT_EQ(f.State(), STATE::HIT) << "the first hit's end cut the second stagger short";
  duel.StepGame(0.14f);
  EXPECT_EQ(f.State(), STATE::IDLE);
}

TEST(Damage, StaggerEndLeavesAStateEnteredSinceAlone) {
  BareDuel duel;
  HeroController& f = *duel.enemy;
  f.GetHit(1, false, {0, 0}, 0, true, 0.8f);
  f.SetState(STATE::SKILL2);  // a skill started from the stagger (the AI does not check)
  // One second carries the game past the stagger's end at 0.8 s. That end may return the fighter
  // to IDLE only from HIT, or it would cut off the skill.
  duel.StepGame(1);
  EXPECT_EQ(f.State(), STATE::SKILL2);
}

TEST(Damage, StunStaggersWithoutDamageExceptDuringUltimates) {
  BareDuel duel;
  HeroController& f = *duel.enemy;
  f.Stun(3);
  EXPECT_EQ(f.State(), STATE::HIT);
  EXPECT_EQ(f.data.HP, f.data.HP_MAX);
  // A little more than the 3 s of the stun, so that a step falls after its end.
  duel.StepGame(3.04f);
  EXPECT_EQ(f.State(), STATE::IDLE);
  f.SetState(STATE::ULTIMATE);
  // The state is set by hand to ULTIMATE first; a stun that took effect would show as HIT.
  f.Stun(3);
  EXPECT_EQ(f.State(), STATE::ULTIMATE);
}

// ---- in the fight scene (combo counter, camera shakes, effects, the match) ----

class MatchDamage : public ::testing::Test {
 protected:
  // Counts the recorded shakes by preset name, which lets a test tell a blocked hit (ShakeSmall1)
  // from a light one (ShakeSmall) and a strong one (ShakeNormal).
  int Shakes(const char* preset) { return CameraShaker::Of(m.engine()).CountRecords(preset); }
  int Counted() { return m.match->comboCount->comboCountTime; }
  GameMatch m;
};

TEST_F(MatchDamage, RaisedShieldBlocksABlockableHitWhole) {
  HeroController& e = *m.enemy;
  e.ShieldStart();
  ASSERT_EQ(e.State(), STATE::SHIELD);
  const float sp = e.data.SP;
  // The fifth argument marks the hit as blockable. With the shield up it costs nothing and gives
  // no energy either, unlike a hit that lands.
  e.GetHit(40, false, {0, 0}, 3, true, 1);
  EXPECT_EQ(e.State(), STATE::SHIELD);
  EXPECT_EQ(e.data.HP, e.data.HP_MAX);
  EXPECT_EQ(e.data.SP, sp);
  EXPECT_EQ(Counted(), 0) << "a blocked hit is not part of the player's combo";
  EXPECT_EQ(Shakes("ShakeSmall1"), 1);
  EXPECT_TRUE(e.fxController->shieldFx->activeSelf());
}

TEST_F(MatchDamage, UnblockableHitBreaksThroughTheShield) {
  HeroController& e = *m.enemy;
  e.ShieldStart();
  // The same hit with the fifth argument false: the shield drops, the full 40 is lost and the
  // combo counts it.
  e.GetHit(40, false, {0, 0}, 3, false, 1);
  EXPECT_EQ(e.State(), STATE::HIT);
  EXPECT_EQ(e.data.HP, e.data.HP_MAX - 40);
  EXPECT_FALSE(e.fxController->shieldFx->activeSelf());
  EXPECT_EQ(Counted(), 1);
  EXPECT_EQ(Shakes("ShakeSmall"), 1);
  // The stun effect and the bar are checked after a step. The bar's target is the share of hit
  // points left, for example 0.8 if 40 of 200 are gone.
  m.Step();
  EXPECT_TRUE(e.fxController->stunFx->activeSelf());
  EXPECT_NEAR(m.match->player1Info->targetHP, 1 - 40.f / static_cast<float>(e.data.HP_MAX), 1e-6);
}

TEST_F(MatchDamage, StrongHitShakesHarderAndKnocksBack) {
  HeroController& e = *m.enemy;
  const float x = e.body->position().x;
  // The second argument makes the hit a strong one, and the force of 2500 along x has to move the
  // body within three steps.
  e.GetHit(10, true, {2500, 0}, 3, true, 1);
  m.Step(3);
  EXPECT_EQ(Shakes("ShakeNormal"), 1);
  EXPECT_GT(e.body->position().x, x + 0.5f);
}

TEST_F(MatchDamage, HitDuringAnUltimateCostsHitPointsButDoesNotInterrupt) {
  for (STATE s : {STATE::SKILL3, STATE::SKILL4, STATE::ULTIMATE}) {
    HeroController& e = *m.enemy;
    // The same fighter serves all three states, so its hit points are refilled before each turn.
    e.data.HP = e.data.HP_MAX;
    e.SetState(s);
    e.GetHit(25, true, {2500, 0}, 3, false, 1);
    EXPECT_EQ(e.data.HP, e.data.HP_MAX - 25) << StateName(s);
    // The hit asks for a stagger of 1 s. After 1.1 s a stagger would have begun and ended in IDLE,
    // so finding the state unchanged rules out an interruption both at the hit and at its end.
    m.StepGame(1.1f);
    EXPECT_EQ(e.State(), s) << StateName(s);
    EXPECT_EQ(Counted(), 0) << StateName(s);
    EXPECT_EQ(Shakes("ShakeNormal"), 0) << StateName(s);
  }
}

TEST_F(MatchDamage, KillingBlowEndsTheMatchAndLaterHitsDoNothing) {
  HeroController& e = *m.enemy;
  e.data.HP = 15;
  e.GetHit(40, false, {0, 0}, 3, false, 1);
  // 15 - 40 is kept as -25 and not raised to 0, which is why the bar's target below is negative as
  // well.
  EXPECT_EQ(e.data.HP, -25);
  EXPECT_EQ(e.State(), STATE::DIE);
  EXPECT_EQ(e.body->gravityScale(), 2);
  EXPECT_TRUE(m.match->isVictory);
  EXPECT_LT(m.match->player1Info->targetHP, 0) << "the bar's image clamps it to empty";

  const float sp = e.data.SP;
  // A dead fighter takes neither damage, energy nor stagger, so this hit and the stun must leave
  // HP, SP and the DIE state untouched.
  e.GetHit(40, true, {2500, 0}, 3, false, 1);
  e.Stun(2);
  EXPECT_EQ(e.data.HP, -25);
  EXPECT_EQ(e.data.SP, sp);
  EXPECT_EQ(e.State(), STATE::DIE);
}

TEST_F(MatchDamage, ReviveGivesHalfTheHitPointsAndKeepsTheEnergy) {
  HeroController& p = *m.player;
  // An odd maximum shows how the half is cut: 301 / 2 is 150.5 and becomes 150.
  p.data.HP_MAX = 301;
  p.data.HP = 5;
  p.data.SP = 42;
  p.OnDeath();
  // Ten steps of falling give the body a speed, so the checks for zero velocity and gravity after
  // Revive have something to undo.
  m.Step(10);  // falling
  p.Revive();
  EXPECT_EQ(p.data.HP, 150);
  EXPECT_EQ(p.data.SP, 42);
  EXPECT_EQ(p.State(), STATE::IDLE);
  EXPECT_EQ(p.body->gravityScale(), 0);
  EXPECT_EQ(p.body->velocity().x, 0);
  EXPECT_EQ(p.body->velocity().y, 0);
  // The bar is set to exactly one half, not worked out from the points, as 150 / 301 would be
  // about 0.498.
  EXPECT_EQ(m.match->playerInfo->targetHP, 0.5f);
}

}  // namespace
}  // namespace vorlix
