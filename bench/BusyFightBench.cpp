// A busy fight frame on the real fight scene: both fighters (the opponent's AI running, the player's
// fighter firing one ultimate after another), both pets attacking, and thirty bolts in the air,
// topped up every frame. Counters: the median and 90th percentile of one frame in microseconds, and
// the heap allocations per frame once the match runs ("allocs", which must stay 0).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <random>
#include <tuple>
#include <vector>

#include "AllocCounter.h"
#include "BenchFight.h"
#include "app/GameSetup.h"
#include "data/GameParameter.h"
#include "fight/AIHero.h"
#include "fight/GameManager.h"
#include "fight/MatchParameters.h"
#include "fight/PetStarter.h"
#include "platform/core/Engine.h"
#include "platform/pool/PoolRegistry.h"
#include "platform/store/SettingsStore.h"
#include "skills/FlyBullet.h"
#include "skills/GokuController.h"

namespace vorlix {
namespace {

struct BusyFight {
  static constexpr int kBolts = 30;
  bench::BenchFight fight;
  Game* game = nullptr;
  GameManager* match = nullptr;
  GokuController* player = nullptr;
  GokuController* enemy = nullptr;
  Pool* pool = nullptr;
  std::vector<FlyBullet*> bolts;
  int next = 0;  // the next ultimate kind to fire
  int spawns = 0;

  BusyFight() : fight("vorlix-busyfight", 3, true) {
    Engine& e = fight.engine();
    game = &fight.game();
    match = &fight.match();
    player = dynamic_cast<GokuController*>(match->player);
    enemy = dynamic_cast<GokuController*>(match->enemy);
    pool = PoolRegistry::Of(e).FindPool("Goku");
    for (auto [obj, type, owner, foe] :
         {std::tuple{match->pet, Chaozu, player, enemy}, std::tuple{match->pet2, OoLong, enemy, player}}) {
      obj->SetActive(true);
      obj->GetComponent<PetStarter>()->CallStart(type, owner, foe);
    }
    enemy->gameObject().GetComponent<AIHero>()->SetEnabled(true);
    bolts.reserve(kBolts * 4);
  }

  /// Keeps the fight busy: nobody falls, thirty bolts fly, the player's fighter is always in an
  /// ultimate (one kind after another).
  void KeepBusy() {
    for (GokuController* h : {player, enemy}) h->data.HP = h->data.HP_MAX = 1000000000;
    std::erase_if(bolts, [](FlyBullet* b) { return !b->isInit; });
    // Each side's bolts fly in their own lanes above the fighters, half a unit apart, and end when
    // their lifetime runs out on the far side.
    while (static_cast<int>(bolts.size()) < kBolts) {
      const bool left = (spawns++ & 1) == 0;
      const float y = 2.5f + static_cast<float>(spawns % 5) + (left ? 0.f : 0.5f);
      Transform* t = pool->Spawn("Goku_Bullet2", {left ? -12.f : 12.f, y, 0}, {0, 0, 0});
      auto* b = t->gameObject().GetComponent<FlyBullet>();
      HeroController* owner = left ? static_cast<HeroController*>(player) : enemy;
      b->Init(8, {left ? 1.f : -1.f, 0}, 5, owner, nullptr);
      bolts.push_back(b);
    }
    if (player->CanAttack()) {
      player->data.SP = static_cast<float>(player->data.SP_MAX);
      const int kind = next++ % 10;
      if (kind < 4)
        player->data.ult1 = static_cast<ULTIMATE_TYPE1>(kind);
      else
        player->data.ult2 = static_cast<ULTIMATE_TYPE2>(kind - 4);
      player->OnSkillClick(kind < 4 ? 3 : 4);
    }
  }

  void Frame() {
    KeepBusy();
    game->Step(0.02f);
  }
};

void BM_BusyFightFrame(benchmark::State& state) {
  BusyFight fight;
  // Five minutes of fighting first: every ultimate has run many times, and the pools and the
  // routine frames have grown to what this fight needs at its busiest.
  for (int i = 0; i < 50 * 300; ++i) fight.Frame();
  std::vector<double> micros;
  micros.reserve(1 << 20);
  const std::uint64_t before = bench::AllocCount();
  for (auto _ : state) {
    fight.KeepBusy();
    const auto t0 = std::chrono::steady_clock::now();
    fight.game->Step(0.02f);
    const auto t1 = std::chrono::steady_clock::now();
    if (micros.size() < micros.capacity())
      micros.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
  }
  bench::ReportAllocs(state, before);
  std::sort(micros.begin(), micros.end());
  if (!micros.empty()) {
    state.counters["median_us"] = micros[micros.size() / 2];
    state.counters["p90_us"] = micros[micros.size() * 9 / 10];
  }
  state.counters["bolts"] = static_cast<double>(fight.bolts.size());
}
BENCHMARK(BM_BusyFightFrame)->Unit(benchmark::kMicrosecond)->MinTime(3);

/// The three ordinary skills of the player's fighter (bolt, hand bolt, teleport), one after another,
/// each followed by the frames it runs: what a skill request costs and that it allocates nothing.
void BM_OrdinarySkills(benchmark::State& state) {
  BusyFight fight;
  GokuController& p = *fight.player;
  auto useAll = [&] {
    for (int slot : {0, 1, 2}) {
      p.SetState(STATE::IDLE);
      p.data.SP = static_cast<float>(p.data.SP_MAX);
      p.OnSkillClick(slot);
      for (int i = 0; i < 40; ++i) fight.game->Step(0.02f);
    }
  };
  for (int i = 0; i < 20; ++i) useAll();
  const std::uint64_t before = bench::AllocCount();
  for (auto _ : state) useAll();
  bench::ReportAllocs(state, before);
}
BENCHMARK(BM_OrdinarySkills)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vorlix
