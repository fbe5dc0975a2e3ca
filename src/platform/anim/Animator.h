#pragma once
// The animation state machine of an object: plays the states of an AnimatorController, moves
// between them by the authored transitions as its parameters change, blends cross-fades and
// layers, fires the clips' events as messages to its object, and writes the resulting pose onto
// the object's StickSkeleton and onto the objects below it that the clips name.
//
// Each frame a layer moves its states on, fires the events passed, then takes the first transition
// whose conditions hold (from any state first, then the state's own), even in the middle of a
// cross-fade: fading back to the state being left reverses the fade where it stands.
//
// It runs in Update (game time, or real time in UnscaledTime mode), after the components created
// before it; a frame's update allocates nothing. Parameters and states can be addressed by name
// or, in per-frame code, by an id resolved once (ParamId, StringToHash).
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/anim/AnimatorController.h"
#include "platform/core/Component.h"

namespace vorlix {

class StickSkeleton;
class Tintable;

enum class AnimatorUpdateMode { Normal, UnscaledTime };

class Animator : public Component {
 public:
  float speed = 1;  ///< playback factor of every layer (0 freezes the pose)
  AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;
  bool keepStateOnDisable = false;  ///< when false, enabling again restarts the default states

  Animator();
  ~Animator() override;

  /// Uses `controller`: parameters take their defaults, every layer starts its default state,
  /// and targets are looked up again before the next update.
  void SetController(std::shared_ptr<const AnimatorController> controller);
  const AnimatorController* controller() const { return controller_.get(); }
  /// Looks up the skeleton, the target objects and their Tintables again (after building children).
  void Rebind();

  // ---- parameters ----
  /// The id of parameter `name` for the id-based setters, or -1.
  int ParamId(std::string_view name) const;
  void SetBool(int id, bool value);
  void SetInteger(int id, int value);
  void SetFloat(int id, float value);
  /// Sets a trigger; it stays set until a transition that tests it is taken, or ResetTrigger.
  void SetTrigger(int id);
  void ResetTrigger(int id);
  bool GetBool(int id) const;
  int GetInteger(int id) const;
  float GetFloat(int id) const;
  // By name: an unknown name or a parameter of another type is logged and ignored.
  void SetBool(std::string_view name, bool value) { SetBool(NamedParam(name, ParamType::Bool), value); }
  void SetInteger(std::string_view name, int value) { SetInteger(NamedParam(name, ParamType::Int), value); }
  void SetFloat(std::string_view name, float value) { SetFloat(NamedParam(name, ParamType::Float), value); }
  void SetTrigger(std::string_view name) { SetTrigger(NamedParam(name, ParamType::Trigger)); }
  void ResetTrigger(std::string_view name) { ResetTrigger(NamedParam(name, ParamType::Trigger)); }
  bool GetBool(std::string_view name) const { return GetBool(ParamId(name)); }
  int GetInteger(std::string_view name) const { return GetInteger(ParamId(name)); }
  float GetFloat(std::string_view name) const { return GetFloat(ParamId(name)); }

  // ---- playing states ----
  /// Plays `state` from `normalizedTime` now (layer -1: the first layer that has it); events
  /// before that time do not fire. An unknown state is logged and ignored.
  void Play(std::string_view state, int layer = -1, float normalizedTime = 0);
  /// Play by the state's hash (StringToHash of its name).
  void Play(int stateHash, int layer = -1, float normalizedTime = 0);
  /// Blends from the current state into `state` over `seconds`, `state` starting at `normalizedTime`.
  void CrossFade(std::string_view state, float seconds, int layer = -1, float normalizedTime = 0);
  void CrossFade(int stateHash, float seconds, int layer = -1, float normalizedTime = 0);
  /// CrossFade whose duration is a fraction of the current state's length.
  void CrossFadeNormalized(std::string_view state, float fraction, int layer = -1, float normalizedTime = 0);

