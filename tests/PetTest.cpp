// Pets on the real fight scene: when they attack, where OoLong's objects start, how a pet follows
// and wanders, a pet object against a bolt, Kolin's dazing circle; and the menu pet's wandering.
#include <gtest/gtest.h>

#include <vector>

#include "fight/FightServices.h"
#include "platform/physics/Collider2D.h"
#include "platform/render/ParticleEffect.h"
#include "platform/tween/Tweens.h"
#include "skills/FlyBullet.h"
#include "skills/PetMove.h"
#include "support/FightScene.h"

namespace vorlix {
namespace {

using testing::FightScene;

// Wakes the pet of one side and starts it with that side's fighter as owner and the other as foe.
// The cast on one arm of each conditional makes the result a HeroController reference.
PetMove& StartPet(FightScene& f, bool playerSide, PET_TYPE type) {
  GameObject* obj = playerSide ? f.match().pet : f.match().pet2;
  EXPECT_NE(obj, nullptr);
  obj->SetActive(true);
  auto* pet = obj->GetComponent<PetMove>();
  HeroController& owner = playerSide ? static_cast<HeroController&>(f.player()) : f.enemy();
  HeroController& foe = playerSide ? static_cast<HeroController&>(f.enemy()) : f.player();
  pet->CallStart(type, &owner, &foe);
  return *pet;
}

// Gathers the attack objects of all pet types, so callers can watch for an attack without knowing
// which type the pet was started as.
std::vector<GameObject*> AttackObjects(const PetMove& pet) {
  std::vector<GameObject*> out(pet.bulletUlong.begin(), pet.bulletUlong.end());
  out.push_back(pet.bulletPuer);
  out.push_back(pet.bulletChyaotze);
  out.push_back(pet.bulletKaron);
  return out;
}

/// Game times (from now) at which the pet sent out an attack during `seconds` of game time; every
/// attack object is put away again after each frame so the next attack shows.
std::vector<double> AttackTimes(FightScene& f, PetMove& pet, float seconds) {
  std::vector<double> times;
  const double start = f.time().time;
  // Objects already showing are put away first, or the first frame would count them as an attack.
  for (GameObject* o : AttackObjects(pet)) o->SetActive(false);
  while (f.time().time - start < seconds) {
    f.Step();
    // One flag for the whole frame: OoLong's five objects appearing together count as a single
    // attack.
    bool out = false;
    for (GameObject* o : AttackObjects(pet)) {
      out |= o->activeSelf();
      o->SetActive(false);
    }
    if (out) times.push_back(f.time().time - start);
  }
  return times;
}

TEST(PetAttacks, EachPetAttacksFirstAfterThreeSecondsThenAtItsOwnInterval) {
  struct Case {
    PET_TYPE type;
    float every;
  } cases[] = {{OoLong, 12}, {Puar, 10}, {Chaozu, 8}, {Kolin, 15}};
  for (const Case& c : cases) {
    SCOPED_TRACE(PetName(c.type));
    FightScene f;
    PetMove& pet = StartPet(f, true, c.type);
    EXPECT_EQ(pet.animationName, std::string(PetName(c.type)) + "_Attack");
    const std::vector<double> times = AttackTimes(f, pet, 40);
    std::vector<double> expected;
    // OoLong, for example, is due at 3, 15, 27 and 39 seconds, and Kolin at 3, 18 and 33.
    for (double t = 3; t < 40; t += c.every) expected.push_back(t);
    ASSERT_EQ(times.size(), expected.size());
    // Times are read after the frame that sent the attack, so they may trail the exact moment
    // slightly.
    for (std::size_t i = 0; i < times.size(); ++i) EXPECT_NEAR(times[i], expected[i], 0.021) << i;
  }
}

TEST(PetAttacks, ThePetsClockIsGameTime) {
  FightScene f;
  PetMove& pet = StartPet(f, true, Chaozu);
  SetTimeScale(f.engine(), 0.5f);
  const double realStart = f.time().unscaledTime;
  for (GameObject* o : AttackObjects(pet)) o->SetActive(false);
  // Stays negative until the attack is seen. The frame limit ends the loop if none comes, and the
  // check below then fails instead of hanging.
  double firstReal = -1;
  for (int i = 0; i < 400 && firstReal < 0; ++i) {
    f.Step();
    if (pet.bulletChyaotze->activeSelf()) firstReal = f.time().unscaledTime - realStart;
  }
  EXPECT_NEAR(firstReal, 6, 0.041) << "three seconds of game time at half speed";
}

TEST(PetAttacks, OoLongsFiveObjectsStartTenUnitsAboveTheOpponentAtTheirOffsetsAndFallOnIt) {
  FightScene f;
  GokuController& e = f.enemy();
  PetMove& pet = StartPet(f, true, OoLong);
  // Just short of the three-second mark; from here the scene is stepped frame by frame to catch
  // the objects before they have fallen far.
  f.Seconds(2.9f);
  for (GameObject* o : pet.bulletUlong) ASSERT_FALSE(o->activeSelf());
  while (!pet.bulletUlong[0]->activeSelf()) f.Step();
  const Vector3 foe = e.transform().position();
  const float offsets[] = {0, -2.5f, -5, 2.5f, 5};
  for (std::size_t i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    const Vector3 at = pet.bulletUlong[i]->transform().position();
    EXPECT_NEAR(at.x, foe.x + offsets[i], 1e-3f);
    EXPECT_NEAR(at.y, foe.y + 10, 0.1f);
    EXPECT_LT(pet.bulletUlong[i]->GetComponent<Rigidbody2D>()->velocity().y, 0) << "on its way down";
    EXPECT_EQ(pet.bulletUlong[i]->GetComponent<BulletPet>()->owner, &f.player());
  }
  // Read after the objects appear but before they land, so the difference is theirs alone.
  const int hp = e.data.HP;
  f.Seconds(3);
  // A loss of exactly 6 also shows that the other four, at least 2.5 units to the side, add
  // nothing.
  EXPECT_EQ(e.data.HP, hp - 6) << "the middle one lands on the opponent";
  EXPECT_FALSE(pet.bulletUlong[0]->activeSelf()) << "and bursts";
}

TEST(PetAttacks, TheOpponentsPetAttacksThePlayersFighter) {
  FightScene f;
  GokuController& p = f.player();
  PetMove& pet = StartPet(f, false, Chaozu);
  EXPECT_EQ(pet.player, &f.enemy());
  EXPECT_EQ(pet.enemy, &p);
  const int hp = p.data.HP;
  // The attack leaves at three seconds, which gives the object a second and a half to reach the
  // player.
  f.Seconds(4.5f);
  EXPECT_LT(p.data.HP, hp) << "Chaozu's object homed in on the player";
  EXPECT_FALSE(pet.bulletChyaotze->activeSelf()) << "and is gone after its hit";
  EXPECT_EQ(f.enemy().data.HP, f.enemy().data.HP_MAX);
}

// ---- following the owner ----

TEST(PetFollow, ANearPetWandersBeyondItsOwnerAndHomesBackOnceThreeUnitsAway) {
  FightScene f;
  GokuController& p = f.player();
  PetMove& pet = StartPet(f, true, Puar);
  const Vector3 owner = p.transform().position();
  // At 1.5 units the pet is inside the three-unit limit, so it picks a free point 2 to 3 units
  // beyond its owner instead of homing.
  pet.transform().SetPosition(owner + Vector3{-1.5f, 0, 0});
  f.Step();
  EXPECT_TRUE(pet.checkMoveFree);
  EXPECT_TRUE(pet.moveFree);
  EXPECT_GE(pet.posEnd.x - owner.x, 2);
  EXPECT_LE(pet.posEnd.x - owner.x, 3);
  EXPECT_GE(pet.posEnd.y - owner.y, 0);
  EXPECT_LE(pet.posEnd.y - owner.y, 3);
  // From the far side the point lies on the near side.
  pet.moveFree = false;
  // Clearing moveFree just before lets the pet choose again; otherwise it would still be heading
  // for the earlier point.
  pet.transform().SetPosition(owner + Vector3{1.5f, 0, 0});
  f.Step();
  EXPECT_LE(pet.posEnd.x - owner.x, -2);
  EXPECT_GE(pet.posEnd.x - owner.x, -3);

  // The pet was left 1.5 units to the right, so moving the owner 6 to the left opens a gap of
  // about 7.5, well past the limit of three.
  FightScene::Place(p, owner.xy() + Vector2{-6, 0});
  f.Frames(2);
  EXPECT_FALSE(pet.checkMoveFree) << "homing again";
  const float d0 = Vector2::Distance(pet.transform().position().xy(), p.transform().position().xy());
  f.Frames(10);
  const float d1 = Vector2::Distance(pet.transform().position().xy(), p.transform().position().xy());
  // With frames of 0.02 seconds each one removes 4% of the gap, so ten leave about 0.96^10 = 0.66
  // of it, below the 0.75 allowed.
  EXPECT_LT(d1, d0 * 0.75f) << "it closes in at twice its distance per second";
}

TEST(PetFollow, ThePetFacesTheOpponent) {
  FightScene f;
  PetMove& pet = StartPet(f, true, Puar);
  f.Step();
  const float enemyX = f.enemy().transform().position().x;
  ASSERT_LT(pet.transform().position().x, enemyX);
  EXPECT_FLOAT_EQ(pet.transform().localScale.x, 0.3f);
  // One unit past the opponent the pet must turn round: only the sign of its x scale flips, the
  // size stays 0.3.
  pet.transform().SetPosition({enemyX + 1, 0, 0});
  f.Step();
  EXPECT_FLOAT_EQ(pet.transform().localScale.x, -0.3f);
}

// ---- pet objects against projectiles ----

struct PetVsBolt {
  const char* name;
  int boltDamage;
  // True when the shooter is the pet's own owner, in which case the two pass without effect.
  bool sameSide;
  bool petObjectEnds;
  bool boltEnds;
  // May be negative: the pet object's damage is subtracted without stopping at zero.
  int boltHpAfter;
};

TEST(PetObject, AnOpposingBoltEndsItAtOnceAndLosesThePetObjectsDamage) {
  // The pet object deals 10. A bolt of 20 is left with 10 and flies on, one of 5 drops to -5 and
  // ends with the pet object, and one from the same side keeps its 20.
  const PetVsBolt cases[] = {
      {"strong bolt", 20, false, true, false, 10},
      {"weak bolt", 5, false, true, true, -5},
      {"bolt of the pet's own side", 20, true, false, false, 20},
  };
  for (const PetVsBolt& c : cases) {
    SCOPED_TRACE(c.name);
    FightScene f;
    PetMove& pet = StartPet(f, true, Chaozu);
    auto* chao = pet.bulletChyaotze->GetComponent<BulletPetChyaotze>();
    ASSERT_EQ(chao->damage, 10);
    // Raised to y = 5, the same height as the bolt, so the two meet on the bolt's path to the
    // left.
    pet.bulletChyaotze->transform().SetPosition({0, 5, 0});
    pet.bulletChyaotze->SetActive(true);
    chao->CallStart(&f.player(), &f.enemy());
    HeroController* shooter = c.sameSide ? static_cast<HeroController*>(&f.player()) : &f.enemy();
    Transform* t = f.pool().Spawn("Goku_Bullet1_Blue", {3, 5, 0}, {});
    auto* bolt = t->gameObject().GetComponent<FlyBullet>();
    bolt->Init(20, {-1, 0}, c.boltDamage, shooter, nullptr);
    f.Frames(12);
    EXPECT_EQ(!pet.bulletChyaotze->activeSelf(), c.petObjectEnds);
    EXPECT_EQ(!bolt->isInit, c.boltEnds);
    EXPECT_EQ(bolt->hp, c.boltHpAfter);
    if (c.petObjectEnds) {
      // Ending the object also releases its owner.
      EXPECT_EQ(chao->owner, nullptr);
      EXPECT_TRUE(chao->FxExplosive->gameObject().activeSelf()) << "its burst shows where it ended";
      EXPECT_NEAR(chao->FxExplosive->transform().position().y, 5, 0.01f);
    }
  }
}

// ---- Kolin's circle ----

struct KolinCase {
  const char* name;
  Vector2 moveAfterSpawn;  // where the opponent goes right after the circle appears (from its spot)
  bool playerStepsIn;      // the owner's own fighter walks into the circle
  bool opponentInUltimate;
  bool dazed;
};

TEST(KolinTrapTest, TheCircleDazesAnOpponentStillInItHalfASecondLaterWithoutDamage) {
  // The second case shifts the body by 1.49 and still gets dazed because the hit box overlaps the
  // circle, while a shift of 4 clears it.
  const KolinCase cases[] = {
      {"stays", {0, 0}, false, false, true},
      {"steps aside, its hit box still in it", {1.49f, 0}, false, false, true},
      {"walks out", {4, 0}, false, false, false},
      {"owner walks in beside it", {0, 0}, true, false, true},
      {"opponent in an ultimate", {0, 0}, false, true, false},
  };
  for (const KolinCase& c : cases) {
    SCOPED_TRACE(c.name);
    FightScene f;
    GokuController& p = f.player();
    GokuController& e = f.enemy();
    PetMove& pet = StartPet(f, true, Kolin);
    while (!pet.bulletKaron->activeSelf()) f.Step();
    const Vector2 spot = FightScene::BodyAt(e);
    EXPECT_NEAR(pet.bulletKaron->transform().position().x, spot.x, 0.05f);
    f.Frames(2);  // the circle meets the opponent
    if (c.moveAfterSpawn.x != 0) FightScene::Place(e, spot + c.moveAfterSpawn);
    if (c.playerStepsIn) FightScene::Place(p, spot + Vector2{-0.5f, 0});
    // Set after the circle has already met the opponent, so what counts is the state when the daze
    // is due and not the state at first contact.
    if (c.opponentInUltimate) e.SetState(STATE::ULTIMATE);
    const int hp = e.data.HP;
    bool dazed = false;
    // With frames of 0.02 seconds, these 30 and the two before reach 0.64 seconds after the circle
    // appeared, past the half-second mark. The flag remembers a daze seen on any of them.
    for (int i = 0; i < 30; ++i) {
      f.Step();
      dazed |= e.State() == STATE::HIT;
    }
    EXPECT_EQ(dazed, c.dazed);
    EXPECT_EQ(e.data.HP, hp) << "no damage";
    EXPECT_NE(p.State(), STATE::HIT) << "never its own side";
    if (c.dazed) {
      // Counted from the circle's appearance, a daze from 0.5 to 1.5 seconds is still on at about
      // 1.34 and over at about 1.54.
      f.Seconds(0.7f);
      EXPECT_EQ(e.State(), STATE::HIT) << "dazed for a second";
      f.Seconds(0.2f);
      EXPECT_EQ(e.State(), STATE::IDLE);
    }
  }
}

// ---- the menu pet ----

TEST(MenuPet, ItWandersForeverAlternatingTheFarAndTheNearBand) {
  Engine engine{EngineConfig::Headless(21)};
  Tweens::Of(engine);
  PetMenuMove* menuPet = nullptr;
  // The scene's builder hands the component out through the captured pointer, which is therefore
  // valid only once the scene has been loaded.
  engine.RegisterScene("Menu", [&](Scene& s) { menuPet = &s.Create("pet").AddComponent<PetMenuMove>(); });
  engine.LoadSceneNow("Menu");
  std::vector<Vector3> targets;
  std::vector<Vector3> reached;
  Vector3 last{};
  // 1210 frames of 0.02 seconds make 24.2 seconds: six spells of four seconds and a little over.
  for (int i = 0; i < 50 * 4 * 6 + 10; ++i) {
    engine.Step(0.02f);
    // Comparing x and z is enough to notice a new point, since the two bands share no x value and
    // successive points alternate between them.
    if (targets.empty() || menuPet->posEnd.x != last.x || menuPet->posEnd.z != last.z) {
      // Where the pet stands when a new point shows up is where the previous move ended, so
      // reached[i] belongs to targets[i].
      if (!targets.empty()) reached.push_back(menuPet->transform().localPosition);
      targets.push_back(menuPet->posEnd);
      last = menuPet->posEnd;
    }
  }
  ASSERT_GE(targets.size(), 6u) << "a new point every 4 seconds";
  for (std::size_t i = 0; i < targets.size(); ++i) {
    SCOPED_TRACE(i);
    const Vector3 t = targets[i];
    // Even entries, the first included, lie in the far band and odd ones in the near band; both
    // share the same range of heights.
    if (i % 2 == 0) {
      EXPECT_GE(t.x, -3);
      EXPECT_LE(t.x, -2.5f);
      EXPECT_GE(t.z, 0.1f);
      EXPECT_LE(t.z, 0.5f);
    } else {
      EXPECT_GE(t.x, -1.5f);
      EXPECT_LE(t.x, -1);
      EXPECT_GE(t.z, -0.5f);
      EXPECT_LE(t.z, -0.1f);
    }
    EXPECT_GE(t.y, -0.5f);
    EXPECT_LE(t.y, 1.5f);
  }
  // The last point has no recorded arrival, so this list is one shorter than the targets and sets
  // the bound.
  for (std::size_t i = 0; i < reached.size(); ++i) {
    // Each point is reached (give or take the frame on which the next tween starts).
    EXPECT_NEAR(reached[i].x, targets[i].x, 0.05f) << i;
    EXPECT_NEAR(reached[i].y, targets[i].y, 0.05f) << i;
  }
}

}  // namespace
}  // namespace vorlix
