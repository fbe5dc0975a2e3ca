// The ultimates on the real fight scene: the damage each kind hands out, the beam's real-time
// ticks, the flash through the shield, the TARGET placement with time stopped, and how every
// routine gives back the state, the time scale, the camera and the fighter's pose.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "fight/CameraForcus.h"
#include "fight/FightServices.h"
#include "platform/anim/Animator.h"
#include "platform/physics/Collider2D.h"
#include "skills/FlyBullet.h"
#include "support/FightScene.h"

namespace vorlix {
namespace {

using testing::FightScene;

// Gives an ultimate a known start: IDLE, with SP filled to SP_MAX. Tests set the kind and the slot
// damage first, then call this, then OnSkillClick, so that a refused click cannot be blamed on the
// fighter's state or on missing SP.
void Ready(HeroController& h) {
  h.SetState(STATE::IDLE);
  h.data.SP = static_cast<float>(h.data.SP_MAX);
}

// The two vectors run in parallel: realTimes[i] is the unscaled engine time at which amounts[i]
// was lost. Unscaled time keeps the gaps between hits meaningful while the time scale is 0.25 or
// 0.
struct Losses {
  std::vector<double> realTimes;
  std::vector<int> amounts;
  int Total() const {
    int t = 0;
    for (int a : amounts) t += a;
    return t;
  }
};

/// Steps `frames` frames noting every hit point loss of `h`; `each` runs after every frame.
Losses Watch(FightScene& f, HeroController& h, int frames, const std::function<void()>& each = {}) {
  Losses l;
  // The hit points at the call are the baseline, so damage taken earlier is not reported.
  int hp = h.data.HP;
  for (int i = 0; i < frames; ++i) {
    f.Step();
    // Hit points are compared once a frame, after the step. Two hits inside one frame therefore
    // show up as one entry holding their sum, and a gain would be noted as a negative amount.
    if (h.data.HP != hp) {
      l.realTimes.push_back(f.time().unscaledTime);
      l.amounts.push_back(hp - h.data.HP);
      hp = h.data.HP;
    }
    // The default callback is an empty std::function, and calling that would throw, hence the test
    // before the call.
    if (each) each();
  }
  return l;
}

// Raises the current and the maximum hit points together, far above the largest total of 150 dealt
// in these tests, so the target survives and no hit is cut short by its death.
void Tough(HeroController& h) {
  h.data.HP = h.data.HP_MAX = 100000;
}

// ---- first ultimates ----

TEST(FirstUltimate, EachKindDealsItsSlotDamageAsTenBeamTicksOrOneFlash) {
  // The beams split the slot damage into ten integer shares, so the remainder is lost: 59 / 10
  // gives 5 and ten ticks add up to 50. FLASH deals the undivided number in one hit, 65 for 65.
  struct Case {
    ULTIMATE_TYPE1 kind;
    int d3;
    int hits;
    int each;
  } cases[] = {
      {KAME, 60, 10, 6},     {KAME, 65, 10, 6},  // 65 / 10 truncates to 6
      {LOC_XOAY, 65, 10, 6}, {KAME_PURPLE, 59, 10, 5}, {FLASH, 60, 1, 60}, {FLASH, 65, 1, 65},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(Ultimate1Name(c.kind)) + " " + std::to_string(c.d3));
    // A new scene for each row keeps hit points, fighter state and the time scale of one ultimate
    // out of the next.
    FightScene f;
    GokuController& p = f.player();
    GokuController& e = f.enemy();
    Tough(e);
    p.data.ult1 = c.kind;
    p.data.SKILL_DAMAGE[3] = c.d3;
    Ready(p);
    p.OnSkillClick(3);
    EXPECT_EQ(p.State(), STATE::SKILL4);
    // The watch has to outlast the whole routine, because the fighter is expected back in IDLE
    // right after it.
    const Losses l = Watch(f, e, 300);
    ASSERT_EQ(l.amounts.size(), static_cast<std::size_t>(c.hits));
    for (int a : l.amounts) EXPECT_EQ(a, c.each);
    EXPECT_EQ(p.State(), STATE::IDLE);
  }
}

TEST(FirstUltimate, ABeamFiredByTheFighterFacingLeftReachesTheOpponentOnItsLeft) {
  for (ULTIMATE_TYPE1 kind : {KAME, LOC_XOAY, KAME_PURPLE}) {
    SCOPED_TRACE(Ultimate1Name(kind));
    FightScene f;
    // The roles are swapped here: the enemy fires and the player is the one made tough and
    // watched.
    GokuController& p = f.player();
    GokuController& e = f.enemy();
    FightScene::Place(p, {-4.5f, 2});  // a little above, so the beam has to be aimed
    f.Frames(2);
    Tough(p);
    e.data.ult1 = kind;
    e.data.SKILL_DAMAGE[3] = 100;
    Ready(e);
    // A precondition of the test: unless the shooter faces left, ten hits would say nothing about
    // a beam fired to the left.
    ASSERT_EQ(e.direct, -1);
    e.OnSkillClick(3);
    const Losses l = Watch(f, p, 300);
    EXPECT_EQ(l.amounts.size(), 10u);
  }
}

TEST(FirstUltimate, TheKameBeamTicksTenTimesATenthOfARealSecondApartWhateverTheTimeScale) {
  FightScene f;
  GokuController& p = f.player();
  GokuController& e = f.enemy();
  Tough(e);
  p.data.ult1 = KAME;
  p.data.SKILL_DAMAGE[3] = 100;
  Ready(p);
  p.OnSkillClick(3);
  KameBullet* beam = nullptr;
  // Polls for the beam for at most 200 frames. Finding the object is not enough: isInit is awaited
  // too, so that the beam has been fired and has left the hand before its parent is checked.
  for (int i = 0; i < 200 && !beam; ++i) {
    f.Step();
    if (GameObject* o = f.engine().Find("Kame"); o && o->GetComponent<KameBullet>()->isInit)
      beam = o->GetComponent<KameBullet>();
  }
  ASSERT_NE(beam, nullptr);
  EXPECT_EQ(beam->transform().parent(), nullptr) << "detached from the hand";
  // Another fighter's slow motion: the beam keeps real time.
  SetTimeScale(f.engine(), 0.25f);
  // Ten ticks a tenth of a second apart take about one real second, and the watch begins as soon
  // as the beam is armed so that the first tick is not missed.
  const Losses l = Watch(f, e, 120);
  ASSERT_EQ(l.amounts.size(), 10u);
  for (int a : l.amounts) EXPECT_EQ(a, 10);
  // At a scale of 0.25, ticks driven by scaled time would come 0.4 real seconds apart and fail
  // here. The loop starts at 1 because a gap needs a tick before it.
  for (std::size_t i = 1; i < l.realTimes.size(); ++i)
    EXPECT_NEAR(l.realTimes[i] - l.realTimes[i - 1], 0.1, 0.021) << "tick " << i;
  EXPECT_FALSE(beam->isInit);
  EXPECT_FLOAT_EQ(f.time().timeScale, 1) << "the beam's end puts time back to normal";
}

TEST(FirstUltimate, TheFlashIgnoresTheShieldAndNeedsNoContact) {
  FightScene f;
  GokuController& p = f.player();
  GokuController& e = f.enemy();
  FightScene::Place(e, {12, 5});  // far off and up: the flash needs no contact
  f.Frames(2);
  Tough(e);
  e.ShieldStart();
  // Checked before the shot, since a shield that failed to go up would let the later damage pass
  // without proving anything.
  ASSERT_EQ(e.State(), STATE::SHIELD);
  p.data.ult1 = FLASH;
  p.data.SKILL_DAMAGE[3] = 60;
  Ready(p);
  p.OnSkillClick(3);
  GameObject* flash = nullptr;
  // A value of -1 means that the moment has not been seen yet. The callback fills each variable
  // once, and the checks for greater than 0 further down catch a moment that never came.
  double idleAt = -1, goneAt = -1;
  // Runs after each frame and notes three first times: the flash found by name, the fighter back
  // in IDLE, and the flash no longer active. The pointer is kept, so the object can still be asked
  // about once it has been switched off.
  const Losses l = Watch(f, e, 150, [&] {
    if (!flash) flash = f.engine().Find("Flash");
    if (idleAt < 0 && p.State() == STATE::IDLE) idleAt = f.time().time;
    if (flash && goneAt < 0 && !flash->activeInHierarchy()) goneAt = f.time().time;
  });
  ASSERT_EQ(l.amounts.size(), 1u);
  EXPECT_EQ(l.amounts[0], 60);
  EXPECT_EQ(e.State(), STATE::HIT);
  ASSERT_NE(flash, nullptr);
  ASSERT_GT(idleAt, 0);
  ASSERT_GT(goneAt, 0);
  EXPECT_NEAR(goneAt - idleAt, 0.5, 0.041) << "the flash outlasts the ultimate by half a second";
  EXPECT_FLOAT_EQ(f.time().timeScale, 1);
}

TEST(FirstUltimate, AFighterKilledDuringItsKameStaysDeadWithItsPoseAndAnimationGivenBack) {
  FightScene f;
  GokuController& p = f.player();
  p.data.ult1 = KAME;
  p.data.SKILL_DAMAGE[3] = 100;
  Ready(p);
  p.OnSkillClick(3);
  f.Frames(20);  // in the slowed aim of the beam
  // Confirms that the 20 frames did land in the slowed part of the routine. Otherwise the kill
  // would not interrupt it and the checks below would lose their point.
  ASSERT_FLOAT_EQ(f.time().timeScale, 0.25f);
  // With one hit point left, a hit of 50 is certain to kill.
  p.data.HP = 1;
  p.GetHit(50, false, {}, 0, false, 1);
  ASSERT_EQ(p.State(), STATE::DIE);
  // An undisturbed KAME takes 3.9 real seconds, so six seconds leave room for any late step of the
  // routine. One that still set IDLE at its end would bring the dead fighter back and show up
  // here.
  f.Seconds(6);
  EXPECT_EQ(p.State(), STATE::DIE);
  // The animator's speed and update mode, the fighter's turn and the time scale all have to be
  // restored on this path too, though the routine was cut off by death.
  EXPECT_FLOAT_EQ(p.animController->speed, 1);
  EXPECT_EQ(p.animController->updateMode, AnimatorUpdateMode::Normal);
  EXPECT_FLOAT_EQ(p.transform().rotation().z, 0);
  EXPECT_FLOAT_EQ(f.time().timeScale, 1);
}

// ---- second ultimates ----

/// The damage handed to the projectile (or blast) of a second ultimate, read when it is armed.
int HandedDamage(FightScene& f, const char* item) {
  // Steps the scene itself, up to 300 frames, until the item is armed. If that never happens the
  // result is -1, which matches no row of the table, so the test fails instead of hanging.
  for (int i = 0; i < 300; ++i) {
    f.Step();
    GameObject* o = f.engine().Find(item);
    if (!o) continue;
    // The damage is read once isInit is set, because a projectile can be in the scene before it
    // has been given its numbers.
    if (auto* fly = o->GetComponent<FlyBullet>(); fly && fly->isInit) return fly->damage;
    // A blast has no FlyBullet, so a non-null owner is taken as the sign that it has been armed.
    if (auto* ex = o->GetComponent<SkillExplosion>(); ex && ex->owner) return ex->damage;
  }
  return -1;
}

TEST(SecondUltimate, EachKindHandsItsProjectileTheSlotDamageDividedWithTruncation) {
  // The rows fit fixed integer divisors: 20 for SPIRITBOMB (19 gives 0, 100 gives 5), 15 for the
  // two balls (19 gives 1, 150 gives 10), 10 for DIABAY and TARGET, and none for EXPLOSION. The
  // rows with 19 show that the result is truncated, not rounded.
  struct Case {
    ULTIMATE_TYPE2 kind;
    int d4;
    const char* item;
    int handed;
  } cases[] = {
      {SPIRITBOMB, 19, "SpiritBomb", 0},   {SPIRITBOMB, 100, "SpiritBomb", 5},
      {LIGHT_BALL, 19, "Fx_SS_3", 1},      {LIGHT_BALL, 150, "Fx_SS_3", 10},
      {DARK_BALL, 150, "Fx_SS_5", 10},     {DIABAY, 150, "Fx_SS_4", 15},
      {DIABAY, 19, "Fx_SS_4", 1},          {TARGET, 150, "Piccolo_Bullet1", 15},
      {EXPLOSION, 150, "Fx_Exp_SS7", 150},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(Ultimate2Name(c.kind)) + " " + std::to_string(c.d4));
    FightScene f;
    GokuController& p = f.player();
    p.data.ult2 = c.kind;
    p.data.SKILL_DAMAGE[4] = c.d4;
    Ready(p);
    p.OnSkillClick(4);
    EXPECT_EQ(p.State(), STATE::ULTIMATE);
    EXPECT_EQ(HandedDamage(f, c.item), c.handed);
  }
}

