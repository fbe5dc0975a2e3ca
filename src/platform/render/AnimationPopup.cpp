/*
 * Plays a popup's scale change as two timed legs kept in a component on the panel itself. The
 * static entry points attach that component on first use and call Begin, which fills in the legs;
 * Update then walks them. A new request overwrites one still in progress.
 */
#include "platform/render/AnimationPopup.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace vorlix {
namespace {

constexpr float kOvershoot = 1.1f;

// The tweening library's default curve: fast start, gentle end.
float OutQuad(float t) {
  return t * (2 - t);
}

AnimationPopup& On(GameObject& panel) {
  if (auto* p = panel.GetComponent<AnimationPopup>()) return *p;
  return panel.AddComponent<AnimationPopup>();
}

}  // namespace

void AnimationPopup::ShowPopup(GameObject& panel, TypePopup type, float seconds) {
  panel.SetActive(true);
  On(panel).Begin(false, type, seconds);
}

void AnimationPopup::HidePopup(GameObject& panel, TypePopup type, float seconds) {
  if (!panel.activeSelf()) return;
  On(panel).Begin(true, type, seconds);
}

void AnimationPopup::SetScale(float s) {
  Vector3& scale = transform().localScale;
  scale.x = s;
  scale.y = s;
}

void AnimationPopup::Begin(bool hiding, TypePopup type, float seconds) {
  hiding_ = hiding;
  elapsed_ = 0;
  leg_ = 0;
  seconds = std::max(seconds, 0.f);
  if (type == TypePopup::None) {
    legCount_ = 0;
    SetScale(1);
    if (hiding) gameObject().SetActive(false);
    return;
  }
  // A hide starts from the current scale, so interrupting a show causes no jump; a show restarts
  // from 0.
  if (hiding) {
    legs_[0] = {transform().localScale.x, kOvershoot, timeExtra};
    legs_[1] = {kOvershoot, 0, seconds};
  } else {
    SetScale(0);
    legs_[0] = {0, kOvershoot, seconds};
    legs_[1] = {kOvershoot, 1, timeExtra};
  }
  legCount_ = 2;
}

void AnimationPopup::Update() {
  if (!isAnimating()) return;
  elapsed_ += time().unscaledDeltaTime;
  // Time left over from a finished leg carries into the next: 0.35 s into a 0.3 s show leaves 0.05
  // of 0.1 s, eased to 0.75, so the scale is 1.025. A zero-length leg fails the test and never
  // reaches the division.
  while (leg_ < legCount_) {
    const Leg& l = legs_[leg_];
    if (elapsed_ + 1e-6f < l.seconds) {
      SetScale(Lerp(l.from, l.to, OutQuad(elapsed_ / l.seconds)));
      return;
    }
    elapsed_ -= l.seconds;
    SetScale(l.to);
    ++leg_;
  }
  if (hiding_) gameObject().SetActive(false);
}

}  // namespace vorlix
