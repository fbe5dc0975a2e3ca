// Whole headless matches, level-5 AI against level-5 AI, as the simulator runs them: matches per
// second on one core and the speed factor (game seconds played per wall-clock second). The setup of
// each match (store, content, scene) is part of the cost, as it is for `vorlix match`.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "app/HeadlessMatch.h"

namespace vorlix {
namespace {

const char* const kPairs[][2] = {{"GOKU0", "Frieza"}, {"Piccolo", "Goku_SS4"}, {"Cell", "Whis"},
                                 {"Vegeta", "Broly"}, {"Gohan", "Jirem"},      {"Kame", "Buu"}};

void BM_HeadlessMatch(benchmark::State& state) {
  double gameSeconds = 0, wallSeconds = 0;
  long long frames = 0, matches = 0, undecided = 0;
  uint64_t seed = 1;
  for (auto _ : state) {
    const auto& pair = kPairs[seed % std::size(kPairs)];
    MatchRequest r;
    r.hero = pair[0];
    r.enemy = pair[1];
    r.difficulty = 5;
    r.seed = seed++;
    const auto t0 = std::chrono::steady_clock::now();
    const MatchResult res = RunHeadlessMatch(r);
    wallSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    gameSeconds += res.gameSeconds;
    frames += res.frames;
    undecided += res.winner == "none" ? 1 : 0;
    ++matches;
    benchmark::DoNotOptimize(res.json.data());
  }
  state.counters["matches_per_s"] = static_cast<double>(matches) / wallSeconds;
  state.counters["speed_factor"] = gameSeconds / wallSeconds;
  state.counters["game_s_per_match"] = gameSeconds / static_cast<double>(matches);
  state.counters["us_per_frame"] = wallSeconds * 1e6 / static_cast<double>(frames);
  state.counters["undecided"] = static_cast<double>(undecided);
}
BENCHMARK(BM_HeadlessMatch)->Unit(benchmark::kMillisecond)->MinTime(3);

}  // namespace
}  // namespace vorlix