TEST(SecondUltimate, ABallOnAFighterWithOneColliderAddsUpToTheSlotDamage) {
  for (ULTIMATE_TYPE2 kind : {LIGHT_BALL, DARK_BALL}) {
    SCOPED_TRACE(Ultimate2Name(kind));
    FightScene f;
    GokuController& p = f.player();
    GokuController& e = f.enemy();
    // Switches off the model's box so that the ball meets a single collider, the condition under
    // which its hits add up to the slot damage.
    e.model->gameObject().GetComponent<BoxCollider2D>()->SetEnabled(false);
    Tough(e);
    p.data.ult2 = kind;
    p.data.SKILL_DAMAGE[4] = 150;
    Ready(p);
    p.OnSkillClick(4);
    // The sum is compared, not the number of hits: 150 / 15 is 10 a hit, and fifteen hits make
    // 150.
    const Losses l = Watch(f, e, 400);
    EXPECT_EQ(l.Total(), 150) << "10 on contact and 14 ticks of 10";
    // The sound is counted for both kinds, so it must play exactly once for DARK_BALL and stay
    // silent for LIGHT_BALL.
    EXPECT_EQ(f.Plays("frieza_ulti"), kind == DARK_BALL ? 1 : 0);
  }
}

TEST(SecondUltimate, TheExplosionMissesAnOpponentOutOfItsReach) {
  FightScene f;
  GokuController& p = f.player();
  GokuController& e = f.enemy();  // 9 units away
  const int hp = e.data.HP;
  p.data.ult2 = EXPLOSION;
  p.data.SKILL_DAMAGE[4] = 150;
  Ready(p);
  p.OnSkillClick(4);
  // Longer than the 1.8 seconds the EXPLOSION routine takes, so the fighter is idle again and the
  // blast is back in the pool by the time of the checks.
  f.Seconds(3);
  EXPECT_EQ(e.data.HP, hp);
  EXPECT_EQ(p.State(), STATE::IDLE);
  EXPECT_EQ(f.pool().SpawnedCount("Fx_Exp_SS7"), 0) << "the routine takes its blast back";
}

