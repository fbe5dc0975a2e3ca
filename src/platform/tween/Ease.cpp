/*
 * Maps linear progress to eased progress with closed formulas, holding no state. Evaluate handles
 * the two ends first and then picks a curve; the three bounce curves share OutBounce, mirrored or
 * halved as needed.
 */
#include "platform/tween/Ease.h"

#include <cmath>

namespace vorlix {

namespace {

constexpr float kPi = 3.14159265f;

// Four parabolas of equal steepness, each shifted to its own middle; they meet at height 1 where t
// is 1/d, 2/d and 2.5/d. At t = 0.5 the second gives about 0.7656.
float OutBounce(float t) {
  constexpr float n = 7.5625f, d = 2.75f;
  if (t < 1 / d) return n * t * t;
  if (t < 2 / d) {
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

}  // namespace

float Evaluate(Ease ease, float t) {
  if (t <= 0) return 0;
  // Needed for an exact end: the OutElastic formula alone would give about 1.0005 at t = 1.
  if (t >= 1) return 1;
  constexpr float back = 1.70158f;
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::InQuad:
      return t * t;
    case Ease::OutQuad:
      return t * (2 - t);
    case Ease::InOutQuad:
      return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
    case Ease::InCubic:
      return t * t * t;
    case Ease::OutCubic: {
      const float u = 1 - t;
      return 1 - u * u * u;
    }
    case Ease::InOutCubic: {
      if (t < 0.5f) return 4 * t * t * t;
      const float u = 1 - t;
      return 1 - 4 * u * u * u;
    }
    case Ease::InSine:
      return 1 - std::cos(t * kPi / 2);
    case Ease::OutSine:
      return std::sin(t * kPi / 2);
    case Ease::InOutSine:
      return 0.5f * (1 - std::cos(t * kPi));
    case Ease::InBack:
      // Dips to about -0.1 near t = 0.42, so results may leave [0, 1].
      return t * t * ((back + 1) * t - back);
    case Ease::OutBack: {
      const float u = t - 1;
      return 1 + u * u * ((back + 1) * u + back);
    }
    case Ease::InOutBack: {
      constexpr float b = back * 1.525f;
      if (t < 0.5f) return 2 * t * t * ((b + 1) * 2 * t - b);
      const float u = 2 * t - 2;
      return 0.5f * (u * u * ((b + 1) * u + b) + 2);
    }
    case Ease::InBounce:
      return 1 - OutBounce(1 - t);
    case Ease::OutBounce:
      return OutBounce(t);
    case Ease::InOutBounce:
      return t < 0.5f ? 0.5f * (1 - OutBounce(1 - 2 * t)) : 0.5f * (1 + OutBounce(2 * t - 1));
    case Ease::OutElastic:
      return std::pow(2.f, -10 * t) * std::sin((t * 10 - 0.75f) * (2 * kPi / 3)) + 1;
  }
  return t;
}

}  // namespace vorlix
