/*
 * Plays the bump as two chained scale tweens, the shrink being created only when the growth
 * completes.
 */
#include "modes/CoinIcon.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/tween/Tweens.h"

namespace vorlix {

void BumpCoinIcon(GameObject& icon, float peak, float upSeconds, float downSeconds) {
  TweenRunner& tweens = Tweens::Of(icon.engine());
  Transform& t = icon.transform();
  tweens.KillAll(icon);
  // Without this reset, a bump cut short would leave the next one starting partly grown.
  t.localScale = {1, 1, 1};
  tweens.Scale(t, peak, upSeconds).OnComplete([&tweens, &t, downSeconds] {
    tweens.Scale(t, 1.f, downSeconds);
  });
}

}  // namespace vorlix
