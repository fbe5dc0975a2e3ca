/*
 * Steps the engine until the player quits, the game asks to stop or a limit is reached. RunWindow
 * picks a display and hands it to RunFrameLoop, which measures real time with a window and counts
 * fixed frames without one. FramePacer sleeps between windowed frames; its deadline accumulates
 * over calls, so one pacer has to serve the whole loop.
 */
#include "platform/render/FrameLoop.h"

#include <SDL.h>

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/QuitRequest.h"
#include "platform/input/Input.h"
#include "platform/render/Display.h"
#include "platform/render/Renderer.h"

namespace vorlix {
namespace {

constexpr float kHeadlessFrame = 0.02f;
constexpr double kHeadlessSeconds = 0.02;  // the same frame, counted without float drift
constexpr double kLongestFrame = 0.1;      // a stall (window drag, debugger) counts as at most this

// The small tolerance absorbs float rounding: 0.1f is slightly more than 0.1 as a double, so five
// frames of 0.02 s would otherwise miss a 0.1 s limit and run a sixth.
bool LimitReached(const FrameLoopOptions& o, long long frames, double seconds) {
  if (o.maxFrames > 0 && frames >= o.maxFrames) return true;
  return o.seconds > 0 && seconds + 1e-6 >= o.seconds;
}

}  // namespace

FrameLoopResult RunFrameLoop(Engine& engine, Display& display, const FrameLoopOptions& options) {
  FrameLoopResult result;
  Input& input = display.input();
  Renderer& renderer = display.renderer();
  const bool windowed = display.windowed();
  const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
  const Uint64 start = SDL_GetPerformanceCounter();
  Uint64 last = start;
  FramePacer pacer;
  const int f11 = Input::ScancodeFromName("F11");

  while (true) {
    // Decided before the step because the screenshot must be taken during it. Headless, the coming
    // frame's 0.02 s is added up front; with a window its length is not known yet, so only the
    // time so far counts.
    const bool lastFrame =
        LimitReached(options, result.frames + 1, result.seconds + (windowed ? 0 : kHeadlessSeconds));
    if (lastFrame && !options.screenshot.empty())
      renderer.beforePresent = [&](RenderDevice& d) {
        result.screenshotSaved = d.SaveScreenshot(options.screenshot);
      };

    float dt = kHeadlessFrame;
    if (windowed) {
      const Uint64 now = SDL_GetPerformanceCounter();
      const double real = static_cast<double>(now - last) / freq;
      last = now;
      // The first windowed frame has no previous one to measure from, so it takes the target
      // period, such as 1/60 s at 60 frames per second.
      dt = result.frames == 0 ? 1.f / static_cast<float>(std::max(engine.time().targetFrameRate, 1))
                              : static_cast<float>(std::min(real, kLongestFrame));
    }
    engine.Step(dt);
    ++result.frames;
    // The hook refers to locals of this function, so it must not stay installed after the step.
    renderer.beforePresent = nullptr;
    result.seconds = windowed ? static_cast<double>(SDL_GetPerformanceCounter() - start) / freq
                              : static_cast<double>(result.frames) * kHeadlessSeconds;

    // Checked before the limits, so a quit on the very last frame is still reported as one.
    if (input.quitRequested() || QuitRequest::IsRequested(engine)) {
      result.quit = true;
      break;
    }
    // With a screenshot asked for, the frame after the limit is the one drawn and saved.
    if (lastFrame || (options.screenshot.empty() && LimitReached(options, result.frames, result.seconds)))
      break;
    if (!windowed) continue;
    if (input.GetKeyDown(f11)) display.device().SetFullscreen(!display.device().IsFullscreen());

    pacer.Wait(engine.time().targetFrameRate);
  }
  return result;
}

FrameLoopResult RunWindow(Engine& engine, const WindowOptions& window, const FrameLoopOptions& options) {
  std::shared_ptr<Display> display = Display::InstallWindow(engine, window);
  if (!display && !options.screenshot.empty()) {
    // No screen here (a build machine): the picture can still be drawn in memory.
    engine.log().Warn("render: no window could be opened; drawing the screenshot offscreen");
    display = Display::InstallOffscreen(engine, {window.width, window.height});
  }
  if (!display) return {};
  return RunFrameLoop(engine, *display, options);
}

FramePacer::FramePacer()
    : start_(SDL_GetPerformanceCounter()), frequency_(static_cast<double>(SDL_GetPerformanceFrequency())) {}

bool FramePacer::Wait(int framesPerSecond) {
  const double period = 1.0 / std::max(framesPerSecond, 1);
  deadline_ += period;
  const double elapsed = static_cast<double>(SDL_GetPerformanceCounter() - start_) / frequency_;
  if (elapsed < deadline_) {
    // The cast drops the fraction: 16.67 ms sleeps as 16. The deadline keeps the exact value, so
    // the error does not build up.
    SDL_Delay(static_cast<Uint32>((deadline_ - elapsed) * 1000.0));
    return true;
  }
  // At 60 frames per second, being 10 ms late keeps the deadline and shortens the next wait, while
  // 50 ms late restarts it from now.
  if (elapsed - deadline_ > period) deadline_ = elapsed;
  return false;
}

}  // namespace vorlix
