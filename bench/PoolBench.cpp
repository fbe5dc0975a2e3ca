// Object pools and tweens in a fight frame: what one spawn and despawn costs, what a frame of
// running tweens costs, and that neither allocates once warm (counter "allocs").
#include <benchmark/benchmark.h>

#include <vector>

#include "AllocCounter.h"
#include "fight/MyPool.h"
#include "platform/core/Engine.h"
#include "platform/core/Paths.h"
#include "platform/pool/PoolContent.h"
#include "platform/pool/PoolRegistry.h"
#include "platform/tween/Tweens.h"

namespace vorlix {
namespace {

/// What a projectile does on spawn: reset its state in OnEnable.
struct Projectile : Component {
  float speed = 0;
  bool isInit = false;
  void OnEnable() override { isInit = false; }
};

/// A fight scene with pool "Goku" built from the game's pools.json.
struct Fight {
  Engine engine{EngineConfig::Headless()};
  GameObject* hand = nullptr;

  Fight() {
    const PoolContent content = PoolContent::Load(ContentDir() / "pools.json");
    const PoolDef& goku = *content.FindPool("Goku");
    for (const PoolItemDef& item : goku.items)
      engine.RegisterTemplate(item.templateName, [name = item.name](Scene& s) -> GameObject& {
        GameObject& o = s.Create(name);
        o.AddComponent<Projectile>();
        return o;
      });
    engine.RegisterScene("GamePlay", [&, goku](Scene& scene) {
      PoolRegistry::Of(engine).CreatePool(scene, goku);
      hand = &scene.Create("RightHand");
    });
    engine.LoadSceneNow("GamePlay");
  }
};

void BM_PoolSpawnDespawn(benchmark::State& state) {
  Fight fight;
  Engine& engine = fight.engine;
  Transform& hand = fight.hand->transform();
  auto cycle = [&] {
    Transform* bolt = MyPool::SpawnObj(engine, "Goku", "Goku_Bullet2", Vector3{1, 2, 0}, Vector3{});
    Transform* beam = MyPool::SpawnObj(engine, "Goku", "Kame", hand);
    Transform* fx = MyPool::SpawnObj(engine, "Goku", "Fx_Hit_Blue");
    MyPool::DespawnObj(engine, "Goku", *bolt);
    MyPool::DespawnObj(engine, "Goku", *beam);
    MyPool::DespawnObj(engine, "Goku", *fx);
    MyPool::DespawnObj(engine, "Goku", *fx);  // ended twice: only deactivated
  };
  for (int i = 0; i < 4; ++i) cycle();  // first uses wake the instances and size the lists
  const std::uint64_t before = bench::AllocCount();
  for (auto _ : state) {
    cycle();
    benchmark::ClobberMemory();
  }
  bench::ReportAllocs(state, before);
}
BENCHMARK(BM_PoolSpawnDespawn);

// The same cycle through a pool and item indices resolved once: no service or name lookups.
void BM_PoolSpawnDespawnResolved(benchmark::State& state) {
  Fight fight;
  Pool& pool = *PoolRegistry::Of(fight.engine).FindPool("Goku");
  Transform& hand = fight.hand->transform();
  const int boltItem = pool.FindItem("Goku_Bullet2"), beamItem = pool.FindItem("Kame"),
            fxItem = pool.FindItem("Fx_Hit_Blue");
  auto cycle = [&] {
    Transform* bolt = pool.Spawn(boltItem, Vector3{1, 2, 0}, Vector3{});
    Transform* beam = pool.Spawn(beamItem, hand);
    Transform* fx = pool.Spawn(fxItem);
    pool.Despawn(*bolt);
    pool.Despawn(*beam);
    pool.Despawn(*fx);
    pool.Despawn(*fx);
  };
  for (int i = 0; i < 4; ++i) cycle();
  const std::uint64_t before = bench::AllocCount();
  for (auto _ : state) {
    cycle();
    benchmark::ClobberMemory();
  }
  bench::ReportAllocs(state, before);
}
BENCHMARK(BM_PoolSpawnDespawnResolved);

void BM_TweenFrame(benchmark::State& state) {
  Engine engine(EngineConfig::Headless());
  engine.RegisterScene("S", [](Scene&) {});
  engine.LoadSceneNow("S");
  TweenRunner& tweens = Tweens::Of(engine);
  const int count = static_cast<int>(state.range(0));
  for (int i = 0; i < count; ++i) {
    Transform& t = engine.activeScene()->Create("Coin").transform();
    // Loops that never end keep the number of live tweens steady.
    if (i % 2)
      tweens.Move(t, {3, 1, 0}, 0.5f).SetLoops(-1, LoopType::Yoyo);
    else
      tweens.Scale(t, 1.2f, 0.05f).SetLoops(-1, LoopType::Yoyo).SetEase(Ease::OutBack);
  }
  engine.time().deltaTime = engine.time().unscaledDeltaTime = 0.02f;
  tweens.LateFrame();
  const std::uint64_t before = bench::AllocCount();
  for (auto _ : state) tweens.LateFrame();
  bench::ReportAllocs(state, before);
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_TweenFrame)->Arg(30)->Arg(300);

void BM_TweenStartAndFinish(benchmark::State& state) {
  Engine engine(EngineConfig::Headless());
  engine.RegisterScene("S", [](Scene&) {});
  engine.LoadSceneNow("S");
  TweenRunner& tweens = Tweens::Of(engine);
  Transform& icon = engine.activeScene()->Create("CoinIcon").transform();
  engine.time().deltaTime = engine.time().unscaledDeltaTime = 0.02f;
  int pulses = 0;
  auto pulse = [&] {
    tweens.Scale(icon, 1.2f, 0.02f).OnComplete([&pulses] { ++pulses; });  // fits std::function's own room
    tweens.LateFrame();
  };
  pulse();  // puts the tween anchor on the icon
  const std::uint64_t before = bench::AllocCount();
  for (auto _ : state) pulse();
  bench::ReportAllocs(state, before);
  benchmark::DoNotOptimize(pulses);
}
BENCHMARK(BM_TweenStartAndFinish);

}  // namespace
}  // namespace vorlix