// ---- how every routine ends ----

TEST(UltimateRoutines, EachReturnsTheFighterToIdleAtNormalSpeedWithTheCameraReleasedInItsTime) {
  // The kind is a plain int because the rows mix two enums. The slot tells which one it belongs
  // to: 3 for ULTIMATE_TYPE1, 4 for ULTIMATE_TYPE2.
  struct Case {
    int slot;
    int kind;
    float realSeconds;  // from the request to IDLE at an undisturbed time scale
  } cases[] = {
      {3, KAME, 3.9f},       {3, LOC_XOAY, 2.9f},   {3, KAME_PURPLE, 2.9f}, {3, FLASH, 1.3f},
      {4, SPIRITBOMB, 2.3f}, {4, LIGHT_BALL, 2.9f}, {4, DARK_BALL, 2.9f},   {4, DIABAY, 2.9f},
      {4, EXPLOSION, 1.8f},  {4, TARGET, 1.72f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.slot == 3 ? Ultimate1Name(static_cast<ULTIMATE_TYPE1>(c.kind))
                             : Ultimate2Name(static_cast<ULTIMATE_TYPE2>(c.kind)));
    FightScene f;
    GokuController& p = f.player();
    GokuController& e = f.enemy();
    FightScene::Place(e, {12, 6});  // out of every reach, so no hit changes the timing
    f.Frames(2);
    if (c.slot == 3)
      p.data.ult1 = static_cast<ULTIMATE_TYPE1>(c.kind);
    else
      p.data.ult2 = static_cast<ULTIMATE_TYPE2>(c.kind);
    Ready(p);
    // Read just before the click and in unscaled time, so that slow motion and stopped time count
    // at their real length.
    const double start = f.time().unscaledTime;
    p.OnSkillClick(c.slot);
    const STATE busy = c.slot == 3 ? STATE::SKILL4 : STATE::ULTIMATE;
    bool rotated = false;
    double idleAt = -1;
    // Stops at the first frame in which the state is no longer the busy one, whatever it changed
    // to. That it changed to IDLE is checked separately afterwards.
    for (int i = 0; i < 400 && idleAt < 0; ++i) {
      f.Step();
      // The turn is undone by the end of the routine, so it has to be caught while it lasts and
      // remembered.
      rotated |= p.transform().rotation().z != 0;
      if (p.State() != busy) idleAt = f.time().unscaledTime;
    }
    ASSERT_GT(idleAt, 0);
    EXPECT_EQ(p.State(), STATE::IDLE);
    EXPECT_NEAR(idleAt - start, c.realSeconds, 0.1);
    EXPECT_FLOAT_EQ(f.time().timeScale, 1);
    EXPECT_FALSE(CameraForcus::Instance(f.engine())->isForcus);
    EXPECT_FLOAT_EQ(p.transform().rotation().z, 0) << "a beam's turn toward the opponent is undone";
    EXPECT_EQ(p.animController->updateMode, AnimatorUpdateMode::Normal);
    // The slot is tested before the kind, since the same number may name a different kind in the
    // other enum. FLASH is left out because it is not aimed by turning the fighter.
    if (c.slot == 3 && c.kind != FLASH) {
      EXPECT_TRUE(rotated) << "the beam fighter turns to its opponent";
    }
  }
}

