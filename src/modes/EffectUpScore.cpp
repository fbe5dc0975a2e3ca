/*
 * Animates a number label from increments that StartEffect works out once and FixedUpdate adds
 * step by step while mesEffect is set. Awake has to read the label's look before the first start,
 * since the pulse is measured from that look and returns to it.
 */
#include "modes/EffectUpScore.h"

#include <cmath>
#include <string>

#include "data/TextFormat.h"
#include "platform/core/GameObject.h"
#include "platform/render/UIText.h"

namespace vorlix {

namespace {
Color Add(Color a, Color b, float sign) {
  return {a.r + sign * b.r, a.g + sign * b.g, a.b + sign * b.b, a.a + sign * b.a};
}
}  // namespace

void EffectUpScore::Awake() {
  // Integer division: a timeEffect of 11 also gives halves of 5 steps.
  timeHalfEffect = timeEffect / 2;
  if (!myText) myText = gameObject().GetComponent<UIText>();
  if (myText) {
    oldColor = myText->color;
    oldSize = myText->fontSize;
  }
}

void EffectUpScore::StartEffect(float score, float currentScore) {
  const float steps = static_cast<float>(timeEffect > 0 ? timeEffect : 1);
  const float half = static_cast<float>(timeHalfEffect > 0 ? timeHalfEffect : 1);
  // From 100 to 200 over 10 steps, each step adds 10.
  stepScore = (score - currentScore) / steps;
  stepColor = {(colorEffect.r - oldColor.r) / half, (colorEffect.g - oldColor.g) / half,
               (colorEffect.b - oldColor.b) / half, (colorEffect.a - oldColor.a) / half};
  stepSize = static_cast<float>(addSizeFont) / half;
  scoreNew = score;
  scoreRun = currentScore;
  runTime = 0;
  runUp = true;
  mesEffect = true;
  // A restart in the middle of a pulse begins from the label's own look.
  if (myText) {
    myText->color = oldColor;
    myText->fontSize = std::round(oldSize);
  }
}

void EffectUpScore::Show(float value) {
  if (myText) myText->SetText(CoinText(engine(), std::lround(value)));
}

void EffectUpScore::FixedUpdate() {
  if (!mesEffect) return;
  scoreRun += stepScore;
  Show(scoreRun);
  if (runTime < timeHalfEffect) {
    ++runTime;
    if (myText) {
      const float sign = runUp ? 1.f : -1.f;
      myText->color = Add(myText->color, stepColor, sign);
      myText->fontSize = std::round(myText->fontSize + sign * stepSize);
    }
  } else if (runUp) {
    // The turn takes a step of its own, in which the number moves but colour and size hold their
    // peak.
    runTime = 0;
    runUp = false;
  } else {
    mesEffect = false;
    // The additions do not stop on the target: with the defaults a tenth of the distance is added
    // twelve times, so the exact value is written last.
    Show(scoreNew);
    if (myText) {
      myText->color = oldColor;
      myText->fontSize = std::round(oldSize);
    }
  }
}

}  // namespace vorlix
