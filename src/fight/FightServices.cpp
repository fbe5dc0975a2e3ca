/*
 * Forwards sounds to the SoundManager if there is one, and keeps one record per engine of the last
 * time scale set and a count of the settings. HoldTime stops the engine's time without touching
 * that record, which lets ReleaseTime undo it.
 */
#include "fight/FightServices.h"

#include "platform/audio/SoundManager.h"
#include "platform/core/Engine.h"

namespace vorlix {

namespace {
struct TimeControl {
  unsigned epoch = 0;
  float base = 1;  // the last scale set, which a blink hands back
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
  engine.time().timeScale = scale;
  TimeControl& c = Control(engine);
  c.base = scale;
  ++c.epoch;
}

unsigned TimeScaleEpoch(Engine& engine) { return Control(engine).epoch; }

float BaseTimeScale(Engine& engine) { return Control(engine).base; }

void HoldTime(Engine& engine) { engine.time().timeScale = 0; }

// A blink begun at epoch 7 restores the base only while the count is still 7; a SetTimeScale
// meanwhile makes it 8, and its scale stays.
void ReleaseTime(Engine& engine, unsigned epoch) {
  const TimeControl& c = Control(engine);
  if (c.epoch == epoch) engine.time().timeScale = c.base;
}

}  // namespace vorlix
