// Projectiles on the real fight scene with the authored pool items: bolts meeting bolts, lifetime,
// the damage-over-time balls and their tick schedules, the beam without a target and the blast.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "fight/FightServices.h"
#include "platform/physics/Collider2D.h"
#include "skills/FlyBullet.h"
#include "support/FightScene.h"

namespace vorlix {
namespace {

using testing::FightScene;

/// Spawns `item` of pool "Goku" at `at` and launches it.
FlyBullet& Launch(FightScene& f, std::string_view item, Vector2 at, Vector2 dir, float speed, int damage,
                  HeroController* owner, HeroController* target = nullptr) {
  // The checks here are EXPECT because an ASSERT returns without a value, which a function
  // returning a reference does not allow. The message names the pool item that failed.
  Transform* t = f.pool().Spawn(item, Vector3(at), {0, 0, 0});
  EXPECT_NE(t, nullptr) << item;
  // The lookup finds derived projectiles too: the item Fx_SS_3 comes back through it and is later
  // cast to MagicBall.
  auto* fly = t->gameObject().GetComponent<FlyBullet>();
  EXPECT_NE(fly, nullptr) << item;
  fly->Init(speed, dir, damage, owner, target);
  return *fly;
}

// A projectile that ends is switched off, not destroyed, so a test may go on reading its fields
// through the reference from Launch.
bool Out(const FlyBullet& b) {
  return b.gameObject().activeInHierarchy();
}

// ---- projectile against projectile ----

TEST(BoltAgainstBolt, OpposingBoltsOfFiveDestroyEachOtherWithTheirEndEffectsAndTwoShakes) {
  FightScene f;
  // The bolts start 4 units apart and close at 20 + 20 units a second, so their centres would meet
  // at x = 0 after 0.1 s, well above the ground fight.
  FlyBullet& a = Launch(f, "Goku_Bullet2", {-2, 4}, {1, 0}, 20, 5, &f.player());
  FlyBullet& b = Launch(f, "Goku_Bullet2_Yellow", {2, 4}, {-1, 0}, 20, 5, &f.enemy());
  f.Frames(10);
  EXPECT_FALSE(Out(a));
  EXPECT_FALSE(Out(b));
  EXPECT_FALSE(a.isInit);
  // The end clears the owner as well; a bolt without one does no harm, which
  // AnEndedBoltIgnoresFighters relies on.
  EXPECT_EQ(a.owner, nullptr);
  // One effect of each colour shows that both bolts ended and that neither did so twice.
  EXPECT_EQ(f.pool().SpawnedCount("Fx_Hit_Blue"), 1);
  EXPECT_EQ(f.pool().SpawnedCount("Fx_Hit_Yellow"), 1);
  EXPECT_EQ(f.Plays("small_explosion"), 2);
  EXPECT_EQ(f.Shakes("ShakeNormal"), 2);
}

TEST(BoltAgainstBolt, BoltsOfOneOwnerPassThroughEachOther) {
  FightScene f;
  FlyBullet& a = Launch(f, "Goku_Bullet2", {-2, 4}, {1, 0}, 20, 5, &f.player());
  FlyBullet& b = Launch(f, "Goku_Bullet2", {2, 4}, {-1, 0}, 20, 5, &f.player());
  f.Frames(10);  // they have crossed
  EXPECT_TRUE(a.isInit && Out(a));
  EXPECT_TRUE(b.isInit && Out(b));
  // They started at -2 and 2, so being past 1 and -1 means each went through the meeting point at
  // 0 and kept its direction.
  EXPECT_GT(a.transform().position().x, 1);
  EXPECT_LT(b.transform().position().x, -1);
  EXPECT_EQ(f.Shakes("ShakeNormal"), 0);
}

TEST(BoltAgainstBolt, EachIsHurtByTheOthersFullDamage) {
  FightScene f;
  FlyBullet& small = Launch(f, "Goku_Bullet2", {-2, 4}, {1, 0}, 20, 5, &f.player());
  FlyBullet& big = Launch(f, "Goku_Bullet1_Blue", {2, 4}, {-1, 0}, 20, 20, &f.enemy());
  f.Frames(10);
  EXPECT_FALSE(Out(small));
  EXPECT_TRUE(Out(big) && big.isInit);
  // A projectile's hit points start at its damage. The big one has 20 - 5 = 15 left, while the
  // small one has 5 against 20 and ends.
  EXPECT_EQ(big.hp, 15);
  EXPECT_EQ(big.damage, 20) << "the damage it deals is untouched";
  EXPECT_EQ(f.Shakes("ShakeNormal"), 2) << "the survivor shakes the camera too";
}

TEST(BoltAgainstBolt, ANotDestroyProjectileIsNotHurtAndDoesNotShake) {
  FightScene f;
  FlyBullet& bolt = Launch(f, "Goku_Bullet2", {-2, 4}, {1, 0}, 20, 5, &f.player());
  // At 0.01 units a second the bomb practically hangs at x = 3, so the bolt does all the
  // approaching.
  FlyBullet& bomb = Launch(f, "SpiritBomb", {3, 4}, {0, 1}, 0.01f, 20, &f.enemy());
  ASSERT_TRUE(bomb.notDestroy);
  f.Frames(12);
  EXPECT_FALSE(Out(bolt));
  EXPECT_TRUE(Out(bomb) && bomb.isInit);
  EXPECT_EQ(bomb.hp, 20);
  EXPECT_EQ(f.Shakes("ShakeNormal"), 1) << "only the bolt's own end shakes";
}

TEST(BoltAgainstBolt, ABoltOutlastingANotDestroyBallIsHurtOnceByTheMeeting) {
  FightScene f;
  FlyBullet& bolt = Launch(f, "Goku_Bullet1_Blue", {-2, 4}, {1, 0}, 20, 20, &f.player());
  // The ball's damage of 5 is below the bolt's 20, so the bolt can survive the meeting.
  FlyBullet& ball = Launch(f, "Fx_SS_3", {3, 4}, {0, 1}, 0.01f, 5, &f.enemy());
  ASSERT_TRUE(ball.notDestroy);
  f.Frames(20);
  EXPECT_TRUE(bolt.isInit) << "it flies on through the ball";
  EXPECT_GT(bolt.transform().position().x, 4);
  // 20 - 5 = 15; a second hurt while the two still overlap would leave 10.
  EXPECT_EQ(bolt.hp, 15);
  EXPECT_EQ(f.Shakes("ShakeNormal"), 1);
}

// ---- lifetime and owners ----

TEST(BoltLifetime, ABoltThatHitsNothingEndsAfterItsLifetimeInGameTime) {
  for (float scale : {1.f, 0.5f}) {
    SCOPED_TRACE(scale);
    FightScene f;
    // Slow and upward from y = 6, it climbs just 1.5 units in its 3 seconds and so meets nothing
    // that could end it sooner.
    FlyBullet& b = Launch(f, "Goku_Bullet2", {0, 6}, {0, 1}, 0.5f, 5, &f.player());
    ASSERT_FLOAT_EQ(b.timeExist, 3);
    SetTimeScale(f.engine(), scale);
    // The lifetime counts game time while the test steps real time: at scale 0.5 the 3 seconds
    // last 3 / 0.5 = 6 real ones.
    const float realLife = 3 / scale;
    // Stops just short of the end, and the four frames below step across it, so both an early and
    // a late end are caught.
    f.Seconds(realLife - 0.06f);
    EXPECT_TRUE(b.isInit && Out(b));
    f.Frames(4);
    EXPECT_FALSE(b.isInit);
    EXPECT_FALSE(Out(b));
  }
}

TEST(BoltOwner, TheThrowersOwnBoltPassesThroughItAndAShieldStopsAnOpponentsBolt) {
  FightScene f;
  GokuController& p = f.player();
  GokuController& e = f.enemy();
  const int hp = p.data.HP;
  // Launched one unit behind its thrower and towards it, so it has to cross the whole body to get
  // past.
  FlyBullet& own = Launch(f, "Goku_Bullet2", FightScene::BodyAt(p) + Vector2{-1, 0}, {1, 0}, 10, 5, &p);
  f.Frames(15);
  EXPECT_EQ(p.data.HP, hp);
  EXPECT_TRUE(own.isInit) << "it flies on past its thrower";
  EXPECT_GT(own.transform().position().x, FightScene::BodyAt(p).x + 1);

  // The shield goes up before the shot is launched, and the hit points are read after that, so the
  // comparison covers the shot alone.
  e.ShieldStart();
  const int enemyHp = e.data.HP;
  FlyBullet& shot = Launch(f, "Goku_Bullet2", FightScene::BodyAt(e) + Vector2{-3, 0}, {1, 0}, 20, 5, &p);
  f.Frames(15);
  EXPECT_FALSE(shot.isInit) << "it ends on the fighter";
  EXPECT_EQ(e.data.HP, enemyHp) << "the shield takes it";
  EXPECT_EQ(e.State(), STATE::SHIELD);
}

/// Notes every collider whose overlap its object hears of.
struct Heard : Component {
  // Borrowed from the test, so several listeners can share one list. The stored colliders are
  // compared by address and not read through.
  std::vector<const Collider2D*>* out;
  explicit Heard(std::vector<const Collider2D*>* o) : out(o) {}
  void OnTriggerEnter2D(Collider2D& other) override { out->push_back(&other); }
};

// The thrower's own bolt flies through it without a contact at all (nobody would heed one): its
// body and its hit box hear nothing of it, while the opponent's bolt is heard by both.
TEST(BoltOwner, AThrowersOwnBoltNeverTouchesItsCollidersAndAnOpponentsBoltDoes) {
  FightScene f;
  GokuController& p = f.player();
  std::vector<const Collider2D*> heard;
  // One listener sits on the fighter's own object and one on its model, which carries the hit box;
  // both write to the same list.
  p.gameObject().AddComponent<Heard>(&heard);
  p.model->gameObject().AddComponent<Heard>(&heard);
  FlyBullet& own = Launch(f, "Goku_Bullet2", FightScene::BodyAt(p) + Vector2{-1, 0}, {1, 0}, 10, 5, &p);
  const Collider2D* ownCollider = own.gameObject().GetComponent<Collider2D>();
  f.Frames(15);
  // Without this check a count of zero would prove nothing, as the bolt might simply not have
  // arrived yet.
  ASSERT_GT(own.transform().position().x, FightScene::BodyAt(p).x + 1) << "it has flown through";
  EXPECT_EQ(std::count(heard.begin(), heard.end(), ownCollider), 0);
  // From behind, so it does not meet the first bolt on the way.
  FlyBullet& foe =
      Launch(f, "Goku_Bullet2", FightScene::BodyAt(p) + Vector2{-3, 0}, {1, 0}, 20, 5, &f.enemy());
  const Collider2D* foeCollider = foe.gameObject().GetComponent<Collider2D>();
  f.Frames(15);
  EXPECT_FALSE(foe.isInit) << "it ends on the fighter";
  // The body hears both of its colliders, the hit box its own.
  EXPECT_GE(std::count(heard.begin(), heard.end(), foeCollider), 2);
}

TEST(BoltOwner, ABoltHitsAFighterOnceThoughItTouchesBothItsColliders) {
  FightScene f;
  GokuController& e = f.enemy();
  const int hp = e.data.HP;
  FlyBullet& b =
      Launch(f, "Goku_Bullet4", FightScene::BodyAt(e) + Vector2{-3, 0}, {1, 0}, 20, 5, &f.player());
  f.Frames(15);
  EXPECT_FALSE(b.isInit);
  // The bolt touches the body and the hit box, so counting each contact would cost 10 instead of
  // 5.
  EXPECT_EQ(e.data.HP, hp - 5);
  EXPECT_EQ(e.State(), STATE::HIT);
  EXPECT_EQ(f.Plays("skill_hit"), 1);
  EXPECT_EQ(f.pool().SpawnedCount("Fx_Hit_Blue"), 1);
}

TEST(BoltOwner, AnEndedBoltIgnoresFighters) {
  FightScene f;
  GokuController& e = f.enemy();
  const int hp = e.data.HP;
  // Aimed as a shot that would hit, 3 units away at 20 units a second, so the missing owner is
  // what spares the fighter.
  FlyBullet& b =
      Launch(f, "Goku_Bullet2", FightScene::BodyAt(e) + Vector2{-3, 0}, {1, 0}, 20, 5, &f.player());
  b.owner = nullptr;  // as after its end, before the pool takes it back
  f.Frames(15);
  EXPECT_EQ(e.data.HP, hp);
}

// ---- damage over time ----

struct HitLog {
  std::vector<double> times;  // game time of each hit point loss
  // Entry i belongs to entry i of times.
  std::vector<int> amounts;
};

/// Steps `frames` frames recording every loss of `h`'s hit points.
void Watch(FightScene& f, HeroController& h, int frames, HitLog& log,
           const std::function<void()>& each = {}) {
  // The starting value is taken here, so damage done before the call is not logged. Call it before
  // the first contact.
  int hp = h.data.HP;
  for (int i = 0; i < frames; ++i) {
    f.Step();
    // Compared once a frame: two losses in the same frame become one entry holding their sum, so
    // the number of entries can be lower than the number of hits.
    if (h.data.HP != hp) {
      log.times.push_back(f.time().time);
      log.amounts.push_back(hp - h.data.HP);
      hp = h.data.HP;
    }
    // Runs every frame, after the logging, whether or not there was a hit. The test is needed
    // because calling an empty std::function throws.
    if (each) each();
  }
}

/// The fighter with only its body's collider (the model's hit box off), so one contact starts
/// one sequence.
void BodyColliderOnly(HeroController& h) {
  h.model->gameObject().GetComponent<BoxCollider2D>()->SetEnabled(false);
}

TEST(SpiritBombTicks, OneContactThenNineteenTicksAtHalfSpeedThenFullSpeedTheFlashAndTheEnd) {
  FightScene f;
  GokuController& e = f.enemy();
  BodyColliderOnly(e);
  f.Step();
  // Enough hit points that the fighter outlives the whole sequence, here 20 hits of 7 = 140; the
  // maximum is raised with them so that the two agree.
  e.data.HP = e.data.HP_MAX = 100000;
  GameObject* overlay = f.match().spiritBombExp;
  ASSERT_FALSE(overlay->activeSelf());
  FlyBullet& bomb =
      Launch(f, "SpiritBomb", FightScene::BodyAt(e) + Vector2{-3, 0}, {1, 0}, 10, 7, &f.player(), &e);
  HitLog log;
  std::vector<float> speeds;
  // -1 means not seen yet. The callback sets each once, so they keep the first frame in which the
  // thing was seen.
  double flashAt = -1, endAt = -1;
  Watch(f, e, 200, log, [&] {
    speeds.push_back(bomb.speed);
    if (flashAt < 0 && overlay->activeSelf()) flashAt = f.time().time;
    if (endAt < 0 && !Out(bomb)) endAt = f.time().time;
  });
  // An ASSERT, because the code below takes the last entry of the log, which an empty log does not
  // have.
  ASSERT_EQ(log.times.size(), 20u) << "the contact hit and 19 ticks";
  for (int a : log.amounts) EXPECT_EQ(a, 7);
  // Starts at 1 as each hit is compared with the one before. Losses are noticed at frame ends, so
  // a gap may differ from 0.05 by part of a frame and the tolerance allows for it.
  for (std::size_t i = 1; i < log.times.size(); ++i)
    EXPECT_NEAR(log.times[i] - log.times[i - 1], 0.05, 0.021) << i;
  EXPECT_EQ(f.Plays("skill_hit"), 20);
  EXPECT_FLOAT_EQ(*std::min_element(speeds.begin(), speeds.end()), 5) << "half speed while it ticks";
  const double last = log.times.back();
  // Still -1 if the flash did not come, which would make the time differences below meaningless.
  ASSERT_GT(flashAt, 0);
  EXPECT_NEAR(flashAt - last, 1.0, 0.061) << "the flash a second after the last tick";
  EXPECT_EQ(f.Plays("explosion"), 1);
  ASSERT_GT(endAt, 0);
  EXPECT_NEAR(endAt - flashAt, 0.5, 0.041);
  EXPECT_FALSE(bomb.isInit);
  EXPECT_EQ(f.sound().Count(AudioCall::Kind::Stop, "spiritbomb"), 1);
}

TEST(SpiritBombTicks, ItGoesBackToFullSpeedAfterItsLastTick) {
  FightScene f;
  GokuController& e = f.enemy();
  BodyColliderOnly(e);
  f.Step();
  e.data.HP = e.data.HP_MAX = 100000;
  FlyBullet& bomb =
      Launch(f, "SpiritBomb", FightScene::BodyAt(e) + Vector2{-3, 0}, {1, 0}, 10, 1, &f.player(), &e);
  HitLog log;
  Watch(f, e, 90, log);  // contact at about 0.1 s, last tick 0.95 s later
  ASSERT_EQ(log.times.size(), 20u);
  // The test before shows the drop to 5 during the ticks; this one reads the speed after them,
  // which must be the 10 given at launch.
  EXPECT_FLOAT_EQ(bomb.speed, 10);
}

TEST(MagicBallTicks, OneContactThenFourteenTicksWithTheHitSoundOnFourOfThem) {
  FightScene f;
  GokuController& e = f.enemy();
  BodyColliderOnly(e);
  f.Step();
  e.data.HP = e.data.HP_MAX = 100000;
  FlyBullet& ball =
      Launch(f, "Fx_SS_3", FightScene::BodyAt(e) + Vector2{-2, 0}, {1, 0}, 10, 9, &f.player(), &e);
  // Makes sure the pool item really carries a MagicBall, since its tick schedule is the one under
  // test.
  ASSERT_NE(dynamic_cast<MagicBall*>(&ball), nullptr);
  HitLog log;
  float slowest = ball.speed;
  int endFx = 0;
  Watch(f, e, 120, log, [&] {
    slowest = std::min(slowest, ball.speed);
    // The highest count is kept because the effect may be back in the pool by the time the watch
    // is over.
    endFx = std::max(endFx, f.pool().SpawnedCount("Fx_Exp_Big"));
  });
  ASSERT_EQ(log.times.size(), 15u) << "the contact hit and 14 ticks";
  for (int a : log.amounts) EXPECT_EQ(a, 9);
  EXPECT_EQ(log.amounts.size() * 9, 135u);
  for (std::size_t i = 1; i < log.times.size(); ++i)
    EXPECT_NEAR(log.times[i] - log.times[i - 1], 0.05, 0.021) << i;
  // One for the contact and four for the ticks, so ten of the 14 ticks are silent, unlike the
  // spirit bomb's, which sound on every hit.
  EXPECT_EQ(f.Plays("skill_hit"), 1 + 4);
  EXPECT_FLOAT_EQ(slowest, 2.5f) << "a quarter of its speed";
  EXPECT_FALSE(Out(ball));
  EXPECT_EQ(endFx, 1) << "its end effect after the last tick";
  EXPECT_EQ(f.Plays("explosion"), 1);
}

TEST(MagicBallTicks, EveryNewContactWithAnotherColliderOfTheFighterStartsAnotherSequence) {
  FightScene f;
  GokuController& e = f.enemy();
  e.data.HP = e.data.HP_MAX = 100000;
  // The model's hit box stays on here, so the ball makes two contacts with the same fighter.
  Launch(f, "Fx_SS_3", FightScene::BodyAt(e) + Vector2{-2, 0}, {1, 0}, 10, 1, &f.player(), &e);
  HitLog log;
  Watch(f, e, 120, log);
  int total = 0;
  // Amounts are added up instead of entries counted, since both sequences can take a point in the
  // same frame: 2 contacts x (1 + 14) hits x 1 damage = 30.
  for (int a : log.amounts) total += a;
  EXPECT_EQ(total, 30) << "body and model each: a contact hit and 14 ticks";
}

TEST(DiaBayTicks, OneContactThenTenTicksEveryEightHundredthsThenItSpeedsOffAndEnds) {
  FightScene f;
  GokuController& e = f.enemy();
  BodyColliderOnly(e);
  f.Step();
  e.data.HP = e.data.HP_MAX = 100000;
  FlyBullet& disc =
      Launch(f, "Fx_SS_4", FightScene::BodyAt(e) + Vector2{-2, 0}, {1, 0}, 20, 3, &f.player(), &e);
  HitLog log;
  std::vector<float> speeds;
  double endAt = -1;
  Watch(f, e, 200, log, [&] {
    speeds.push_back(disc.speed);
    if (endAt < 0 && !Out(disc)) endAt = f.time().time;
  });
  // The contact hit plus ten ticks.
  ASSERT_EQ(log.times.size(), 11u);
  for (std::size_t i = 1; i < log.times.size(); ++i)
    EXPECT_NEAR(log.times[i] - log.times[i - 1], 0.08, 0.021) << i;
  // A quarter of the launch speed of 20 while it ticks. The maximum below shows that speeding off
  // does not take it beyond 20.
  EXPECT_FLOAT_EQ(*std::min_element(speeds.begin(), speeds.end()), 5);
  EXPECT_FLOAT_EQ(*std::max_element(speeds.begin(), speeds.end()), 20);
  ASSERT_GT(endAt, 0);
  // One more tick wait of 0.08 s follows the last tick, then 2 s of flight: 2.08 s in all.
  EXPECT_NEAR(endAt - log.times.back(), 2.08, 0.061)
      << "two seconds after the wait that follows the last tick";
}

// ---- the beam and the blast ----

TEST(KameBeam, ABeamThatTouchesNobodyEndsAfterTwoAndAHalfRealSecondsAndRestoresTime) {
  FightScene f;
  // Placed at y = 8, far above both fighters, so nothing is in its way.
  Transform* t = f.pool().Spawn("Kame", {0, 8, 0}, {0, 0, 90});
  auto* beam = t->gameObject().GetComponent<KameBullet>();
  ASSERT_NE(beam, nullptr);
  beam->Init(6, 10, &f.player());
  // The slow motion tells real time from game time: after 2.36 real seconds just 2.36 x 0.2 = 0.47
  // game seconds have passed, yet the beam is about to end.
  SetTimeScale(f.engine(), 0.2f);
  f.Seconds(2.36f);
  EXPECT_TRUE(beam->isInit);
  EXPECT_FLOAT_EQ(f.time().timeScale, 0.2f);
  f.Frames(4);
  EXPECT_FALSE(beam->isInit);
  EXPECT_FALSE(t->gameObject().activeInHierarchy());
  // The beam's end sets the scale to 1, not back to the 0.2 that the test chose.
  EXPECT_FLOAT_EQ(f.time().timeScale, 1);
  EXPECT_EQ(beam->owner, nullptr);
}

TEST(Blast, ItHitsAFighterTouchingItWithBothCollidersOnceAndThrowsItAway) {
  FightScene f;
  GokuController& p = f.player();
  GokuController& e = f.enemy();
  // Two units away, inside the blast's reach of 3.
  FightScene::Place(e, FightScene::BodyAt(p) + Vector2{2, 0});
  f.Frames(2);
  const int hp = e.data.HP;
  e.data.HP = e.data.HP_MAX = 10000;
  (void)hp;
  Transform* t = f.pool().Spawn("Fx_Exp_SS7", p.transform());
  auto* blast = t->gameObject().GetComponent<SkillExplosion>();
  ASSERT_NE(blast, nullptr);
  blast->Init(&p, 150);
  HitLog log;
  Watch(f, e, 25, log);
  ASSERT_EQ(log.amounts.size(), 1u);
  // The amount matters as much as the single entry: two hits in one frame would also log one
  // entry, but of 300.
  EXPECT_EQ(log.amounts[0], 150);
  EXPECT_TRUE(blast->isExp);
  EXPECT_EQ(e.State(), STATE::HIT);
  // It stood 2 units away, so more than 2.5 means the blast moved it outward.
  EXPECT_GT(FightScene::BodyAt(e).x, FightScene::BodyAt(p).x + 2.5f) << "thrown away from the thrower";
  EXPECT_EQ(f.Shakes("ShakeNormal"), 2) << "the blast's shake and the strong hit's own";
}

TEST(Blast, AFighterOutOfReachIsNotHit) {
  FightScene f;
  GokuController& p = f.player();
  GokuController& e = f.enemy();  // 9 units away; the blast's reach is 3
  const int hp = e.data.HP;
  Transform* t = f.pool().Spawn("Fx_Exp_SS7", p.transform());
  t->gameObject().GetComponent<SkillExplosion>()->Init(&p, 150);
  // The same 25 frames in which the blast of the test above lands its hit, so it has had its
  // chance.
  f.Frames(25);
  EXPECT_EQ(e.data.HP, hp);
}

}  // namespace
}  // namespace vorlix
