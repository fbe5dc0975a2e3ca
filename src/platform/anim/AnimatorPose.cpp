// The animator's pose: binding channels to targets, blending the playing clips, writing values.
#include <algorithm>
#include <cmath>

#include "platform/anim/AnimatorBinding.h"
#include "platform/anim/ChannelLanes.h"
#include "platform/anim/StickSkeleton.h"
#include "platform/core/Engine.h"

namespace vorlix {

namespace {
// The first component in list order that implements Tintable is taken, or null when none does.
Tintable* FindTintable(GameObject& obj) {
  for (const auto& c : obj.components())
    if (auto* t = dynamic_cast<Tintable*>(c.get())) return t;
  return nullptr;
}
}  // namespace

// Rebuilds the per-channel tables, all indexed like controller_->channels, and resolves each
// channel to its target. Object defaults are sampled from the scene at this moment, so binding
// while a pose is applied would take animated values for defaults; bone defaults come from the
// set-up pose instead. A channel that can't be resolved keeps live false, and Contribute skips its
// curves.
void Animator::Bind() {
  bound_ = true;
  const std::size_t n = controller_->channels.size();
  bindings_.assign(n, Binding{});
  sums_.assign(n, ChannelSums{});
  live_.assign(n, 0);
  kinds_.assign(n, ChannelKind::Position);
  stamp_ = layerStampNow_ = 0;
  touched_.clear();
  touched_.reserve(n);
  layerTouched_.clear();
  layerTouched_.reserve(n);
  lateTouched_.clear();
  lateTouched_.reserve(n);
  skeleton_ = gameObject().GetComponent<StickSkeleton>();
  if (!skeleton_) skeleton_ = gameObject().GetComponentInChildren<StickSkeleton>(true);

  bool missingSkeleton = false;
  for (std::size_t i = 0; i < n; ++i) {
    const ChannelTarget& t = controller_->channels[i];
    Binding& b = bindings_[i];
    if (IsBoneChannel(t.kind)) {
      if (!skeleton_) {
        if (!missingSkeleton)
          log().Warn("animator on \"{}\": clips pose bones but there is no StickSkeleton", gameObject().name);
        missingSkeleton = true;
        continue;
      }
      b.live = true;
      if (t.kind == ChannelKind::BoneRotation)
        b.defaultValue[0] = StickSkeleton::SetupRotation(static_cast<BoneId>(t.bone));
      if (t.kind == ChannelKind::BoneLength) b.defaultValue[0] = 1;
      continue;
    }
    Transform* tr = transform().Find(t.path);
    if (!tr) {
      log().Warn("animator on \"{}\": no object at \"{}\"", gameObject().name, t.path);
      continue;
    }
    b.transform = tr;
    b.object = &tr->gameObject();
    ChannelValue& d = b.defaultValue;
    switch (t.kind) {
      case ChannelKind::Position:
        d = {tr->localPosition.x, tr->localPosition.y, 0, 0};
        break;
      case ChannelKind::Rotation:
        d = {tr->localRotation.z, 0, 0, 0};
        break;
      case ChannelKind::Scale:
        d = {tr->localScale.x, tr->localScale.y, 0, 0};
        break;
      case ChannelKind::Active:
        d = {b.object->activeSelf() ? 1.f : 0.f, 0, 0, 0};
        break;
      case ChannelKind::Color:
      case ChannelKind::Alpha: {
        b.tint = FindTintable(*b.object);
        if (!b.tint) {
          log().Warn("animator on \"{}\": \"{}\" has nothing to tint", gameObject().name, t.path);
          // Continues the channel loop, not the switch, so live stays false although transform and
          // object are already set.
          continue;
        }
        const Color c = b.tint->GetColor();
        d = t.kind == ChannelKind::Color ? ChannelValue{c.r, c.g, c.b, c.a} : ChannelValue{c.a, 0, 0, 0};
        break;
      }
      default:
        break;
    }
    b.live = true;
  }
  for (std::size_t i = 0; i < n; ++i) {
    live_[i] = bindings_[i].live ? 1 : 0;
    kinds_[i] = controller_->channels[i].kind;
  }
}

// Adds one playing state of `layer` with `weight` to the layer's sums.
void Animator::Contribute(int layer, int state, double time, float weight) {
  if (weight <= 0) return;
  const StateDef& s = StateOf(layer, state);
  const float whole = 1;
  const float* w = &whole;
  int count = 1;
  if (s.clip < 0) w = BlendWeightsOf(layer, state, count);
  // A looping state at time 2.25 plays at phase 0.25; one that doesn't loop is clamped to 1 and
  // holds its end. The clips of a blend share this phase, so clips of different lengths stay in
  // step.
  const float phase = static_cast<float>(s.loop ? time - std::floor(time) : std::clamp(time, 0.0, 1.0));
  for (int i = 0; i < count; ++i) {
    const float cw = w[i] * weight;
    if (cw <= 0) continue;
    const int clipIndex = s.clip >= 0 ? s.clip : s.blend[static_cast<std::size_t>(i)].clip;
    const BoundClip& bc = controller_->clips[static_cast<std::size_t>(clipIndex)];
    const AnimationClip& clip = *bc.clip;
    const float t = phase * clip.length;
    for (std::size_t c = 0; c < clip.curves.size(); ++c) {
      const auto ch = static_cast<std::size_t>(bc.curveChannel[c]);
      if (!live_[ch]) continue;
      ChannelSums& sum = sums_[ch];
      // The first curve to reach a channel in this layer clears its sum, which saves resetting
      // every channel per layer, and lists the channel once for ApplyPose.
      if (sum.layerStamp != layerStampNow_) {
        sum.layerStamp = layerStampNow_;
        sum.layer = ChannelValue{};
        sum.layerWeight = 0;
        layerTouched_.push_back(static_cast<int>(ch));
      }
      StoreLanes(sum.layer, LoadLanes(sum.layer) + CurveLanesAt(clip.curves[c], t) * cw);
      sum.layerWeight += cw;
    }
  }
}

// Builds the frame's pose in stages: each layer sums its weighted clips, the result is blended
// into the channel totals in layer order, and targets are written only after the last layer.
void Animator::ApplyPose() {
  ++stamp_;
  touched_.clear();
  for (int li = 0; li < layerCount(); ++li) {
    const LayerState& l = layers_[static_cast<std::size_t>(li)];
    const float layerWeight = li == 0 ? 1.f : l.weight;
    if (layerWeight <= 0) continue;
    ++layerStampNow_;
    layerTouched_.clear();
    if (l.from >= 0) {
      // With 0.05 s of a 0.2 s fade elapsed, u is 0.25: the source state weighs 0.75 and the
      // destination 0.25. A zero duration gives u = 1, and Contribute drops the source for its
      // zero weight.
      const float u = l.fadeDuration > 0 ? std::clamp(l.fadeElapsed / l.fadeDuration, 0.f, 1.f) : 1.f;
      Contribute(li, l.from, l.fromTime, 1 - u);
      Contribute(li, l.state, l.time, u);
    } else {
      Contribute(li, l.state, l.time, 1);
    }
    for (int ch : layerTouched_) {
      const auto c = static_cast<std::size_t>(ch);
      ChannelSums& sum = sums_[c];
      const ChannelValue& def = bindings_[c].defaultValue;
      // Where only part of the blend drives the channel, the rest holds its default.
      const float rest = std::max(0.f, 1 - sum.layerWeight);
      // The first layer to reach a channel this frame starts its total at the default, so a partly
      // weighted layer blends from there and not from the previous frame's total.
      if (sum.totalStamp != stamp_) {
        sum.totalStamp = stamp_;
        sum.total = def;
        touched_.push_back(ch);
      }
      // With default 2 and a curve at 6 weighing 0.25, the layer's value is 6 * 0.25 + 2 * 0.75 =
      // 3. The total then moves towards it by layerWeight, so a layer at full weight replaces what
      // lower layers gave.
      const ChannelLanes layerValue = LoadLanes(sum.layer) + LoadLanes(def) * rest;
      const ChannelLanes total = LoadLanes(sum.total);
      StoreLanes(sum.total, total + (layerValue - total) * layerWeight);
    }
  }
  // Bones that no clip drives this frame must not keep an earlier pose. The reset has to come
  // before the writes below, which it would otherwise erase.
  if (skeleton_) skeleton_->SetToSetupPose();
  // Colours before alphas (an alpha curve wins over a colour's alpha), activation last, since it
  // runs the target's handlers.
  lateTouched_.clear();
  for (int ch : touched_) {
    const ChannelKind k = kinds_[static_cast<std::size_t>(ch)];
    if (k == ChannelKind::BoneRotation) {
      // Most of a figure's channels: written here rather than through the general case.
      const auto bone = static_cast<BoneId>(controller_->channels[static_cast<std::size_t>(ch)].bone);
      // skeleton_ can't be null here: Bind makes bone channels live only when it found one, and
      // channels that aren't live never reach touched_.
      skeleton_->Pose(bone).rotation = sums_[static_cast<std::size_t>(ch)].total[0];
    } else if (k == ChannelKind::Alpha || k == ChannelKind::Active) {
      lateTouched_.push_back(ch);
    } else {
      WriteChannel(ch);
    }
  }
  if (lateTouched_.empty()) return;
  for (int ch : lateTouched_)
    if (kinds_[static_cast<std::size_t>(ch)] == ChannelKind::Alpha) WriteChannel(ch);
  for (int ch : lateTouched_)
    if (kinds_[static_cast<std::size_t>(ch)] == ChannelKind::Active) WriteChannel(ch);
}

void Animator::WriteChannel(int channel) {
  const auto c = static_cast<std::size_t>(channel);
  const ChannelTarget& t = controller_->channels[c];
  Binding& b = bindings_[c];
  const ChannelValue& v = sums_[c].total;
  switch (t.kind) {
    case ChannelKind::BoneRotation:
      skeleton_->Pose(static_cast<BoneId>(t.bone)).rotation = v[0];
      break;
    case ChannelKind::BoneLength:
      skeleton_->Pose(static_cast<BoneId>(t.bone)).length = v[0];
      break;
    case ChannelKind::BoneOffset:
      skeleton_->Pose(static_cast<BoneId>(t.bone)).offset = {v[0], v[1]};
      break;
    case ChannelKind::Position:
      b.transform->localPosition.x = v[0];
      b.transform->localPosition.y = v[1];
      break;
    case ChannelKind::Rotation:
      b.transform->localRotation.z = v[0];
      break;
    case ChannelKind::Scale:
      b.transform->localScale.x = v[0];
      b.transform->localScale.y = v[1];
      break;
    case ChannelKind::Color:
      b.tint->SetColor(Color{v[0], v[1], v[2], v[3]});
      break;
    case ChannelKind::Alpha: {
      // Only alpha is replaced, so the colour is read back first, including what a colour channel
      // wrote earlier this frame.
      Color col = b.tint->GetColor();
      col.a = v[0];
      b.tint->SetColor(col);
      break;
    }
    case ChannelKind::Active:
      // A blended flag is a fraction: fading from active to inactive, the object stays on until
      // the destination weighs more than half.
      b.object->SetActive(v[0] >= 0.5f);
      break;
  }
}

}  // namespace vorlix
