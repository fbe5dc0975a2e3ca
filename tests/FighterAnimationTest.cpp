// The authored fighter animations: the game's names, the strike events, and poses that read as
// the moves they stand for.
#include <gtest/gtest.h>

#include <algorithm>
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

// The function-local static loads the directory on the first call and keeps it until the process
// ends, so the fixture and all tests read one const library instead of parsing the files for each
// test.
const AnimationLibrary& Content() {
  static const AnimationLibrary lib = AnimationLibrary::LoadDir(ContentDir() / "anims");
  return lib;
}

// Keeps the messages sent to its object in order of arrival. Each name is copied into an owned
// string, because the view passed in need not outlive the call.
struct MessageLog : Component {
  std::vector<std::string> names;
  void OnMessage(std::string_view name) override { names.emplace_back(name); }
};

// Puts skeleton, message log and animator on one object in an otherwise empty scene: the animator
// poses the skeleton, and the events of its clips arrive in the log as messages. Each test gets a
// new engine and so starts with default parameters.
class FighterAnimation : public ::testing::Test {
 protected:
  FighterAnimation() {
    engine.RegisterScene("S", [](Scene&) {});
    engine.LoadSceneNow("S");
    GameObject& model = engine.activeScene()->Create("Model");
    skeleton = &model.AddComponent<StickSkeleton>();
    messages = &model.AddComponent<MessageLog>();
    anim = &model.AddComponent<Animator>();
    anim->SetController(Content().Controller("fighter"));
  }

  /// The pose of `state` at normalised time `t`, held still.
  void PoseAt(std::string_view state, float t) {
    // With speed 0 the clip does not advance, so the frame stepped below shows the pose at exactly
    // t. The speed stays 0 afterwards, so a test that needs running clips must not call this
    // first.
    anim->speed = 0;
    anim->Play(state, 0, t);
    engine.StepFrames(1);
    // The stepped frame also evaluates transitions, so a state that depends on a parameter may
    // already have been left. A failed ASSERT returns from this helper only; the calling test goes
    // on to its own checks.
    ASSERT_TRUE(anim->IsInState(state)) << state << " became " << anim->CurrentStateName();
  }
  // Picks a point along the bone: the tests read 0 as its root end, 0.5 as its middle and 1, the
  // default, as its tip.
  Vector2 At(BoneId b, float along = 1) const { return skeleton->BoneLocalPosition(b, along); }

  // The pointers below refer to components of this engine's scene. They own nothing and hold only
  // as long as that scene stays loaded.
  Engine engine{EngineConfig::Headless()};
  StickSkeleton* skeleton;
  MessageLog* messages;
  Animator* anim;
};

TEST_F(FighterAnimation, ControllerUsesTheGamesParameterAndStateNames) {
  const AnimatorController& c = *Content().Controller("fighter");
  const std::pair<const char*, ParamType> params[] = {
      {"isGround", ParamType::Bool},  {"isMove", ParamType::Bool},     {"isBuff", ParamType::Bool},
      {"isShield", ParamType::Bool},  {"isFight", ParamType::Bool},    {"attackCount", ParamType::Int},
      {"moveX", ParamType::Float},    {"moveY", ParamType::Float},     {"hitNumb", ParamType::Float},
      {"isHit", ParamType::Trigger},  {"isDeath", ParamType::Trigger}, {"skill1", ParamType::Trigger},
      {"skill2", ParamType::Trigger}, {"skill3", ParamType::Trigger},  {"skill4", ParamType::Trigger},
      {"skill5", ParamType::Trigger}};
  // The loop below proves only that the listed names exist. Comparing the count with the 16
  // entries also catches an extra parameter, so a parameter added to the controller needs an entry
  // here.
  EXPECT_EQ(c.parameters.size(), std::size(params));
  for (const auto& [name, type] : params) {
    const int i = c.ParamIndex(name);
    // Stops before an index of -1 is cast to a huge unsigned value and used on the vector.
    ASSERT_GE(i, 0) << name;
    EXPECT_EQ(c.parameters[static_cast<std::size_t>(i)].type, type) << name;
  }
  // States are checked for presence on layer 0 only; unlike the parameters, further states are
  // allowed.
  for (const char* state :
       {"Atk_Combo_0", "Atk_Combo_1", "Atk_Combo_2", "Atk_Combo_3", "Atk_Combo_4", "Shield", "BackToNormal",
        "Teleport_Attack", "SolarFlash", "piccolo_skill4", "normal_ultimate", "Explosion",
        "piccolo_skill5_start", "piccolo_skill5_end", "Tele", "Jump", "Jump_End"})
    EXPECT_GE(c.StateIndex(0, state), 0) << state;

  const std::pair<const char*, std::vector<const char*>> others[] = {{"countdown", {"countdown"}},
                                                                     {"combo", {"combo"}},
                                                                     {"ko", {"KO_DropIn"}},
                                                                     {"popup", {"Show", "Hide"}},
                                                                     {"stand", {"Change"}}};
  for (const auto& [name, states] : others)
    for (const char* s : states)
      EXPECT_GE(Content().Controller(name)->StateIndex(0, s), 0) << name << " " << s;
}

