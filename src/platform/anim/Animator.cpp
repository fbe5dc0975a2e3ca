/*
 * Keeps one playback position per layer and, once a frame, moves it on, sends the clip events it
 * passed to the object, takes at most one transition and then has the pose applied. Transitions,
 * Play and CrossFade all change state through StartState, which also handles interrupted fades.
 * Event handlers may call back into the animator in the middle of an update, so outside changes
 * bump generation_ and the code that fires events compares it afterwards. Parameters of every type
 * live in one float array shared by the layers; blend states derive clip weights from it and
 * remember them per state.
 */
#include "platform/anim/Animator.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <utility>

#include "platform/anim/AnimatorBinding.h"
#include "platform/core/Engine.h"

namespace vorlix {

namespace {
constexpr int kMaxPassesPerFrame = 8;  // loops of one state whose events fire in a single frame

// Compares bits so that a NaN parameter matches itself and does not force new weights on every
// read. 0 and -0 count as different, which costs one extra computation and nothing else.
bool SameBits(float a, float b) {
  return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}
}  // namespace

// Both are defined here because bindings_ is a vector of Binding, which the header only
// forward-declares; creating and destroying it needs the full type.
Animator::Animator() = default;
Animator::~Animator() = default;

// A null controller leaves the animator empty: no parameters, no layers, and Update does nothing.
// Raising generation_ tells a running event loop that the layers and clips it was using are gone.
void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
  controller_ = std::move(controller);
  ++generation_;
  bound_ = false;
  params_.clear();
  layers_.clear();
  firstState_.clear();
  blendMemo_.clear();
  if (!controller_) return;
  // Triggers start unset whatever default they carry.
  for (const ParamDef& p : controller_->parameters)
    params_.push_back(p.type == ParamType::Trigger ? 0.f : p.defaultValue);
  layers_.resize(controller_->layers.size());
  std::size_t states = 0;
  // Lays the states of all layers end to end: layers with 3 and 2 states give firstState_ 0 and 3
  // and five memo slots.
  for (const LayerDef& def : controller_->layers) {
    firstState_.push_back(static_cast<int>(states));
    states += def.states.size();
  }
  blendMemo_.resize(states);
  ResetStates();
}

// Puts every layer back to its default state and authored weight, so a weight given through
// SetLayerWeight is lost. Parameters keep their values. The new LayerState is fresh, so events at
// time 0 fire on the next update.
void Animator::ResetStates() {
  if (!controller_) return;
  for (std::size_t i = 0; i < layers_.size(); ++i) {
    const LayerDef& def = controller_->layers[i];
    layers_[i] = LayerState{};
    layers_[i].state = def.defaultState;
    layers_[i].weight = def.weight;
  }
  ++generation_;
}

void Animator::OnEnable() {
  if (!keepStateOnDisable) ResetStates();
}

void Animator::Rebind() {
  bound_ = false;
}

// ---- parameters ----

int Animator::ParamId(std::string_view name) const {
  return controller_ ? controller_->ParamIndex(name) : -1;
}

// Returns -1 after logging; the id-based setters drop that id silently through ParamIs, so a bad
// name is reported once per call.
int Animator::NamedParam(std::string_view name, ParamType type) const {
  const int id = ParamId(name);
  if (id < 0) {
    engine().log().Warn("animator on \"{}\": no parameter \"{}\"", gameObject().name, name);
    return -1;
  }
  if (!ParamIs(id, type)) {
    engine().log().Warn("animator on \"{}\": parameter \"{}\" has another type", gameObject().name, name);
    return -1;
  }
  return id;
}

bool Animator::ParamIs(int id, ParamType type) const {
  return id >= 0 && id < static_cast<int>(params_.size()) &&
         controller_->parameters[static_cast<std::size_t>(id)].type == type;
}

