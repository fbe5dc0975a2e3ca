/*
 * Samples keyframed curves: the channel kind decides how many floats a value has, and a time is
 * clamped to the outer keys, held on a stepped key or blended linearly.
 */
#include "platform/anim/AnimationClip.h"

#include <algorithm>

namespace vorlix {

int ChannelWidth(ChannelKind kind) {
  switch (kind) {
    case ChannelKind::BoneOffset:
    case ChannelKind::Position:
    case ChannelKind::Scale:
      return 2;
    case ChannelKind::Color:
      return 4;
    default:
      return 1;
  }
}

void AnimationCurve::Evaluate(float time, float* out) const {
  const int width = ChannelWidth(target.kind);
  const Keyframe* k = keys.data();
  const std::size_t n = keys.size();
  auto copy = [&](const Keyframe& key) {
    for (int c = 0; c < width; ++c) out[c] = key.value[static_cast<std::size_t>(c)];
  };
  // Reads the first key unchecked, so the curve must have one.
  if (n == 1 || time <= k[0].time) return copy(k[0]);
  if (time >= k[n - 1].time) return copy(k[n - 1]);
  // The first key after `time`; the one before it starts the segment.
  const Keyframe* next =
      std::upper_bound(k, k + n, time, [](float t, const Keyframe& key) { return t < key.time; });
  const Keyframe& a = *(next - 1);
  if (a.stepped) return copy(a);
  // Keys of 10 at 1 s and 20 at 3 s give u = 0.25 and 12.5 at 1.5 s.
  const float u = (time - a.time) / (next->time - a.time);
  for (int c = 0; c < width; ++c) {
    const auto i = static_cast<std::size_t>(c);
    out[c] = a.value[i] + (next->value[i] - a.value[i]) * u;
  }
}

}  // namespace vorlix
