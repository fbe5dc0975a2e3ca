// The fighter's normal combo, its lunge, its facing, its skill payment and the hit-stop, on two
// plain fighters whose strike events the test plays itself, and through the authored clips.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "fight/FightServices.h"
#include "fight/InputController.h"
#include "support/FightFixtures.h"

namespace vorlix {
namespace {

using testing::BareDuel;
using testing::GameMatch;

/// A duel with the target in reach and no lunge (the strike distance is exactly 0.7).
class Combo : public ::testing::Test {
 protected:
  // Both handlers record what the fighter reports: the index of each strike that really started, 0
  // for the first, and each finished combo. A refused request leaves no entry in starts, which is
  // how the tests below tell a blocked attack from an accepted one.
  Combo() {
    BareDuel::ArmsLength(*duel.player, *duel.enemy);
    duel.player->OnPlayerAttack.Add([this](int index) { starts.push_back(index); });
    duel.player->endCombo.Add([this] { ++combos; });
  }
  /// A strike from request to impact, as its animation would play it.
  void Strike() {
    duel.player->AttackNormal();
    // EndAttack() is the impact. It is not the clip's "EndAttack" event, which calls
    // DelayAttack(); without that the fighter stays blocked for a while after a Strike().
    duel.player->EndAttack();
  }
  int Starts() const { return static_cast<int>(starts.size()); }

