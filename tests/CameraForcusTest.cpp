// The fight camera's cinematics: clamping to the stage, the close-up in real time, the wide view,
// the hand-back to the follow camera; and a drifting cloud.
#include <gtest/gtest.h>

#include "fight/CameraForcus.h"
#include "fight/FightServices.h"
#include "fight/SmallEffects.h"
#include "platform/core/Engine.h"
#include "platform/render/Camera.h"

namespace vorlix {
namespace {

/// A camera with its follow facility and cinematics, and the four stage markers.
class CameraRig : public ::testing::Test {
 protected:
  // The markers and the fighter exist before the single frame at the end, because that frame is
  // when the cinematics look the markers up. A marker added later would not bound the view.
  CameraRig() {
    engine.RegisterScene("Stage", [](Scene&) {});
    engine.LoadSceneNow("Stage");
    Scene& s = *engine.activeScene();
    GameObject& cam = s.Create("Main Camera");
    cam.transform().localPosition = {0, 0, -10};
    camera = &cam.AddComponent<Camera>();
    camera->SetScreenSize(2340, 1080);
    follow = &cam.AddComponent<FollowCamera>();
    forcus = &cam.AddComponent<CameraForcus>();
    Marker("top", {0, 8});
    Marker("down", {0, -8});
    Marker("left", {-9, 0});
    Marker("right", {30, 0});
    target = &s.Create("fighter").transform();
    engine.StepFrames(1);  // Start: the markers are found by name
  }
  void Marker(const char* name, Vector2 at) {
    engine.activeScene()->Create(name).transform().localPosition = {at.x, at.y, 0};
  }
  Vector3 At() const { return forcus->transform().position(); }

  // The engine owns the scene, and the scene owns the objects behind the raw pointers below, so
  // they are valid only as long as the engine lives.
  Engine engine{EngineConfig::Headless()};
  Camera* camera;
  FollowCamera* follow;
  CameraForcus* forcus;
  Transform* target;
};

TEST_F(CameraRig, ViewIsKeptInsideTheStageMarkers) {
  camera->orthographicSize = 5;  // 10.83 wide each side on 2340 x 1080
  // With a half-width of 10.83 and markers at -9 and 30, the centre may lie between 1.83 and
  // 19.17. Zero is below that and is pushed right, while y = 0 is already within -3 to 3.
  forcus->transform().SetPosition({0, 0, -10});
  forcus->Clamp();
  EXPECT_NEAR(At().x, -9 + 5 * 2340.f / 1080.f, 1e-4);
  EXPECT_NEAR(At().x, 1.83f, 0.005f);
  EXPECT_EQ(At().y, 0);

  forcus->transform().SetPosition({0, 4, -10});
  forcus->Clamp();
  EXPECT_NEAR(At().y, 3, 1e-5) << "the top edge stops at the top marker";
}

TEST_F(CameraRig, CloseUpRunsInRealTimeWhileTheGameIsStopped) {
  target->localPosition = {6, 1, 0};
  camera->orthographicSize = 5;
  // With the time scale at 0, scaled time does not advance, so the 150 frames reach the target
  // only if the close-up counts real time.
  SetTimeScale(engine, 0);
  forcus->ForcusOnTarget(target);
  EXPECT_FALSE(follow->enabled());
  // The size in use when the close-up starts is remembered as the normal size.
  EXPECT_EQ(forcus->normalSize, 5);
  engine.StepFrames(150);
  EXPECT_NEAR(camera->orthographicSize, forcus->forcusRoomSize, 0.01f);
  EXPECT_NEAR(At().x, 6, 0.01f);
  EXPECT_NEAR(At().y, 1, 0.01f);
  // Only x and y follow the target, whose z is 0; the camera keeps its own depth.
  EXPECT_EQ(At().z, -10);
}

TEST_F(CameraRig, CloseUpNearTheEdgeStaysOnTheStage) {
  // The fighter stands beyond the left marker at -9, so the camera cannot centre on it. The left
  // edge of the view, centre minus half-width, must stop at the marker.
  target->localPosition = {-12, 0, 0};
  forcus->ForcusOnTarget(target);
  engine.StepFrames(150);
  EXPECT_NEAR(At().x - camera->halfWidth(), -9, 0.01f);
}

TEST_F(CameraRig, ReleaseReturnsToTheSavedViewThenHandsBackToTheFollowCamera) {
  // At size 5 the stage lets the centre go as far left as 1.83, so x = 4 is a view that clamping
  // does not shift.
  forcus->transform().SetPosition({4, 0, -10});
  camera->orthographicSize = 5;
  target->localPosition = {10, 2, 0};
  forcus->ForcusOnTarget(target);
  engine.StepFrames(50);
  forcus->ReleaseTarget();
  EXPECT_FALSE(follow->enabled());
  // The limit of 500 frames turns a release that never finishes into a failure instead of an
  // endless loop.
  ASSERT_TRUE(engine.StepUntil([&] { return !forcus->isRelease; }, 500));
  EXPECT_TRUE(follow->enabled());
  EXPECT_NEAR(At().x, 4, 0.2f);
  EXPECT_LT(camera->orthographicSize - 5, 0.1f);
}

TEST_F(CameraRig, ReleaseAtTheSavedViewEndsOnTheNextFrame) {
  forcus->transform().SetPosition({4, 0, -10});
  forcus->ForcusOnTarget(target);
  forcus->ReleaseTarget();  // the camera has not moved yet
  engine.StepFrames(1);
  EXPECT_FALSE(forcus->isRelease);
  EXPECT_TRUE(follow->enabled());
}

TEST_F(CameraRig, WideViewOpensTwoUnitsAboveTheNormalSize) {
  camera->orthographicSize = 4;
  // The wide view is relative to the size at the call: 4 + 2 = 6.
  forcus->ZoomOut();
  engine.StepFrames(200);
  EXPECT_NEAR(camera->orthographicSize, 6, 0.01f);
  forcus->ForcusOnTarget(target);  // a close-up from the wide view takes precedence
  engine.StepFrames(200);
  EXPECT_NEAR(camera->orthographicSize, forcus->forcusRoomSize, 0.01f);
  forcus->ReleaseTarget();
  EXPECT_FALSE(forcus->isZoomOut);
}

TEST(Cloud, DriftsRightAndWrapsToTheStartAtTheSameHeight) {
  Engine engine{EngineConfig::Headless()};
  engine.RegisterScene("Sky", [](Scene&) {});
  engine.LoadSceneNow("Sky");
  GameObject& o = engine.activeScene()->Create("cloud");
  // The cloud starts 0.01 short of 19, so even at the slowest speed ten frames of 0.02 s carry it
  // past: 0.1 * 0.2 = 0.02. At the fastest it drifts 0.06 in that time, which the tolerance of 0.1
  // around -19 still covers.
  o.transform().localPosition = {18.99f, 3.5f, 2};
  auto& cloud = o.AddComponent<Cloud>();
  engine.StepFrames(1);
  EXPECT_GE(cloud.speed, 0.1f);
  EXPECT_LE(cloud.speed, 0.3f);
  engine.StepFrames(10);
  EXPECT_NEAR(o.transform().localPosition.x, -19, 0.1f);
  EXPECT_EQ(o.transform().localPosition.y, 3.5f);
  EXPECT_EQ(o.transform().localPosition.z, 2);
}

}  // namespace
}  // namespace vorlix
