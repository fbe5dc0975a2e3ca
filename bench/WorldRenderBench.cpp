// The cost of drawing a busy fight frame on the headless device (everything but rasterising):
// the stage, both stick figures with their afterimages, pets, projectiles and effects, and the
// HUD; and what a warm frame allocates (nothing is the rule). The second argument builds the frame
// as for a window that filters textures (stamped shapes: 1) or for SDL's software renderer (0).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>

#include "AllocCounter.h"
#include "app/FightSetup.h"
#include "app/GameSetup.h"
#include "art/WorldArt.h"
#include "fight/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/render/Display.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/Renderer.h"
#include "platform/render/WorldRenderer.h"

namespace vorlix {
namespace {

void BM_FightFrameDraw(benchmark::State& state) {
  const auto dir =
      std::filesystem::temp_directory_path() / ("vorlix-bench-" + std::to_string(std::random_device{}()));
  {
    GameOptions o;
    o.dataDir = dir.string();
    o.headless = true;
    o.sound = false;
    o.quietLog = true;
    o.seed = 11;
    auto game = Game::Create(o);
    Engine& e = game->engine();
    auto display = Display::InstallHeadless(e, {1280, 720}, state.range(1) != 0);
    WorldArt::Install(e);
    MarkFirstOpen(e);
    PrepareFight(e, {"Goku_SS4", "Frieza", "versus", 8, static_cast<int>(state.range(0))});
    e.LoadSceneNow("GamePlay");
    // Ten seconds in, both fighters under computer control: strikes, skills and effects flying.
    for (int i = 0; i < 500; ++i) {
      LetComputerPlayForPlayer(e);
      game->Step(0.02f);
    }
    Renderer& r = display->renderer();
    for (int i = 0; i < 5; ++i) r.Draw();
    const auto before = bench::AllocCount();
    for (auto _ : state) r.Draw();
    bench::ReportAllocs(state, before);
    state.counters["worldItems"] = r.lastWorldItems();
    state.counters["vertices"] = display->headlessDevice()->Stats().vertices;
    state.counters["triangles"] = static_cast<double>(display->headlessDevice()->Stats().indices / 3);
    state.counters["drawCalls"] = display->headlessDevice()->Stats().drawCalls;
  }
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
}
BENCHMARK(BM_FightFrameDraw)->ArgsProduct({{1, 2, 3, 4}, {0, 1}})->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vorlix
