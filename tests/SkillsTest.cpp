// The ordinary skills on the real fight scene: which bolt each character throws in which colour,
// the voices and death cries by character group, the thrown bolt's hand-off, and the teleport.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "fight/PhysicsLayers.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider2D.h"
#include "skills/FlyBullet.h"
#include "support/FightScene.h"

namespace vorlix {
namespace {

using testing::FightScene;
using testing::FightSetup;

bool InList(CHARACTER_TYPE t, std::initializer_list<CHARACTER_TYPE> list) {
  return std::find(list.begin(), list.end(), t) != list.end();
}

// The character groups as the game's design lists them.
bool HeavyBolt(CHARACTER_TYPE t) {
  return InList(t, {Kirrilin, Piccolo, Piccolo1, A20, Burter, Dabura, Frieza, Frieza1, Whis});
}
bool VillainVoice(CHARACTER_TYPE t) {
  return InList(t, {Dodoria, A19, A20, Baby, Burter, Frieza, Frieza1, Ginyu, Jeice, Zarbon});
}
std::string_view ExpectedCry(CHARACTER_TYPE t) {
  if (InList(t, {GOKU0, Pan, Kame, Gohan, Goku_Pink, Goku_Blue, Goku_SS1, Goku_SS3, Goku_SS4, Gotenks,
                 Gotenks_SS1, Gotenks_SS3}))
    return "goku_die";
  if (InList(t, {A19, A20, Buu, Frieza, Frieza1, Ginyu, Jeice, Zarbon, Hit, Jirem, Uub})) return "frieza_die";
  return "";
}

constexpr std::array<std::string_view, 9> kSlot0Items = {
    "Goku_Bullet2",      "Goku_Bullet2_Yellow", "Goku_Bullet2_Purple",
    "Goku_Bullet4",      "Goku_Bullet4_Yellow", "Goku_Bullet4_Purple",
    "Goku_Bullet1_Blue", "Goku_Bullet1_Yellow", "Goku_Bullet1_Purple"};

/// The one bolt item out in the scene (and puts it back), or "" when none or several are.
std::string TakeTheBolt(FightScene& f) {
  std::string found;
  int out = 0;
  for (std::string_view item : kSlot0Items) {
    const int n = f.pool().SpawnedCount(item);
    if (n > 0) found = std::string(item);
    out += n;
    for (int i = 0; i < n; ++i)
      if (GameObject* o = f.engine().Find(item)) f.pool().Despawn(o->transform());
  }
  return out == 1 ? found : "";
}

void Ready(HeroController& h) {
  h.SetState(STATE::IDLE);
  h.data.SP = static_cast<float>(h.data.SP_MAX);
}

TEST(SkillOne, EveryCharacterThrowsTheBoltOfItsGroupInItsColourAndSpeaksWithItsGroupsVoice) {
  FightScene f;
  GokuController& p = f.player();
  for (int t = 0; t < MAX; ++t) {
    const auto type = static_cast<CHARACTER_TYPE>(t);
    p.heroType = type;
    for (EFFECT_STYLE style : {BLUE, YELLOW, GREEN, PURPLE}) {
      SCOPED_TRACE(std::string(CharacterName(type)) + " colour " + std::to_string(style));
      p.data.effectStyle = style;
      Ready(p);
      f.sound().ClearCalls();
      p.OnSkillClick(0);
      EXPECT_EQ(p.State(), STATE::IDLE) << "slot 0 leaves the state alone";
      f.Frames(6);  // the bolt leaves 0.1 s after the request
      const std::string size = HeavyBolt(type) ? "Goku_Bullet4" : "Goku_Bullet2";
      const std::string colour = style == PURPLE ? "_Purple" : style == YELLOW ? "_Yellow" : "";
      EXPECT_EQ(TakeTheBolt(f), size + colour);
      const bool villain = VillainVoice(type);
      EXPECT_EQ(f.Plays("frieze_skill1"), villain ? 1 : 0);
      EXPECT_EQ(f.Plays("goku_skill1"), villain ? 0 : 1);
    }
  }
}

TEST(SkillOne, TheBoltLeavesFromBesideTheFighterTowardTheOpponentWithFiveDamage) {
  FightScene f;
  GokuController& p = f.player();
  Ready(p);
  const Vector3 from = p.transform().position();
  p.OnSkillClick(0);
  f.Frames(4);
  EXPECT_EQ(f.pool().SpawnedCount("Goku_Bullet2"), 0) << "not before 0.1 s";
  f.Frames(2);
  GameObject* bolt = f.engine().Find("Goku_Bullet2");
  ASSERT_NE(bolt, nullptr);
  auto* fly = bolt->GetComponent<FlyBullet>();
  EXPECT_TRUE(fly->isInit);
  EXPECT_EQ(fly->damage, 5);
  EXPECT_EQ(fly->hp, 5);
  EXPECT_FLOAT_EQ(fly->speed, 20);
  EXPECT_EQ(fly->owner, &p);
  EXPECT_EQ(fly->target, &f.enemy());
  EXPECT_GT(fly->direction.x, 0.99f) << "toward the opponent on the right";
  EXPECT_NEAR(fly->direction.Length(), 1, 1e-4);
  // Spawned 0.2 ahead and 0.3 up, then a frame or two of flight at 20 units per second.
  EXPECT_NEAR(bolt->transform().position().y, from.y + 0.3f, 0.05f);
  EXPECT_GT(bolt->transform().position().x, from.x + 0.2f);
  EXPECT_LT(bolt->transform().position().x, from.x + 0.2f + 2 * 20 * 0.02f + 0.01f);
}

TEST(SkillTwo, TheHandBoltHasTheColourOfTheEffectAndTheVoiceOfTheGroup) {
  struct Case {
    CHARACTER_TYPE hero;
    EFFECT_STYLE style;
    const char* item;
    const char* voice;
  } cases[] = {
      {GOKU0, GREEN, "Goku_Bullet1_Blue", "goku_skill2"},
      {GOKU0, BLUE, "Goku_Bullet1_Blue", "goku_skill2"},
      {Vegeta, YELLOW, "Goku_Bullet1_Yellow", "goku_skill2"},
      {Frieza, PURPLE, "Goku_Bullet1_Purple", "frieze_skill2"},
      {A20, BLUE, "Goku_Bullet1_Blue", "frieze_skill2"},
      {Kirrilin, YELLOW, "Goku_Bullet1_Yellow", "goku_skill2"},
  };
  FightScene f;
  GokuController& p = f.player();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    p.heroType = c.hero;
    p.data.effectStyle = c.style;
    Ready(p);
    f.sound().ClearCalls();
    p.OnSkillClick(1);
    EXPECT_EQ(p.State(), STATE::SKILL2);
    EXPECT_EQ(f.Plays(c.voice), 1);
    f.Frames(6);
    GameObject* bolt = f.engine().Find(c.item);
    ASSERT_NE(bolt, nullptr);
    EXPECT_EQ(bolt->transform().parent(), p.righthand) << "held in the throwing hand";
    EXPECT_FALSE(bolt->GetComponent<FlyBullet>()->isInit);
    f.Frames(30);  // thrown 0.6 s later
    EXPECT_EQ(bolt->transform().parent(), nullptr);
    EXPECT_TRUE(bolt->GetComponent<FlyBullet>()->isInit);
    EXPECT_FLOAT_EQ(bolt->GetComponent<FlyBullet>()->speed, 30);
    EXPECT_EQ(bolt->GetComponent<FlyBullet>()->damage, 5);
    EXPECT_EQ(p.State(), STATE::IDLE);
    f.pool().Despawn(bolt->transform());
  }
}

TEST(SkillTwo, AFighterHitDuringTheThrowStillThrowsAndStaysInItsHitReaction) {
  FightScene f;
  GokuController& p = f.player();
  Ready(p);
  p.OnSkillClick(1);
  f.Frames(15);
  p.GetHit(10, false, {}, 0, true, 1);
  EXPECT_EQ(p.State(), STATE::HIT);
  f.Frames(22);  // past the 0.7 s throw
  GameObject* bolt = f.engine().Find("Goku_Bullet1_Blue");
  ASSERT_NE(bolt, nullptr);
  EXPECT_TRUE(bolt->GetComponent<FlyBullet>()->isInit) << "the bolt is thrown all the same";
  EXPECT_EQ(p.State(), STATE::HIT) << "the routine leaves the hit reaction alone";
  f.Seconds(0.6f);
  EXPECT_EQ(p.State(), STATE::IDLE) << "the hit reaction ends on its own, 1 s after the hit";
}

// ---- the teleport ----

struct TeleportCase {
  const char* name;
  bool moving;    // joystick held (state MOVE) or standing still
  Vector2 stick;  // joystick when moving
  float wallAt;   // x of a box on `wallLayer` in the way (0: none)
  int wallLayer;
  Vector2 expectMove;  // from the body's position before the jump
  float tolerance;
};

TEST(SkillThree, TheTeleportJumpsFourUnitsAlongTheStickOrTheFacingAndStopsAtLayerElevenOnly) {
  const TeleportCase cases[] = {
      {"standing, facing left", false, {}, 0, 0, {-4, 0}, 1e-3f},
      {"stick fully up", true, {0, 1}, 0, 0, {0, 4}, 1e-3f},
      {"stick half right", true, {0.5f, 0}, 0, 0, {2, 0}, 1e-3f},
      {"stick diagonal", true, {-0.6f, -0.4f}, 0, 0, {-2.4f, -1.6f}, 1e-3f},
      // A layer-11 box whose near face is 2 units away: the jump ends on that face (the physics
      // then pushes the body out of the box by at most its half width).
      {"layer-11 box two units away", false, {}, 2.25f, kObstacleLayer, {-2, 0}, 0.5f},
      // Any other layer is no obstacle for the teleport.
      {"layer-0 box in the way", false, {}, 2.25f, kFloorLayer, {-4, 0}, 1e-3f},
  };
  for (const TeleportCase& c : cases) {
    SCOPED_TRACE(c.name);
    FightScene f;
    GokuController& e = f.enemy();  // on the right, facing the player on the left
    e.data.SPEED = 0;               // so a held stick does not also walk the fighter
    if (c.wallAt != 0) {
      GameObject& wall = f.engine().activeScene()->Create("wall");
      wall.layer = c.wallLayer;
      wall.transform().localPosition = {c.wallAt, 0, 0};
      wall.AddComponent<BoxCollider2D>().size = {0.5f, 4};
      f.Step();
    }
    ASSERT_EQ(e.direct, -1);
    Ready(e);
    if (c.moving) e.SetMoveSpeed(c.stick);
    const Vector2 before = FightScene::BodyAt(e);
    e.OnSkillClick(2);
    EXPECT_EQ(e.State(), c.moving ? STATE::MOVE : STATE::IDLE);
    f.Frames(4);
    EXPECT_NEAR(FightScene::BodyAt(e).x, before.x, 1e-3f) << "not before 0.1 s";
    f.Frames(2);
    const Vector2 moved = FightScene::BodyAt(e) - before;
    if (c.wallAt != 0 && c.wallLayer == kObstacleLayer) {
      EXPECT_GE(moved.x, c.expectMove.x - 1e-3f);  // never through the box
      EXPECT_LE(moved.x, c.expectMove.x + c.tolerance);
    } else {
      EXPECT_NEAR(moved.x, c.expectMove.x, c.tolerance);
    }
    EXPECT_NEAR(moved.y, c.expectMove.y, c.tolerance);
    EXPECT_EQ(f.Plays("dash"), 1);
    EXPECT_NE(e.State(), STATE::SKILL3) << "the teleport never enters SKILL3";
  }
}

TEST(SkillThree, TheTeleportStopsAtAStagePillar) {
  FightScene f({.map = 2});
  GokuController& e = f.enemy();
  FightScene::Place(e, {12, 0});  // behind the right pillar (x 8.55 to 9.45)
  f.Frames(2);
  ASSERT_EQ(e.direct, -1);
  Ready(e);
  e.OnSkillClick(2);
  f.Frames(6);
  const float x = FightScene::BodyAt(e).x;
  EXPECT_GE(x, 9.45f - 1e-3f) << "not through the pillar";
  EXPECT_LT(x, 10.f);
}

TEST(SkillThree, TheTeleportWritesItsDiagnosticLines) {
  FightScene f;
  f.engine().log().StartCapture();
  Ready(f.player());
  f.player().OnSkillClick(2);
  f.Frames(6);
  EXPECT_TRUE(f.engine().log().Contains("star tele : state = IDLE"));
  EXPECT_TRUE(f.engine().log().Contains("end tele"));
  EXPECT_TRUE(f.engine().log().Contains("state : IDLE"));
}

// ---- the death cry ----

TEST(DeathCry, EachCharacterDiesWithTheCryOfItsGroupOrSilently) {
  FightScene f;
  GokuController& e = f.enemy();
  for (int t = 0; t < MAX; ++t) {
    const auto type = static_cast<CHARACTER_TYPE>(t);
    SCOPED_TRACE(CharacterName(type));
    e.heroType = type;
    e.SetState(STATE::IDLE);
    e.data.HP = 1;
    f.sound().ClearCalls();
    e.GetHit(50, false, {}, 0, false, 1);
    ASSERT_EQ(e.State(), STATE::DIE);
    const std::string_view cry = ExpectedCry(type);
    EXPECT_EQ(f.Plays("goku_die"), cry == "goku_die" ? 1 : 0);
    EXPECT_EQ(f.Plays("frieza_die"), cry == "frieza_die" ? 1 : 0);
  }
}

}  // namespace
}  // namespace vorlix