// ---- TARGET ----

TEST(TargetUltimate, TenShotsArePlacedAroundTheFrozenOpponentThenAllLeaveInOneFrame) {
  FightScene f;
  GokuController& p = f.player();
  GokuController& e = f.enemy();
  FightScene::Place(e, {3, 1});
  f.Frames(2);
  p.data.ult2 = TARGET;
  p.data.SKILL_DAMAGE[4] = 150;
  Ready(p);
  e.SetMoveSpeed({-1, 0});  // the opponent walks, but time is about to stop
  e.data.SPEED = 5;
  p.OnSkillClick(4);
  // No frame has been stepped since the click, so OnSkillClick itself must stop time and raise the
  // flag.
  EXPECT_FLOAT_EQ(f.time().timeScale, 0);
  EXPECT_TRUE(p.isPiccoloUltimate);
  // Taken once time stands still. It is the centre for the distance checks and the spot the
  // opponent must not leave.
  const Vector2 frozenAt = FightScene::BodyAt(e);
  std::vector<double> placedAt;
  std::vector<int> launchedPerFrame;
  for (int i = 0; i < 150; ++i) {
    // A larger list after the step means that a shot was placed in this frame, and back() is then
    // the newest one.
    const std::size_t before = p.piccoloBullet.size();
    f.Step();
    if (p.piccoloBullet.size() > before) {
      placedAt.push_back(f.time().unscaledTime);
      FlyBullet* shot = p.piccoloBullet.back();
      const float d = Vector2::Distance(shot->transform().position().xy(), frozenAt);
      // The shots lie in a ring of 3 to 6 units around the opponent. The thousandth on either side
      // absorbs float rounding.
      EXPECT_GE(d, 3 - 1e-3f);
      EXPECT_LE(d, 6 + 1e-3f);
      EXPECT_FALSE(shot->isInit);
      EXPECT_FALSE(shot->gameObject().GetComponent<Collider2D>()->enabled()) << "harmless while placed";
      // The new shot is already counted, so this covers shots one to nine. The tenth is left out
      // because time may be running again by then.
      if (placedAt.size() < 10) {
        EXPECT_FLOAT_EQ(f.time().timeScale, 0);
        EXPECT_EQ(FightScene::BodyAt(e).x, frozenAt.x) << "the opponent stands still";
      }
    }
    int launched = 0;
    for (FlyBullet* s : p.piccoloBullet) launched += s->isInit ? 1 : 0;
    // True just for the first frame with a launched shot, as the current count is not yet in the
    // list. The shots are inspected at that moment: 150 / 10 gives 15 each, and their colliders
    // are now on.
    if (launched > 0 &&
        std::none_of(launchedPerFrame.begin(), launchedPerFrame.end(), [](int n) { return n > 0; })) {
      for (FlyBullet* s : p.piccoloBullet) {
        EXPECT_EQ(s->damage, 15);
        EXPECT_EQ(s->owner, &p);
        EXPECT_EQ(s->target, &e);
        EXPECT_TRUE(s->gameObject().GetComponent<Collider2D>()->enabled());
      }
    }
    launchedPerFrame.push_back(launched);
  }
  ASSERT_EQ(placedAt.size(), 10u);
  // Measured on the unscaled clock, because the scaled one stands still while the shots are being
  // placed.
  for (std::size_t i = 1; i < placedAt.size(); ++i) EXPECT_NEAR(placedAt[i] - placedAt[i - 1], 0.15, 0.021);
  EXPECT_FALSE(p.isPiccoloUltimate);
  // The first non-zero count is the number launched in the opening frame. A staggered launch would
  // give a smaller figure than 10 here.
  const auto firstLaunch =
      std::find_if(launchedPerFrame.begin(), launchedPerFrame.end(), [](int n) { return n > 0; });
  ASSERT_NE(firstLaunch, launchedPerFrame.end());
  EXPECT_EQ(*firstLaunch, 10) << "all ten leave in the same frame";
}

TEST(TargetUltimate, GeneratePositionLiesOnItsCircleAndInTheLowerHalf49TimesIn100) {
  FightScene f;
  GokuController& p = f.player();
  // The two ends and the middle of the range of distances in which the shots are placed.
  for (float r : {3.f, 4.5f, 6.f}) {
    int lower = 0;
    const int draws = 4000;
    for (int i = 0; i < draws; ++i) {
      const Vector3 v = p.GeneratePosition(r);
      ASSERT_NEAR(std::sqrt(v.x * v.x + v.y * v.y), r, 1e-3f);
      ASSERT_LE(std::fabs(v.x), r);
      ASSERT_EQ(v.z, 0);
      lower += v.y < 0 ? 1 : 0;
    }
    // With 4000 draws the share has a standard deviation of about 0.008, so 0.025 is roughly three
    // deviations and chance alone seldom fails the check.
    EXPECT_NEAR(static_cast<double>(lower) / draws, 0.49, 0.025) << r;
  }
}

}  // namespace
}  // namespace vorlix