TEST_F(FighterAnimation, StrikesAreShortWithTheImpactNearTheMiddle) {
  const AnimatorController& c = *Content().Controller("fighter");
  for (int i = 0; i < 5; ++i) {
    const std::string state = "Atk_Combo_" + std::to_string(i);
    const StateDef& s = c.layers[0].states[static_cast<std::size_t>(c.StateIndex(0, state))];
    // A state stores an index into the controller's clip table, not the clip itself.
    const AnimationClip& clip = *c.clips[static_cast<std::size_t>(s.clip)].clip;
    EXPECT_GE(clip.length, 0.25f) << state;
    EXPECT_LE(clip.length, 0.35f) << state;
    ASSERT_EQ(clip.events.size(), 2u) << state;
    EXPECT_EQ(clip.events[0].name, "Hit");
    // The impact must fall between 0.40 and 0.50 of the clip: in a clip of 0.3 s, from 0.12 to
    // 0.15 s.
    EXPECT_NEAR(clip.events[0].time / clip.length, 0.45f, 0.05f) << state;
    EXPECT_EQ(clip.events[1].name, "EndAttack");
    EXPECT_GT(clip.events[1].time / clip.length, 0.75f) << state;
  }
}

TEST_F(FighterAnimation, EveryStrikeSendsItsEventsAndReturnsToIdle) {
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    // One animator and one log serve all five strikes, so the names left by the previous strike
    // must go first.
    messages->names.clear();
    anim->Play(Animator::StringToHash("Atk_Combo_" + std::to_string(i)));
    engine.StepFrames(30);
    // Comparing the whole list rejects a missing, repeated or swapped event, not just an absent
    // name.
    EXPECT_EQ(messages->names, (std::vector<std::string>{"Hit", "EndAttack"}));
    EXPECT_TRUE(anim->IsInState("Idle"));
  }
}

