// A blend state fading in over a single clip: the pose, the blend's own length and the events of its
// heaviest clip follow the blend parameters as they stand, also when an event handler moves them in
// the middle of a frame.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "platform/anim/AnimationLibrary.h"
#include "platform/anim/Animator.h"
#include "platform/anim/StickSkeleton.h"
#include "platform/core/Engine.h"

namespace vorlix {
namespace {

// Three clips of different lengths at three points of (moveX, moveY); "b0" (at the origin) sends
// "Lean" early in its clip. Bones are one float wide, the prop's position two and its colour four.
constexpr const char* kBlendAnims = R"({
  "clips": {
    "still": {"length": 1, "bones": {"upperArmR": {"rotation": [[0, -100]]}},
              "objects": {"Prop": {"position": [[0, 0, 0]]}}},
    "b0": {"length": 1, "bones": {"upperArmR": {"rotation": [[0, 10], [1, 50]]}},
           "objects": {"Prop": {"position": [[0, 1, 2], [1, 3, 6]], "color": [[0, 1, 0, 0, 1]]}},
           "events": [{"time": 0.101, "name": "Lean"}]},
    "b1": {"length": 2, "bones": {"upperArmR": {"rotation": [[0, -30]]}, "head": {"rotation": [[0, 40]]}},
           "objects": {"Prop": {"position": [[0, -4, 8]], "color": [[0, 0, 1, 0, 0.5]]}}},
    "b2": {"length": 0.5, "bones": {"upperArmR": {"rotation": [[0, 90], [0.5, 0]]}},
           "objects": {"Prop": {"position": [[0, 2, -2], [0.5, 0, 0]]}}}
  },
  "controllers": {
    "blender": {
      "parameters": {"moveX": "float", "moveY": "float"},
      "layers": [{
        "name": "Base",
        "default": "Still",
        "states": {
          "Still": {"clip": "still", "loop": true},
          "Walk": {"blend": {"x": "moveX", "y": "moveY", "clips": [
            {"clip": "b0", "x": 0, "y": 0}, {"clip": "b1", "x": 1, "y": 0}, {"clip": "b2", "x": 0, "y": 1}]},
            "loop": true}
        }
      }]
    }
  }
})";

struct PropTint : Component, Tintable {
  Color color{1, 1, 1, 1};
  Color GetColor() const override { return color; }
  void SetColor(Color c) override { color = c; }
};

// On "Lean" the blend moves onto "b1"'s point, in the middle of the animator's frame.
struct Leaner : Component {
  Animator* anim = nullptr;
  int leans = 0;
  void OnMessage(std::string_view name) override {
    if (name != "Lean") return;
    ++leans;
    anim->SetFloat("moveX", 1.f);
    anim->SetFloat("moveY", 0.f);
  }
};

// The blend's rule worked out on its own: inverse-square distance weights, one clip taking it all
// where the parameters sit on its point.
std::array<double, 3> Weights(double x, double y) {
  const double px[3] = {0, 1, 0}, py[3] = {0, 0, 1};
  std::array<double, 3> w{};
  double sum = 0;
  for (int i = 0; i < 3; ++i) {
    const double d2 = (x - px[i]) * (x - px[i]) + (y - py[i]) * (y - py[i]);
    if (d2 < 1e-8) {
      w = {};
      w[static_cast<std::size_t>(i)] = 1;
      return w;
    }
    w[static_cast<std::size_t>(i)] = 1 / d2;
    sum += 1 / d2;
  }
  for (double& v : w) v /= sum;
  return w;
}

constexpr double kLength[3] = {1, 2, 0.5};

struct Expected {
  double arm, head, propX, propY, red, green, blue, alpha;
};

// The pose with the fade `u` of the way into the blend, at the blend's normalised time `tau`.
Expected PoseAt(double u, double tau, const std::array<double, 3>& w) {
  const double phase = tau - std::floor(tau);
  const double t0 = phase * kLength[0], t2 = phase * kLength[2];
  const double arm0 = 10 + 40 * t0, arm2 = 90 - 180 * t2;
  const double x0 = 1 + 2 * t0, y0 = 2 + 4 * t0, x2 = 2 - 4 * t2, y2 = -2 + 4 * t2;
  const double setupHead = StickSkeleton::SetupRotation(BoneId::Head);
  Expected e{};
  e.arm = (1 - u) * -100 + u * (w[0] * arm0 + w[1] * -30 + w[2] * arm2);
  // Only "b1" drives the head and only "b0" and "b1" the colour: the rest of the weight holds the
  // value the target had.
  e.head = u * w[1] * 40 + (1 - u * w[1]) * setupHead;
  e.propX = u * (w[0] * x0 + w[1] * -4 + w[2] * x2);
  e.propY = u * (w[0] * y0 + w[1] * 8 + w[2] * y2);
  const double driven = u * (w[0] + w[1]);
  e.red = u * w[0] * 1 + (1 - driven);
  e.green = u * w[1] * 1 + (1 - driven);
  e.blue = 1 - driven;  // neither colour has blue
  e.alpha = u * (w[0] * 1 + w[1] * 0.5) + (1 - driven);
  return e;
}

