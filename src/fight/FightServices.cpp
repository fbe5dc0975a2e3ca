#include "fight/FightServices.h"

#include "platform/audio/SoundManager.h"
#include "platform/core/Engine.h"

namespace vorlix {

namespace {
struct TimeControl {
  unsigned epoch = 0;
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
  ++Control(engine).epoch;
}

unsigned TimeScaleEpoch(Engine& engine) { return Control(engine).epoch; }

}  // namespace vorlix
