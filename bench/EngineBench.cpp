// The engine's own costs: a frame with many routines waiting, and delayed calls.
#include <benchmark/benchmark.h>

#include "AllocCounter.h"
#include "platform/core/Engine.h"

namespace vorlix {
namespace {

struct Sleeper : Component {
  int wakes = 0;
  Routine Nap(float seconds) {
    for (;;) {
      co_await Wait(seconds);
      ++wakes;
    }
  }
};

void BM_FrameWith1000WaitingRoutines(benchmark::State& state) {
  Engine engine(EngineConfig::Headless());
  engine.RegisterScene("S", [](Scene&) {});
  engine.LoadSceneNow("S");
  auto& s = engine.activeScene()->Create("sleepers").AddComponent<Sleeper>();
  // Most routines wait long; a few wake every frame, as timers of a fight do.
  for (int i = 0; i < 1000; ++i) s.StartRoutine(s.Nap(i % 100 == 0 ? 0.02f : 1000.f));
  engine.StepFrames(10);
  const auto before = bench::AllocCount();
  for (auto _ : state) engine.Step(0.02f);
  bench::ReportAllocs(state, before);
  benchmark::DoNotOptimize(s.wakes);
}
BENCHMARK(BM_FrameWith1000WaitingRoutines);

void BM_DelayedCallScheduleAndCancel(benchmark::State& state) {
  Engine engine(EngineConfig::Headless());
  engine.RegisterScene("S", [](Scene&) {});
  engine.LoadSceneNow("S");
  auto& s = engine.activeScene()->Create("caller").AddComponent<Sleeper>();
  engine.StepFrames(2);
  const auto before = bench::AllocCount();
  for (auto _ : state) {
    s.Invoke("DelayAttack", 0.15f, [&s] { ++s.wakes; });
    s.CancelInvoke("DelayAttack");
  }
  bench::ReportAllocs(state, before);
}
BENCHMARK(BM_DelayedCallScheduleAndCancel);

}  // namespace
}  // namespace vorlix
