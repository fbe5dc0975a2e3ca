// The cost of building a frame's geometry: shapes into the batch, and a whole interface frame
// (layout, pointer routing, drawing) on the headless device, which does everything but rasterise.
#include <benchmark/benchmark.h>

#include "app/UiDemo.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/render/Display.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/ShapeBatch.h"
#include "platform/render/TextCache.h"

namespace vorlix {
namespace {

void BM_ShapeBatchCircles(benchmark::State& state) {
  ShapeBatch batch;
  HeadlessRenderDevice device;
  const int n = static_cast<int>(state.range(0));
  for (auto _ : state) {
    for (int i = 0; i < n; ++i)
      batch.FillCircle({static_cast<float>(i % 100) * 12, 40.f + i / 100}, 9, {1, 1, 1, 1});
    batch.Flush(device);
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_ShapeBatchCircles)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_ShapeBatchFighterLimbs(benchmark::State& state) {
  // Two stick figures (head, ten limbs each), thirty glowing projectiles: a busy fight frame.
  ShapeBatch batch;
  HeadlessRenderDevice device;
  Affine2 world;
  world.a = 72;
  world.d = -72;
  world.tx = 640;
  world.ty = 360;
  for (auto _ : state) {
    batch.SetTransform(world);
    for (int f = 0; f < 2; ++f) {
      const float x = f ? 2.f : -2.f;
      batch.FillCircle({x, 1.2f}, 0.4f, {1, 1, 1, 1});
      for (int limb = 0; limb < 10; ++limb)
        batch.Line({x, 0.5f - limb * 0.1f}, {x + 0.6f, -0.4f - limb * 0.12f}, 0.16f, {1, 1, 1, 1});
    }
    for (int p = 0; p < 30; ++p) batch.Glow({-4.f + p * 0.27f, 0.3f}, 0.2f, 0.5f, {0.4f, 0.8f, 1, 0.9f});
    batch.Flush(device);
  }
}
BENCHMARK(BM_ShapeBatchFighterLimbs)->Unit(benchmark::kMicrosecond);

void BM_InterfaceFrame(benchmark::State& state) {
  Engine engine(EngineConfig::Headless());
  auto display = Display::InstallHeadless(engine);
  engine.RegisterScene("Demo", [](Scene& s) { BuildUiDemo(s); });
  engine.LoadSceneNow("Demo");
  engine.StepFrames(3);  // warm: labels rendered, buffers grown
  for (auto _ : state) engine.Step(0.02f);
  state.counters["drawCalls"] = display->headlessDevice()->Stats().drawCalls;
  state.counters["vertices"] = display->headlessDevice()->Stats().vertices;
}
BENCHMARK(BM_InterfaceFrame)->Unit(benchmark::kMicrosecond);

void BM_TextCacheWarmLookup(benchmark::State& state) {
  Log log;
  log.SetQuiet(true);
  HeadlessRenderDevice device;
  TextCache text(device, log);
  if (!text.available()) {
    state.SkipWithError("WenQuanYi Micro Hei is not installed");
    return;
  }
  const char* labels[] = {"1000", "战斗", "Next", "HP 720 / 1000", "开始战斗", "Shop"};
  for (const char* l : labels) text.Get(l, 28);
  for (auto _ : state)
    for (const char* l : labels) benchmark::DoNotOptimize(text.Get(l, 28).texture);
  state.SetItemsProcessed(state.iterations() * 6);
}
BENCHMARK(BM_TextCacheWarmLookup);

}  // namespace
}  // namespace vorlix