void Animator::SetBool(int id, bool value) {
  if (ParamIs(id, ParamType::Bool)) params_[static_cast<std::size_t>(id)] = value ? 1.f : 0.f;
}
// The value is stored as a float, which is exact for whole numbers up to 16777216 in size.
void Animator::SetInteger(int id, int value) {
  if (ParamIs(id, ParamType::Int)) params_[static_cast<std::size_t>(id)] = static_cast<float>(value);
}
void Animator::SetFloat(int id, float value) {
  if (ParamIs(id, ParamType::Float)) params_[static_cast<std::size_t>(id)] = value;
}
void Animator::SetTrigger(int id) {
  if (ParamIs(id, ParamType::Trigger)) params_[static_cast<std::size_t>(id)] = 1.f;
}
void Animator::ResetTrigger(int id) {
  if (ParamIs(id, ParamType::Trigger)) params_[static_cast<std::size_t>(id)] = 0.f;
}
// The getters check only the range of the id, not the type: any parameter that is not zero reads
// as true here, and GetInteger rounds a float of 2.5 to 3.
bool Animator::GetBool(int id) const {
  return id >= 0 && id < static_cast<int>(params_.size()) && params_[static_cast<std::size_t>(id)] != 0.f;
}
int Animator::GetInteger(int id) const {
  return id >= 0 && id < static_cast<int>(params_.size())
             ? static_cast<int>(std::lround(params_[static_cast<std::size_t>(id)]))
             : 0;
}
float Animator::GetFloat(int id) const {
  return id >= 0 && id < static_cast<int>(params_.size()) ? params_[static_cast<std::size_t>(id)] : 0.f;
}

// ---- playing states ----

int Animator::ResolveLayer(int layer, int stateHash, std::string_view nameForLog) const {
  if (!controller_) return -1;
  if (layer >= 0) {
    if (controller_->StateIndexByHash(layer, stateHash) >= 0) return layer;
  } else {
    for (int i = 0; i < layerCount(); ++i)
      if (controller_->StateIndexByHash(i, stateHash) >= 0) return i;
  }
  if (nameForLog.empty())
    engine().log().Warn("animator on \"{}\": no state with hash {}", gameObject().name, stateHash);
  else
    engine().log().Warn("animator on \"{}\": no state \"{}\"", gameObject().name, nameForLog);
  return -1;
}

// Makes `state` current, cutting to it when `seconds` is not positive. It leaves generation_
// alone: callers from outside bump it themselves, while the animator's own transitions must not
// look like a handler's change.
void Animator::StartState(int layer, int state, float seconds, float normalizedTime) {
  LayerState& l = layers_[static_cast<std::size_t>(layer)];
  if (seconds <= 0) {
    l.from = -1;
  } else if (l.from < 0) {
    l.from = l.state;
    l.fromTime = l.time;
    l.fadeElapsed = 0;
    l.fadeDuration = seconds;
  } else {
    // A fade is interrupted. Going back to the state being faded out reverses the fade where it
    // stands; otherwise the heavier of the two states fades out, which pops the least.
    const float u = l.fadeDuration > 0 ? std::clamp(l.fadeElapsed / l.fadeDuration, 0.f, 1.f) : 1.f;
    // With u at 0.25 and a new duration of 0.2 s, the fade resumes at 0.15 s, which is 0.75 of the
    // way back. The returning state keeps its own time, so normalizedTime is ignored and its start
    // events do not fire again.
    if (state == l.from) {
      std::swap(l.from, l.state);
      std::swap(l.fromTime, l.time);
      l.fadeDuration = seconds;
      l.fadeElapsed = (1 - u) * seconds;
      l.fresh = false;
      return;
    }
    // Below one half the old `from` stays and the state that was coming in is dropped.
    if (u >= 0.5f) {
      l.from = l.state;
      l.fromTime = l.time;
    }
    l.fadeElapsed = 0;
    l.fadeDuration = seconds;
  }
  l.state = state;
  l.time = normalizedTime;
  l.fresh = true;
}

void Animator::Play(std::string_view state, int layer, float normalizedTime) {
  const int hash = StringToHash(state);
  const int li = ResolveLayer(layer, hash, state);
  if (li < 0) return;
  StartState(li, controller_->StateIndexByHash(li, hash), 0, normalizedTime);
  ++generation_;
}

void Animator::Play(int stateHash, int layer, float normalizedTime) {
  const int li = ResolveLayer(layer, stateHash, {});
  if (li < 0) return;
  StartState(li, controller_->StateIndexByHash(li, stateHash), 0, normalizedTime);
  ++generation_;
}

