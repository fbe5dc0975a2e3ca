#pragma once
// Easing curves of the tweens: how a tween's progress over its duration becomes the share of the
// way its value has gone.

namespace vorlix {

enum class Ease {
  Linear,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InSine,
  OutSine,
  InOutSine,
  InBack,
  OutBack,
  InOutBack,
  InBounce,
  OutBounce,
  InOutBounce,
  OutElastic,
};

/// The eased progress of `ease` at `t` in [0, 1]; every curve gives 0 at 0 and 1 at 1.
float Evaluate(Ease ease, float t);

}  // namespace vorlix
