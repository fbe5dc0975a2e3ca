// The computer's fighter on the real fight scene: its decision table by distance, energy and level
// (replayed draw by draw from a copy of the seeded random source), its reaction time by level, its
// guard's answers to the player's attacks, and how each action runs and ends.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "platform/core/Random.h"
#include "support/FightScene.h"

namespace vorlix {
namespace {

using testing::FightScene;
using testing::FightSetup;
using A = ACTION_LIST;

/// What the design's decision table picks for the draws `rng` is about to make.
A ExpectedDecision(Random rng, float spShare, int level, bool closeAndLow) {
  if (closeAndLow) return A::ATTACK_NORMAL;
  // The source arrives by value, so the draws made here advance only the copy. The engine's own
  // source stays where it was, and the AI then makes the very same draws. Being close and low
  // returns above without a draw.
  const int r = rng.Range(0, 1000);
  // Under half energy no skill is offered. A draw of 450 falls between 400 and 600 and gives
  // CHARGE, so the shares are 0.4, 0.2 and 0.4.
  if (spShare < 0.5f) return r < 400 ? A::MOVE_ATTACK : r < 600 ? A::CHARGE : A::SHIELD;
  if (r < 200) return A::SKILL1;
  if (r < 400) return A::SKILL2;
  // The second draw happens only at level 0, because the test on the level short-circuits it.
  // There the 0.1 band splits in two: 0.05 for SKILL4 and 0.05 added to SHIELD. An extra draw at
  // other levels would put the copy out of step.
  if (r < 500) return level != 0 || rng.Range(0, 2) == 0 ? A::SKILL4 : A::SHIELD;
  if (r < 800) return A::MOVE_ATTACK;
  if (r < 900) {
    // From 0.5 up to 0.8 of full energy this band joins the last one, so SHIELD gets 0.1 + 0.1 =
    // 0.2.
    if (spShare < 0.8f) return A::SHIELD;
    // Only levels above 1 take the ultimate without a second draw. Levels 0 and 1 take it half the
    // time, which is why level 1 shows 0.05 for ULTIMATE and 0.1 + 0.05 = 0.15 for SHIELD.
    return level > 1 || rng.Range(0, 2) == 0 ? A::ULTIMATE : A::SHIELD;
  }
  return A::SHIELD;
}

/// An AI started on the opponent's fighter; its fighter is held in a hit reaction so the skills it
/// asks for do nothing and every decision starts from the same place.
struct AiFixture {
  // Leaves the fighter idle with no action running. A test that wants the requested skills to have
  // no effect sets STATE::HIT itself.
  explicit AiFixture(int level, uint64_t seed = 7) : f(FightSetup{.seed = seed}) {
    GokuController& e = f.enemy();
    e.data.LEVEL = level;
    e.data.upgradeTime = 0;
    e.data.SP = 0;  // the first decision comes at once: it may ask for nothing it could pay for
    f.RunAi(e);
    f.Step();  // Start: subscribes and reads the level
    // The AI is fetched only after the first step has run its start-up, which may already have
    // made a decision. The calls that follow undo whatever that decision began, whichever action
    // was drawn.
    ai = &f.ai(e);
    ai->StopAllRoutines();
    ai->currentAction = A::NONE;
    e.StopMove();
    e.BuffEnd();
    e.ShieldEnd();
    e.SetState(STATE::IDLE);
  }
  // Owns the scene that `ai` points into, so the pointer must not be kept beyond the fixture.
  FightScene f;
  AIHero* ai = nullptr;
};

TEST(AIDecision, TheActionFollowsTheTableOfDistanceEnergyAndLevel) {
  struct Case {
    const char* name;
    float sp;  // share of SP_MAX
    int level;
    Vector2 gap;  // AI position from the player's
    // The expected fraction of decisions for each action. The fractions of a case add up to 1, and
    // an action left out must not come up at all.
    std::map<A, double> shares;
  } cases[] = {
      {"far, low energy", 0.3f, 3, {6, 0}, {{A::MOVE_ATTACK, 0.4}, {A::CHARGE, 0.2}, {A::SHIELD, 0.4}}},
      {"far, 60% energy",
       0.6f,
       3,
       {6, 0},
       {{A::SKILL1, 0.2}, {A::SKILL2, 0.2}, {A::SKILL4, 0.1}, {A::MOVE_ATTACK, 0.3}, {A::SHIELD, 0.2}}},
      {"far, full, level 2",
       0.9f,
       2,
       {6, 0},
       {{A::SKILL1, 0.2},
        {A::SKILL2, 0.2},
        {A::SKILL4, 0.1},
        {A::MOVE_ATTACK, 0.3},
        {A::ULTIMATE, 0.1},
        {A::SHIELD, 0.1}}},
      {"far, full, level 1",
       0.9f,
       1,
       {6, 0},
       {{A::SKILL1, 0.2},
        {A::SKILL2, 0.2},
        {A::SKILL4, 0.1},
        {A::MOVE_ATTACK, 0.3},
        {A::ULTIMATE, 0.05},
        {A::SHIELD, 0.15}}},
      {"far, full, level 0",
       0.9f,
       0,
       {6, 0},
       {{A::SKILL1, 0.2},
        {A::SKILL2, 0.2},
        {A::SKILL4, 0.05},
        {A::MOVE_ATTACK, 0.3},
        {A::ULTIMATE, 0.05},
        {A::SHIELD, 0.2}}},
      {"close, at base height", 0.9f, 3, {1, 0}, {{A::ATTACK_NORMAL, 1}}},
      {"close, a little low", 0.3f, 3, {1.1f, -0.9f}, {{A::ATTACK_NORMAL, 1}}},
      {"close but high above",
       0.3f,
       3,
       {0.5f, 1.2f},
       {{A::MOVE_ATTACK, 0.4}, {A::CHARGE, 0.2}, {A::SHIELD, 0.4}}},
      {"just out of reach", 0.3f, 3, {1.6f, 0}, {{A::MOVE_ATTACK, 0.4}, {A::CHARGE, 0.2}, {A::SHIELD, 0.4}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AiFixture x(c.level);
    GokuController& e = x.f.enemy();
    const Vector3 me = x.f.player().transform().position() + Vector3{c.gap.x, c.gap.y, 0};
    e.transform().SetPosition(me);
    // No frame runs between here and the decisions, so the transform and the physics body are both
    // moved by hand to agree on the position.
    e.body->SetPosition(me.xy());
    // The distance is taken from the gap but the height from the AI's own position. The gap {1.1,
    // -0.9} is about 1.42 long and counts as close; {0.5, 1.2} is 1.3 long, also within 1.5, and
    // only its height rules it out.
    const bool closeAndLow = c.gap.Length() < 1.5f && std::fabs(me.y) <= 1;
    std::map<A, int> counts;
    const int draws = 2000;
    for (int i = 0; i < draws; ++i) {
      // Each decision may start a routine, change the state or spend energy, so all of that is put
      // back before the next one. The HIT state keeps a chosen skill from starting.
      x.ai->StopAllRoutines();
      e.SetState(STATE::HIT);
      e.data.SP = c.sp * static_cast<float>(e.data.SP_MAX);
      x.ai->currentAction = A::NONE;
      // The copy must be taken right before the decision, since a draw in between would shift the
      // two sequences apart.
      const A expected = ExpectedDecision(x.f.engine().random(), c.sp, c.level, closeAndLow);
      x.ai->DecideAction();
      ASSERT_EQ(x.ai->currentAction, expected) << "decision " << i;
      ++counts[x.ai->currentAction];
    }
    // The exact comparison above ties each decision to the table in code; these two loops check
    // that table against the shares written in the cases. With 2000 decisions, a tolerance of 0.03
    // is 60 of them.
    for (const auto& [action, n] : counts)
      EXPECT_TRUE(c.shares.count(action)) << "unexpected action " << static_cast<int>(action);
    for (const auto& [action, share] : c.shares)
      EXPECT_NEAR(static_cast<double>(counts[action]) / draws, share, 0.03) << static_cast<int>(action);
  }
}

TEST(AIDecision, ASkillDecisionStartsTheSkillAndTheActionEndsWithItsRoutine) {
  AiFixture x(3);
  GokuController& e = x.f.enemy();
  e.data.SP = static_cast<float>(e.data.SP_MAX);
  // Draw until the table picks skill 2, replaying the source to know when.
  int guard = 0;
  // Each miss throws away one value of the real source and tries again from the next. If no try
  // succeeds, the guard ends at 101 and the assertion below fails. Passing false for close and low
  // relies on the fighters starting out of reach of each other.
  while (ExpectedDecision(x.f.engine().random(), 1, 3, false) != A::SKILL2 && guard++ < 100)
    x.f.engine().random().Next();
  ASSERT_LT(guard, 100);
  // A long wait keeps the next timed decision out of the seconds being measured, so only the
  // action under test runs. Other tests here do the same.
  x.ai->reactionTime = 100;
  x.ai->DecideAction();
  ASSERT_EQ(x.ai->currentAction, A::SKILL2);
  EXPECT_EQ(e.State(), STATE::SKILL2) << "the charged bolt is on its way";
  // The counters start at index 0, so index 1 belongs to skill 2.
  EXPECT_EQ(e.skillUses[1], 1);
  // The checks at 1.9 s and 2.1 s bracket the two-second length of the action.
  x.f.Seconds(1.9f);
  EXPECT_EQ(x.ai->currentAction, A::SKILL2);
  x.f.Seconds(0.2f);
  EXPECT_EQ(x.ai->currentAction, A::NONE) << "two seconds after the request";
}

TEST(AIReaction, TheWaitBetweenDecisionsShortensWithTheLevel) {
  struct Case {
    int level;
    // The wait is 3 s less half a second for each level, never under 0.1 s: level 5 gives 0.5 s,
    // while level 6 would give 0 and is held at 0.1 s.
    float seconds;
  } cases[] = {{0, 3}, {1, 2.5f}, {2, 2}, {3, 1.5f}, {5, 0.5f}, {6, 0.1f}, {9, 0.1f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    AiFixture x(c.level);
    GokuController& e = x.f.enemy();
    e.SetState(STATE::HIT);  // whatever it decides has no effect
    std::vector<double> decisions;
    // Four decisions give three gaps. The 20-second limit leaves room for level 0, whose four
    // decisions take about 12 s at most, and stops a run in which none come.
    while (decisions.size() < 4 && x.f.time().time < 20) {
      x.f.Step();
      // Ending the action in the frame it appears leaves only the wait between two decisions, not
      // the length of the chosen action.
      if (x.ai->currentAction != A::NONE) {
        decisions.push_back(x.f.time().time);
        x.ai->StopAllRoutines();
        x.ai->currentAction = A::NONE;  // the action ends at once
        e.SetState(STATE::HIT);
      }
    }
    ASSERT_EQ(decisions.size(), 4u);
    for (std::size_t i = 1; i < decisions.size(); ++i) {
      const double gap = decisions[i] - decisions[i - 1];
      // The wait may not be cut short at all, but it can end late by a frame or two, since
      // decisions are only seen once per frame.
      EXPECT_GE(gap, c.seconds) << i;
      EXPECT_LE(gap, c.seconds + 0.05) << i;
    }
  }
}

TEST(AIReaction, ADecisionFollowsAtOnceWhenAnActionOutlastsTheWait) {
  AiFixture x(5);
  x.ai->currentAction = A::SHIELD;  // a one-second guard, longer than level 5's half second
  x.ai->reactionTime = 0.5f;
  double endedAt = -1, decidedAt = -1;
  for (int i = 0; i < 100 && decidedAt < 0; ++i) {
    x.f.Step();
    // A frame that shows NONE sets the end but cannot also count as the decision, so the two times
    // are at least one frame apart.
    if (endedAt < 0 && x.ai->currentAction == A::NONE) endedAt = x.f.time().time;
    if (endedAt >= 0 && x.ai->currentAction != A::NONE) decidedAt = x.f.time().time;
  }
  ASSERT_GT(endedAt, 0);
  ASSERT_GT(decidedAt, 0);
  EXPECT_NEAR(decidedAt - endedAt, 0.02, 1e-3) << "the next frame";
}

// ---- the guard's answers ----

struct GuardCase {
  const char* name;
  A action;   // what the AI is doing when the player attacks
  int index;  // 0 a strike, 1 skill 1
  float gap;  // distance between the fighters
};

/// What the design says the AI answers, for the draws `rng` is about to make.
struct Answer {
  A action;
  bool shieldUp;  // the shield routine was started
};
Answer ExpectedAnswer(Random rng, const GuardCase& c) {
  // A charge is broken off for the shield on a draw below 20, for strikes and skill 1 alike.
  // Otherwise the charge simply continues.
  if (c.action == A::CHARGE)
    return rng.Range(0, 100) < 20 ? Answer{A::SHIELD, true} : Answer{A::CHARGE, false};
  // Any other action is carried on without a draw.
  if (c.action != A::SHIELD) return {c.action, false};
  if (c.index == 0) {
    // The distance is checked before the draw, so a strike from 2 units or more uses none.
    if (c.gap >= 2) return {A::MOVE_ATTACK, false};
    const int d = rng.Range(0, 100);
    // Of 100 values, 10 raise the shield, 20 strike back and 70 go on watching. A draw of 25
    // strikes back.
    if (d < 10) return {A::SHIELD, true};
    if (d < 30) return {A::ATTACK_NORMAL, false};
    return {A::SHIELD, false};
  }
  return rng.Range(0, 100) < 50 ? Answer{A::SKILL1, false} : Answer{A::SHIELD, true};
}

TEST(AIGuard, ThePlayersAttacksMeetTheAnswersOfTheTable) {
  const GuardCase cases[] = {
      {"guarding, strike from afar", A::SHIELD, 0, 3},  {"guarding, strike up close", A::SHIELD, 0, 1.2f},
      {"guarding, skill 1 from afar", A::SHIELD, 1, 6}, {"charging, strike", A::CHARGE, 0, 1.2f},
      {"charging, skill 1", A::CHARGE, 1, 6},           {"closing in, strike", A::MOVE_ATTACK, 0, 1.2f},
  };
  for (const GuardCase& c : cases) {
    SCOPED_TRACE(c.name);
    AiFixture x(3);
    GokuController& p = x.f.player();
    GokuController& e = x.f.enemy();
    FightScene::Place(e, FightScene::BodyAt(p) + Vector2{c.gap, 0});
    // No frame runs inside the loop below, so each answer is checked the moment the attack is
    // made, before any routine can move on.
    x.f.Frames(2);
    std::map<std::string, int> seen;
    for (int i = 0; i < 300; ++i) {
      x.ai->StopAllRoutines();
      e.ShieldEnd();
      e.BuffEnd();
      e.SetState(STATE::IDLE);
      e.data.SP = 30;  // low: a charge goes on
      x.ai->reactionTime = 100;
      x.ai->currentAction = c.action;
      // The charge has to be really under way, because the case where it continues expects the
      // BUFF state afterwards.
      if (c.action == A::CHARGE) e.BuffStart();
      p.SetState(STATE::IDLE);
      p.DelayAttack();
      // With full energy the player can pay for skill 1 in every round.
      p.data.SP = static_cast<float>(p.data.SP_MAX);
      const Answer want = ExpectedAnswer(x.f.engine().random(), c);
      if (c.index == 0)
        p.AttackNormal();
      else
        p.OnSkillClick(0);
      ASSERT_EQ(x.ai->currentAction, want.action) << "attack " << i;
      // Watching and raising the shield both show SHIELD as the current action; only the running
      // routine tells them apart.
      const bool shieldUp = x.f.engine().scheduler().IsRunning(x.ai->crShield);
      ASSERT_EQ(shieldUp, want.shieldUp) << "attack " << i;
      if (want.shieldUp) {
        ASSERT_EQ(e.State(), STATE::SHIELD);
      }
      if (want.action == A::SKILL1) {
        ASSERT_TRUE(x.f.engine().scheduler().IsRunning(x.ai->crSkill1));
      }
      if (c.action == A::CHARGE && want.action == A::CHARGE) {
        ASSERT_EQ(e.State(), STATE::BUFF) << "it charges on";
      }
      ++seen[std::to_string(static_cast<int>(want.action)) + (want.shieldUp ? "+shield" : "")];
    }
    // Closing in, and a strike from 2 units or more, have a single answer. The others have two or
    // three, of which at least two must have come up in 300 attacks.
    EXPECT_GE(seen.size(), c.action == A::MOVE_ATTACK || (c.index == 0 && c.gap >= 2) ? 1u : 2u)
        << "both branches came up";
  }
}

TEST(AIGuard, SkillOneFromThePlayerIsAnsweredWithAVolleyOfFourToSixBolts) {
  AiFixture x(3, 11);
  GokuController& p = x.f.player();
  GokuController& e = x.f.enemy();
  e.SetState(STATE::IDLE);
  e.data.SP = static_cast<float>(e.data.SP_MAX);
  int guard = 0;
  // Skips ahead until the next draw gives the SKILL1 answer. The distance of 9 plays no part, as
  // the skill 1 branch does not look at it.
  while (ExpectedAnswer(x.f.engine().random(), {"", A::SHIELD, 1, 9}).action != A::SKILL1 && guard++ < 100)
    x.f.engine().random().Next();
  x.ai->currentAction = A::SHIELD;
  x.ai->reactionTime = 100;
  p.data.SP = static_cast<float>(p.data.SP_MAX);
  p.OnSkillClick(0);
  ASSERT_EQ(x.ai->currentAction, A::SKILL1);
  // Long enough for even the longest volley to finish, since the action must be back at NONE by
  // the checks below.
  x.f.Seconds(3.5f);
  EXPECT_GE(e.skillUses[0], 4);
  EXPECT_LE(e.skillUses[0], 6);
  EXPECT_EQ(x.ai->currentAction, A::NONE);
  EXPECT_EQ(e.skillUses[2], 0) << "never the teleport";
}

// ---- carrying out the actions ----

TEST(AIActions, ChargingStopsAtNinetyPercentOrAfterFourSeconds) {
  struct Case {
    float sp;
    // Starting at 80 the energy limit is met in about a second; starting at 5 the charge is still
    // short of it when the four seconds run out.
    float endsAfter;
  } cases[] = {{80, 1.0f}, {5, 4.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sp);
    AiFixture x(3);
    GokuController& e = x.f.enemy();
    e.data.SP = c.sp;
    x.ai->currentAction = A::CHARGE;
    x.ai->reactionTime = 100;
    const double start = x.f.time().time;
    double endAt = -1;
    // 300 frames of 0.02 s are 6 s, well past the four-second limit.
    for (int i = 0; i < 300 && endAt < 0; ++i) {
      x.f.Step();
      if (x.ai->currentAction == A::NONE)
        endAt = x.f.time().time - start;
      else
        EXPECT_EQ(e.State(), STATE::BUFF);
    }
    EXPECT_NEAR(endAt, c.endsAfter, 0.05);
    EXPECT_EQ(e.State(), STATE::IDLE);
    // The charge's own timer must be cleared however the charge ended.
    EXPECT_FLOAT_EQ(x.ai->tmpCharge, 0);
  }
}

TEST(AIActions, ClosingInEndsBesideThePlayerInAFiveStrikeCombo) {
  AiFixture x(3);
  GokuController& p = x.f.player();
  GokuController& e = x.f.enemy();
  x.ai->currentAction = A::MOVE_ATTACK;
  x.ai->reactionTime = 100;
  double strikeAt = -1;
  for (int i = 0; i < 200 && strikeAt < 0; ++i) {
    x.f.Step();
    if (x.ai->currentAction == A::ATTACK_NORMAL) strikeAt = x.f.time().time;
  }
  ASSERT_GT(strikeAt, 0);
  // The goal lies one unit from the player along x, on the side given by the sign of `direct`.
  const Vector2 goal = FightScene::BodyAt(p) + Vector2{static_cast<float>(p.direct), 0};
  EXPECT_LT(Vector2::Distance(FightScene::BodyAt(e), goal), 0.6f) << "it stopped by the player";
  // Read only once the combo begins, so a drop in health comes from the strikes and not from the
  // approach.
  const int hp = p.data.HP;
  bool ended = false;
  for (int i = 0; i < 300 && !ended; ++i) {
    x.f.Step();
    ended = x.ai->currentAction == A::NONE;
  }
  EXPECT_TRUE(ended) << "the action ends with the combo";
  EXPECT_LT(p.data.HP, hp);
}

TEST(AIActions, AfterItsComboTheComputerDecidesWithThePlayerKnockedAway) {
  // The finisher's knock-back moves the player only in the physics step after the strike: the
  // decision that follows must see the player far, or the computer would chain combos for good.
  AiFixture x(5);
  GokuController& p = x.f.player();
  GokuController& e = x.f.enemy();
  FightScene::Place(p, {0, 0});
  // At 0.8 apart the fighters are within reach, so the strikes of the forced combo can land.
  FightScene::Place(e, {0.8f, 0});
  x.f.Step();
  x.ai->currentAction = A::ATTACK_NORMAL;
  // With no wait left, the decision follows as soon as the combo ends, which is the moment under
  // test.
  x.ai->reactionTime = 0;
  bool ended = false;
  e.endCombo.Add([&] { ended = true; });
  for (int i = 0; i < 300 && !ended; ++i) x.f.Step();
  ASSERT_TRUE(ended) << "the combo completed";
  for (int i = 0; i < 5 && x.ai->currentAction == A::NONE; ++i) x.f.Step();
  EXPECT_NE(x.ai->currentAction, A::ATTACK_NORMAL) << "another combo, at " << FightScene::BodyAt(p).x;
  EXPECT_NE(x.ai->currentAction, A::NONE) << "a decision came at once";
  // 1.5 is the distance under which the decision table answers with ATTACK_NORMAL alone.
  EXPECT_GE(Vector2::Distance(FightScene::BodyAt(p), FightScene::BodyAt(e)), 1.5f);
}

TEST(AIActions, ClosingInFromBehindAStagePillarGoesOverIt) {
  for (float startY : {0.f, -1.5f}) {
    SCOPED_TRACE(startY);
    // The fixture has no choice of map, so this test builds its own scene and repeats the start-up
    // steps by hand.
    FightScene f({.map = 2});  // pillars at x = -9 and 9, up to 0.2 above the floor
    GokuController& p = f.player();
    GokuController& e = f.enemy();
    FightScene::Place(p, {5, 0});
    FightScene::Place(e, {12, startY});  // behind the right pillar
    f.RunAi(e);
    f.Step();
    AIHero& ai = f.ai(e);
    ai.StopAllRoutines();
    ai.currentAction = A::MOVE_ATTACK;
    ai.reactionTime = 100;
    double arrivedAt = -1;
    // At 50 frames a second this allows 8 s. Leaving MOVE_ATTACK counts as arriving, and the
    // checks after the loop make sure that it led to a strike on the near side of the pillar.
    for (int i = 0; i < 50 * 8 && arrivedAt < 0; ++i) {
      f.Step();
      if (ai.currentAction != A::MOVE_ATTACK) arrivedAt = f.time().time;
    }
    ASSERT_GT(arrivedAt, 0) << "still pressed against the pillar at x " << FightScene::BodyAt(e).x;
    EXPECT_EQ(ai.currentAction, A::ATTACK_NORMAL);
    EXPECT_LT(FightScene::BodyAt(e).x, 8.5f) << "on the player's side of the pillar";
  }
}

TEST(AIActions, TheGuardIsOneSecondOfWatchingWithoutRaisingTheShield) {
  AiFixture x(3);
  GokuController& e = x.f.enemy();
  x.ai->currentAction = A::SHIELD;
  x.ai->reactionTime = 100;
  // 0.96 s is just inside the second; four more frames make 1.04 s, just past it.
  x.f.Seconds(0.96f);
  EXPECT_EQ(x.ai->currentAction, A::SHIELD);
  EXPECT_NE(e.State(), STATE::SHIELD);
  x.f.Frames(4);
  EXPECT_EQ(x.ai->currentAction, A::NONE);
}

}  // namespace
}  // namespace vorlix