void Animator::CrossFade(std::string_view state, float seconds, int layer, float normalizedTime) {
  const int hash = StringToHash(state);
  const int li = ResolveLayer(layer, hash, state);
  if (li < 0) return;
  StartState(li, controller_->StateIndexByHash(li, hash), seconds, normalizedTime);
  ++generation_;
}

void Animator::CrossFade(int stateHash, float seconds, int layer, float normalizedTime) {
  const int li = ResolveLayer(layer, stateHash, {});
  if (li < 0) return;
  StartState(li, controller_->StateIndexByHash(li, stateHash), seconds, normalizedTime);
  ++generation_;
}

// The layer is resolved first because the duration comes from that layer's current state: a
// fraction of 0.25 of a 2 s state fades for 0.5 s.
void Animator::CrossFadeNormalized(std::string_view state, float fraction, int layer, float normalizedTime) {
  const int hash = StringToHash(state);
  const int li = ResolveLayer(layer, hash, state);
  if (li < 0) return;
  CrossFade(hash, fraction * CurrentStateLength(li), li, normalizedTime);
}

void Animator::SetLayerWeight(int layer, float weight) {
  if (layer > 0 && layer < layerCount())
    layers_[static_cast<std::size_t>(layer)].weight = std::clamp(weight, 0.f, 1.f);
}

float Animator::GetLayerWeight(int layer) const {
  const LayerState* l = Layer(layer);
  return l ? l->weight : 0.f;
}

// ---- queries ----

const Animator::LayerState* Animator::Layer(int layer) const {
  return layer >= 0 && layer < layerCount() ? &layers_[static_cast<std::size_t>(layer)] : nullptr;
}

// Does no range check; callers pass a layer and state already known to exist.
const StateDef& Animator::StateOf(int layer, int state) const {
  return controller_->layers[static_cast<std::size_t>(layer)].states[static_cast<std::size_t>(state)];
}

// During a cross-fade this and the other queries describe the state coming in. The view points
// into the controller and must not outlive it.
std::string_view Animator::CurrentStateName(int layer) const {
  const LayerState* l = Layer(layer);
  return l ? std::string_view(StateOf(layer, l->state).name) : std::string_view{};
}

int Animator::CurrentStateHash(int layer) const {
  const LayerState* l = Layer(layer);
  return l ? StateOf(layer, l->state).hash : 0;
}

float Animator::NormalizedTime(int layer) const {
  const LayerState* l = Layer(layer);
  return l ? static_cast<float>(l->time) : 0.f;
}

float Animator::CurrentStateLength(int layer) const {
  const LayerState* l = Layer(layer);
  return l ? static_cast<float>(StateLength(layer, l->state)) : 0.f;
}

bool Animator::IsInState(std::string_view state, int layer) const {
  const LayerState* l = Layer(layer);
  return l && StateOf(layer, l->state).name == state;
}

bool Animator::IsInTransition(int layer) const {
  const LayerState* l = Layer(layer);
  return l && l->from >= 0;
}

// ---- the frame ----

void Animator::Update() {
  if (!controller_) return;
  if (!bound_) Bind();
  const float frame = updateMode == AnimatorUpdateMode::Normal ? time().deltaTime : time().unscaledDeltaTime;
  // At speed 0 times and fades stand still, but start events of fresh states still fire and
  // transitions are still tested.
  const float dt = frame * speed;
  for (int i = 0; i < layerCount(); ++i) {
    // After a handler's Play or CrossFade the remaining layers still advance and the pose is
    // applied, so the new state shows this frame.
    if (AdvanceLayer(i, dt)) continue;
    // An event handler switched us off or replaced the controller: this frame's pose is void.
    if (!controller_ || !isActiveAndEnabled() || !bound_) return;
  }
  ApplyPose();
}

// Moves the layer's states on by `dt`, fires their events, then takes a transition. False when an
// event handler changed the animator (Play, SetController, disabling); the layer is then left as
// the handler set it.
bool Animator::AdvanceLayer(int layer, float dt) {
  const int generation = generation_;
  LayerState& l = layers_[static_cast<std::size_t>(layer)];
  if (l.from >= 0) {
    bool fromFresh = false;
    // Returns without touching l again: a handler that called SetController has rebuilt layers_,
    // and the reference would dangle.
    if (!AdvanceState(layer, l.from, l.fromTime, fromFresh, dt) || generation != generation_) return false;
    // The absolute value lets a fade finish even when a negative speed runs the states backwards.
    l.fadeElapsed += std::fabs(dt);
    if (l.fadeElapsed >= l.fadeDuration) l.from = -1;
  }
  if (!AdvanceState(layer, l.state, l.time, l.fresh, dt) || generation != generation_) return false;
  EvaluateTransitions(layer);
  return true;
}

