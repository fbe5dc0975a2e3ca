// The cost of building a frame's geometry: shapes into the batch, and a whole interface frame
// (layout, pointer routing, drawing) on the headless device, which does everything but rasterise.
// BM_WindowFill measures the other half, the rasteriser's: what a screen of pixels costs the
// window's renderer in each way a frame fills them (needs a display, e.g. under xvfb-run).
#include <benchmark/benchmark.h>

#include <vector>

#include "app/UiDemo.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/image/Image.h"
#include "platform/render/Display.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/ShapeBatch.h"
#include "platform/render/ShapeStamps.h"
#include "platform/render/TextCache.h"

namespace vorlix {
namespace {

// Each iteration queues n circles and flushes them, so the time covers building the geometry and
// handing it to the device. The batch and the device live outside the loop and are reused by every
// iteration.
void BM_ShapeBatchCircles(benchmark::State& state) {
  ShapeBatch batch;
  HeadlessRenderDevice device;
  const int n = static_cast<int>(state.range(0));
  for (auto _ : state) {
    // Integer division starts a new row every 100 circles, one pixel lower: circle 250 sits at x
    // 600, y 42.
    for (int i = 0; i < n; ++i)
      batch.FillCircle({static_cast<float>(i % 100) * 12, 40.f + i / 100}, 9, {1, 1, 1, 1});
    batch.Flush(device);
  }
  // Counting n items per iteration makes the reported rate circles per second, comparable between
  // the two sizes.
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_ShapeBatchCircles)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_ShapeBatchFighterLimbs(benchmark::State& state) {
  // Two stick figures (head, ten limbs each), thirty glowing projectiles: a busy fight frame.
  ShapeBatch batch;
  HeadlessRenderDevice device;
  // Maps world units to pixels at 72 per unit with y pointing up: the head at (2, 1.2) lands at
  // (784, 273.6).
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
      // The limbs fan downwards: limb 0 runs from y 0.5 to -0.4, limb 9 from -0.4 to -1.48.
      for (int limb = 0; limb < 10; ++limb)
        batch.Line({x, 0.5f - limb * 0.1f}, {x + 0.6f, -0.4f - limb * 0.12f}, 0.16f, {1, 1, 1, 1});
    }
    for (int p = 0; p < 30; ++p) batch.Glow({-4.f + p * 0.27f, 0.3f}, 0.2f, 0.5f, {0.4f, 0.8f, 1, 0.9f});
    batch.Flush(device);
  }
}
BENCHMARK(BM_ShapeBatchFighterLimbs)->Unit(benchmark::kMicrosecond);

void BM_InterfaceFrame(benchmark::State& state) {
  // Declared before the display, so the engine is destroyed after it.
  Engine engine(EngineConfig::Headless());
  auto display = Display::InstallHeadless(engine);
  engine.RegisterScene("Demo", [](Scene& s) { BuildUiDemo(s); });
  engine.LoadSceneNow("Demo");
  engine.StepFrames(3);  // warm: labels rendered, buffers grown
  for (auto _ : state) engine.Step(0.02f);
  // Read once after the loop, so these are the device's figures as the last step left them, not
  // averages.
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
  // Fills the cache with the same texts and size as the timed loop, which then measures lookups
  // and not rendering.
  for (const char* l : labels) text.Get(l, 28);
  for (auto _ : state)
    for (const char* l : labels) benchmark::DoNotOptimize(text.Get(l, 28).texture);
  // The 6 is the length of labels and must change with it.
  state.SetItemsProcessed(state.iterations() * 6);
}
BENCHMARK(BM_TextCacheWarmLookup);

/// A window of the benchmark's own, without vsync, with the stamps' texture uploaded; no device
/// when there is no display.
struct BenchWindow {
  BenchWindow() {
    log.SetQuiet(true);
    WindowOptions w;
    w.vsync = false;
    device = MakeSdlWindowDevice(log, w);
    if (device) stamps.Upload(*device);
  }
  ~BenchWindow() {
    if (device) stamps.Release(*device);
  }
  Log log;  // before the device, which writes to it
  std::unique_ptr<RenderDevice> device;
  ShapeStamps stamps;
};