  BareDuel duel;
  std::vector<int> starts;
  int combos = 0;
};

// Requests made during a strike are dropped, not queued. After the impact at 0 s the one at 0.14 s
// is refused and the one at 0.16 s accepted.
TEST_F(Combo, StrikeUnderWayBlocksTheNextUntilFifteenHundredthsAfterTheImpact) {
  HeroController& p = *duel.player;
  p.AttackNormal();
  ASSERT_TRUE(p.isAttack);
  ASSERT_EQ(starts, std::vector<int>{0});
  duel.StepGame(0.1f);
  p.AttackNormal();  // held attack while the strike plays
  EXPECT_EQ(Starts(), 1);

  p.EndAttack();
  EXPECT_EQ(p.AttackCount(), 1);
  EXPECT_EQ(duel.enemy->data.HP, duel.enemy->data.HP_MAX - p.data.DAMAGE);
  duel.StepGame(0.14f);
  p.AttackNormal();
  EXPECT_EQ(Starts(), 1) << "freed before 0.15 s after the impact";
  duel.StepGame(0.02f);
  p.AttackNormal();
  EXPECT_EQ(Starts(), 2);
}

TEST_F(Combo, TheStrikeAnimationsEndFreesTheFighterAtOnce) {
  HeroController& p = *duel.player;
  Strike();
  // Only 0.06 s after the impact, so the 0.15 s delay cannot have freed the fighter yet; what does
  // it is the clip's end.
  duel.StepGame(0.06f);
  p.DelayAttack();  // the clip's "EndAttack" event
  p.AttackNormal();
  EXPECT_EQ(Starts(), 2);
}

TEST_F(Combo, FifthStrikeIsStrongEndsTheComboAndRestsEightTenths) {
  HeroController& p = *duel.player;
  // 0.16 s is just over the 0.15 s block and well inside the second after which a combo lapses, so
  // each strike is accepted and counted.
  for (int i = 0; i < 4; ++i) {
    Strike();
    duel.StepGame(0.16f);
  }
  EXPECT_EQ(p.AttackCount(), 4);
  EXPECT_EQ(duel.Played("Punch"), 4);
  EXPECT_EQ(duel.Played("PunchStrong"), 0);
  EXPECT_EQ(combos, 0);

  const Vector2 before = duel.enemy->body->position();
  Strike();
  // After an ordinary strike this would free the fighter at once. After the fifth it must not
  // shorten the rest.
  p.DelayAttack();  // the finisher clip ends well before the rest does
  EXPECT_EQ(duel.Played("PunchStrong"), 1);
  EXPECT_EQ(combos, 1);
  // The count is back at 0 as soon as the fifth impact lands, not when the rest is over.
  EXPECT_EQ(p.AttackCount(), 0);
  duel.StepGame(0.1f);
  EXPECT_GT(duel.enemy->body->position().x, before.x + 0.5f) << "the strong strike knocks the target back";

  duel.StepGame(0.66f);  // 0.76 s after the impact
  p.AttackNormal();
  EXPECT_EQ(Starts(), 5) << "a new combo began before the rest was over";
  // Brings the time since the impact to 0.82 s, just past the rest of 0.8 s.
  duel.StepGame(0.06f);
  p.AttackNormal();
  EXPECT_EQ(Starts(), 6);
  EXPECT_EQ(p.AttackCount(), 0) << "the next combo opens with its first strike";
}

TEST_F(Combo, HitDuringTheRestFreesTheFighterOnceTheStaggerEnds) {
  HeroController& p = *duel.player;
  for (int i = 0; i < 5; ++i) {
    Strike();
    duel.StepGame(0.16f);
  }
  // The hit comes 0.16 s into the rest and staggers for 0.2 s, the last argument. The fighter is
  // free 0.38 s after the fifth impact, long before 0.8 s, so the hit has ended the rest.
  p.GetHit(1, false, {0, 0}, 0, true, 0.2f);
  duel.StepGame(0.22f);
  ASSERT_EQ(p.State(), STATE::IDLE);
  p.AttackNormal();
  EXPECT_EQ(Starts(), 6);
  p.EndAttack();
  // Now 0.42 s after the fifth impact. Had the old rest only been hidden by the stagger,
  // DelayAttack would be ignored here as it is after a finisher, and the seventh strike would not
  // start.
  duel.StepGame(0.04f);
  p.DelayAttack();  // this strike's clip ends: the rest is long over
  p.AttackNormal();
  EXPECT_EQ(Starts(), 7);
}

TEST_F(Combo, OneSecondWithoutAStrikeRestartsTheCombo) {
  HeroController& p = *duel.player;
  Strike();
  // The second strike comes inside the window and opens a new one: the count still stands 0.96 s
  // after it and falls to 0 by 1.02 s, without any further strike being asked for.
  duel.StepGame(0.9f);
  Strike();
  ASSERT_EQ(p.AttackCount(), 2) << "a strike within the second carries the combo on";
  duel.StepGame(0.96f);
  EXPECT_EQ(p.AttackCount(), 2);
  duel.StepGame(0.06f);
  EXPECT_EQ(p.AttackCount(), 0);
}

TEST_F(Combo, ImpactWhileStaggeredIsDiscarded) {
  HeroController& p = *duel.player;
  p.AttackNormal();
  // The hit cancels the strike already under way, so the impact that still arrives from its
  // animation finds nothing to finish: no damage, no step in the combo and neither the landing nor
  // the missing sound.
  p.GetHit(10, false, {0, 0}, 0, true, 0.8f);  // the opponent was quicker
  ASSERT_EQ(p.State(), STATE::HIT);
  EXPECT_FALSE(p.isAttack);
  p.EndAttack();
  EXPECT_EQ(duel.enemy->data.HP, duel.enemy->data.HP_MAX);
  EXPECT_EQ(p.AttackCount(), 0);
  EXPECT_EQ(duel.Played("Punch") + duel.Played("Punch0"), 0);

  duel.StepGame(0.82f);
  ASSERT_EQ(p.State(), STATE::IDLE);
  p.AttackNormal();
  EXPECT_EQ(Starts(), 2) << "free again once the stagger is over";
}

TEST_F(Combo, StrikeCutOffBeforeItsEventsFreesTheFighterAfterSixTenths) {
  HeroController& p = *duel.player;
  p.AttackNormal();  // the shield, say, replaced the clip: no "Hit", no "EndAttack"
  // The limit runs from the start of the strike. At 0.58 s the fighter is still blocked, at 0.62 s
  // it is free. Without this fallback a clip that was replaced would block attacking for good.
  duel.StepGame(0.58f);
  p.AttackNormal();
  EXPECT_EQ(Starts(), 1);
  duel.StepGame(0.04f);
  p.AttackNormal();
  EXPECT_EQ(Starts(), 2);
}

struct LungeCase {
  Vector2 offset;  ///< from the striker to the target when the strike starts
  Vector2 lunge;   ///< how far the striker moves
  bool lands;
  // GoogleTest finds this by its name and the argument's type and uses it to describe the case in
  // a failure, in place of the raw bytes.
  friend void PrintTo(const LungeCase& c, std::ostream* os) {
    *os << "target at (" << c.offset.x << ", " << c.offset.y << "), " << (c.lands ? "lands" : "misses");
  }
};

class Lunge : public ::testing::TestWithParam<LungeCase> {};

// The strike closes the gap to 0.7 along x but moves at most 1.5 sideways and 0.2 up or down in
// these cases. A target at 2.0 gives a lunge of 1.3; one at 3.5 would need 2.8, gets 1.5 and stays
// 2 away, a miss. Vertically 1.35 shrinks to 1.15 and lands, while 1.5 shrinks to 1.3 and misses.
TEST_P(Lunge, StrikeClosesInThenLandsOnlyWithinReach) {
  const LungeCase c = GetParam();
  BareDuel duel;
  BareDuel::Place(*duel.player, {0, 0});
  BareDuel::Place(*duel.enemy, c.offset);
  duel.player->AttackNormal();
  // Long enough for the lunge to end, yet short of the 0.6 s after which a strike without an
  // impact is given up.
  duel.StepGame(0.3f);
  // The striker began at the origin, so its position is also the distance it moved.
  const Vector2 moved = duel.player->body->position();
  EXPECT_NEAR(moved.x, c.lunge.x, 0.05f);
  EXPECT_NEAR(moved.y, c.lunge.y, 0.05f);
  EXPECT_FALSE(duel.player->isMoveAttack);

  duel.player->EndAttack();
  EXPECT_EQ(duel.enemy->data.HP < duel.enemy->data.HP_MAX, c.lands);
  // A hit plays "Punch" and a miss "Punch0", and exactly one of them is heard.
  EXPECT_EQ(duel.Played("Punch"), c.lands ? 1 : 0);
  EXPECT_EQ(duel.Played("Punch0"), c.lands ? 0 : 1);
  EXPECT_EQ(duel.player->AttackCount(), 1) << "a miss still advances the combo";
}

std::string LungeName(const ::testing::TestParamInfo<LungeCase>& info) {
  // Matched to the list of values by position, so a case added or moved there needs the same
  // change here.
  static const char* const names[] = {"Ahead",      "Behind",       "TooClose",
                                      "OutOfReach", "AboveInReach", "FarBelow"};
  return names[info.index];
}

INSTANTIATE_TEST_SUITE_P(Fighter, Lunge,
                         ::testing::Values(LungeCase{{2.0f, 0}, {1.3f, 0}, true},
                                           LungeCase{{-2.0f, 0}, {-1.3f, 0}, true},
                                           LungeCase{{0.3f, 0}, {-0.4f, 0}, true},     // backs off to 0.7
                                           LungeCase{{3.5f, 0}, {1.5f, 0}, false},     // 2 away after it
                                           LungeCase{{0.7f, 1.35f}, {0, 0.2f}, true},  // rises at most 0.2
                                           LungeCase{{0.7f, -1.5f}, {0, -0.2f}, false}),
                         LungeName);

// A direction of 1 faces right and -1 faces left. The model shows it as a turn of 0 or 180 degrees
// about y.
struct FacingCase {
  float playerX, enemyX;
  int playerDirect, enemyDirect;
  friend void PrintTo(const FacingCase& c, std::ostream* os) {
    *os << "player at " << c.playerX << ", enemy at " << c.enemyX;
  }
};

class Facing : public ::testing::TestWithParam<FacingCase> {};

TEST_P(Facing, EachFighterFacesTheOtherByX) {
  const FacingCase c = GetParam();
  BareDuel duel;
  BareDuel::Place(*duel.player, {c.playerX, 0});
  // Placed 3 higher to show that height plays no part. With equal x both fighters face right,
  // rather than keeping an earlier direction.
  BareDuel::Place(*duel.enemy, {c.enemyX, 3});
  duel.engine.StepFrames(1);
  EXPECT_EQ(duel.player->direct, c.playerDirect);
  EXPECT_EQ(duel.enemy->direct, c.enemyDirect);
  EXPECT_EQ(duel.player->model->localRotation.y, c.playerDirect == 1 ? 0.f : 180.f);
  EXPECT_EQ(duel.enemy->model->localRotation.y, c.enemyDirect == 1 ? 0.f : 180.f);
}

std::string FacingName(const ::testing::TestParamInfo<FacingCase>& info) {
  // In the order of the values below, as the index picks the name.
  static const char* const names[] = {"PlayerLeft", "PlayerRight", "SameX"};
  return names[info.index];
}

INSTANTIATE_TEST_SUITE_P(Fighter, Facing,
                         ::testing::Values(FacingCase{-2, 2, 1, -1}, FacingCase{2, -2, -1, 1},
                                           FacingCase{1.5f, 1.5f, 1, 1}),
                         FacingName);

struct SkillCase {
  const char* name;
  int firstOpen;  ///< the stored flag
  bool player;    ///< whose fighter pays
  int slot;
  float sp;
  STATE state;
  bool runs;
  float spAfter;
  friend void PrintTo(const SkillCase& c, std::ostream* os) { *os << c.name; }
};

class SkillPayment : public ::testing::TestWithParam<SkillCase> {};

// On a first run, stored flag 0, the player pays a fifth: slot 1 costs 15 / 5 = 3, so 14.9 becomes
// 11.9, and slot 4 costs 70 / 5 = 14, so 20 becomes 6. The computer's fighter pays in full
// whatever the flag says. A refused skill costs nothing.
TEST_P(SkillPayment, PaysTheCostOrRefuses) {
  const SkillCase c = GetParam();
  BareDuel duel;
  duel.store->SetInt(GameParameter::FirstOpen, c.firstOpen);
  testing::ProbeFighter& f = c.player ? *duel.player : *duel.enemy;
  f.data.SP = c.sp;
  // Standing and moving allow a skill; being staggered, shielding or charging refuses it even with
  // enough points.
  f.SetState(c.state);
  f.OnSkillClick(c.slot);
  EXPECT_FLOAT_EQ(f.data.SP, c.spAfter);
  // Checking the whole list catches a skill that ran twice or under the wrong index, not just one
  // that failed to run.
  const std::vector<SKILL_INDEX> expected =
      c.runs ? std::vector<SKILL_INDEX>{static_cast<SKILL_INDEX>(c.slot)} : std::vector<SKILL_INDEX>{};
  EXPECT_EQ(f.activated, expected);
}

// The default stats cost 5, 15, 10, 50 and 70 for the five slots.
INSTANTIATE_TEST_SUITE_P(
    Fighter, SkillPayment,
    ::testing::Values(SkillCase{"just_short", 1, true, 1, 14.9f, STATE::IDLE, false, 14.9f},
                      SkillCase{"exact", 1, true, 1, 15, STATE::IDLE, true, 0},
                      SkillCase{"first_run_pays_a_fifth", 0, true, 1, 14.9f, STATE::IDLE, true, 11.9f},
                      SkillCase{"first_run_ultimate", 0, true, 4, 20, STATE::IDLE, true, 6},
                      SkillCase{"computer_pays_full_on_first_run", 0, false, 1, 14.9f, STATE::IDLE, false,
                                14.9f},
                      SkillCase{"while_moving", 1, true, 2, 50, STATE::MOVE, true, 40},
                      SkillCase{"while_staggered", 1, true, 2, 50, STATE::HIT, false, 50},
                      SkillCase{"behind_the_shield", 1, true, 2, 50, STATE::SHIELD, false, 50},
                      SkillCase{"while_charging", 1, false, 0, 50, STATE::BUFF, false, 50},
                      SkillCase{"no_such_slot", 1, true, 5, 100, STATE::IDLE, false, 100}),
    [](const ::testing::TestParamInfo<SkillCase>& i) { return std::string(i.param.name); });

// ---- the hit-stop ----

class HitStop : public ::testing::Test {
 protected:
  // In reach without a lunge, so Land() connects at once and the hit-stop starts before any frame
  // has run.
  HitStop() { BareDuel::ArmsLength(*duel.player, *duel.enemy); }
  void Land(HeroController& striker) {
    striker.AttackNormal();
    striker.EndAttack();
  }
  float Scale() { return duel.engine.time().timeScale; }
  BareDuel duel;
};

TEST_F(HitStop, LandedStrikeStopsTimeForThreeHundredthsOfRealTime) {
  Land(*duel.player);
  EXPECT_EQ(Scale(), 0);
  // Game time stands still during the stop, so its end has to be measured in real time. After 0.02
  // s it holds, after 0.04 s the 0.03 s are over.
  duel.engine.Step(0.02f);
  EXPECT_EQ(Scale(), 0);
  duel.engine.Step(0.02f);
  EXPECT_EQ(Scale(), 1);
}

TEST_F(HitStop, GivesBackTheSlowMotionItFound) {
  SetTimeScale(duel.engine, 0.25f);  // an ultimate's slow motion
  Land(*duel.player);
  // Three frames are 0.06 s, twice the length of the stop. The scale returns to the 0.25 found
  // before it, not to 1.
  duel.engine.StepFrames(3);
  EXPECT_EQ(Scale(), 0.25f);
}

TEST_F(HitStop, LeavesAScaleWrittenMeanwhileAlone) {
  Land(*duel.player);
  SetTimeScale(duel.engine, 0.3f);  // the knock-out's slow motion began in the blink
  // The stop ends within these frames but must not write back the 1 it found, as someone else has
  // set the scale since.
  duel.engine.StepFrames(3);
  EXPECT_EQ(Scale(), 0.3f);
}

TEST_F(HitStop, OverlappingHitStopsEndAtNormalSpeed) {
  Land(*duel.player);
  duel.engine.Step(0.02f);
  // The enemy has just been struck, and the impact of a staggered striker is discarded, so the
  // stagger has to go before it can hit back.
  duel.enemy->HitCancel();
  Land(*duel.enemy);  // a trade of blows inside the first blink
  // Makes sure the second blow landed; otherwise there would be no overlap to test.
  ASSERT_LT(duel.player->data.HP, duel.player->data.HP_MAX);
  // The second stop begins while the scale is already 0. If it took that as the scale to give
  // back, the game would stay frozen.
  duel.engine.StepFrames(4);
  EXPECT_EQ(Scale(), 1);
}

TEST_F(HitStop, AddsNothingWhileTimeIsStopped) {
  SetTimeScale(duel.engine, 0);  // the revive offer
  Land(*duel.player);
  // Whoever stopped time has to start it again, so the end of a strike's stop must not set the
  // clock running.
  duel.engine.StepFrames(3);
  EXPECT_EQ(Scale(), 0);
}

// ---- through the authored clips ----

/// Holds the attack button in a real match next to a passive opponent and notes when each strike
/// starts and when each combo ends, in game time.
TEST(FighterClips, HeldAttackRunsFiveStrikeCombosWithTheirRests) {
  GameMatch m;
  BareDuel::ArmsLength(*m.player, *m.enemy);
  std::vector<double> starts, ends;
  m.player->OnPlayerAttack.Add([&](int) { starts.push_back(m.engine().time().time); });
  m.player->endCombo.Add([&] { ends.push_back(m.engine().time().time); });
  InputController& input = *InputController::Instance(m.engine());
  // The frame limit keeps the loop finite if no combo ever ends; the check on ends.size() then
  // reports it.
  for (int frame = 0; frame < 300 && ends.size() < 2; ++frame) {
    // A click in every frame stands for the held button; the fighter itself drops those that come
    // too early.
    input.OnAttackClick();
    m.Step();
    m.enemy->data.HP = m.enemy->data.HP_MAX;  // no knock-out in this test
    // Puts the opponent back at arm's length from wherever the player stands, since the strong
    // strike knocks it away and later strikes would lunge or miss.
    BareDuel::ArmsLength(*m.player, *m.enemy, m.player->body->position());
  }
  // These two stop the test on failure because the lines below index up to starts[5] and ends[0].
  ASSERT_EQ(ends.size(), 2u);
  ASSERT_GE(starts.size(), 6u);
  EXPECT_EQ(m.Played("PunchStrong"), 2);
  // Strikes of one combo follow each other closely; the sixth starts the next combo after a rest.
  for (int i = 1; i < 5; ++i) EXPECT_LT(starts[i] - starts[i - 1], 0.5) << "strike " << i;
  // Times are only noted once a frame, so a rest of 0.8 s may measure about one frame of 0.02 s
  // short. The upper limit below shows that the held button is taken up again promptly.
  EXPECT_GE(starts[5] - ends[0], 0.8 - 0.021) << "the rest after a full combo was cut short";
  EXPECT_LT(starts[5] - ends[0], 0.8 + 0.05);
}

}  // namespace
}  // namespace vorlix
