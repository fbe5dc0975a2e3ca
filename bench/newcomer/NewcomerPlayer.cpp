/*
 * Turns the state of a fight into key presses. Think compares both fighters with what it
 * remembered from its last call, then settles the shield, the walk, the attack and the skill in
 * turn. Keys that stay down go through Hold, which tracks them in held_; J and the skill hotkeys
 * are tapped directly. ReleaseAll lifts whatever Hold still has down.
 */
#include "NewcomerPlayer.h"

#include <cmath>

#include "fight/HeroController.h"
#include "fight/InputController.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/render/UIButton.h"

namespace vorlix {
namespace {
// The order must match HeldKey below and the slots of held_, since one index serves all three.
constexpr const char* kHeld[] = {"Left", "Right", "Up", "Down", "L"};
enum HeldKey { kLeft, kRight, kUp, kDown, kShield };
}  // namespace

NewcomerPlayer::NewcomerPlayer(Engine& engine, Input& input, NewcomerStyle style)
    : engine_(engine), input_(input), style_(style) {}

void NewcomerPlayer::Hold(int key, bool down) {
  auto& held = held_[static_cast<std::size_t>(key)];
  // Only a change reaches Input, so Think can restate its wish for a key on every frame.
  if (held == down) return;
  held = down;
  if (down)
    input_.PressKey(kHeld[key]);
  else
    input_.ReleaseKey(kHeld[key]);
}

void NewcomerPlayer::ReleaseAll() {
  for (int k = 0; k < static_cast<int>(held_.size()); ++k) Hold(k, false);
}

void NewcomerPlayer::Think(HeroController& self, const HeroController& enemy, float dt) {
  sinceTap_ += dt;
  sinceSkill_ += dt;

  // Shield when hit: a moment to react, then L held for a while.
  const bool hit = self.state == STATE::HIT;
  // Counts only the entry into HIT, so a stagger lasting many frames is one hit. A new hit neither
  // restarts a pending reaction nor extends a shield already up.
  if (hit && !wasHit_) {
    ++tally_.hitsTaken;
    if (shieldAt_ < 0 && shieldLeft_ <= 0) shieldAt_ = style_.shieldDelay;
  }
  wasHit_ = hit;
  const bool enemyHit = enemy.state == STATE::HIT;
  if (enemyHit && !enemyWasHit_) ++tally_.hitsDealt;
  enemyWasHit_ = enemyHit;
  if (!style_.shields) shieldAt_ = -1;
  if (shieldAt_ >= 0) {
    shieldAt_ -= dt;
    if (shieldAt_ < 0) shieldLeft_ = style_.shieldHold;
  }
  if (shieldLeft_ > 0) shieldLeft_ -= dt;
  Hold(kShield, shieldLeft_ > 0);

  // Walk in toward the opponent.
  const Vector2 d = enemy.transform().position().xy() - self.transform().position().xy();
  const bool farX = std::fabs(d.x) > style_.closeX, farY = std::fabs(d.y) > style_.closeY;
  Hold(kRight, farX && d.x > 0);
  Hold(kLeft, farX && d.x < 0);
  Hold(kUp, farY && d.y > 0);
  Hold(kDown, farY && d.y < 0);

  // Mash the attack key.
  if (sinceTap_ >= style_.attackEvery) {
    sinceTap_ = 0;
    input_.TapKey("J");
    ++tally_.attackTaps;
  }

  // A lit skill button gets pressed, the big ones first.
  if (!style_.skills || sinceSkill_ < style_.skillEvery) return;
  InputController* controls = InputController::Instance(engine_);
  if (!controls) return;
  // One press ends the search. sinceSkill_ restarts only on a press, so when no slot qualifies the
  // next call searches again.
  for (int slot = 4; slot >= 0; --slot) {
    ButtonSkill* b = controls->ListSkill[static_cast<std::size_t>(slot)];
    if (!b || b->Fill() > 0 || b->Cost() > self.data.SP) continue;
    const auto* button = b->gameObject().GetComponent<UIButton>();
    if (!button || button->hotkey.empty()) continue;
    input_.TapKey(button->hotkey);
    ++tally_.skillPresses;
    sinceSkill_ = 0;
    break;
  }
}

}  // namespace vorlix
