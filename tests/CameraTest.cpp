/*
 * Puts a camera, its follow component and its shaker on a headless engine and checks the view they
 * produce. Tests place targets or request shakes, step the engine by frames or seconds so that the
 * components update, and then compare position, size and view centre. The shake tests use the
 * presets of the game's camera.json, while the follow tests set their own limits. The content
 * tests read that file and a set of broken documents through the same loader types.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Paths.h"
#include "platform/render/Camera.h"
#include "platform/render/CameraContent.h"
#include "platform/render/CameraShaker.h"

namespace vorlix {
namespace {

class CameraTest : public ::testing::Test {
 protected:
  // The scene has to be loaded before activeScene() can be used to create objects. The follow
  // limits are written here so that the expected numbers below do not depend on camera.json.
  CameraTest() : engine(EngineConfig::Headless()) {
    engine.RegisterScene("S", [](Scene&) {});
    engine.LoadSceneNow("S");
    Scene& scene = *engine.activeScene();
    GameObject& obj = scene.Create("Main Camera");
    obj.transform().localPosition = {0, 0, -10};
    camera = &obj.AddComponent<Camera>();
    follow = &obj.AddComponent<FollowCamera>();
    follow->minSize = 4;
    follow->maxSize = 8;
    follow->padding = {1, 1};
    player = &scene.Create("Player").transform();
    enemy = &scene.Create("Enemy").transform();
  }

  Engine engine;
  // Borrowed from the scene, which the engine owns; the fixture does not delete them.
  Camera* camera = nullptr;
  FollowCamera* follow = nullptr;
  Transform* player = nullptr;
  Transform* enemy = nullptr;
};

TEST_F(CameraTest, ScreenAndWorldPointsMapBothWays) {
  EXPECT_FLOAT_EQ(camera->aspect(), 16.f / 9.f);  // headless screen
  camera->SetScreenSize(2340, 1080);
  camera->orthographicSize = 5;
  EXPECT_NEAR(camera->halfWidth(), 10.83f, 0.005f);
  // The half-width is 5 * 2340 / 1080 = 10.8333. Moving the camera off the origin makes the
  // mapping take its position into account: the view now spans y from -4 to 6, and y = 6 lands on
  // screen row 0, so screen y grows downwards.
  camera->transform().localPosition = {2, 1, -10};
  struct Case {
    Vector3 world;
    Vector2 screen;
  } cases[] = {
      {{2, 1, 0}, {1170, 540}},               // the centre
      {{2 - 10.8333f, 6, 0}, {0, 0}},         // top-left corner
      {{2 + 10.8333f, -4, 0}, {2340, 1080}},  // bottom-right corner
  };
  for (const Case& c : cases) {
    const Vector2 s = camera->WorldToScreenPoint(c.world);
    EXPECT_NEAR(s.x, c.screen.x, 0.05f);
    EXPECT_NEAR(s.y, c.screen.y, 0.05f);
    const Vector3 back = camera->ScreenToWorldPoint(c.screen);
    EXPECT_NEAR(back.x, c.world.x, 1e-3f);
    EXPECT_NEAR(back.y, c.world.y, 1e-3f);
  }
  // The view ends at x = 12.83 and y = 6, so the point is inside. The second argument is a margin
  // in world units: with 1 the limits shrink to 11.83 and 5, and the point falls outside.
  EXPECT_TRUE(camera->InView({12, 5.5f, 0}));
  EXPECT_FALSE(camera->InView({12, 5.5f, 0}, 1));
  camera->SetScreenSize(0, 720);  // ignored
  EXPECT_EQ(camera->screenWidth(), 2340);
}

TEST_F(CameraTest, FollowKeepsBothFightersInView) {
  follow->AddTarget(*player);
  follow->AddTarget(*enemy);
  // With padding 1 and a 16:9 view, the close pair needs a half-height of (2 + 1) * 9 / 16 = 1.69
  // and gets the minimum of 4. The far pair needs (7 + 1) * 9 / 16 = 4.5, and the third is decided
  // by height: 4 + 1 = 5.
  struct Case {
    Vector3 player, enemy;
  } cases[] = {
      {{-2, 0, 0}, {2, 0, 0}},   // close: the smallest size, centred
      {{-9, 0, 0}, {5, 0, 0}},   // far apart: zoomed out, between them
      {{-3, -2, 0}, {1, 6, 0}},  // one high in the air
  };
  for (const Case& c : cases) {
    player->localPosition = c.player;
    enemy->localPosition = c.enemy;
    // Damping approaches the goal over several frames; three seconds bring it within the
    // tolerances below.
    engine.StepSeconds(3);
    // Slightly less than the padding of 1, since the damped size may still be a hair short of its
    // goal.
    EXPECT_TRUE(camera->InView(c.player, 0.99f)) << c.player.x;
    EXPECT_TRUE(camera->InView(c.enemy, 0.99f)) << c.enemy.x;
    const Vector3 mid = (c.player + c.enemy) * 0.5f;
    EXPECT_NEAR(camera->transform().position().x, mid.x, 0.01f);
    EXPECT_NEAR(camera->transform().position().y, mid.y, 0.01f);
    EXPECT_GE(camera->orthographicSize, follow->minSize);
    EXPECT_EQ(camera->transform().position().z, -10);
  }
  // Beyond the largest size the camera stops zooming out.
  enemy->localPosition = {40, 0, 0};
  engine.StepSeconds(3);
  EXPECT_NEAR(camera->orthographicSize, follow->maxSize, 1e-3f);
}

TEST_F(CameraTest, FollowIsDampedAndWeighted) {
  player->localPosition = {-4, 0, 0};
  enemy->localPosition = {4, 0, 0};
  // The weights 3 and 1 pull the goal from the middle, 0, to -2, nearer the player.
  follow->AddTarget(*player, 3, 1);
  follow->AddTarget(*enemy, 1, 1);
  engine.StepFrames(1);
  const float afterOne = camera->transform().position().x;
  EXPECT_LT(afterOne, 0);
  EXPECT_GT(afterOne, -2);  // damped: not there yet
  engine.StepSeconds(3);
  EXPECT_NEAR(camera->transform().position().x, -2, 0.01f);  // (3 * -4 + 4) / 4

  // Inactive targets do not count; a destroyed one leaves the list.
  enemy->gameObject().SetActive(false);
  // With the enemy inactive the player alone sets the goal, at x = -4.
  engine.StepSeconds(3);
  EXPECT_NEAR(camera->transform().position().x, -4, 0.01f);
  engine.activeScene()->Destroy(enemy->gameObject());
  // Gives the destruction and the follow list's own update frames to take effect before the count
  // is read.
  engine.StepFrames(2);
  EXPECT_EQ(follow->targetCount(), 1);
  EXPECT_FALSE(follow->HasTarget(*enemy));

  // Switched off (a close-up drives the camera), it leaves the camera alone.
  follow->SetEnabled(false);
  // The player is still a target at x = -4, so a follow component that kept running would pull the
  // camera away from (7, 7) within the second.
  camera->transform().localPosition = {7, 7, -10};
  engine.StepSeconds(1);
  EXPECT_EQ(camera->transform().position(), (Vector3{7, 7, -10}));
}

TEST_F(CameraTest, SnapJumpsToTheGoal) {
  player->localPosition = {-8, 1, 0};
  enemy->localPosition = {8, 1, 0};
  follow->AddTarget(*player);
  follow->AddTarget(*enemy);
  // No frame is stepped: position and size are at the goal when the call returns, with damping
  // left out, and z stays at -10.
  follow->SnapToTargets();
  EXPECT_EQ(camera->transform().position(), (Vector3{0, 1, -10}));
  // Half-width must reach 8 + padding 1: half-height 9 / (16 / 9).
  EXPECT_NEAR(camera->orthographicSize, 9 * 9.f / 16.f, 1e-4f);
}

// The follow component has no targets here, so the camera rests at the origin and a view centre
// other than (0, 0) comes from the shake.
class ShakeTest : public CameraTest {
 protected:
  ShakeTest() {
    shaker = &CameraShaker::Of(engine);
    // Strengths and durations come from the game's file, so the tests read them from the preset
    // instead of writing numbers that would break when it is tuned.
    shaker->SetPresets(CameraContent::Load(ContentDir() / "camera.json").shakes);
    // Captures the log so that the warning about an unknown preset can be counted.
    engine.log().StartCapture();
  }
  CameraShaker* shaker = nullptr;
};

TEST_F(ShakeTest, ShakeDecaysToZeroInRealTimeWhileTheGameIsStopped) {
  engine.time().timeScale = 0;  // a hit-stop
  const ShakePreset& normal = shaker->presets()[static_cast<std::size_t>(shaker->FindPreset("ShakeNormal"))];
  ASSERT_TRUE(shaker->Shake("ShakeNormal"));
  // A frame is taken as 0.02 s, so a duration of 0.5 s would be 25 frames. Rounding matters
  // because the float division can land just below a whole number, and a plain cast would then
  // lose a frame.
  const int frames = static_cast<int>(std::lround(normal.duration / 0.02f));
  float earlyPeak = 0, latePeak = 0;
  // The first third of the shake and the rest keep separate peaks, so the decay can be checked
  // without knowing the exact curve.
  for (int i = 0; i < frames; ++i) {
    engine.StepFrames(1);
    const Vector2 o = camera->shakeOffset();
    EXPECT_LE(std::fabs(o.x), normal.strength.x + 1e-6f);
    EXPECT_LE(std::fabs(o.y), normal.strength.y + 1e-6f);
    (i < frames / 3 ? earlyPeak : latePeak) = std::max(i < frames / 3 ? earlyPeak : latePeak, o.Length());
  }
  // A shake that hardly moved would pass the upper bounds above; it has to reach 30 percent of
  // full strength early on.
  EXPECT_GT(earlyPeak, 0.3f * normal.strength.Length());
  EXPECT_LT(latePeak, earlyPeak);
  engine.StepFrames(2);  // a frame's rounding either side of the end
  EXPECT_EQ(camera->shakeOffset(), (Vector2{0, 0}));
  EXPECT_FALSE(shaker->shaking());
  // The shake moved the view, never the camera's own position.
  EXPECT_EQ(camera->transform().position(), (Vector3{0, 0, -10}));
}

TEST_F(ShakeTest, OffSwitchAndRecordOfRequests) {
  ASSERT_TRUE(shaker->Shake("ShakeSmall"));
  engine.StepFrames(1);
  EXPECT_NE(camera->viewCenter(), (Vector2{0, 0}));

  shaker->SetEnabled(false);  // stops the running shake too
  EXPECT_EQ(shaker->offset(), (Vector2{0, 0}));
  EXPECT_FALSE(shaker->Shake("ShakeNormal"));
  EXPECT_FALSE(shaker->Shake("ShakeSmall1"));
  for (int i = 0; i < 10; ++i) {
    engine.StepFrames(1);
    EXPECT_EQ(camera->viewCenter(), (Vector2{0, 0}));
  }
  // An unknown preset is refused on each request, but its warning is logged once.
  EXPECT_FALSE(shaker->Shake("ShakeHuge"));
  EXPECT_FALSE(shaker->Shake("ShakeHuge"));
  EXPECT_EQ(engine.log().Count("camera shake \"ShakeHuge\" is not a preset"), 1);

  shaker->SetEnabled(true);
  EXPECT_TRUE(shaker->Shake("ShakeNormal"));
  // ShakeNormal was asked for twice, once while switched off, so one of the two was applied.
  // ShakeHuge counts 0 by name because unknown presets are recorded without one.
  struct Case {
    const char* preset;
    int asked, applied;
  } cases[] = {{"ShakeSmall", 1, 1}, {"ShakeSmall1", 1, 0}, {"ShakeNormal", 2, 1}, {"ShakeHuge", 0, 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(shaker->CountRecords(c.preset), c.asked) << c.preset;
    EXPECT_EQ(shaker->CountRecords(c.preset, true), c.applied) << c.preset;
  }
  // Four requests for known presets and two for ShakeHuge make six. Entry 4 is the second
  // ShakeHuge, and its index is -1.
  ASSERT_EQ(shaker->records().size(), 6u);
  EXPECT_EQ(shaker->records()[4].preset, -1);

  // A camera that opts out keeps a steady view.
  engine.StepFrames(1);
  // The last ShakeNormal is still running, so the steady view comes from this flag and not from
  // the shake having ended.
  camera->shakeable = false;
  EXPECT_EQ(camera->viewCenter(), (Vector2{0, 0}));
}

TEST_F(ShakeTest, ManyShakesStayBoundedAndRecordsStayShort) {
  for (int i = 0; i < 500; ++i) shaker->Shake("ShakeSmall");
  engine.StepFrames(1);
  EXPECT_TRUE(shaker->shaking());
  // The record is trimmed as it grows, so 500 requests leave at most 96 entries, with the newest
  // still at the back.
  EXPECT_LE(shaker->records().size(), 96u);
  EXPECT_EQ(shaker->records().back().preset, shaker->FindPreset("ShakeSmall"));
  // One second outlasts the shakes, and piling up 500 of them does not keep the view moving
  // longer.
  engine.StepSeconds(1);
  EXPECT_EQ(shaker->offset(), (Vector2{0, 0}));
}

// ---------------------------------------------------------------- content

TEST(CameraContent, GameContentHasTheShakePresetsTheFightsUse) {
  const CameraContent content = CameraContent::Load(ContentDir() / "camera.json");
  for (const char* name : {"ShakeSmall", "ShakeSmall1", "ShakeNormal"}) {
    auto it = std::find_if(content.shakes.begin(), content.shakes.end(),
                           [&](const ShakePreset& p) { return p.name == name; });
    // Stops at the first missing preset and names it, since a fight asking for it would get no
    // shake.
    ASSERT_NE(it, content.shakes.end()) << name;
  }
  EXPECT_LE(content.minSize, content.maxSize);

  Engine engine(EngineConfig::Headless());
  engine.RegisterScene("S", [](Scene&) {});
  engine.LoadSceneNow("S");
  GameObject& obj = engine.activeScene()->Create("Main Camera");
  Camera& camera = obj.AddComponent<Camera>();
  FollowCamera& follow = obj.AddComponent<FollowCamera>();
  // ApplyTo() is called once per component: the orthographic size goes to the camera, the padding
  // to the follow component.
  content.ApplyTo(camera);
  content.ApplyTo(follow);
  EXPECT_EQ(camera.orthographicSize, content.orthographicSize);
  EXPECT_EQ(follow.padding, content.padding);
}

TEST(CameraContent, BadSettingsStopWithTheirPlace) {
  // This and the follow text are valid on their own, so each case below breaks one thing and the
  // error can come from nowhere else.
  const std::string camera = R"("camera":{"orthographicSize":5,"background":[0,0,0]})";
  const std::string follow =
      R"("follow":{"minSize":4,"maxSize":8,"padding":[1,1],"positionDamping":0.1,"zoomDamping":0.2})";
  auto doc = [&](const std::string& shakes) {
    return "{" + camera + "," + follow + R"(,"shakes":[)" + shakes + "]}";
  };
  // Each message gives the file, the path inside the document and then the problem. Entries are
  // numbered from 0, so a repeated name is reported at /shakes/1, the second of the two.
  struct Case {
    std::string text;
    std::string message;
  } cases[] = {
      {doc(R"({"name":"S","strength":[0.1,0.1],"duration":0,"frequency":20})"),
       "camera.json: /shakes/0: duration: must be above 0"},
      {doc(R"({"name":"S","strength":[0.1],"duration":1,"frequency":20})"),
       "camera.json: /shakes/0/strength: expected 2 numbers, found 1"},
      {doc(R"({"name":"S","strength":[0.1,0.1],"duration":1,"frequency":20,"decay":2})"),
       "camera.json: /shakes/0: unknown key \"decay\""},
      {doc(R"({"name":"S","strength":[0.1,0.1],"duration":1,"frequency":20},)"
           R"({"name":"S","strength":[0.1,0.1],"duration":1,"frequency":20})"),
       "camera.json: /shakes/1: shake \"S\" is declared twice"},
      {"{" + camera +
           R"(,"follow":{"minSize":4,"maxSize":3,"padding":[1,1],"positionDamping":0.1,"zoomDamping":0.2},"shakes":[]})",
       "camera.json: /follow: maxSize: must not be below minSize"},
      {"{" + follow + R"(,"shakes":[]})", "camera.json: /: missing key \"camera\""},
  };
  for (const Case& c : cases) {
    try {
      CameraContent::Read(ContentNode::Parse(c.text, "camera.json"));
      // Reached when Read() returns instead of throwing, which is a failure for each of these
      // texts.
      ADD_FAILURE() << "accepted: " << c.text;
    } catch (const ContentError& e) {
      // Looks for the message inside the error text, so words around it do not matter.
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
}

}  // namespace
}  // namespace vorlix

namespace vorlix {
namespace {

// A target that would sit in a kept-clear corner of the view (where the touch controls are) makes
// the camera zoom out until it is past the corner's inner edge; a target elsewhere changes nothing.
TEST(FollowCameraCorners, ATargetInAControlsCornerIsZoomedOutOfIt) {
  Engine engine(EngineConfig::Headless());
  engine.RegisterScene("T", [](Scene&) {});
  engine.LoadSceneNow("T");
  Scene& s = *engine.activeScene();
  GameObject& camObj = s.Create("cam");
  Camera& cam = camObj.AddComponent<Camera>();
  auto& follow = camObj.AddComponent<FollowCamera>();
  follow.minSize = 4;
  follow.maxSize = 9;
  follow.padding = {0.5f, 0.5f};
  // Without damping a single step reaches the goal, so the sizes before and after can be compared
  // directly.
  follow.positionDamping = 0;
  follow.zoomDamping = 0;
  GameObject& a = s.Create("a");
  GameObject& b = s.Create("b");
  follow.AddTarget(a.transform());
  follow.AddTarget(b.transform());
  // Far apart along x, one low: without the corner it sits low in the bottom-left.
  a.transform().localPosition = {-6, -3, 0};
  b.transform().localPosition = {6, 3, 0};
  engine.Step(0.02f);
  const float plain = cam.orthographicSize;
  // Turns a world position into a fraction of the view, with (0, 0) at the bottom left and (1, 1)
  // at the top right. At size 4, target a at (-6, -3) gives x = 0.5 - 6 / 14.22 = 0.08 and y = 0.5
  // - 3 / 8 = 0.125, inside the corner.
  auto view = [&](const GameObject& o) {
    const Vector2 d = o.transform().position().xy() - camObj.transform().position().xy();
    const float size = cam.orthographicSize;
    return Vector2{0.5f + d.x / (2 * size * cam.aspect()), 0.5f + d.y / (2 * size)};
  };
  const Rect corner{0, 0, 0.24f, 0.4f};
  ASSERT_TRUE(corner.Contains(view(a))) << "the case needs the target in the corner";

  // With the centre unchanged, leaving the corner sideways needs 6 / (2 * size * 16 / 9) to be at
  // most 0.26, a size of about 6.5; leaving it upwards would need 15, beyond the maximum of 9.
  follow.keepClear = {corner, {0.8f, 0, 0.2f, 0.42f}};
  engine.Step(0.02f);
  EXPECT_GT(cam.orthographicSize, plain);
  EXPECT_FALSE(corner.Contains(view(a)));
  EXPECT_LE(cam.orthographicSize, follow.maxSize);

  // High up, no corner is near: the framing is as before.
  a.transform().localPosition = {-6, 3, 0};
  engine.Step(0.02f);
  const float clear = cam.orthographicSize;
  // Framing the same targets again without corners gives the size to compare with; an equal result
  // shows the corners had no effect.
  follow.keepClear.clear();
  engine.Step(0.02f);
  EXPECT_FLOAT_EQ(cam.orthographicSize, clear);
}

}  // namespace
}  // namespace vorlix
