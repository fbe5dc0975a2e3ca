// A busy fight frame on the real fight scene: both fighters (the opponent's AI running, the player's
// fighter firing one ultimate after another), both pets attacking, and thirty bolts in the air,
// topped up every frame, thrown from each side at the other fighter's height, so they meet head-on
// and some hit. Counters: the median and 90th percentile of one frame in microseconds, the
// same median apart for frames that step physics and frames that do not (an ultimate's slow motion
// skips steps), and the heap allocations per frame once the match runs ("allocs", which must stay 0).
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
#include "platform/physics/Rigidbody2D.h"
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
  long long ultimates = 0;  // ultimates fired
  long long hitFrames = 0;  // frames after which a fighter had lost health, counted per fighter
  long long ended = 0;      // bolts ended (a hit, a meeting or their lifetime)

  // The player has chosen Chaozu, so the match starts it; the opponent's pet is drawn at random in
  // a real match and is started here for sure.
  BusyFight() : fight("vorlix-busyfight", 3, true, Chaozu) {
    Engine& e = fight.engine();
    game = &fight.game();
    match = &fight.match();
    player = dynamic_cast<GokuController*>(match->player);
    enemy = dynamic_cast<GokuController*>(match->enemy);
    pool = PoolRegistry::Of(e).FindPool("Goku");
    game->Step(0.02f);  // the match sets up its pets
    if (!match->pet2->activeSelf()) {
      match->pet2->SetActive(true);
      match->pet2->GetComponent<PetStarter>()->CallStart(OoLong, enemy, player);
    }
    enemy->gameObject().GetComponent<AIHero>()->SetEnabled(true);
    bolts.reserve(kBolts * 4);
  }

  /// Keeps the fight busy: nobody falls, thirty bolts fly, the player's fighter is always in an
  /// ultimate (one kind after another).
  void KeepBusy() {
    for (GokuController* h : {player, enemy}) {
      if (h->data.HP < h->data.HP_MAX) ++hitFrames;
      h->data.HP = h->data.HP_MAX = 1000000000;
    }
    ended += static_cast<long long>(std::erase_if(bolts, [](FlyBullet* b) { return !b->isInit; }));
    // Each side's bolts come from its own edge of the stage at the other fighter's height, in
    // lanes: the two streams meet head-on in three of them (two bolts of damage 5 end each other);
    // the player's fourth lane hits the opponent, the opponent's passes over everybody.
    while (static_cast<int>(bolts.size()) < kBolts) {
      const bool playerSide = (spawns++ & 1) == 0;
      GokuController* owner = playerSide ? player : enemy;
      GokuController* foe = playerSide ? enemy : player;
      const int lane = (spawns / 2) % 4;
      const float top = playerSide ? 0.9f : 3.f;  // at the opponent's shoulders; over everybody's heads
      const float y = foe->body->position().y + (lane == 3 ? top : -0.3f + 0.3f * static_cast<float>(lane));
      const float x = 12.f - static_cast<float>(spawns % 6);
      Transform* t = pool->Spawn("Goku_Bullet2", {playerSide ? -x : x, y, 0}, {0, 0, 0});
      auto* b = t->gameObject().GetComponent<FlyBullet>();
      b->Init(8, {playerSide ? 1.f : -1.f, 0}, 5, owner, nullptr);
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
      ++ultimates;
    }
  }

  void Frame() {
    KeepBusy();
    game->Step(0.02f);
  }

  /// Keeps `count` bolts in flight in two bands above the fighters, one band a side: the bolts of
  /// one side overlap each other all the time, the two bands never meet.
  void KeepFlying(int count) {
    for (GokuController* h : {player, enemy}) h->data.HP = h->data.HP_MAX = 1000000000;
    std::erase_if(bolts, [](FlyBullet* b) { return !b->isInit; });
    while (static_cast<int>(bolts.size()) < count) {
      const bool playerSide = (spawns++ & 1) == 0;
      const float y = (playerSide ? 6.f : 9.f) + 0.15f * static_cast<float>(spawns % 10);
      Transform* t = pool->Spawn("Goku_Bullet2", {playerSide ? -12.f : 12.f, y, 0}, {0, 0, 0});
      auto* b = t->gameObject().GetComponent<FlyBullet>();
      b->Init(8, {playerSide ? 1.f : -1.f, 0}, 5, playerSide ? player : enemy, nullptr);
      bolts.push_back(b);
    }
  }
};

/// The median of `v` (sorted in place), or 0 for none.
double Median(std::vector<double>& v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

void BM_BusyFightFrame(benchmark::State& state) {
  BusyFight fight;
  // Five minutes of fighting first: every ultimate has run many times, and the pools and the
  // routine frames have grown to what this fight needs at its busiest.
  for (int i = 0; i < 50 * 300; ++i) fight.Frame();
  std::vector<double> micros, stepping, still;
  micros.reserve(1 << 20);
  stepping.reserve(1 << 20);
  still.reserve(1 << 20);
  const Time& clock = fight.fight.engine().time();
  const long long ultimatesBefore = fight.ultimates, hitsBefore = fight.hitFrames, endedBefore = fight.ended;
  const std::uint64_t before = bench::AllocCount();
  for (auto _ : state) {
    fight.KeepBusy();
    const double fixedBefore = clock.fixedTime;
    const auto t0 = std::chrono::steady_clock::now();
    fight.game->Step(0.02f);
    const auto t1 = std::chrono::steady_clock::now();
    if (micros.size() < micros.capacity()) {
      const double us = std::chrono::duration<double, std::micro>(t1 - t0).count();
      micros.push_back(us);
      (clock.fixedTime != fixedBefore ? stepping : still).push_back(us);
    }
  }
  bench::ReportAllocs(state, before);
  const double frames = static_cast<double>(micros.size());
  state.counters["stepping_share"] = frames > 0 ? static_cast<double>(stepping.size()) / frames : 0;
  const double perSecond = 50 / static_cast<double>(state.iterations());  // 50 frames a second
  state.counters["ultimates/s"] = static_cast<double>(fight.ultimates - ultimatesBefore) * perSecond;
  state.counters["hit_frames/s"] = static_cast<double>(fight.hitFrames - hitsBefore) * perSecond;
  state.counters["bolts_ended/s"] = static_cast<double>(fight.ended - endedBefore) * perSecond;
  state.counters["median_us"] = Median(micros);
  if (!micros.empty()) state.counters["p90_us"] = micros[micros.size() * 9 / 10];
  state.counters["stepping_us"] = Median(stepping);
  state.counters["still_us"] = Median(still);
  state.counters["bolts"] = static_cast<double>(fight.bolts.size());
}
BENCHMARK(BM_BusyFightFrame)->Unit(benchmark::kMicrosecond)->MinTime(3);

/// Many bolts in flight at once (two hundred): what the broad phase and the overlap tests cost.
void BM_BoltsInFlight(benchmark::State& state) {
  BusyFight fight;
  const int count = static_cast<int>(state.range(0));
  fight.bolts.reserve(static_cast<std::size_t>(count) * 2);
  for (int i = 0; i < 50 * 10; ++i) {
    fight.KeepFlying(count);
    fight.game->Step(0.02f);
  }
  for (auto _ : state) {
    fight.KeepFlying(count);
    fight.game->Step(0.02f);
  }
  state.counters["bolts"] = static_cast<double>(fight.bolts.size());
}
BENCHMARK(BM_BoltsInFlight)->Arg(200)->Unit(benchmark::kMicrosecond);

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
