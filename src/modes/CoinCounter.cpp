/*
 * Turns each coin change into one of three displays: a gain starts a count-up, a spend during a
 * count-up redirects it, and otherwise the total is written directly.
 */
#include "modes/CoinCounter.h"

#include <string>

#include "data/Progress.h"
#include "data/TextFormat.h"
#include "modes/CoinIcon.h"
#include "modes/EffectUpScore.h"
#include "platform/core/GameObject.h"
#include "platform/render/UIText.h"

namespace vorlix {

void CoinCounter::Awake() {
  Progress& progress = Progress::Of(engine());
  if (text) text->SetText(CoinText(engine(), progress.Coins()));
  coins_ =
      progress.coinsChanged.Subscribe([this](int oldValue, int newValue) { OnCoins(oldValue, newValue); });
}

void CoinCounter::OnCoins(int oldValue, int newValue) {
  if (newValue > oldValue && effect) {
    effect->StartEffect(static_cast<float>(newValue), static_cast<float>(oldValue));
    if (icon) BumpCoinIcon(*icon, 1.25f, 0.08f, 0.12f);
    return;
  }
  // A spend during a count-up retargets it, or the count would end on the old total.
  if (effect && effect->mesEffect) {
    // Starting from scoreRun keeps the digits from jumping: at 130 on the way from 100 to 200, a
    // spend of 50 makes the count run from 130 to 150.
    effect->StartEffect(static_cast<float>(newValue), effect->scoreRun);
    return;
  }
  if (text) text->SetText(CoinText(engine(), newValue));
  if (newValue > oldValue && icon) BumpCoinIcon(*icon, 1.25f, 0.08f, 0.12f);
}

}  // namespace vorlix
