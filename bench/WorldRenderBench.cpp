// The cost of drawing a busy fight frame on the headless device (everything but rasterising):
// the stage, both stick figures with their afterimages, pets, projectiles and effects, and the
// HUD; and what a warm frame allocates (nothing is the rule). The second argument builds the frame
// as for a window that filters textures (stamped shapes: 1) or for SDL's software renderer (0).
// BM_FightFill says where such a frame's pixels go, source by source, in the fight bench/window-fps
// plays: see its counters.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <random>

#include "AllocCounter.h"
#include "app/DesktopControls.h"
#include "app/FightSetup.h"
#include "app/GameSetup.h"
#include "app/GameSprites.h"
#include "art/WorldArt.h"
#include "data/Constant.h"
#include "fight/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/render/Display.h"
#include "platform/render/FillMeter.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/Renderer.h"
#include "platform/render/WorldRenderer.h"

namespace vorlix {
namespace {

/// The whole game on a 1280x720 headless display, its store in a temporary folder removed at the
/// end; `stamped`: drawn as for a window that filters textures.
struct DrawnGame {
  DrawnGame(std::uint64_t seed, bool stamped) {
    GameOptions o;
    o.dataDir = dir.string();
    o.headless = true;
    o.sound = false;
    o.quietLog = true;
    o.seed = seed;
    game = Game::Create(o);
    display = Display::InstallHeadless(game->engine(), {1280, 720}, stamped);
    WorldArt::Install(game->engine());
  }
  ~DrawnGame() {
    display.reset();
    game.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("vorlix-bench-" + std::to_string(std::random_device{}()));
  std::unique_ptr<Game> game;
  std::shared_ptr<Display> display;
};

void BM_FightFrameDraw(benchmark::State& state) {
  DrawnGame drawn(11, state.range(1) != 0);
  Game* game = drawn.game.get();
  Engine& e = game->engine();
  Display* display = drawn.display.get();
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
BENCHMARK(BM_FightFrameDraw)->ArgsProduct({{1, 2, 3, 4}, {0, 1}})->Unit(benchmark::kMicrosecond);

/// The fight of bench/window-fps on stage `state.range(0)` (Goku_SS4 against Frieza, seed 1, the
/// player's Puar along, both under computer control), drawn for a window that filters textures at
/// 1280x720: each iteration is one 0.02 s frame of play, counted by a fill meter. The counters are
/// screens of pixels per frame, each source's covered ("src"), blended ("src~") and textured
/// ("src^") pixels.
void BM_FightFill(benchmark::State& state) {
  DrawnGame drawn(1, true);
  Game* game = drawn.game.get();
  Engine& e = game->engine();
  Display* display = drawn.display.get();
  // As the game's window sets itself up.
  RegisterGameSprites(e);
  InstallDesktopControls(e);
  MarkFirstOpen(e);
  Constant::UnlockPet(e, Puar);
  Constant::SetCurrentPet(e, Puar);
  PrepareFight(e, {"Goku_SS4", "Frieza", "versus", -1, static_cast<int>(state.range(0))});
  e.LoadSceneNow("GamePlay");
  auto play = [&] {
    LetComputerPlayForPlayer(e);
    game->Step(0.02f);
  };
  for (int i = 0; i < 50; ++i) play();  // the first second, as the window's report leaves it out
  FillMeter meter;
  display->renderer().SetFillMeter(&meter);
  for (auto _ : state) play();
  display->renderer().SetFillMeter(nullptr);
  for (const FillMeter::Share& s : meter.shares()) {
    state.counters[s.source] = meter.ScreensPerFrame(s.pixels);
    if (s.blended > 0) state.counters[s.source + "~"] = meter.ScreensPerFrame(s.blended);
    if (s.textured > 0) state.counters[s.source + "^"] = meter.ScreensPerFrame(s.textured);
  }
  state.counters["total"] = meter.ScreensPerFrame(meter.pixels());
  state.counters["total~"] = meter.ScreensPerFrame(meter.blended());
  state.counters["total^"] = meter.ScreensPerFrame(meter.textured());
}
BENCHMARK(BM_FightFill)->DenseRange(1, 4)->Iterations(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vorlix
