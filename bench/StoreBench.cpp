// The progress store on a real file: the cost of one committed write and of one read.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "AllocCounter.h"
#include "platform/core/Log.h"
#include "platform/store/SqliteStore.h"

namespace vorlix {
namespace {

namespace fs = std::filesystem;

// A store in a fresh folder of the temp directory (TMPDIR picks the disk), holding a
// player's worth of keys, removed afterwards.
class BenchStore {
 public:
  BenchStore() {
    std::string pattern = (fs::temp_directory_path() / "vorlix-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temp folder");
    dir_ = pattern;
    log_.SetQuiet(true);
    store_ = OpenSqliteStore(StoreFile(dir_), log_);
    for (int i = 0; i < 200; ++i) store_->SetInt("UnlockHero_Hero" + std::to_string(i), i % 2);
    store_->SetInt("CurrentVang", 5000);
  }
  ~BenchStore() {
    store_.reset();
    fs::remove_all(dir_);
  }
  SettingsStore& operator*() { return *store_; }

 private:
  fs::path dir_;
  Log log_{"bench"};
  std::unique_ptr<SettingsStore> store_;
};

void StoreSetInt(benchmark::State& state) {
  BenchStore store;
  int coins = 0;
  auto before = bench::AllocCount();
  for (auto _ : state) (*store).SetInt("CurrentVang", ++coins);
  bench::ReportAllocs(state, before);
}
BENCHMARK(StoreSetInt)->UseRealTime();

// Arg: length of the text (a name, or a JSON record such as the tournament bracket).
void StoreSetString(benchmark::State& state) {
  BenchStore store;
  std::string text(static_cast<std::size_t>(state.range(0)), 'x');
  auto before = bench::AllocCount();
  for (auto _ : state) {
    text[0] = static_cast<char>('a' + (text[0] - 'a' + 1) % 26);
    (*store).SetString("data_tournamentmode", text);
  }
  bench::ReportAllocs(state, before);
}
BENCHMARK(StoreSetString)->Arg(8)->Arg(2048)->UseRealTime();

void StoreGetInt(benchmark::State& state) {
  BenchStore store;
  auto before = bench::AllocCount();
  for (auto _ : state) benchmark::DoNotOptimize((*store).GetInt("CurrentVang"));
  bench::ReportAllocs(state, before);
}
BENCHMARK(StoreGetInt)->UseRealTime();

// A text longer than the small-string buffer: the returned copy is the one allocation.
void StoreGetString(benchmark::State& state) {
  BenchStore store;
  (*store).SetString("data_tracking", R"({"win":12,"lose":3,"draw":0,"streak":4,"last":"2026-12-22"})");
  auto before = bench::AllocCount();
  for (auto _ : state) benchmark::DoNotOptimize((*store).GetString("data_tracking"));
  bench::ReportAllocs(state, before);
}
BENCHMARK(StoreGetString)->UseRealTime();

}  // namespace
}  // namespace vorlix
