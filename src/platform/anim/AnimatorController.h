#pragma once
// An animator controller: parameters, layers of states and the transitions between them, as
// authored in content/anims/. Read-only once loaded; every Animator using it keeps its own
// parameter values and playing states.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/AnimationClip.h"

namespace vorlix {

enum class ParamType : std::uint8_t { Bool, Int, Float, Trigger };

struct ParamDef {
  std::string name;
  ParamType type = ParamType::Bool;
  float defaultValue = 0;  ///< bools and triggers: 0 or 1; ints: a whole number
};

/// If/IfNot test a bool, Trigger a set trigger; Greater/Less/Equals compare an int or a float.
enum class ConditionMode : std::uint8_t { If, IfNot, Greater, Less, Equals, Trigger };

struct Condition {
  int param = 0;
  ConditionMode mode = ConditionMode::If;
  float threshold = 0;
};

struct Transition {
  int from = -1;  ///< state index, -1 from any state
  int to = 0;
  std::vector<Condition> conditions;
  bool hasExitTime = false;
  float exitTime = 1;                ///< normalised time of the source state
  float duration = 0;                ///< cross-fade seconds
  float offset = 0;                  ///< normalised time the destination starts at
  bool canTransitionToSelf = false;  ///< any-state transitions only
};

/// A clip as one controller uses it: its curves mapped onto the controller's channel table.
struct BoundClip {
  const AnimationClip* clip = nullptr;
  std::vector<int> curveChannel;  ///< per curve of the clip, its index in `channels`
};

/// One clip of a blend state, placed at a point of the blend parameters.
struct BlendPoint {
  int clip = 0;  ///< index in AnimatorController::clips
  float x = 0, y = 0;
};

struct StateDef {
  std::string name;
  int hash = 0;  ///< Animator::StringToHash(name)
  float speed = 1;
  bool loop = false;
  int clip = -1;                  ///< index in AnimatorController::clips, or -1 for a blend
  std::vector<BlendPoint> blend;  ///< clips weighted by the distance of (blendX, blendY) to their points
  int blendX = -1, blendY = -1;   ///< float parameters of the blend (-1: none)
  std::vector<int> transitions;   ///< indices in LayerDef::transitions leaving this state, in order
};

struct LayerDef {
  std::string name;
  float weight = 1;  ///< the first layer always plays at full weight
  int defaultState = 0;
  std::vector<StateDef> states;
  std::vector<Transition> transitions;
  std::vector<int> anyTransitions;  ///< indices in `transitions` from any state, checked first
};

struct AnimatorController {
  std::string name;
  std::vector<ParamDef> parameters;
  std::vector<LayerDef> layers;
  std::vector<ChannelTarget> channels;  ///< every property the controller's clips drive
  std::vector<BoundClip> clips;
  std::shared_ptr<const void> clipStore;  ///< keeps the shared clips alive

  /// The index of parameter `paramName`, or -1.
  int ParamIndex(std::string_view paramName) const;
  /// The index of state `stateName` in `layer`, or -1.
  int StateIndex(int layer, std::string_view stateName) const;
  /// The index of the state with `hash` in `layer`, or -1.
  int StateIndexByHash(int layer, int hash) const;
};

/// The 32-bit FNV-1a hash of `name`, the identity states are played and queried by.
int StateNameHash(std::string_view name);

}  // namespace vorlix