/// Full-screen quads, `state.range(1)` of them a frame, filled as `state.range(0)` says: 0 opaque,
/// 1 blended, 2 additive, without a texture; 3 opaque, 4 blended with the stamps' texture (as the
/// interface and the fighters are). A frame ends by reading one pixel back, which waits for the
/// rasteriser; the time of a frame of 0 quads is what that wait and the clear cost.
void BM_WindowFill(benchmark::State& state) {
  BenchWindow window;
  if (!window.device) {
    state.SkipWithError("no window (run under xvfb-run)");
    return;
  }
  RenderDevice* device = window.device.get();
  const ShapeStamps& stamps = window.stamps;
  const int mode = static_cast<int>(state.range(0)), quads = static_cast<int>(state.range(1));
  const PixelSize size = device->OutputSize();
  const float u = mode >= 3 ? stamps.whiteU() : 0, v = mode >= 3 ? stamps.whiteV() : 0;
  const TextureId texture = mode >= 3 ? stamps.texture() : kNoTexture;
  const BlendMode blend = mode == 0 || mode == 3 ? BlendMode::Opaque
                          : mode == 2            ? BlendMode::Additive
                                                 : BlendMode::Alpha;
  const auto fw = static_cast<float>(size.w), fh = static_cast<float>(size.h);
  const Vertex quad[4] = {{0, 0, 40, 60, 90, 200, u, v},
                          {fw, 0, 40, 60, 90, 200, u, v},
                          {fw, fh, 40, 60, 90, 200, u, v},
                          {0, fh, 40, 60, 90, 200, u, v}};
  const int indices[6] = {0, 1, 2, 0, 2, 3};
  Image pixel;
  for (auto _ : state) {
    device->Clear({0, 0, 0, 1});
    for (int i = 0; i < quads; ++i) device->DrawGeometry(quad, 4, indices, 6, texture, blend, nullptr);
    device->ReadPixels(pixel);
  }
  state.counters["screens"] = quads;
}
BENCHMARK(BM_WindowFill)->ArgsProduct({{0, 1, 2, 3, 4}, {0, 10}})->Unit(benchmark::kMillisecond);

/// What a submission costs the window's renderer: 100 small quads a frame sent in `state.range(0)`
/// submissions, every other one with the stamps' texture when `state.range(1)` is 1.
void BM_WindowSubmissions(benchmark::State& state) {
  BenchWindow window;
  if (!window.device) {
    state.SkipWithError("no window (run under xvfb-run)");
    return;
  }
  RenderDevice* device = window.device.get();
  const ShapeStamps& stamps = window.stamps;
  const int submissions = static_cast<int>(state.range(0));
  const bool alternate = state.range(1) != 0;
  std::vector<Vertex> vertices;
  std::vector<int> indices;
  for (int q = 0; q < 100; ++q) {
    const float x = static_cast<float>(q % 20) * 20, y = static_cast<float>(q / 20) * 20;
    const int b = static_cast<int>(vertices.size());
    for (const auto& c : {Vector2{x, y}, Vector2{x + 8, y}, Vector2{x + 8, y + 8}, Vector2{x, y + 8}})
      vertices.push_back({c.x, c.y, 200, 200, 200, 255, stamps.whiteU(), stamps.whiteV()});
    indices.insert(indices.end(), {b, b + 1, b + 2, b, b + 2, b + 3});
  }
  const int per = 100 / submissions;
  Image pixel;
  for (auto _ : state) {
    device->Clear({0, 0, 0, 1});
    for (int i = 0; i < submissions; ++i) {
      const TextureId t = alternate && i % 2 ? kNoTexture : stamps.texture();
      // Indices are relative to the first vertex of the submission.
      std::vector<int> local(indices.begin() + i * per * 6, indices.begin() + (i + 1) * per * 6);
      for (int& k : local) k -= i * per * 4;
      device->DrawGeometry(vertices.data() + i * per * 4, per * 4, local.data(), per * 6, t, BlendMode::Alpha,
                           nullptr);
    }
    device->ReadPixels(pixel);
  }
}
BENCHMARK(BM_WindowSubmissions)->ArgsProduct({{1, 100}, {0, 1}})->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vorlix
