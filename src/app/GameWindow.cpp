#include "app/GameWindow.h"

#include <SDL.h>
#include <malloc.h>

#include <algorithm>
#include <future>
#include <ostream>
#include <vector>

#include "app/DesktopControls.h"
#include "app/GalleryScenes.h"
#include "app/GameScript.h"
#include "app/GameSetup.h"
#include "app/GameSprites.h"
#include "app/OptionChecks.h"
#include "app/StartupReport.h"
#include "art/WorldArt.h"
#include "fight/GameManager.h"
#include "platform/core/BuildInfo.h"
#include "platform/core/ContentReader.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/render/Display.h"
#include "platform/render/FrameLoop.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/Renderer.h"
#include "platform/render/ShapeStamps.h"
#include "platform/render/TextCache.h"

namespace vorlix {
namespace {

// Seconds per step without a window: 50 steps make one second of clock, however long they took to
// compute.
constexpr float kHeadlessFrame = 0.02f;
constexpr double kLongestFrame = 0.1;  // a stall (window drag, debugger) counts as at most this
constexpr double kFpsWarmUp = 1.0;     // seconds left out of the frame-rate report

/// Whether a fight has ended (its end panel is not what the frame-rate report measures).
bool FightOver(Engine& e) {
  const GameManager* match = GameManager::Instance(e);
  return match && match->ended();
}

/// Hands the heap's free memory back to the system once the game has started, and keeps big blocks
/// out of the heap from then on. glibc raises its mmap threshold to the size of every big block
/// freed (up to 32 MiB), and blocks of that size then come from the heap and stay resident once
/// freed; a window's start frees several (the shape stamps' pixels once uploaded, for one). Held
/// back before the first frame: there, blocks mapped one by one would cost more page faults.
void ReturnFreedMemory() {
#ifdef __GLIBC__
  mallopt(M_MMAP_THRESHOLD, 128 * 1024);
  malloc_trim(0);
#endif
}

// Takes a copy because sorting reorders it. An even count averages the middle pair: 4, 1, 3, 2
// gives 0.5 * (2 + 3) = 2.5. An empty list gives 0, which the report tests before dividing.
double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const std::size_t n = v.size();
  return n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

class Session final : public ScriptHost {
 public:
  Session(const PlayOptions& o, std::ostream& out, std::ostream& err) : o_(o), out_(out), err_(err) {}

  int Run() {
    if (int code = Setup(); code >= 0) return code;
    return Loop();
  }

  // A request made while the script advances is served by the frame stepped right after it. A
  // second request before that frame replaces the first, and so does the timed screenshot when it
  // falls due.
  void RequestScreenshot(const std::filesystem::path& file) override { shot_ = file; }