TEST_F(FighterAnimation, GameParametersDriveTheStates) {
  // The steps share one animator, so each starts from the state and parameters the one before it
  // left. They cannot be reordered or run alone.
  struct Step {
    std::function<void(Animator&)> act;
    int frames;
    std::string expected;
  } steps[] = {
      {[](Animator& a) { a.SetBool("isMove", true); }, 2, "Fly"},
      {[](Animator& a) { a.SetBool("isMove", false); }, 12, "Idle"},  // once the fade into Fly is over
      {[](Animator& a) { a.SetBool("isBuff", true); }, 12, "Charge"},
      {[](Animator& a) { a.SetBool("isBuff", false); }, 12, "Idle"},
      {[](Animator& a) {
         // The parameter is set along with Play and stays true through both hits below, until the
         // step that clears it and expects Idle.
         a.SetBool("isShield", true);
         a.Play("Shield");
       },
       2, "Shield"},
      {[](Animator& a) {
         // The number chooses the reaction, 1 for Hit1 and 0 for Hit0, and is written before the
         // trigger so that it is in place when the next frame acts on it.
         a.SetFloat("hitNumb", 1);
         a.SetTrigger("isHit");
       },
       2, "Hit1"},
      {[](Animator& a) {
         // Hit1 is still the current state here, so this also shows that a new hit replaces a
         // running reaction within two frames.
         a.SetFloat("hitNumb", 0);
         a.SetTrigger("isHit");
       },
       2, "Hit0"},
      {[](Animator& a) { a.SetBool("isShield", false); }, 30, "Idle"},
      {[](Animator& a) { a.SetTrigger("skill2"); }, 2, "Skill2"},
      {[](Animator&) {}, 50, "Idle"},
      {[](Animator& a) { a.SetTrigger("skill5"); }, 2, "Skill5"},
      {[](Animator& a) { a.SetTrigger("isDeath"); }, 2, "Death"},
      {[](Animator&) {}, 60, "Death"},  // lies there until it touches the ground
      {[](Animator& a) { a.SetBool("isGround", true); }, 2, "Dead"},
      {[](Animator& a) { a.Play("BackToNormal"); }, 2, "BackToNormal"},
      {[](Animator&) {}, 30, "Idle"},
  };
  for (const Step& s : steps) {
    s.act(*anim);
    engine.StepFrames(s.frames);
    EXPECT_EQ(anim->CurrentStateName(), s.expected);
  }
}

TEST_F(FighterAnimation, ASkillAskedForMidStrikeWaitsForTheStrikesEvents) {
  anim->Play("Atk_Combo_2");
  // A few frames put the request inside the strike, so the full event list below shows that the
  // skill did not cut it off.
  engine.StepFrames(3);
  anim->SetTrigger("skill1");
  engine.StepFrames(30);
  EXPECT_EQ(messages->names, (std::vector<std::string>{"Hit", "EndAttack"}));
  // Either state passes, since the skill may already have played out within the 30 frames.
  EXPECT_TRUE(anim->IsInState("Skill1") || anim->IsInState("Idle")) << anim->CurrentStateName();
  // A trigger reads as true while it is pending; false means the request was used up and cannot
  // fire later.
  EXPECT_FALSE(anim->GetBool("skill1"));
}