// Time is counted in state lengths: 0.05 s at state speed 2 in a 0.5 s state adds 0.2. Moving
// backwards fires no events.
bool Animator::AdvanceState(int layer, int state, double& time, bool& fresh, float dt) {
  const double length = StateLength(layer, state);
  const double before = time;
  time += static_cast<double>(dt) * StateOf(layer, state).speed / length;
  const bool includeStart = fresh;
  // Cleared before the events fire, because a handler's Play marks the new state fresh through the
  // same field and a later write would wipe that.
  fresh = false;
  if (time > before || (includeStart && time == before))
    return FireEvents(layer, state, before, time, includeStart);
  return true;
}

// Fires events later than `from` and up to `to`, including `from` itself for a fresh state. On a
// looping 1 s clip going from 0.9 to 1.2, an event at 0.1 s is tested at 0.1 and 1.1, and fires
// for the second.
bool Animator::FireEvents(int layer, int state, double from, double to, bool includeStart) {
  const StateDef& s = StateOf(layer, state);
  const AnimationClip* clip = EventClip(layer, state);
  if (!clip || clip->events.empty()) return true;
  const int generation = generation_;
  double firstPass = std::floor(from), lastPass = std::floor(to);
  // A state that does not loop has a single pass, so nothing fires once its time is beyond 1.
  if (!s.loop) {
    firstPass = 0;
    lastPass = 0;
  } else if (lastPass - firstPass > kMaxPassesPerFrame) {
    // After a long frame only the latest passes count: going from 0 to 20.5 starts at pass 12 and
    // drops the earlier ones.
    firstPass = lastPass - kMaxPassesPerFrame;
  }
  for (double pass = firstPass; pass <= lastPass; pass += 1) {
    for (const AnimationEvent& e : clip->events) {
      const double at = pass + e.time / clip->length;
      const bool reached = at > from || (includeStart && at == from);
      if (!reached || at > to) continue;
      gameObject().SendMessage(e.name);
      // Checked straight after each message, before the clip is read again, since the handler may
      // have released the controller that owns it.
      if (generation != generation_ || !isActiveAndEnabled()) return false;
    }
  }
  return true;
}

// Takes the first transition that holds, in authored index order, and no second one this frame.
// The new state first advances on the next update.
void Animator::EvaluateTransitions(int layer) {
  const LayerDef& def = controller_->layers[static_cast<std::size_t>(layer)];
  LayerState& l = layers_[static_cast<std::size_t>(layer)];
  auto take = [&](const Transition& t) {
    // Only the triggers this transition tests are spent. Layers share the parameters and run in
    // order, so a trigger used by layer 0 is already unset when layer 1 looks.
    for (const Condition& c : t.conditions)
      if (c.mode == ConditionMode::Trigger) params_[static_cast<std::size_t>(c.param)] = 0.f;
    StartState(layer, t.to, t.duration, t.offset);
  };
  for (int index : def.anyTransitions) {
    const Transition& t = def.transitions[static_cast<std::size_t>(index)];
    if (t.to == l.state && !t.canTransitionToSelf) continue;
    if (TransitionHolds(layer, t, l)) return take(t);
  }
  for (int index : def.states[static_cast<std::size_t>(l.state)].transitions) {
    const Transition& t = def.transitions[static_cast<std::size_t>(index)];
    if (TransitionHolds(layer, t, l)) return take(t);
  }
}

