#pragma once
// The frame loop: steps the engine at its target frame rate in real time with a window, or as fast
// as possible in fixed 0.02 s frames without one, until the player quits or a limit is reached.
#include <filesystem>

#include "platform/render/RenderDevice.h"

namespace vorlix {

class Display;
class Engine;

struct FrameLoopOptions {
  float seconds = 0;                 ///< stop after this much real time (0: no limit)
  long long maxFrames = 0;           ///< stop after this many frames (0: no limit)
  std::filesystem::path screenshot;  ///< when set, the last frame is saved there as a PNG
};

/// What a run did.
struct FrameLoopResult {
  long long frames = 0;
  double seconds = 0;  ///< real seconds the loop ran
  bool quit = false;   ///< the player closed the window, or the game asked to stop (QuitRequest)
  bool screenshotSaved = false;
};

/// Runs frames of `engine` on `display` until quit or a limit of `options`. With a window, frames
/// are paced to the engine's target frame rate with real timing and F11 toggles full screen;
/// otherwise every frame lasts 0.02 s and they run back to back.
FrameLoopResult RunFrameLoop(Engine& engine, Display& display, const FrameLoopOptions& options);

/// Paces a frame loop to a target rate against a running deadline, so short and long frames even
/// out; a loop far behind does not rush to catch up.
class FramePacer {
 public:
  FramePacer();
  /// Sleeps until the next frame of a loop running at `framesPerSecond` is due; false when it was
  /// already due (the loop is falling behind).
  bool Wait(int framesPerSecond);

 private:
  unsigned long long start_;
  double frequency_;
  double deadline_ = 0;
};

/// Opens the game window on `engine` (whose scenes are registered and loaded by the caller), runs
/// it for `options` and saves the screenshot if asked. Without a screen, a run that wants a
/// screenshot draws offscreen in fixed frames instead; any other run then returns frames = 0.
FrameLoopResult RunWindow(Engine& engine, const WindowOptions& window, const FrameLoopOptions& options);

}  // namespace vorlix
