// What a new game context pays for the game's content: reading and checking every file, against
// taking the process's shared copy (what every context after the first does).
#include <benchmark/benchmark.h>

#include "platform/core/Paths.h"
#include "scenes/GameContent.h"

namespace vorlix {
namespace {

void BM_ContentReadAndChecked(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(GameContent::Load(ContentDir()));
}
BENCHMARK(BM_ContentReadAndChecked)->Unit(benchmark::kMillisecond);

void BM_ContentShared(benchmark::State& state) {
  GameContent::Shared(ContentDir());  // the first context of the process reads it
  for (auto _ : state) benchmark::DoNotOptimize(GameContent::Shared(ContentDir()));
}
BENCHMARK(BM_ContentShared)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vorlix
