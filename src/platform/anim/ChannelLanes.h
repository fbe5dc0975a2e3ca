#pragma once
// Private to the animator: a channel's four floats worked on at once. Each float goes through the
// same operations as it would alone (no reordering, no fused steps), so the numbers are those of
// a float-by-float loop; only the floats of the channel's width are ever written to a target.
#include <algorithm>
#include <cstring>

#include "platform/anim/AnimationClip.h"

namespace vorlix {

using ChannelLanes = float __attribute__((vector_size(16)));

inline ChannelLanes LoadLanes(const ChannelValue& v) {
  ChannelLanes l;
  std::memcpy(&l, v.data(), sizeof l);
  return l;
}

inline void StoreLanes(ChannelValue& v, ChannelLanes l) {
  std::memcpy(v.data(), &l, sizeof l);
}

/// The curve's value at `time` (seconds) in all four floats: AnimationCurve::Evaluate's numbers in
/// the channel's floats, the keys' own past them.
inline ChannelLanes CurveLanesAt(const AnimationCurve& curve, float time) {
  const Keyframe* k = curve.keys.data();
  const std::size_t n = curve.keys.size();
  if (n == 1 || time <= k[0].time) return LoadLanes(k[0].value);
  if (time >= k[n - 1].time) return LoadLanes(k[n - 1].value);
  // The first key after `time`; the one before it starts the segment. A curve holds a handful of
  // keys: walking them beats halving.
  const Keyframe* next = k + 1;
  if (n <= 8) {
    while (!(time < next->time)) ++next;
  } else {
    next = std::upper_bound(k, k + n, time, [](float t, const Keyframe& key) { return t < key.time; });
  }
  const Keyframe& a = *(next - 1);
  const ChannelLanes from = LoadLanes(a.value);
  if (a.stepped) return from;
  const float u = (time - a.time) / (next->time - a.time);
  return from + (LoadLanes(next->value) - from) * u;
}

}  // namespace vorlix
