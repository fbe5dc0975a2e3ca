/*
 * Checks the path from animation JSON to moving bones, changing objects and timed messages. Text
 * goes into an AnimationLibrary with AddText, Link resolves the names between poses, clips and
 * controllers, and a linked controller is handed to an Animator. Stepping the engine moves the
 * animator, which writes bone rotations to a StickSkeleton, drives child objects and sends clip
 * events to the components beside it. The animator tests share one small controller and depend on
 * the frame length: StepFrames advances in 0.02 s frames, while Step makes one frame of the given
 * length. The content tests need no engine and look at linking and its error texts.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/anim/AnimationLibrary.h"
#include "platform/anim/Animator.h"
#include "platform/anim/StickSkeleton.h"
#include "platform/core/Engine.h"
#include "platform/core/Paths.h"

namespace vorlix {
namespace {

// A small controller whose clip times sit between the 0.02 s frames, so a frame never lands on one.
constexpr const char* kTestAnims = R"({
  "poses": {"reach": {"upperArmR": -90, "lowerArmR": 0}},
  "clips": {
    "rest": {"length": 1, "bones": {"upperArmR": {"rotation": [[0, -170]]}}},
    "strike": {
      "length": 0.3,
      "frames": [{"time": 0, "upperArmR": -170}, {"time": 0.15, "pose": "reach"}, {"time": 0.3, "upperArmR": -170}],
      "events": [{"time": 0.131, "name": "Hit"}, {"time": 0.251, "name": "EndAttack"}]
    },
    "loop": {"length": 0.5, "events": [{"time": 0.101, "name": "Tick"}]},
    "low": {"length": 1, "bones": {"upperArmR": {"rotation": [[0, -100]]}}},
    "high": {"length": 1, "bones": {"upperArmR": {"rotation": [[0, -20]]}, "head": {"rotation": [[0, 30]]}}},
    "grow": {
      "length": 0.4,
      "objects": {"Child": {"scale": [[0, 0], [0.4, 2]], "alpha": [[0, 1], [0.4, 0]], "active": [[0, 1], [0.31, 0]],
                            "rotation": {"interpolation": "stepped", "keys": [[0, 10], [0.3, 50]]}},
                  "Missing": {"rotation": [[0, 90]]}}
    }
  },
  "controllers": {
    "test": {
      "parameters": {"go": "bool", "count": "int", "amount": {"type": "float", "default": 0.25}, "fire": "trigger"},
      "layers": [
        {
          "name": "Base",
          "default": "Rest",
          "states": {
            "Rest": {"clip": "rest", "loop": true},
            "Strike": {"clip": "strike"},
            "Loop": {"clip": "loop", "loop": true},
            "Low": {"clip": "low", "loop": true},
            "High": {"clip": "high", "loop": true},
            "Grow": {"clip": "grow"}
          },
          "transitions": [
            {"from": "any", "to": "Strike", "when": ["fire"]},
            {"from": "Rest", "to": "Loop", "when": ["go"]},
            {"from": "Loop", "to": "Rest", "when": ["count > 2", "!go"]},
            {"from": "Strike", "to": "Rest", "exitTime": 1}
          ]
        },
        {
          "name": "Upper",
          "weight": 0,
          "default": "Raised",
          "states": {"Raised": {"clip": "high", "loop": true}}
        }
      ]
    }
  }
})";

struct MessageLog : Component {
  std::vector<std::string> names;
  std::vector<long long> frames;
  void OnMessage(std::string_view name) override {
    names.emplace_back(name);
    frames.push_back(engine().time().frameCount);
  }
  int CountOf(std::string_view name) const {
    int n = 0;
    for (const auto& s : names) n += s == name;
    return n;
  }
};

struct TintProbe : Component, Tintable {
  Color color{1, 1, 1, 1};
  Color GetColor() const override { return color; }
  void SetColor(Color c) override { color = c; }
};

class AnimatorTest : public ::testing::Test {
 protected:
  // A scene must be active before MakeFighter can create objects in it, and Link must follow
  // AddText, since the tests ask the library for linked controllers.
  AnimatorTest() {
    engine.RegisterScene("S", [](Scene&) {});
    engine.LoadSceneNow("S");
    library.AddText(kTestAnims, "test_anims.json");
    library.Link();
  }

  /// An object with a skeleton, a message log and an animator on the test controller.
  Animator& MakeFighter(const std::string& controller = "test") {
    // skeleton and messages are pointed at the newest object. A test that calls this again keeps
    // its earlier fighters in the scene, but they report to their own logs and no longer affect
    // the counts.
    GameObject& obj = engine.activeScene()->Create("Model");
    skeleton = &obj.AddComponent<StickSkeleton>();
    messages = &obj.AddComponent<MessageLog>();
    Animator& anim = obj.AddComponent<Animator>();
    anim.SetController(library.Controller(controller));
    return anim;
  }

  /// Steps single frames until `pred` holds; returns the frames it took, or -1 after `limit`.
  int FramesUntil(const std::function<bool()>& pred, int limit = 500) {
    // Steps before it tests, so a condition that already holds still costs one frame and returns
    // 1. The count starts at the call, not at the clip's beginning.
    for (int i = 1; i <= limit; ++i) {
      engine.StepFrames(1);
      if (pred()) return i;
    }
    return -1;
  }

  Engine engine{EngineConfig::Headless()};
  AnimationLibrary library;
  StickSkeleton* skeleton = nullptr;
  MessageLog* messages = nullptr;
};

TEST_F(AnimatorTest, EventsFireAtTheirClipTimeInGameOrRealTime) {
  struct Case {
    float timeScale;
    AnimatorUpdateMode mode;
    int hitFrame;  // first frame whose time reaches 0.131 s of animation
    int endFrame;  // ... 0.251 s
  } cases[] = {
      {1.f, AnimatorUpdateMode::Normal, 7, 13},       {0.5f, AnimatorUpdateMode::Normal, 14, 26},
      {0.25f, AnimatorUpdateMode::Normal, 27, 51},    {0.5f, AnimatorUpdateMode::UnscaledTime, 7, 13},
      {0.f, AnimatorUpdateMode::UnscaledTime, 7, 13},
  };
  // The expected frame is the event time divided by the animation time per frame, rounded up. At
  // full speed 0.131 / 0.02 = 6.55 gives 7 and 0.251 / 0.02 = 12.55 gives 13; at half speed 0.131
  // / 0.01 = 13.1 gives 14. Unscaled time ignores the scale, so even a stopped game plays the clip
  // at full speed.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "timeScale " << c.timeScale << " mode " << static_cast<int>(c.mode));
    Animator& anim = MakeFighter();
    anim.updateMode = c.mode;
    engine.time().timeScale = c.timeScale;
    anim.Play("Strike");
    EXPECT_EQ(FramesUntil([&] { return messages->CountOf("Hit") > 0; }), c.hitFrame);
    EXPECT_EQ(FramesUntil([&] { return messages->CountOf("EndAttack") > 0; }), c.endFrame - c.hitFrame);
    engine.StepFrames(60);
    EXPECT_EQ(messages->CountOf("Hit"), 1);
    EXPECT_EQ(messages->CountOf("EndAttack"), 1);
    engine.time().timeScale = 1;
  }
}

TEST_F(AnimatorTest, AFrameThatJumpsOverEventsFiresEachPassInOrder) {
  Animator& anim = MakeFighter();
  anim.Play("Strike");
  engine.Step(0.5f);  // one long frame over both events of the strike
  EXPECT_EQ(messages->names, (std::vector<std::string>{"Hit", "EndAttack"}));

  messages->names.clear();
  anim.Play("Loop");
  engine.Step(1.3f);  // passes 0.101, 0.601 and 1.101 of a 0.5 s loop
  EXPECT_EQ(messages->CountOf("Tick"), 3);
  // The loop is now at 1.32 s and its next tick is due at 1.601 s, so a fourth one here would be a
  // repeat.
  engine.Step(0.02f);
  EXPECT_EQ(messages->CountOf("Tick"), 3);
}

TEST_F(AnimatorTest, PlayFromANormalisedTimeSkipsEarlierEvents) {
  Animator& anim = MakeFighter();
  // Half of 0.3 s is 0.15 s: the hit at 0.131 s lies behind the start and is not made up for,
  // while the end at 0.251 s is still to come.
  anim.Play("Strike", 0, 0.5f);
  EXPECT_TRUE(anim.IsInState("Strike"));
  EXPECT_FLOAT_EQ(anim.NormalizedTime(), 0.5f);
  engine.StepFrames(20);
  EXPECT_EQ(messages->names, std::vector<std::string>{"EndAttack"});

  // Playing again from the start brings the impact back; restarting past it does not.
  messages->names.clear();
  anim.Play(Animator::StringToHash("Strike"));
  // Four frames reach 0.08 s, short of the hit, and the restart at 0.27 s is past it, so neither
  // pass may fire it.
  engine.StepFrames(4);
  anim.Play("Strike", 0, 0.9f);
  engine.StepFrames(20);
  EXPECT_EQ(messages->CountOf("Hit"), 0);
}

TEST_F(AnimatorTest, TransitionsFollowParametersTriggersAndExitTime) {
  Animator& anim = MakeFighter();
  const int go = anim.ParamId("go"), count = anim.ParamId("count"), fire = anim.ParamId("fire");
  ASSERT_GE(go, 0);
  EXPECT_FLOAT_EQ(anim.GetFloat("amount"), 0.25f);  // authored default

  anim.SetBool(go, true);
  engine.StepFrames(1);
  EXPECT_TRUE(anim.IsInState("Loop"));

  // Both conditions of Loop -> Rest must hold.
  anim.SetInteger(count, 2);
  // count sits on the boundary here: go is off, but count > 2 is strict, so the layer stays in
  // Loop until count is 3.
  anim.SetBool(go, false);
  engine.StepFrames(2);
  EXPECT_TRUE(anim.IsInState("Loop"));
  anim.SetInteger(count, 3);
  engine.StepFrames(1);
  EXPECT_TRUE(anim.IsInState("Rest"));

  // A trigger takes the any-state transition from wherever the layer is, and is used up by it.
  anim.SetInteger(count, 0);
  anim.SetBool(go, true);
  engine.StepFrames(1);
  ASSERT_TRUE(anim.IsInState("Loop"));
  anim.SetTrigger(fire);
  engine.StepFrames(1);
  EXPECT_TRUE(anim.IsInState("Strike"));
  EXPECT_FALSE(anim.GetBool(fire));

  // Exit time: back to Rest once the 0.3 s strike is over (15 frames, give or take rounding), not before.
  anim.SetBool(go, false);
  // The strike was entered on the frame before go was cleared, so 14 frames bring it to about 0.28
  // s and two more to 0.32 s, either side of its 0.3 s. With go still on, Rest could lead straight
  // on to Loop.
  engine.StepFrames(14);
  EXPECT_TRUE(anim.IsInState("Strike"));
  engine.StepFrames(2);
  EXPECT_TRUE(anim.IsInState("Rest"));
}

TEST_F(AnimatorTest, ATriggerNoTransitionCanTakeWaitsUntilOneCan) {
  Animator& anim = MakeFighter();
  anim.Play("Strike");
  engine.StepFrames(2);
  anim.SetTrigger("fire");  // no way from Strike into Strike: it stays set
  engine.StepFrames(5);
  EXPECT_TRUE(anim.GetBool("fire"));
  // The strike ends at 0.3 s, the layer goes to Rest, and the waiting trigger brings it straight back.
  engine.StepFrames(10);
  EXPECT_TRUE(anim.IsInState("Strike"));
  // Less than 0.2 of the clip is less than 0.06 s, so this is a new pass and not the first one
  // held at its end.
  EXPECT_LT(anim.NormalizedTime(), 0.2f);
  EXPECT_FALSE(anim.GetBool("fire"));

  anim.SetTrigger("fire");
  // Cleared before a frame passes, so no transition sees the trigger; 0.6 s later the strike has
  // run out and Rest has not been left again.
  anim.ResetTrigger("fire");
  engine.StepFrames(30);
  EXPECT_TRUE(anim.IsInState("Rest"));
}

TEST_F(AnimatorTest, CrossFadesAndLayersBlendTheBonePose) {
  Animator& anim = MakeFighter();
  anim.Play("Low");
  engine.StepFrames(1);
  EXPECT_FLOAT_EQ(skeleton->pose(BoneId::UpperArmR).rotation, -100);
  EXPECT_FLOAT_EQ(skeleton->pose(BoneId::Head).rotation, StickSkeleton::SetupRotation(BoneId::Head));

  anim.CrossFade("High", 0.2f);
  engine.StepFrames(5);  // half-way through the fade
  EXPECT_TRUE(anim.IsInTransition());
  EXPECT_NEAR(skeleton->pose(BoneId::UpperArmR).rotation, -60, 0.5f);
  EXPECT_NEAR(skeleton->pose(BoneId::Head).rotation, 15, 0.5f);  // only High drives it: half its value
  engine.StepFrames(6);
  EXPECT_FALSE(anim.IsInTransition());
  EXPECT_FLOAT_EQ(skeleton->pose(BoneId::UpperArmR).rotation, -20);

  // Fading back before the fade is over turns it around where it stands, without a jump.
  anim.Play("Low");
  anim.CrossFade("High", 0.2f);
  engine.StepFrames(5);
  const float halfway = skeleton->pose(BoneId::UpperArmR).rotation;
  anim.CrossFade("Low", 0.2f);
  engine.StepFrames(1);
  // A frame is a tenth of the fade and the arm's two ends are 80 degrees apart, so one frame moves
  // it 8 degrees back towards Low. The way back takes as long as the way out did, 0.1 s, so the
  // six frames stepped here are enough.
  EXPECT_NEAR(skeleton->pose(BoneId::UpperArmR).rotation, halfway - 8, 0.5f);
  engine.StepFrames(5);
  EXPECT_FALSE(anim.IsInTransition());
  EXPECT_TRUE(anim.IsInState("Low"));

  anim.Play("Low");
  anim.SetLayerWeight(1, 0.25f);
  engine.StepFrames(1);
  // The upper layer plays High at a quarter weight over Low: -100 + 0.25 * 80 = -80 for the arm
  // and 0.25 * 30 = 7.5 for the head. Its authored weight of 0 keeps it out of the results above.
  EXPECT_NEAR(skeleton->pose(BoneId::UpperArmR).rotation, -80, 1e-3f);
  EXPECT_NEAR(skeleton->pose(BoneId::Head).rotation, 7.5f, 1e-3f);
}

TEST_F(AnimatorTest, ObjectClipsDriveAChildsScaleAlphaAndActiveFlag) {
  engine.log().StartCapture();
  Animator& anim = MakeFighter();
  GameObject& child = engine.activeScene()->Create("Child", &anim.gameObject());
  auto& tint = child.AddComponent<TintProbe>();
  // The child was created after the controller was set, so the animator has to look up the objects
  // its clips name once more to find it.
  anim.Rebind();
  anim.Play("Grow");
  engine.StepFrames(10);  // 0.2 s of 0.4
  EXPECT_NEAR(child.transform().localScale.x, 1.f, 1e-3f);
  EXPECT_NEAR(child.transform().localScale.y, 1.f, 1e-3f);
  EXPECT_NEAR(tint.color.a, 0.5f, 1e-3f);
  EXPECT_FLOAT_EQ(tint.color.r, 1.f);                        // alpha curves leave the colour alone
  EXPECT_FLOAT_EQ(child.transform().localRotation.z, 10.f);  // a stepped curve holds until its next key
  EXPECT_TRUE(child.activeSelf());
  engine.StepFrames(6);  // 0.32 s: past the switch-off key
  EXPECT_FALSE(child.activeSelf());
  EXPECT_FLOAT_EQ(child.transform().localRotation.z, 50.f);
  EXPECT_TRUE(engine.log().Contains("no object at \"Missing\""));
}

TEST_F(AnimatorTest, EventHandlersMayReplayTheAnimator) {
  struct Replayer : Component {
    Animator* anim = nullptr;
    int hits = 0;
    void OnMessage(std::string_view name) override {
      if (name == "Hit" && ++hits == 1) anim->Play("Loop");
    }
  };
  Animator& anim = MakeFighter();
  auto& r = anim.gameObject().AddComponent<Replayer>();
  r.anim = &anim;
  anim.Play("Strike");
  engine.Step(0.5f);  // the Hit handler switches to Loop: the strike's EndAttack must not follow
  // Loop's Tick is missing too: the new state starts at 0 and does not use up the rest of the long
  // frame.
  EXPECT_EQ(messages->names, std::vector<std::string>{"Hit"});
  EXPECT_TRUE(anim.IsInState("Loop"));
}

TEST_F(AnimatorTest, UnknownNamesAreLoggedAndIgnored) {
  engine.log().StartCapture();
  Animator& anim = MakeFighter();
  anim.SetBool("nope", true);
  // A value of the wrong type is dropped, not converted: 2 would otherwise have turned go on, and
  // the bool must stay false.
  anim.SetFloat("go", 2.f);  // a bool
  anim.Play("Nowhere");
  EXPECT_TRUE(engine.log().Contains("no parameter \"nope\""));
  EXPECT_TRUE(engine.log().Contains("parameter \"go\" has another type"));
  EXPECT_TRUE(engine.log().Contains("no state \"Nowhere\""));
  EXPECT_FALSE(anim.GetBool("go"));
  EXPECT_TRUE(anim.IsInState("Rest"));
  EXPECT_EQ(anim.ParamId("nope"), -1);
}

// Returns the text of the first fault. Both AddText and Link sit in the try block, as a fault may
// show while reading or while joining up the names. If nothing is thrown, the fixed text matches
// no expected message, so the case fails with readable output.
std::string LinkError(const std::string& text) {
  try {
    AnimationLibrary lib;
    lib.AddText(text, "bad.json");
    lib.Link();
  } catch (const ContentError& e) {
    return e.what();
  }
  return "no error";
}

TEST(AnimationContent, ErrorsNameTheFileThePathAndTheFault) {
  const std::string layer =
      R"("layers": [{"name": "B", "default": "S", "states": {"S": {"clip": "c"}}, "transitions": [%T%]}])";
  // Builds a document that is sound apart from the transitions or parameters passed in, so the
  // fault under test stands alone. The %T% mark is replaced in a copy because the template serves
  // several cases.
  auto controller = [&](const std::string& transitions, const std::string& params = R"({"go": "bool"})") {
    std::string l = layer;
    l.replace(l.find("%T%"), 3, transitions);
    return R"({"clips": {"c": {"length": 1}}, "controllers": {"k": {"parameters": )" + params + ", " + l +
           "}}}";
  };
  struct Case {
    std::string text;
    std::string message;
  } cases[] = {
      {R"({"clips": {"a": {"length": 1, "lenght": 2}}})", "bad.json: /clips/a: unknown key \"lenght\""},
      {R"({"clips": {"a": {"length": "long"}}})", "bad.json: /clips/a/length: expected a number"},
      {R"({"clips": {"a": {"length": 1, "frames": [{"time": 0, "elbow": 3}]}}})",
       "bad.json: /clips/a/frames/0: unknown bone \"elbow\""},
      {R"({"clips": {"a": {"length": 1, "frames": [{"time": 0.5}, {"time": 0.2}]}}})",
       "bad.json: /clips/a/frames/1: times must increase"},
      {R"({"clips": {"a": {"length": 1, "frames": [{"time": 0, "pose": "zen"}]}}})",
       "bad.json: /clips/a/frames/0: unknown pose \"zen\""},
      {R"({"clips": {"a": {"length": 1, "objects": {".": {"size": [[0, 1]]}}}}})",
       "bad.json: /clips/a/objects/.: unknown property \"size\""},
      {R"({"clips": {"a": {"length": 1, "objects": {".": {"position": [[0, 1]]}}}}})",
       "bad.json: /clips/a/objects/./position/0: expected a time and 2 value(s)"},
      {R"({"clips": {"a": {"length": 1, "events": [{"time": 2, "name": "Hit"}]}}})",
       "bad.json: /clips/a/events/0: event time is outside the clip"},
      {R"({"controllers": {"k": {"layers": [{"name": "B", "default": "S", "states": {"S": {"clip": "gone"}}}]}}})",
       "bad.json: /controllers/k/layers/0/states/S: unknown clip \"gone\""},
      {controller(R"({"from": "S", "to": "S", "when": ["goo"]})"),
       "bad.json: /controllers/k/layers/0/transitions/0/when/0: unknown parameter \"goo\""},
      {controller(R"({"from": "S", "to": "T", "when": ["go"]})"),
       "bad.json: /controllers/k/layers/0/transitions/0: unknown state \"T\" in layer \"B\""},
      {controller(R"({"from": "S", "to": "S"})"),
       "bad.json: /controllers/k/layers/0/transitions/0: a transition needs conditions"},
      {controller(R"({"from": "S", "to": "S", "when": ["go > 1"]})"),
       "only int and float parameters compare with numbers"},
      {controller("", R"({"go": "boolean"})"), "bad.json: /controllers/k/parameters: parameter type must be"},
      {R"({"clip": {}})", "bad.json: /: unknown key \"clip\""},
  };
  for (const Case& c : cases) {
    const std::string error = LinkError(c.text);
    // Looks for a part of the message, so a row may leave out the file and path or the end of a
    // long text. List positions in the paths count from 0: /frames/1 is the second frame.
    EXPECT_NE(error.find(c.message), std::string::npos) << "got: " << error << "\nfor: " << c.text;
  }
}

TEST(AnimationContent, ClipsAndControllersAreSharedAcrossFiles) {
  AnimationLibrary lib;
  lib.AddText(R"({"poses": {"p": {"spine": 10}}})", "poses.json");
  lib.AddText(R"({"clips": {"c": {"length": 1, "frames": [{"time": 0, "pose": "p"}]}}})", "clips.json");
  lib.AddText(
      R"({"controllers": {"k": {"layers": [{"name": "B", "default": "S", "states": {"S": {"clip": "c"}}}]}}})",
      "ctrl.json");
  // The three files refer to each other by name: the controller to clip c, and the clip to pose p.
  // After this call those references hold across files.
  lib.Link();
  EXPECT_EQ(lib.Controller("k")->layers[0].states[0].name, "S");
  EXPECT_NE(lib.FindClip("c"), nullptr);

  const std::string twice = [] {
    try {
      AnimationLibrary l;
      l.AddText(R"({"clips": {"c": {"length": 1}}})", "one.json");
      l.AddText(R"({"clips": {"c": {"length": 1}}})", "two.json");
      l.Link();
    } catch (const ContentError& e) {
      return std::string(e.what());
    }
    return std::string("no error");
  }();
  // A second definition is a fault even when it is identical, and the message names the later file
  // first and then the one that already holds the name.
  EXPECT_EQ(twice, "two.json: /clips: clip \"c\" is already defined in one.json");
}

}  // namespace
}  // namespace vorlix
