/*
 * Eases the trailing bars towards the fighter's current values each frame, while the other two
 * bars jump there at once.
 */
#include "fight/HeroInfo.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/render/UIImage.h"

namespace vorlix {

namespace {
float Trail(float current, float target, float dt) {
  // From 1 towards 0.5 with dt 0.02, the result is 0.98. Differences up to 0.01 snap to the
  // target.
  if (std::fabs(current - target) > 0.01f) return current + (target - current) * (2 * dt);
  return target;
}
void Fill(UIImage* img, float v) {
  if (img) img->SetFillAmount(v);
}
}  // namespace

void HeroInfo::Update() {
  const float dt = time().deltaTime;
  rateSp = Trail(rateSp, targetSp, dt);
  rateHP = Trail(rateHP, targetHP, dt);
  Fill(processHP1, rateHP);
  Fill(processSP1, rateSp);
  Fill(processSP, targetSp);
  Fill(processHP, targetHP);
}

}  // namespace vorlix
