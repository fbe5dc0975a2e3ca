/*
 * Runs practice on top of a live match. Update reads the keys, decides how time moves and drives
 * the dummy; LateUpdate then samples the frame data, records the inputs, applies the toggles and
 * redraws the texts. Both do nothing until the match has both fighters. SetDummyMode is the hub:
 * it chooses whom the player's input controls, whether the AI runs and when a recording starts or
 * replays, and DriveDummy acts on that mode in each frame where time moves. Pause and slow motion
 * meet in ApplyTimeScale, while a single step edits the frame's clock directly.
 */
#include "modes/TrainingRoom.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "data/Constant.h"
#include "data/Stages.h"
#include "data/Strings.h"
#include "fight/AIHero.h"
#include "fight/FightServices.h"
#include "fight/GameManager.h"
#include "fight/HeroController.h"
#include "fight/HeroInfo.h"
#include "fight/InputController.h"
#include "fight/MatchParameters.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/UIButton.h"
#include "platform/render/UIText.h"
#include "platform/render/UiFocus.h"
#include "platform/store/SettingsStore.h"

namespace vorlix {

void PrepareTrainingMatch(Engine& e) {
  MatchParameters& p = MatchParameters::Of(e);
  p.gameMode = GAME_MODE::VERSUS;
  p.heroType = Constant::GetCurrentHero(e);
  // A stored dummy outside 0 to MAX - 1 falls back to the default instead of being cast to a
  // fighter that doesn't exist; a stage out of range is clamped to the nearest valid one, so 0
  // becomes 1.
  const int stored = e.Get<SettingsStore>().GetInt(kTrainingDummyKey, static_cast<int>(Vegeta));
  p.enemyType = stored >= 0 && stored < static_cast<int>(MAX) ? static_cast<CHARACTER_TYPE>(stored) : Vegeta;
  p.mapID = std::clamp(e.Get<SettingsStore>().GetInt(kTrainingStageKey, 1), 1, StageList::Of(e).Count());
}
namespace {

// Indexed by the DummyMode value, so the order must follow the enum; Count has no entry.
constexpr std::string_view kModeKeys[] = {
    "training.dummy_stand", "training.dummy_guard",    "training.dummy_guard_after", "training.dummy_move",
    "training.dummy_fight", "training.dummy_playback", "training.dummy_record"};

// Prefers the body's position because ResetPositions puts fighters back through the body.
Vector2 PositionOf(const HeroController& h) {
  return h.body ? h.body->position() : h.transform().position().xy();
}

/// The numpad notation of a stick direction: 5 neutral, 6 forward (right), 8 up.
char Numpad(Vector2 v, bool held) {
  // 0.04 is a squared length, so a stick pushed less than 0.2 reads as neutral.
  if (!held || v.SqrLength() < 0.04f) return '5';
  // 0.38 is about the sine of 22.5 degrees, which gives a fully pushed stick eight equal sectors.
  // A weak push such as (0.3, 0) passes the length test but still reads as 5.
  const int x = v.x > 0.38f ? 1 : v.x < -0.38f ? -1 : 0;
  const int y = v.y > 0.38f ? 1 : v.y < -0.38f ? -1 : 0;
  // Each row of the numpad is 3 apart: up-right gives 5 + 1 + 3 = 9, down-left 5 - 1 - 3 = 1.
  return static_cast<char>('5' + x + 3 * y);
}

}  // namespace

// With `signed_`, 3 becomes "+3", while 0 and negative numbers keep their plain form.
std::string FramesText(int frames, bool signed_) {
  if (frames == kNoFrames) return "-";
  return (signed_ && frames > 0 ? "+" : "") + std::to_string(frames);
}

HeroController* TrainingRoom::player() const {
  return match ? match->player : nullptr;
}
HeroController* TrainingRoom::dummy() const {
  return match ? match->enemy : nullptr;
}

void TrainingRoom::Start() {
  SetHitboxes(hitboxView && hitboxView->activeSelf());
  SetFrameData(framePanel && framePanel->activeSelf());
}

// Also called by RecordInputs when a recording is full and by Update once at the start, so it must
// work from any mode, including the one already set.
void TrainingRoom::SetDummyMode(DummyMode mode) {
  HeroController* d = dummy();
  if (d) {
    // What the old mode held is let go, so the new one starts from a still dummy.
    d->StopMove();
    d->BuffEnd();
    d->ShieldEnd();
  }
  // Choosing Record discards the previous recording at once. Playback with nothing recorded
  // becomes Stand, so the mode shown is the one that runs.
  if (mode == DummyMode::Record) recording_.clear();
  if (mode == DummyMode::Playback && recording_.empty()) mode = DummyMode::Stand;
  dummyMode = mode;
  playhead_ = 0;
  guardLeft_ = 0;
  // While recording, the player's controls move the dummy; every other mode gives them back to the
  // player's own fighter.
  if (input && player() && d) input->currentHero = mode == DummyMode::Record ? d : player();
  if (d)
    if (auto* ai = d->gameObject().GetComponent<AIHero>()) ai->SetEnabled(mode == DummyMode::FightBack);
  RefreshTexts();
}

void TrainingRoom::NextDummyMode() {
  int next = (static_cast<int>(dummyMode) + 1) % static_cast<int>(DummyMode::Count);
  // Skips Playback while there is nothing to play: from FightBack (4) the next is 5, which becomes
  // Record (6). Without the skip SetDummyMode would turn it into Stand and the cycle would never
  // reach Record.
  if (static_cast<DummyMode>(next) == DummyMode::Playback && recording_.empty()) ++next;
  SetDummyMode(static_cast<DummyMode>(next % static_cast<int>(DummyMode::Count)));
}

void TrainingRoom::NextSlowMotion() {
  // Goes 1, 0.5, 0.25 and back to 1. The limits lie midway between the values, so no exact float
  // comparison is needed.
  slowMotion = slowMotion > 0.75f ? 0.5f : slowMotion > 0.375f ? 0.25f : 1.f;
  ApplyTimeScale();
}

void TrainingRoom::SetPaused(bool on) {
  paused = on;
  ApplyTimeScale();
}

// Pause wins over slow motion but leaves `slowMotion` alone, so resuming returns to the speed
// chosen before, even one changed during the pause.
void TrainingRoom::ApplyTimeScale() {
  SetTimeScale(engine(), paused ? 0.f : slowMotion);
  RefreshTexts();
}

void TrainingRoom::SetHitboxes(bool on) {
  if (hitboxView) hitboxView->SetActive(on);
}

void TrainingRoom::SetFrameData(bool on) {
  if (framePanel) framePanel->SetActive(on);
}

// The dummy mode and the recording survive a reset; only the measurements and the input display
// are emptied.
void TrainingRoom::ResetPositions() {
  HeroController* fighters[] = {player(), dummy()};
  const Vector2 starts[] = {startPlayer_, startDummy_};
  for (int i = 0; i < 2; ++i) {
    HeroController* h = fighters[i];
    if (!h) continue;
    // A fallen fighter is revived before its movement, position and points are restored.
    if (h->state == STATE::DIE) h->Revive();
    h->StopMove();
    h->BuffEnd();
    h->ShieldEnd();
    if (h->body) {
      h->body->SetPosition(starts[i]);
      // Clears the speed too, or the fighter would drift away from its starting place.
      h->body->SetVelocity({});
    }
    h->data.HP = h->data.HP_MAX;
    h->data.SP = static_cast<float>(h->data.SP_MAX);
    if (h->info) h->info->targetHP = h->info->targetSp = 1;
  }
  tracker_.Reset();
  inputs_.clear();
}

void TrainingRoom::Update() {
  HeroController* p = player();
  HeroController* d = dummy();
  if (!p || !d) return;
  // Runs once, on the first frame with both fighters; where they stand then is where
  // ResetPositions returns them.
  if (!started_) {
    started_ = true;
    startPlayer_ = PositionOf(*p);
    startDummy_ = PositionOf(*d);
    SetDummyMode(dummyMode);
    ApplyTimeScale();
  }
  // Comes before the step handling, so a step key pressed in this frame is served in this frame.
  Keys();
  if (stepping_) {
    // The step taken last frame is over: time stops again.
    stepping_ = false;
    SetTimeScale(engine(), 0);
  }
  if (stepRequested_ && paused) {
    // Exactly one physics step: this frame's game time becomes one step long.
    Time& t = time();
    // The clock already includes this frame's deltaTime, so only the difference is added: with a
    // deltaTime of 0 and a step of 0.02 s, time moves on by 0.02.
    t.time += t.fixedDeltaTime - t.deltaTime;
    t.deltaTime = t.fixedDeltaTime;
    stepping_ = true;
  }
  // Dropped even when unused, so a press while time runs doesn't cause a step at a later pause.
  stepRequested_ = false;
  // Follows the step handling because DriveDummy returns when deltaTime is 0; in this order the
  // dummy acts in a stepped frame as well.
  DriveDummy();
}

// Needs a non-null `sideFocus`, which Keys checks before calling. Switching on selects the first
// target, if there is one.
void TrainingRoom::SetSideFocus(bool on) {
  sideFocus->SetEnabled(on);
  if (!on) return;
  const std::vector<Component*> targets = sideFocus->Targets();
  if (!targets.empty()) sideFocus->Focus(targets.front());
}

void TrainingRoom::Keys() {
  const Input* in = engine().Find<Input>();
  if (!in) return;
  // A pause panel (or its Controls page, waiting for a key to bind) has the keys.
  const UiFocusGroup* top = UiFocusGroup::Top(engine());
  // The side panel itself is let through, so the key that opened it can also close it.
  if (top && top != sideFocus) return;
  if (sideFocus && (in->GetKeyDown("Tab") || in->GetPadButtonDown(SDL_CONTROLLER_BUTTON_RIGHTSTICK)))
    SetSideFocus(!sideFocus->enabled());
  if (in->GetKeyDown("F2")) SetHitboxes(!(hitboxView && hitboxView->activeSelf()));
  if (in->GetKeyDown("F3")) SetFrameData(!(framePanel && framePanel->activeSelf()));
  if (in->GetKeyDown("F4")) NextDummyMode();
  if (in->GetKeyDown("F5")) NextSlowMotion();
  if (in->GetKeyDown("F6")) SetPaused(!paused);
  if (in->GetKeyDown("F7")) StepOnce();
  if (in->GetKeyDown("F8")) {
    infiniteHP = !infiniteHP;
    RefreshTexts();
  }
  if (in->GetKeyDown("F9")) {
    infiniteEnergy = !infiniteEnergy;
    RefreshTexts();
  }
  if (in->GetKeyDown("F10")) {
    noCooldown = !noCooldown;
    RefreshTexts();
  }
  if (in->GetKeyDown("R") || in->GetPadButtonDown(SDL_CONTROLLER_BUTTON_BACK)) ResetPositions();
}

void TrainingRoom::DriveDummy() {
  HeroController* d = dummy();
  // Before the match starts the dummy is left alone and no playback entry is used up.
  if (!d || !match || !match->isStart) return;
  if (time().deltaTime <= 0) return;  // paused: the dummy waits too
  ++moveFrame_;
  if (auto* ai = d->gameObject().GetComponent<AIHero>();
      ai && ai->enabled() && dummyMode != DummyMode::FightBack) {
    // The match switches the AI on when its countdown ends; only "fight back" keeps it.
    ai->SetEnabled(false);
    d->StopMove();
    d->BuffEnd();
    d->ShieldEnd();
  }
  switch (dummyMode) {
    case DummyMode::Stand:
    case DummyMode::Record:
      break;
    case DummyMode::Guard:
      d->ShieldStart();
      break;
    case DummyMode::GuardAfterHit:
      // The count is refilled for as long as the hit state lasts and runs down only afterwards, so
      // the shield stays up for 50 driven frames after the last hit ends.
      if (d->state == STATE::HIT) guardLeft_ = kGuardFrames;
      if (guardLeft_ > 0) {
        d->ShieldStart();
        if (d->state != STATE::HIT && --guardLeft_ == 0) d->ShieldEnd();
      }
      break;
    case DummyMode::MoveAbout: {
      // Up, across and down again in a slow loop, so the player practises on a moving target.
      static constexpr Vector2 kWays[] = {{0, 1}, {-0.7f, 0.7f}, {0, -1}, {0.7f, -0.7f}, {1, 0}, {-1, 0}};
      // Each direction lasts 30 driven frames, so frames 30 to 59 use the second entry and the
      // loop repeats after 180. The six directions add up to zero, which keeps the dummy from
      // wandering off.
      d->SetMoveSpeed(kWays[(moveFrame_ / 30) % std::size(kWays)]);
      break;
    }
    case DummyMode::FightBack:
      if (auto* ai = d->gameObject().GetComponent<AIHero>()) {
        ai->SetEnabled(true);
        // Written every frame, so a change of `aiLevel` takes effect without choosing the mode
        // again.
        ai->AILevel = aiLevel;
      }
      break;
    case DummyMode::Playback: {
      if (recording_.empty()) break;
      const DummyInput& i = recording_[playhead_];
      // Wraps to the first entry after the last, so the recording loops until the mode changes.
      playhead_ = (playhead_ + 1) % recording_.size();
      if (i.moving)
        d->SetMoveSpeed(i.move);
      else if (d->isMove)
        d->StopMove();
      if (i.charge)
        d->BuffStart();
      else if (d->isBuff)
        d->BuffEnd();
      if (i.shield)
        d->ShieldStart();
      else if (d->isShield)
        d->ShieldEnd();
      if (i.attack) d->AttackNormal();
      if (i.skill >= 0) d->OnSkillClick(i.skill);
      break;
    }
    case DummyMode::Count:
      break;
  }
}

void TrainingRoom::LateUpdate() {
  HeroController* p = player();
  HeroController* d = dummy();
  if (!p || !d) return;
  // Turns physics time into a step number, rounded because the division may land just beside a
  // whole number: 0.84 / 0.02 gives 42. Frames without a new step are not sampled twice.
  const long long frame = std::llround(time().fixedTime / time().fixedDeltaTime);
  if (frame != lastFrame_) {
    lastFrame_ = frame;
    tracker_.Sample(*p, *d, frame);
    RecordInputs();
  }
  // After the sample, so the tracker reads the fighters before the toggles refill them.
  ApplyToggles();
  RefreshTexts();
}

void TrainingRoom::RecordInputs() {
  if (!input) return;
  std::array<bool, 8> pressed{};
  for (std::size_t i = 0; i < controls.size(); ++i) pressed[i] = controls[i] && controls[i]->isPressed();
  // Builds one line such as "9+A+1" for up-right with attack and the first skill held.
  std::string what(1, Numpad(input->joyStickValue, input->isJoystickMove));
  static constexpr const char* kNames[] = {"A", "C", "S", "1", "2", "3", "4", "5"};
  for (std::size_t i = 0; i < pressed.size(); ++i)
    if (pressed[i]) what += std::string("+") + kNames[i];
  // An unchanged input lengthens the newest line; any change starts a new one, and the oldest
  // beyond 20 drop off.
  if (!inputs_.empty() && inputs_.front().what == what)
    ++inputs_.front().frames;
  else
    inputs_.push_front({what, 1});
  while (inputs_.size() > kInputLines) inputs_.pop_back();

  if (dummyMode == DummyMode::Record && static_cast<int>(recording_.size()) < kRecordFrames) {
    DummyInput r;
    r.move = input->joyStickValue;
    r.moving = input->isJoystickMove;
    r.charge = input->isBuff;
    r.shield = input->isShield;
    // Attack and skills are stored only in the step where they go down, so holding a button
    // replays as one press. If two skills go down together, the higher slot is kept.
    r.attack = pressed[0] && !wasPressed_[0];
    for (int s = 0; s < 5; ++s)
      if (pressed[3 + s] && !wasPressed_[3 + s]) r.skill = s;
    recording_.push_back(r);
    // At 500 entries playback starts by itself, which also returns the controls to the player's
    // fighter.
    if (static_cast<int>(recording_.size()) == kRecordFrames) SetDummyMode(DummyMode::Playback);
  }
  // Updated in every mode, so a button already held when recording begins doesn't count as a new
  // press.
  wasPressed_ = pressed;
}

void TrainingRoom::ApplyToggles() {
  for (HeroController* h : {player(), dummy()}) {
    if (!h) continue;
    // A fall in the room ends nothing: the fighter gets up at once with full hit points.
    if (h->state == STATE::DIE) {
      h->Revive();
      h->data.HP = h->data.HP_MAX;
    }
    if (infiniteHP) {
      h->data.HP = h->data.HP_MAX;
      if (h->info) h->info->targetHP = 1;
    }
    if (infiniteEnergy) {
      h->data.SP = static_cast<float>(h->data.SP_MAX);
      if (h->info) h->info->targetSp = 1;
    }
  }
  if (noCooldown && input)
    for (ButtonSkill* b : input->ListSkill)
      if (b) b->coolDown = 0;
}

std::string TrainingRoom::FrameText(int side) const {
  Engine& e = engine();
  const SideFrames& s = tracker_.side(side);
  const MoveFrames& m = s.last;
  std::string t = Tr(e, side == 0 ? "training.you" : "training.dummy") + ": " +
                  (m.name.empty() ? std::string("-") : m.name) + "\n";
  t += Tr(e, "training.startup") + " " + FramesText(m.startup, false) + "   " + Tr(e, "training.active") +
       " " + FramesText(m.active, false) + "   " + Tr(e, "training.recovery") + " " +
       FramesText(m.recovery, false) + "\n";
  t += Tr(e, "training.on_hit") + " " + FramesText(m.onHit, true) + "   " + Tr(e, "training.on_block") + " " +
       FramesText(m.onBlock, true) + "\n";
  // The energy figure is read from the other side's entry: the player's line shows what the dummy
  // gained, and the reverse.
  t += Tr(e, "training.damage") + " " + std::to_string(s.lastHitDamage) + "   " + Tr(e, "training.combo") +
       " " + std::to_string(s.comboCount) + " / " + std::to_string(s.comboDamage) + "   " +
       Tr(e, "training.energy") + " " +
       std::to_string(static_cast<int>(std::lround(tracker_.side(1 - side).energyGained))) + "\n";
  return t;
}

void TrainingRoom::RefreshTexts() {
  Engine& e = engine();
  if (statusText) {
    auto onOff = [&](bool on) { return Tr(e, on ? "training.on" : "training.off"); };
    std::string t = Tr(e, "training.dummy_label") + ": " + Tr(e, kModeKeys[static_cast<int>(dummyMode)]);
    // Two hundredths of a second per entry, in whole seconds: 275 entries give 550 / 100 = 5,
    // shown as "5/10 s".
    if (dummyMode == DummyMode::Record) t += " " + std::to_string(recording_.size() * 2 / 100) + "/10 s";
    t += "\n" + Tr(e, "training.infinite_hp") + ": " + onOff(infiniteHP);
    t += "\n" + Tr(e, "training.infinite_energy") + ": " + onOff(infiniteEnergy);
    t += "\n" + Tr(e, "training.no_cooldown") + ": " + onOff(noCooldown);
    t += "\n" + Tr(e, "training.speed") + ": " +
         (slowMotion > 0.75f    ? "1"
          : slowMotion > 0.375f ? "0.5"
                                : "0.25") +
         (paused ? "  " + Tr(e, "training.paused") : "");
    statusText->SetText(t);
  }
  if (framePanel && framePanel->activeSelf()) {
    if (frameText) frameText->SetText(FrameText(0) + FrameText(1));
    if (inputText) {
      std::string t = Tr(e, "training.inputs") + "\n";
      // Two columns of ten, newest first down the left one.
      auto cell = [&](std::size_t k) {
        if (k >= inputs_.size()) return std::string();
        std::string c = std::to_string(inputs_[k].frames) + " " + inputs_[k].what;
        // Pads to 11 characters so the right column lines up; a longer entry still gets one space
        // to keep the columns apart.
        return c + std::string(c.size() < 11 ? 11 - c.size() : 1, ' ');
      };
      for (std::size_t k = 0; k < kInputLines / 2; ++k) t += cell(k) + cell(k + kInputLines / 2) + "\n";
      inputText->SetText(t);
    }
  }
}

}  // namespace vorlix
