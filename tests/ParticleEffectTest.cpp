// A particle effect's count of living particles (which lets an effect with none skip its frame)
// against a count of the particles themselves, after every kind of change: bursts, a loop
// emitting, particles dying of age, stops with and without clearing, a new setup, switching off.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/core/Engine.h"
#include "platform/render/ParticleEffect.h"

namespace vorlix {
namespace {

int Recount(const ParticleEffect& fx) {
  int n = 0;
  for (const auto& p : fx.particles()) n += p.alive ? 1 : 0;
  return n;
}

class ParticleCount : public ::testing::Test {
 protected:
  ParticleCount() : engine(EngineConfig::Headless()) {
    engine.RegisterScene("Stage", [](Scene&) {});
    engine.LoadSceneNow("Stage");
    GameObject& o = engine.activeScene()->Create("sparks");
    fx = &o.AddComponent<ParticleEffect>();
    ParticleSettings s;
    s.burstCount = 5;
    s.lifetime = 0.2f;
    fx->Setup(s, 8);
    engine.Step(0.02f);  // started
  }
  Engine engine;
  ParticleEffect* fx = nullptr;
};

TEST_F(ParticleCount, TheLivingCountMatchesTheParticlesAfterEveryChange) {
  struct Change {
    const char* name;
    std::function<void(Engine&, ParticleEffect&)> run;
    int alive;  // what a look at every particle finds afterwards
  } changes[] = {
      {"a burst", [](Engine&, ParticleEffect& f) { f.Play(false); }, 5},
      {"a second burst fills what is free", [](Engine&, ParticleEffect& f) { f.Play(false); }, 8},
      {"a frame: all still young", [](Engine& e, ParticleEffect&) { e.Step(0.02f); }, 8},
      {"they die of age", [](Engine& e, ParticleEffect&) { e.StepFrames(15); }, 0},
      {"a frame with none left", [](Engine& e, ParticleEffect&) { e.Step(0.02f); }, 0},
      {"a burst after they died", [](Engine&, ParticleEffect& f) { f.Play(false); }, 5},
      {"a stop lets them live on", [](Engine&, ParticleEffect& f) { f.Stop(false, false); }, 5},
      {"a clearing stop", [](Engine&, ParticleEffect& f) { f.Stop(false, true); }, 0},
      {"a loop emits frame by frame",
       [](Engine& e, ParticleEffect& f) {
         ParticleSettings s = f.settings;
         s.burstCount = 0;
         s.ratePerSecond = 100;
         s.lifetime = 10;
         f.settings = s;
         f.Play(false);
         e.StepFrames(2);
       },
       4},
      {"a new setup empties the effect",
       [](Engine&, ParticleEffect& f) {
         ParticleSettings s = f.settings;
         s.ratePerSecond = 0;
         f.Setup(s, 4);
       },
       0},
      {"a burst into the new capacity",
       [](Engine&, ParticleEffect& f) {
         f.settings.burstCount = 6;
         f.Play(false);
       },
       4},
      {"switched off", [](Engine&, ParticleEffect& f) { f.gameObject().SetActive(false); }, 0},
  };
  for (const Change& c : changes) {
    c.run(engine, *fx);
    EXPECT_EQ(Recount(*fx), c.alive) << c.name;
    EXPECT_EQ(fx->AliveCount(), Recount(*fx)) << c.name;
  }
}

}  // namespace
}  // namespace vorlix