TEST_F(FighterAnimation, PosesReadAsTheMoves) {
  PoseAt("Idle", 0);
  // The idle measurements are copied now because each later PoseAt overwrites the skeleton; they
  // are the baseline for the reach, hit and crouch checks.
  const Vector2 idleHand = At(BoneId::HandR), idleHead = At(BoneId::Head, 0.5f),
                idleHips = At(BoneId::Hips, 0);
  // Evaluated on every call, so reach is measured from where the spine's tip is in the current
  // pose, even when the move leans the body.
  auto shoulder = [&] { return At(BoneId::Spine); };
  auto hitTime = [&](const char* state) {
    const AnimatorController& c = *Content().Controller("fighter");
    const StateDef& s = c.layers[0].states[static_cast<std::size_t>(c.StateIndex(0, state))];
    const AnimationClip& clip = *c.clips[static_cast<std::size_t>(s.clip)].clip;
    // Taking the impact from the clip's first event, as a fraction of its length, keeps the pose
    // checks on the impact when a clip is retimed.
    return clip.events[0].time / clip.length;
  };

  PoseAt("Atk_Combo_0", hitTime("Atk_Combo_0"));
  const float jabReach = At(BoneId::HandR).x;
  EXPECT_GT(jabReach - shoulder().x, 0.5f) << "the jab reaches out";
  EXPECT_GT(jabReach - idleHand.x, 0.25f);

  PoseAt("Atk_Combo_1", hitTime("Atk_Combo_1"));
  EXPECT_GT(At(BoneId::HandL).x - shoulder().x, 0.5f) << "the cross reaches out with the other hand";

  PoseAt("Atk_Combo_2", hitTime("Atk_Combo_2"));
  EXPECT_GT(At(BoneId::FootR, 0).y, At(BoneId::Hips, 0).y - 0.15f) << "the kick lifts the leg to the hips";
  EXPECT_GT(At(BoneId::FootR, 0).x, 0.6f);

  PoseAt("Atk_Combo_3", hitTime("Atk_Combo_3"));
  EXPECT_GT(At(BoneId::UpperLegR).y, At(BoneId::Hips, 0).y) << "the knee rises above the hips";

  PoseAt("Atk_Combo_4", hitTime("Atk_Combo_4"));
  // Either hand may deliver the finisher, so the farther one counts.
  EXPECT_GT(std::max(At(BoneId::HandR).x, At(BoneId::HandL).x), jabReach + 0.15f) << "the finisher is big";

  PoseAt("Hit0", 0.3f);
  EXPECT_LT(At(BoneId::Head, 0.5f).x, idleHead.x - 0.1f) << "a hit to the head throws it back";
  PoseAt("Hit1", 0.3f);
  EXPECT_LT(At(BoneId::Head, 0.5f).y, idleHead.y - 0.1f) << "a hit to the body doubles the fighter over";

  PoseAt("Death", 1);
  EXPECT_LT(At(BoneId::Head, 0.5f).y, -0.5f) << "the dead fighter lies on the ground";
  // A low head alone could be a deep bow; hips at nearly the same height mean the body is level.
  EXPECT_NEAR(At(BoneId::Head, 0.5f).y, At(BoneId::Hips, 0).y, 0.25f);

  // Charge holds only while isBuff is true. Without it the frame stepped in PoseAt could start the
  // way back to Idle. It is cleared afterwards so that it does not affect the next poses.
  anim->SetBool("isBuff", true);
  PoseAt("Charge", 0);
  EXPECT_LT(At(BoneId::Hips, 0).y, idleHips.y - 0.1f) << "charging crouches";
  EXPECT_LT(At(BoneId::HandR).y, shoulder().y - 0.4f) << "with the arms down";
  EXPECT_GT(At(BoneId::HandR).x - At(BoneId::HandL).x, 0.3f) << "and out";
  anim->SetBool("isBuff", false);

  anim->SetBool("isShield", true);
  PoseAt("Shield", 0);
  for (BoneId hand : {BoneId::HandR, BoneId::HandL}) {
    EXPECT_GT(At(hand).x, shoulder().x + 0.05f) << "the shield arms are in front";
    EXPECT_GT(At(hand).y, shoulder().y - 0.1f) << "and up before the face";
  }
  anim->SetBool("isShield", false);

  PoseAt("normal_ultimate", 0.5f);
  for (BoneId hand : {BoneId::HandR, BoneId::HandL}) {
    EXPECT_GT(At(hand).x - shoulder().x, 0.45f) << "the beam pose pushes both hands forward";
    EXPECT_NEAR(At(hand).y, shoulder().y, 0.2f);
  }

  PoseAt("Skill5", 0.5f);
  // The lower of the two hands is compared, so both must be above the head.
  EXPECT_GT(std::min(At(BoneId::HandR).y, At(BoneId::HandL).y), At(BoneId::Head).y)
      << "the big ball is held overhead";

  anim->SetBool("isMove", true);
  anim->SetFloat("moveX", 1);
  PoseAt("Fly", 0);
  EXPECT_GT(At(BoneId::Spine).x - At(BoneId::Spine, 0).x, 0.15f)
      << "flying toward the opponent leans forward";
  anim->SetFloat("moveX", -1);
  // The changed moveX reaches the skeleton only when a frame is stepped, so the same state is
  // posed again.
  PoseAt("Fly", 0);
  EXPECT_LT(At(BoneId::Spine).x - At(BoneId::Spine, 0).x, -0.05f) << "flying away leans back";
}

}  // namespace
}  // namespace vorlix