 private:
  /// Builds the game and its display and loads the first scene; -1 when all went well.
  int Setup() {
    if (o_.headless && o_.script.empty() && o_.screenshot.empty() && o_.fpsReport <= 0) {
      err_ << "vorlix: --headless needs --script, --screenshot or --fps-report to know when to stop\n";
      return 2;
    }
    if (!o_.script.empty()) {
      try {
        script_ = std::make_unique<GameScript>(GameScript::Load(o_.script));
      } catch (const ScriptError& e) {
        err_ << "vorlix: " << e.what() << "\n";
        return 2;
      }
    }
    // Every option is checked before the game is built: building it opens the store and, with the
    // desktop services, writes the device id, the analytics and the reminder schedule.
    try {
      CheckFightRequest(o_.fight);
    } catch (const std::invalid_argument& ex) {
      err_ << "vorlix: " << ex.what() << "\n";
      return 2;
    }
    const auto& scenes = StartSceneNames();
    if (!o_.scene.empty() && std::find(scenes.begin(), scenes.end(), o_.scene) == scenes.end()) {
      err_ << "vorlix: there is no scene \"" << o_.scene << "\"\n";
      return 2;
    }
    GameOptions go;
    go.dataDir = o_.dataDir;
    go.headless = o_.headless;
    go.sound = !o_.headless;
    go.audioLater = true;  // opened once the first frame is shown
    go.seed = o_.seed;
    go.services = o_.services;
    // The window opens here while the game is built on a helper thread, and the shape stamps are
    // painted on another meanwhile (only their upload needs the window).
    OpenedWindowHandle opened;
    std::unique_ptr<ShapeStamps> stamps;
    std::future<void> text;  // the text library made ready on one more, the labels' cache made after
    if (!o_.headless) {
      stamps = std::make_unique<ShapeStamps>(ShapeStamps::Painting::InBackground);
      text = std::async(std::launch::async, &TextCache::PrepareAhead);
      go.alongside = [this, &opened] { opened = OpenSdlWindow(Window()); };
    }
    try {
      game_ = Game::Create(go);
    } catch (const std::exception& e) {
      err_ << "vorlix: " << e.what() << "\n";
      return 1;
    }
    if (text.valid()) text.get();
    Engine& e = game_->engine();
    std::unique_ptr<RenderDevice> window = opened ? MakeSdlWindowDevice(e.log(), std::move(opened)) : nullptr;
    if (!OpenDisplay(e, std::move(window), std::move(stamps))) return 1;
    WorldArt::Install(e);
    RegisterGameSprites(e);
    InstallDesktopControls(e);
    RegisterStandInScenes(e);
    RegisterGalleryScenes(e);
    try {
      const FightRequest plain;
      const bool fightChosen = !o_.fight.hero.empty() || !o_.fight.enemy.empty() ||
                               o_.fight.mode != plain.mode || o_.fight.difficulty != plain.difficulty ||
                               o_.fight.map != plain.map || o_.autoplay;
      if (o_.scene.empty() && !fightChosen && e.HasScene("Splash")) {
        // The game proper: the splash sends a first launch into its first fight and later ones to the menu.
        e.LoadSceneNow("Splash");
      } else if (o_.scene.empty() && o_.fight.mode == "online") {
        // As the menu's online button: the loading scene searches for an opponent, then the fight.
        MarkFirstOpen(e);
        PrepareOnlineFight(e, o_.fight);
        e.LoadSceneNow("Loading");
      } else if (o_.scene.empty() || o_.scene == "GamePlay" || o_.scene == "Training") {
        PrepareFight(e, o_.fight);
        MarkFirstOpen(e);
        e.LoadSceneNow(o_.scene.empty() ? "GamePlay" : o_.scene);
      } else if (e.HasScene(o_.scene)) {
        e.LoadSceneNow(o_.scene);
      } else {
        err_ << "vorlix: there is no scene \"" << o_.scene << "\"\n";
        return 2;
      }
    } catch (const std::invalid_argument& ex) {
      err_ << "vorlix: " << ex.what() << "\n";
      return 2;
    }
    return -1;
  }

  WindowOptions Window() const {
    WindowOptions w;
    w.title = std::string("Vorlix ") + BuildVersion();
    w.width = o_.width;
    w.height = o_.height;
    w.fullscreen = o_.fullscreen;
    w.vsync = o_.fpsReport <= 0;  // the report measures what the machine can draw
    return w;
  }

  /// Installs the display: headless, offscreen, or the game window on `window` with `stamps`.
  bool OpenDisplay(Engine& e, std::unique_ptr<RenderDevice> window, std::unique_ptr<ShapeStamps> stamps) {
    const bool wantsPixels = !o_.screenshot.empty() || script_;
    if (o_.headless) {
      display_ = wantsPixels ? Display::InstallOffscreen(e, {o_.width, o_.height})
                             : Display::InstallHeadless(e, {o_.width, o_.height});
    } else {
      display_ = Display::InstallWindow(e, Window(), std::move(window), std::move(stamps));
      if (!display_ && wantsPixels) {
        err_ << "vorlix: no window could be opened; drawing offscreen instead\n";
        display_ = Display::InstallOffscreen(e, {o_.width, o_.height});
      }
    }
    if (!display_)
      err_ << "vorlix: no window could be opened (is there a display? --headless runs without one)\n";
    return display_ != nullptr;
  }