bool Animator::TransitionHolds(int layer, const Transition& t, const LayerState& l) const {
  // With an exit time of 0.8, a looping state at 3.85 passes as 0.85. An exit time of 2 is
  // compared with the full count and waits for two whole passes.
  if (t.hasExitTime) {
    const bool loop = StateOf(layer, l.state).loop;
    // On a looping state an exit time below 1 is reached again on every pass.
    const double at = loop && t.exitTime < 1 ? l.time - std::floor(l.time) : l.time;
    if (at < t.exitTime) return false;
  }
  // All conditions must hold; a transition without any holds as soon as its exit time allows.
  for (const Condition& c : t.conditions) {
    const float v = params_[static_cast<std::size_t>(c.param)];
    bool ok = false;
    switch (c.mode) {
      case ConditionMode::If:
      case ConditionMode::Trigger:
        ok = v != 0.f;
        break;
      case ConditionMode::IfNot:
        ok = v == 0.f;
        break;
      case ConditionMode::Greater:
        ok = v > c.threshold;
        break;
      case ConditionMode::Less:
        ok = v < c.threshold;
        break;
      case ConditionMode::Equals:
        ok = v == c.threshold;
        break;
    }
    if (!ok) return false;
  }
  return true;
}

// A blend's length is the weighted mean of its clips: weights 0.75 and 0.25 over 1 s and 2 s give
// 1.25 s. The fallback of 1 keeps AdvanceState from dividing by zero for an empty blend.
double Animator::StateLength(int layer, int state) const {
  const StateDef& s = StateOf(layer, state);
  if (s.clip >= 0) return controller_->clips[static_cast<std::size_t>(s.clip)].clip->length;
  int n = 0;
  const float* w = BlendWeightsOf(layer, state, n);
  double length = 0;
  for (int i = 0; i < n; ++i)
    length +=
        w[i] *
        controller_->clips[static_cast<std::size_t>(s.blend[static_cast<std::size_t>(i)].clip)].clip->length;
  return length > 1e-6 ? length : 1.0;
}

// The weights depend on the state and the two parameters alone: a frame reads them up to three
// times (the state's length, its events, its pose), and a fighter holds its blend for many frames.
const float* Animator::BlendWeightsOf(int layer, int state, int& count) const {
  const StateDef& s = StateOf(layer, state);
  BlendMemo& memo =
      blendMemo_[static_cast<std::size_t>(firstState_[static_cast<std::size_t>(layer)] + state)];
  // An axis without a parameter reads 0, so a blend can run along one axis only.
  const float x = s.blendX >= 0 ? params_[static_cast<std::size_t>(s.blendX)] : 0.f;
  const float y = s.blendY >= 0 ? params_[static_cast<std::size_t>(s.blendY)] : 0.f;
  if (memo.count < 0 || !SameBits(memo.x, x) || !SameBits(memo.y, y)) {
    memo.count = BlendWeights(s, x, y, memo.weights);
    memo.x = x;
    memo.y = y;
  }
  count = memo.count;
  return memo.weights;
}

// Inverse-square distance weights of the blend's clips at the current parameter values; a clip
// placed exactly there takes it all.
int Animator::BlendWeights(const StateDef& s, float x, float y, float* weights) {
  const int n = std::min(static_cast<int>(s.blend.size()), kMaxBlend);
  float sum = 0;
  for (int i = 0; i < n; ++i) {
    const BlendPoint& p = s.blend[static_cast<std::size_t>(i)];
    const float d2 = (x - p.x) * (x - p.x) + (y - p.y) * (y - p.y);
    // Catches a distance under 0.0001 before the division, and overwrites the weights already
    // written for earlier points.
    if (d2 < 1e-8f) {
      for (int j = 0; j < n; ++j) weights[j] = j == i ? 1.f : 0.f;
      return n;
    }
    weights[i] = 1.f / d2;
    sum += weights[i];
  }
  for (int i = 0; i < n; ++i) weights[i] /= sum;
  return n;
}

// A blend fires the events of its heaviest clip only, so a blend of similar clips fires once.
const AnimationClip* Animator::EventClip(int layer, int state) const {
  const StateDef& s = StateOf(layer, state);
  if (s.clip >= 0) return controller_->clips[static_cast<std::size_t>(s.clip)].clip;
  int n = 0;
  const float* w = BlendWeightsOf(layer, state, n);
  int best = 0;
  for (int i = 1; i < n; ++i)
    if (w[i] > w[best]) best = i;
  return n > 0
             ? controller_->clips[static_cast<std::size_t>(s.blend[static_cast<std::size_t>(best)].clip)].clip
             : nullptr;
}

}  // namespace vorlix
