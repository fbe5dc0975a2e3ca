#include "fight/FightServices.h"

#include <algorithm>
#include <vector>

#include "platform/audio/SoundManager.h"
#include "platform/core/Engine.h"

namespace vorlix {

namespace {
struct TimeControl {
  unsigned epoch = 0;
  float base = 1;                    // the last scale set, which a blink hands back
  bool blink = false;                // a hit-stop holds time for a blink now
  std::vector<const void*> holders;  // popups covering the game: time stays stopped while any is up
  float Running() const { return holders.empty() ? base : 0.f; }
};
TimeControl& Control(Engine& engine) {
  if (auto* t = engine.Find<TimeControl>()) return *t;
  auto t = std::make_shared<TimeControl>();
  engine.Provide<TimeControl>(t);
  return *t;
}
}  // namespace

void PlaySound(Engine& engine, std::string_view name) {
  if (auto* s = engine.Find<SoundManager>()) s->PlaySound(name);
}

void StopSound(Engine& engine, std::string_view name) {
  if (auto* s = engine.Find<SoundManager>()) s->StopSound(name);
}

void PlayMusic(Engine& engine, std::string_view name) {
  if (auto* s = engine.Find<SoundManager>()) s->PlayBG(name);
}

void SetTimeScale(Engine& engine, float scale) {
  TimeControl& c = Control(engine);
  c.base = scale;
  c.blink = false;
  ++c.epoch;
  engine.time().timeScale = c.Running();
}

unsigned TimeScaleEpoch(Engine& engine) {
  return Control(engine).epoch;
}

float BaseTimeScale(Engine& engine) {
  return Control(engine).base;
}

void HoldTime(Engine& engine) {
  Control(engine).blink = true;
  engine.time().timeScale = 0;
}

void ReleaseTime(Engine& engine, unsigned epoch) {
  TimeControl& c = Control(engine);
  if (c.epoch != epoch) return;
  c.blink = false;
  engine.time().timeScale = c.Running();
}

void HoldTimeFor(Engine& engine, const void* holder, bool hold) {
  TimeControl& c = Control(engine);
  const auto it = std::find(c.holders.begin(), c.holders.end(), holder);
  if (hold == (it != c.holders.end())) return;
  if (hold) {
    // The scale to come back to is the one running now, a blink aside (a bare fixture may have
    // written the clock itself).
    if (c.holders.empty() && !c.blink) c.base = engine.time().timeScale;
    c.holders.push_back(holder);
  } else {
    c.holders.erase(it);
  }
  engine.time().timeScale = c.Running();
}

bool TimeHeld(Engine& engine) {
  return !Control(engine).holders.empty();
}

}  // namespace vorlix