  int layerCount() const { return static_cast<int>(layers_.size()); }
  /// The weight of `layer` (0 to 1); the first layer always plays at full weight.
  void SetLayerWeight(int layer, float weight);
  float GetLayerWeight(int layer) const;

  // ---- queries (layer 0 by default; empty or 0 without a controller) ----
  std::string_view CurrentStateName(int layer = 0) const;
  int CurrentStateHash(int layer = 0) const;
  /// Time in the current state in lengths of it: 0.5 half-way; looping states count up past 1.
  float NormalizedTime(int layer = 0) const;
  /// Length of the current state in seconds, before speeds.
  float CurrentStateLength(int layer = 0) const;
  bool IsInState(std::string_view state, int layer = 0) const;
  bool IsInTransition(int layer = 0) const;
  static int StringToHash(std::string_view name) { return StateNameHash(name); }

  void OnEnable() override;
  void Update() override;

 private:
  struct LayerState {
    int state = 0;
    double time = 0;    // normalised
    bool fresh = true;  // just started: an event at exactly `time` still fires
    int from = -1;      // the state faded out of, -1 when not fading
    double fromTime = 0;
    float fadeElapsed = 0, fadeDuration = 0;
    float weight = 1;
  };
  struct Binding;
  static constexpr int kMaxBlend = 8;  // clips of one blend state that play
  /// The weights of one blend state at the blend parameters they were worked out for.
  struct BlendMemo {
    float x = 0, y = 0;
    int count = -1;  // -1: not worked out yet
    float weights[kMaxBlend] = {};
  };
  /// One channel's sums while a frame's pose is blended.
  struct ChannelSums {
    ChannelValue layer{};  // the current layer's weighted values
    ChannelValue total{};  // every layer so far
    float layerWeight = 0;
    unsigned layerStamp = 0, totalStamp = 0;
  };

  const LayerState* Layer(int layer) const;
  const StateDef& StateOf(int layer, int state) const;
  int NamedParam(std::string_view name, ParamType type) const;
  bool ParamIs(int id, ParamType type) const;
  int ResolveLayer(int layer, int stateHash, std::string_view nameForLog) const;
  void StartState(int layer, int state, float seconds, float normalizedTime);
  void ResetStates();

  bool AdvanceLayer(int layer, float dt);
  bool AdvanceState(int layer, int state, double& time, bool& fresh, float dt);
  bool FireEvents(int layer, int state, double from, double to, bool includeStart);
  void EvaluateTransitions(int layer);
  bool TransitionHolds(int layer, const Transition& t, const LayerState& l) const;
  double StateLength(int layer, int state) const;
  /// The weights of blend state `state`, worked out again only when its parameters moved.
  const float* BlendWeightsOf(int layer, int state, int& count) const;
  static int BlendWeights(const StateDef& s, float x, float y, float* weights);
  const AnimationClip* EventClip(int layer, int state) const;

  void Bind();
  void ApplyPose();
  void Contribute(int layer, int state, double time, float weight);
  void WriteChannel(int channel);

  std::shared_ptr<const AnimatorController> controller_;
  std::vector<float> params_;
  std::vector<LayerState> layers_;
  int generation_ = 0;           // bumped by every Play/CrossFade/SetController: an event handler changed us
  std::vector<int> firstState_;  // per layer, its first state's place in blendMemo_
  mutable std::vector<BlendMemo> blendMemo_;  // per state of every layer

  // Bound targets and per-frame scratch, sized once per controller.
  bool bound_ = false;
  StickSkeleton* skeleton_ = nullptr;
  std::vector<Binding> bindings_;
  std::vector<ChannelSums> sums_;
  std::vector<std::uint8_t> live_;                         // per channel: bound, the animator writes it
  std::vector<ChannelKind> kinds_;                         // per channel
  std::vector<int> touched_, layerTouched_, lateTouched_;  // late: alphas and active flags
  unsigned stamp_ = 0, layerStampNow_ = 0;
};

}  // namespace vorlix