  int Loop() {
    Engine& e = game_->engine();
    Renderer& renderer = display_->renderer();
    Input& input = display_->input();
    const bool windowed = display_->windowed();
    const bool paced = windowed && o_.fpsReport <= 0;
    const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
    const Uint64 start = SDL_GetPerformanceCounter();
    Uint64 last = start;
    double clock = 0;
    FramePacer pacer;
    long long frames = 0;
    bool finishing = false;  // the frame being drawn is the last one
    std::vector<double> frameTimes;
    if (o_.fpsReport > 0) frameTimes.reserve(static_cast<std::size_t>(o_.fpsReport * 1000));

    while (true) {
      if (script_) {
        try {
          const GameScript::Status status = script_->Advance(e, clock, *this);
          if (status == GameScript::Status::Quit) finishing = true;
          // Headless, the script's end (its last wait included) is the run's end.
          if (status == GameScript::Status::Finished && !windowed) finishing = true;
        } catch (const ScriptError& ex) {
          err_ << "vorlix: script failed: " << ex.what() << "\n";
          return 3;
        }
      }
      if (!o_.screenshot.empty() && clock + 1e-6 >= o_.after) {
        shot_ = o_.screenshot;
        finishing = true;
      }
      if (o_.fpsReport > 0 && clock >= o_.fpsReport) finishing = true;
      if (o_.autoplay) LetComputerPlayForPlayer(e);

      bool saved = false;
      std::filesystem::path shot;
      shot.swap(shot_);
      if (!shot.empty())
        renderer.beforePresent = [&saved, shot](RenderDevice& d) { saved = d.SaveScreenshot(shot); };

      float dt = kHeadlessFrame;
      const Uint64 before = SDL_GetPerformanceCounter();
      if (windowed) {
        const double real = static_cast<double>(before - last) / freq;
        dt = frames == 0 ? 1.f / static_cast<float>(std::max(e.time().targetFrameRate, 1))
                         : static_cast<float>(std::min(real, kLongestFrame));
      }
      last = before;
      report_.BeforeFrame(e);
      game_->Step(dt);
      ++frames;
      const bool reported = report_.AfterFrame(display_->device(), err_);
      if (frames == 1) {
        game_->OpenAudio();
        ReturnFreedMemory();
      }
      renderer.beforePresent = nullptr;
      const Uint64 after = SDL_GetPerformanceCounter();
      clock =
          windowed ? static_cast<double>(after - start) / freq : static_cast<double>(frames) * kHeadlessFrame;
      if (o_.fpsReport > 0 && clock > kFpsWarmUp && !FightOver(e))
        frameTimes.push_back(static_cast<double>(after - before) / freq);

      if (!shot.empty()) {
        if (!saved) {
          err_ << "vorlix: the screenshot " << shot.string() << " could not be written\n";
          return 1;
        }
        out_ << "screenshot " << shot.string() << "\n";
      }
      if (finishing || reported || input.quitRequested()) break;
      if (windowed && input.GetKeyDown("F11"))
        display_->device().SetFullscreen(!display_->device().IsFullscreen());
      // Frames that follow each other without a pause (unpaced, or a paced loop falling behind)
      // are shown one frame late, so the rasteriser finishes each while the next is prepared.
      renderer.presentLate = !paced || !pacer.Wait(e.time().targetFrameRate);
      // The start-up report times frames as they reach the screen, not one frame later.
      if (report_.enabled()) renderer.presentLate = false;
    }
    if (o_.fpsReport > 0) Report(frameTimes);
    if (report_.enabled()) StartupReport::PrintMemory(err_);
    return 0;
  }

  void Report(const std::vector<double>& frameTimes) {
    const double median = Median(frameTimes);
    const PixelSize size = display_->device().OutputSize();
    const RenderStats& stats = display_->device().Stats();
    out_ << "fps: median " << (median > 0 ? 1.0 / median : 0) << " over " << frameTimes.size()
         << " frames of play at " << size.w << "x" << size.h << " (median frame " << median * 1000.0
         << " ms; last frame " << stats.drawCalls << " draw calls, " << stats.indices / 3 << " triangles)\n";
  }

  const PlayOptions o_;
  std::ostream& out_;
  std::ostream& err_;
  std::unique_ptr<GameScript> script_;
  std::unique_ptr<Game> game_;
  std::shared_ptr<Display> display_;
  std::filesystem::path shot_;
  StartupReport report_;
};

}  // namespace

int RunGame(const PlayOptions& options, std::ostream& out, std::ostream& err) {
  Session session(options, out, err);
  return session.Run();
}

}  // namespace vorlix
