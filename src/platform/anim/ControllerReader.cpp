// Animator controllers of content/anims/: parameters, layers, states and transitions.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/anim/AnimationReaders.h"

namespace vorlix::animcontent {

namespace {

// ReadState holds each blend's "clips" list to this limit: 8 entries pass, 9 are refused.
constexpr std::size_t kMaxBlendClips = 8;

// Whether `key` of `node` holds an array (rather than a text or a number).
bool HoldsArray(const ContentNode& node, std::string_view key) {
  // A ContentError during the lookup counts as "not an array". ReadTransition then reads "from" as
  // plain text, and any complaint comes from that read.
  try {
    return node.Child(key).IsArray();
  } catch (const ContentError&) {
    return false;
  }
}
// Tells the two ways of writing a parameter apart: an object such as {"type": "int", "default":
// 3}, or just the type as text.
bool HoldsObject(const ContentNode& node, std::string_view key) {
  try {
    return node.Child(key).IsObject();
  } catch (const ContentError&) {
    return false;
  }
}

// The match is exact and case-sensitive, so "Bool" is refused. The missing return at the end
// relies on Fail not returning.
ParamType ReadParamType(const ContentNode& where, const std::string& type) {
  if (type == "bool") return ParamType::Bool;
  if (type == "int") return ParamType::Int;
  if (type == "float") return ParamType::Float;
  if (type == "trigger") return ParamType::Trigger;
  where.Fail("parameter type must be bool, int, float or trigger, not \"" + type + "\"");
}

// Parameters are appended in the order Keys() gives them. Conditions and blends store positions in
// this vector, so it must be complete before any layer is read and must not be reordered
// afterwards.
void ReadParameters(const ContentNode& params, AnimatorController& c) {
  for (const std::string& name : params.Keys()) {
    ParamDef p;
    p.name = name;
    if (HoldsObject(params, name)) {
      const ContentNode def = params.Child(name);
      def.AllowOnly({"type", "default"});
      p.type = ReadParamType(def, def.String("type"));
      // Without a "default" key, the value ParamDef starts with stays in place.
      if (def.Has("default")) {
        switch (p.type) {
          case ParamType::Bool:
            // Defaults of every type share one float field, so true becomes 1 and false 0.
            p.defaultValue = def.Bool("default") ? 1.f : 0.f;
            break;
          case ParamType::Int:
            p.defaultValue = static_cast<float>(def.Int("default"));
            break;
          case ParamType::Float:
            p.defaultValue = def.Float("default");
            break;
          case ParamType::Trigger:
            def.Fail("a trigger has no default");
        }
      }
    } else {
      p.type = ReadParamType(params, params.String(name));
    }
    c.parameters.push_back(std::move(p));
  }
}

// A condition is written as text: "isMove" (a bool is true, or a trigger is set), "!isMove",
// "hitNumb < 0.5", "attackCount > 2", "attackCount == 3".
Condition ReadCondition(const ContentNode& where, const std::string& text, const AnimatorController& c) {
  std::vector<std::string> tokens;
  // Splits at spaces only: "hitNumb < 0.5" gives three tokens, while "hitNumb<0.5" stays one token
  // and is then looked up whole as a parameter name.
  for (std::size_t i = 0; i < text.size();) {
    while (i < text.size() && text[i] == ' ') ++i;
    std::size_t j = i;
    while (j < text.size() && text[j] != ' ') ++j;
    // Trailing spaces end the inner loops with j equal to i, and no empty token is stored.
    if (j > i) tokens.push_back(text.substr(i, j - i));
    i = j;
  }
  // Blank text gives no tokens and stops here, so tokens[0] below exists. Two tokens, as in "!
  // isMove", are refused too.
  if (tokens.size() != 1 && tokens.size() != 3) where.Fail("cannot read condition \"" + text + "\"");
  std::string name = tokens[0];
  // The "!" is stripped only from the one-word form. In a comparison it stays part of the name
  // that is looked up.
  const bool negated = tokens.size() == 1 && !name.empty() && name[0] == '!';
  if (negated) name.erase(0, 1);
  const int param = c.ParamIndex(name);
  if (param < 0) where.Fail("unknown parameter \"" + name + "\"");
  const ParamType type = c.parameters[static_cast<std::size_t>(param)].type;
  Condition cond;
  cond.param = param;
  if (tokens.size() == 1) {
    // An int or float standing alone falls through to the failure, and so does a negated trigger:
    // a trigger can be tested for being set, not for being unset.
    if (type == ParamType::Bool)
      cond.mode = negated ? ConditionMode::IfNot : ConditionMode::If;
    else if (type == ParamType::Trigger && !negated)
      cond.mode = ConditionMode::Trigger;
    else
      where.Fail("\"" + text + "\": parameter \"" + name + "\" needs a comparison");
    return cond;
  }
  if (type != ParamType::Int && type != ParamType::Float)
    where.Fail("\"" + text + "\": only int and float parameters compare with numbers");
  const std::string& op = tokens[1];
  if (op == "<")
    cond.mode = ConditionMode::Less;
  else if (op == ">")
    cond.mode = ConditionMode::Greater;
  else if (op == "==")
    cond.mode = ConditionMode::Equals;
  else
    where.Fail("\"" + text + "\": comparison must be <, > or ==");
  char* end = nullptr;
  // strtof leaves `end` at the first character it did not use. For "0.5x" that is the "x", so the
  // text is refused; `end` still at the start means no number was found.
  cond.threshold = std::strtof(tokens[2].c_str(), &end);
  if (end == tokens[2].c_str() || *end != '\0')
    where.Fail("\"" + text + "\": \"" + tokens[2] + "\" is not a number");
  // For an int parameter "2.0" passes, because floor leaves it unchanged, but "2.5" does not.
  if (type == ParamType::Int && std::floor(cond.threshold) != cond.threshold)
    where.Fail("\"" + text + "\": an int parameter compares with whole numbers");
  return cond;
}

// Returns the clip's index in c.clips, adding it on first use; clips are compared by pointer, so
// states sharing one also share its entry. Each curve is mapped to a channel, and channels are
// common to the whole controller. If the first clip drives targets A and B and the second B and C,
// the channels are A, B, C and the second clip's curveChannel is {1, 2}. The clip is held by
// pointer and must outlive the controller.
int AddClip(AnimatorController& c, const AnimationClip* clip) {
  for (std::size_t i = 0; i < c.clips.size(); ++i)
    if (c.clips[i].clip == clip) return static_cast<int>(i);
  BoundClip bound;
  bound.clip = clip;
  for (const AnimationCurve& curve : clip->curves) {
    auto it = std::find(c.channels.begin(), c.channels.end(), curve.target);
    if (it == c.channels.end()) {
      c.channels.push_back(curve.target);
      // push_back may move the vector's storage and invalidate `it`, so it is taken again from the
      // new end.
      it = c.channels.end() - 1;
    }
    bound.curveChannel.push_back(static_cast<int>(it - c.channels.begin()));
  }
  c.clips.push_back(std::move(bound));
  return static_cast<int>(c.clips.size()) - 1;
}

int ClipRef(const ContentNode& where, const std::string& key, AnimatorController& c,
            const ClipLookup& clips) {
  const std::string name = where.String(key);
  const AnimationClip* clip = clips(name);
  // The lookup reports an unknown name as null, which must be caught before AddClip reads the
  // clip's curves.
  if (!clip) where.Fail("unknown clip \"" + name + "\"");
  return AddClip(c, clip);
}

int BlendParam(const ContentNode& blend, const char* key, const AnimatorController& c) {
  const std::string name = blend.String(key);
  const int p = c.ParamIndex(name);
  if (p < 0) blend.Fail("unknown parameter \"" + name + "\"");
  if (c.parameters[static_cast<std::size_t>(p)].type != ParamType::Float)
    blend.Fail("blend parameter \"" + name + "\" must be a float");
  return p;
}

StateDef ReadState(const ContentNode& node, const std::string& name, AnimatorController& c,
                   const ClipLookup& clips) {
  node.AllowOnly({"clip", "blend", "speed", "loop"});
  StateDef s;
  s.name = name;
  s.hash = StateNameHash(name);
  s.speed = node.Float("speed", 1);
  s.loop = node.Bool("loop", false);
  // The two answers are equal when both keys are present or both are missing, so exactly one of
  // them gets through.
  if (node.Has("clip") == node.Has("blend")) node.Fail("a state needs either \"clip\" or \"blend\"");
  if (node.Has("clip")) {
    // A single-clip state returns with its blend list empty and its blend parameters untouched.
    s.clip = ClipRef(node, "clip", c, clips);
    return s;
  }
  const ContentNode blend = node.Child("blend");
  blend.AllowOnly({"x", "y", "clips"});
  s.blendX = BlendParam(blend, "x", c);
  // "y" is optional; without it blendY keeps its initial value and the blend is driven by x alone.
  if (blend.Has("y")) s.blendY = BlendParam(blend, "y", c);
  const ContentNode list = blend.Child("clips");
  if (list.Size() == 0 || list.Size() > kMaxBlendClips)
    list.Fail("a blend takes 1 to " + std::to_string(kMaxBlendClips) + " clips");
  for (std::size_t i = 0; i < list.Size(); ++i) {
    const ContentNode p = list.At(i);
    p.AllowOnly({"clip", "x", "y"});
    // ClipRef goes through AddClip, so points naming the same clip share one index. A coordinate
    // left out is 0.
    s.blend.push_back(BlendPoint{ClipRef(p, "clip", c, clips), p.Float("x", 0), p.Float("y", 0)});
  }
  return s;
}

// Searches only the states already in `layer`, which is why ReadLayer reads all states before the
// default state and the transitions.
int StateRef(const ContentNode& where, const std::string& name, const LayerDef& layer) {
  for (std::size_t i = 0; i < layer.states.size(); ++i)
    if (layer.states[i].name == name) return static_cast<int>(i);
  where.Fail("unknown state \"" + name + "\" in layer \"" + layer.name + "\"");
}

void ReadTransition(const ContentNode& t, LayerDef& layer, const AnimatorController& c) {
  t.AllowOnly({"from", "to", "when", "exitTime", "duration", "offset", "canTransitionToSelf"});
  Transition tr;
  tr.to = StateRef(t, t.String("to"), layer);
  // An empty "when" list leaves no conditions, and the transition then needs an exitTime to be
  // accepted.
  if (t.Has("when")) {
    const ContentNode when = t.Child("when");
    for (std::size_t i = 0; i < when.Size(); ++i)
      tr.conditions.push_back(ReadCondition(when.At(i), when.At(i).AsString(), c));
  }
  // Presence is recorded separately because exitTime becomes 1 when the key is missing, which
  // looks the same as a written 1.
  tr.hasExitTime = t.Has("exitTime");
  tr.exitTime = t.Float("exitTime", 1);
  if (tr.exitTime < 0) t.Fail("exitTime cannot be negative");
  tr.duration = t.Float("duration", 0);
  if (tr.duration < 0) t.Fail("duration cannot be negative");
  tr.offset = t.Float("offset", 0);
  tr.canTransitionToSelf = t.Bool("canTransitionToSelf", false);
  if (tr.conditions.empty() && !tr.hasExitTime)
    t.Fail("a transition needs conditions (\"when\") or an exitTime");

  std::vector<std::string> from;
  if (HoldsArray(t, "from")) {
    const ContentNode list = t.Child("from");
    for (std::size_t i = 0; i < list.Size(); ++i) from.push_back(list.At(i).AsString());
  } else {
    from.push_back(t.String("from"));
  }
  for (const std::string& f : from) {
    // One entry is stored per source state, all sharing the target, conditions and timing read
    // above.
    Transition copy = tr;
    // Taken before the push_back below, so it is the position this copy will get. With 4
    // transitions in the layer, "from": ["idle", "run"] stores 4 in idle's list and 5 in run's.
    const int index = static_cast<int>(layer.transitions.size());
    if (f == "any") {
      if (from.size() > 1) t.Fail("\"any\" stands alone in \"from\"");
      // No state has index -1, so it marks a transition from any state; these are listed on the
      // layer instead of on a state.
      copy.from = -1;
      layer.anyTransitions.push_back(index);
    } else {
      copy.from = StateRef(t, f, layer);
      if (copy.canTransitionToSelf) t.Fail("canTransitionToSelf belongs to transitions from any state");
      layer.states[static_cast<std::size_t>(copy.from)].transitions.push_back(index);
    }
    layer.transitions.push_back(std::move(copy));
  }
}

LayerDef ReadLayer(const ContentNode& node, AnimatorController& c, const ClipLookup& clips) {
  node.AllowOnly({"name", "weight", "default", "states", "transitions"});
  LayerDef layer;
  layer.name = node.String("name");
  // Weights outside the range are pulled in rather than refused: 1.5 becomes 1 and -0.2 becomes 0.
  layer.weight = std::clamp(node.Float("weight", 1), 0.f, 1.f);
  const ContentNode states = node.Child("states");
  for (const std::string& name : states.Keys()) {
    // ReadTransition takes "any" in "from" as the wildcard, so a state of that name could not be
    // used as a source.
    if (name == "any") states.Fail("\"any\" is reserved for transitions from any state");
    StateDef s = ReadState(states.Child(name), name, c, clips);
    // Hashes must be unique within a layer, so that a hash identifies one state there. Other
    // layers are not compared.
    for (const StateDef& other : layer.states)
      if (other.hash == s.hash)
        states.Fail("states \"" + other.name + "\" and \"" + name + "\" share a hash");
    layer.states.push_back(std::move(s));
  }
  if (layer.states.empty()) states.Fail("a layer needs at least one state");
  layer.defaultState = StateRef(node, node.String("default"), layer);
  if (node.Has("transitions")) {
    const ContentNode list = node.Child("transitions");
    for (std::size_t i = 0; i < list.Size(); ++i) ReadTransition(list.At(i), layer, c);
  }
  return layer;
}

}  // namespace

// Parameters are read first because conditions and blends turn parameter names into indices at
// once. All layers add to the same clip and channel lists, so a clip used in two layers is bound
// once.
std::shared_ptr<AnimatorController> ReadController(const ContentNode& node, const std::string& name,
                                                   const ClipLookup& clips) {
  node.AllowOnly({"parameters", "layers"});
  auto c = std::make_shared<AnimatorController>();
  c->name = name;
  if (node.Has("parameters")) ReadParameters(node.Child("parameters"), *c);
  const ContentNode layers = node.Child("layers");
  if (layers.Size() == 0) layers.Fail("a controller needs at least one layer");
  for (std::size_t i = 0; i < layers.Size(); ++i) {
    c->layers.push_back(ReadLayer(layers.At(i), *c, clips));
    // The new layer is already stored, so it is compared with the earlier ones only, not with
    // itself.
    for (std::size_t j = 0; j < i; ++j)
      if (c->layers[j].name == c->layers[i].name)
        layers.At(i).Fail("two layers are named \"" + c->layers[i].name + "\"");
  }
  // The first layer has full weight whatever its "weight" says.
  c->layers[0].weight = 1;
  return c;
}

}  // namespace vorlix::animcontent
