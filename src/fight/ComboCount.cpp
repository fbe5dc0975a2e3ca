/*
 * AddCombo counts a hit and restarts a two-second window; Update drains the window and, once it
 * has run out, clears the count and hides the label. The label appears from the second hit, so a
 * lone hit shows nothing.
 */
#include "fight/ComboCount.h"

#include <cstdio>

#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/render/UIText.h"

namespace vorlix {

void ComboCount::ShowCounter(bool on) {
  if (textCount && textCount->gameObject().activeSelf() != on) textCount->gameObject().SetActive(on);
}

void ComboCount::AddCombo() {
  ++comboCountTime;
  if (comboCountTime >= 2) {
    ShowCounter(true);
    if (anim) anim->Play("combo", 0, 0);
    if (textCount) {
      std::snprintf(label_, sizeof label_, "%d Hits", comboCountTime);
      textCount->SetText(label_);
    }
  }
  countdown = COOLDOWN;
}

void ComboCount::Update() {
  if (countdown > 0) {
    countdown -= time().deltaTime;
  } else {
    comboCountTime = 0;
    ShowCounter(false);
  }
}

}  // namespace vorlix