TEST(AnimatorBlend, AFadeIntoABlendPosesEveryChannelByTheParametersOfItsFrame) {
  Engine engine{EngineConfig::Headless()};
  engine.RegisterScene("S", [](Scene&) {});
  engine.LoadSceneNow("S");
  AnimationLibrary library;
  library.AddText(kBlendAnims, "blend_anims.json");
  library.Link();

  GameObject& model = engine.activeScene()->Create("Model");
  StickSkeleton& skeleton = model.AddComponent<StickSkeleton>();
  GameObject& prop = engine.activeScene()->Create("Prop", &model);
  PropTint& tint = prop.AddComponent<PropTint>();
  Leaner& leaner = model.AddComponent<Leaner>();
  Animator& anim = model.AddComponent<Animator>();
  leaner.anim = &anim;
  anim.SetController(library.Controller("blender"));
  engine.StepFrames(1);
  ASSERT_TRUE(anim.IsInState("Still"));
  ASSERT_NEAR(skeleton.pose(BoneId::UpperArmR).rotation, -100, 1e-4);

  anim.SetFloat("moveX", 0.3f);
  anim.SetFloat("moveY", 0.4f);
  anim.CrossFade("Walk", 0.2f);
  const std::array<double, 3> before = Weights(0.3f, 0.4f);
  ASSERT_GT(before[0], before[1]);  // "b0" is the heaviest: its "Lean" is the blend's event
  ASSERT_GT(before[0], before[2]);
  const double blendLength = before[0] * kLength[0] + before[1] * kLength[1] + before[2] * kLength[2];

  auto expectPose = [&](const Expected& e, int frame) {
    SCOPED_TRACE("frame " + std::to_string(frame));
    EXPECT_NEAR(skeleton.pose(BoneId::UpperArmR).rotation, e.arm, 1e-3);
    EXPECT_NEAR(skeleton.pose(BoneId::Head).rotation, e.head, 1e-3);
    EXPECT_NEAR(prop.transform().localPosition.x, e.propX, 1e-4);
    EXPECT_NEAR(prop.transform().localPosition.y, e.propY, 1e-4);
    EXPECT_NEAR(tint.color.r, e.red, 1e-4);
    EXPECT_NEAR(tint.color.g, e.green, 1e-4);
    EXPECT_NEAR(tint.color.b, e.blue, 1e-4);
    EXPECT_NEAR(tint.color.a, e.alpha, 1e-4);
  };

  // Until "Lean" the blend stands where it was set: its time runs by its weighted length.
  double tau = 0;
  int frame = 0;
  while (leaner.leans == 0 && frame < 9) {
    engine.StepFrames(1);
    ++frame;
    tau += 0.02 / blendLength;
    if (leaner.leans > 0) break;
    EXPECT_TRUE(anim.IsInTransition());
    EXPECT_NEAR(anim.NormalizedTime(), tau, 1e-5);
    expectPose(PoseAt(frame * 0.02 / 0.2, tau, before), frame);
  }
  ASSERT_EQ(leaner.leans, 1);
  ASSERT_TRUE(anim.IsInTransition());
  EXPECT_GE(tau, 0.101);  // the event's clip time was reached by the blend's own length

  // "Lean" moved the blend onto "b1" after the frame's time was taken: the pose of that same frame
  // is "b1"'s alone, and the time from then on runs by "b1"'s length.
  const std::array<double, 3> after = Weights(1, 0);
  EXPECT_NEAR(anim.NormalizedTime(), tau, 1e-5);
  expectPose(PoseAt(frame * 0.02 / 0.2, tau, after), frame);
  EXPECT_NEAR(skeleton.pose(BoneId::UpperArmR).rotation, (1 - frame * 0.1) * -100 + frame * 0.1 * -30, 1e-3);

  engine.StepFrames(1);
  ++frame;
  tau += 0.02 / kLength[1];
  EXPECT_NEAR(anim.NormalizedTime(), tau, 1e-5);
  expectPose(PoseAt(std::min(1.0, frame * 0.02 / 0.2), tau, after), frame);
  EXPECT_EQ(leaner.leans, 1);  // "b1" is the heaviest now, and it sends nothing

  // Back between the clips once the fade is over: the pose follows the new parameters at once.
  engine.StepFrames(10);
  frame += 10;
  tau += 10 * 0.02 / kLength[1];
  ASSERT_FALSE(anim.IsInTransition());
  anim.SetFloat("moveX", -0.5f);
  anim.SetFloat("moveY", 0.25f);
  const std::array<double, 3> moved = Weights(-0.5f, 0.25f);
  engine.StepFrames(1);
  ++frame;
  tau += 0.02 / (moved[0] * kLength[0] + moved[1] * kLength[1] + moved[2] * kLength[2]);
  EXPECT_NEAR(anim.NormalizedTime(), tau, 1e-5);
  expectPose(PoseAt(1, tau, moved), frame);
}

}  // namespace
}  // namespace vorlix
