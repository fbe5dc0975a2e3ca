/*
 * Registers the "replay" subcommand, which lists saved fights, verifies one without a window or
 * shows one in a window. The command's callback first refuses option mixes that make no sense,
 * then loads the file and hands it to VerifyReplay or Watch. Watch replays the recorded frame
 * times against the real clock. Usage errors exit with 2, and files or replays that fail exit with
 * 1.
 */
#include "app/CmdReplay.h"

#include <SDL.h>
#include <fmt/core.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <iostream>
#include <numeric>

#include "app/OptionChecks.h"
#include "data/CharacterType.h"
#include "fight/FightTypes.h"
#include "platform/core/Engine.h"
#include "platform/core/Paths.h"
#include "platform/input/Input.h"
#include "platform/render/Display.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/Renderer.h"
#include "sim/ReplayPlayer.h"
#include "sim/ReplayRecorder.h"

namespace vorlix {

namespace {

// The number comes from a replay file and may match no known mode; it then falls through the
// switch to "?".
std::string ModeName(int mode) {
  switch (static_cast<GAME_MODE>(mode)) {
    case GAME_MODE::STORY_MODE:
      return "story";
    case GAME_MODE::QUICK_MODE:
      return "online";
    case GAME_MODE::VERSUS:
      return "versus";
    case GAME_MODE::TOURNAMENT:
      return "tournament";
  }
  return "?";
}

std::string HeroName(int hero) {
  const std::string_view n = CharacterName(static_cast<CHARACTER_TYPE>(hero));
  return n.empty() ? "?" : std::string(n);
}

// The fight's length in seconds, as the sum of its recorded frames. The start value must be 0.0:
// with an int 0, accumulate would cut every partial sum to a whole number.
double Length(const Replay& r) {
  return std::accumulate(r.frameSeconds.begin(), r.frameSeconds.end(), 0.0);
}

int List(const std::string& dataDir) {
  const auto folder = ReplayFolder(ResolveDataDir(dataDir));
  const auto files = ListReplays(folder);
  if (files.empty()) {
    std::cout << "no replays in " << folder.string() << "\n";
    return 0;
  }
  std::cout << fmt::format("{:<28} {:<19}  {:<25} {:<10} {:<7} {:>7}\n", "file", "date", "fight", "mode",
                           "winner", "length");
  for (const auto& f : files) {
    // A new Replay for each file, so nothing from the one before can show up in this row.
    Replay r;
    std::string reason;
    std::ifstream in(f, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A file that can't be decoded gets a row with the reason, and the listing goes on.
    if (!DecodeReplay(bytes, r, reason)) {
      std::cout << fmt::format("{:<28} unreadable: {}\n", f.filename().string(), reason);
      continue;
    }
    // The file names the winning side, not the character, so the side is turned into its fighter
    // here. Any other value prints as "none".
    const std::string winner = r.winner == "player"  ? HeroName(r.hero)
                               : r.winner == "enemy" ? HeroName(r.enemy)
                                                     : "none";
    std::cout << fmt::format("{:<28} {:<19}  {:<25} {:<10} {:<7} {:>6.1f}s{}\n", f.filename().string(),
                             r.date, HeroName(r.hero) + " v " + HeroName(r.enemy), ModeName(r.mode), winner,
                             Length(r), r.version == ReplayBuildVersion() ? "" : "  (another version)");
  }
  return 0;
}

/// The window: Space pauses, Right steps a frame while paused, Up and Down change the speed
/// (x0.25 to x4), Escape or closing the window ends it.
/// With `screenshot`, the frame shown once `after` seconds of the fight have played is saved
/// there and the window closes.
int Watch(const Replay& replay, const std::string& screenshot, double after) {
  ReplaySession s(replay, true);
  Engine& e = s.engine();
  Input& input = e.Get<Display>().input();
  Renderer& renderer = e.Get<Display>().renderer();
  double played = 0;
  bool shotArmed = false, shotSaved = false;
  const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
  Uint64 last = SDL_GetPerformanceCounter();
  double speed = 1, owed = 0;
  bool paused = false;
  std::cout << "Space: pause   Right: next frame   Up/Down: speed x0.25 to x4   Esc: quit\n";
  while (!input.quitRequested()) {
    const Uint64 now = SDL_GetPerformanceCounter();
    const double real = static_cast<double>(now - last) / freq;
    last = now;
    bool stepped = false;
    if (!paused && !s.Done()) {
      // Fight time that is due but not yet played. At speed 2, a real 0.015 s adds 0.03 s: one
      // 0.02 s frame plays and 0.01 s is carried over to the next pass.
      owed += real * speed;
      // A fast replay plays several frames per screen frame; a slow one waits.
      int n = 0;
      // Done is asked first because frame() indexes the recorded times and must not run past their
      // end. At most 8 frames play per pass, so the keys are still read during a fast replay.
      while (!s.Done() && owed >= replay.frameSeconds[static_cast<size_t>(s.frame())] && n < 8) {
        owed -= replay.frameSeconds[static_cast<size_t>(s.frame())];
        played += replay.frameSeconds[static_cast<size_t>(s.frame())];
        // The small tolerance makes up for rounding: many 0.02 s frames may add up to slightly
        // less than the requested time, which would take the picture a frame late.
        if (!screenshot.empty() && !shotArmed && played + 1e-6 >= after) {
          shotArmed = true;
          // Set before StepFrame so that the frame this step draws is the one saved.
          renderer.beforePresent = [&](RenderDevice& d) { shotSaved = d.SaveScreenshot(screenshot); };
        }
        s.StepFrame();
        // Stops here so that no later frame is drawn while the hook is still set and overwrites
        // the picture.
        if (shotArmed) break;
        stepped = true;
        ++n;
      }
      // Reaching the cap means the replay has fallen behind. The rest is dropped; otherwise the
      // debt could grow and the replay would race to catch up.
      if (n == 8) owed = 0;
    }
    // With no frame played, the input still has to be refreshed here, or a paused or finished
    // replay would not notice keys or the window closing. The short sleep keeps the loop from
    // using a whole processor core.
    if (!stepped) {
      input.BeginFrame();
      SDL_Delay(5);
    }
    if (shotArmed) {
      // The hook refers to local variables of this function and must not outlive them.
      renderer.beforePresent = nullptr;
      if (!shotSaved) {
        std::cerr << "vorlix replay: the screenshot " << screenshot << " could not be written\n";
        return 1;
      }
      std::cout << "screenshot " << screenshot << "\n";
      return 0;
    }
    // The window's own keys; each step of the fight blocks them again for the fight.
    input.blockKeys = false;
    if (input.GetKeyDown("Escape")) break;
    if (input.GetKeyDown("Space")) {
      paused = !paused;
      // Drops the time due so that play resumes from the shown frame without a jump. The clock
      // keeps being read while paused, so the pause itself adds nothing.
      owed = 0;
      std::cout << (paused ? "paused" : "playing") << " at frame " << s.frame() << "\n";
    }
    if (paused && input.GetKeyDown("Right") && !s.Done()) {
      s.StepFrame();
      std::cout << "frame " << s.frame() << "\n";
    }
    if (input.GetKeyDown("Up") || input.GetKeyDown("Down")) {
      // Each press doubles or halves the speed: from 1, Up gives 2, then 4, and stays there. If
      // both keys are pressed, Up wins.
      speed = std::clamp(input.GetKeyDown("Up") ? speed * 2 : speed / 2, 0.25, 4.0);
      std::cout << "speed x" << speed << "\n";
    }
  }
  return 0;
}

}  // namespace

void AddReplayCommand(CLI::App& app, std::string& dataDir) {
  struct Args {
    std::string file;
    bool headless = false, verify = false, list = false;
    std::string screenshot;
    double after = 3;
  };
  auto a = std::make_shared<Args>();
  CLI::App* cmd = app.add_subcommand("replay", "Watch a recorded fight, check it, or list the saved ones");
  // Not marked as required, because --list works without it; the callback checks for it instead.
  cmd->add_option("file", a->file, "A replay file (see --list for the saved ones)");
  cmd->add_flag("--headless", a->headless, "No window: with --verify, replays as fast as possible");
  cmd->add_flag("--verify", a->verify, "Replay with no window and check every recorded state");
  cmd->add_option("--screenshot", a->screenshot,
                  "Watching: save the frame shown after --after seconds, then close")
      ->check(PngFile());
  cmd->add_option("--after", a->after, "Seconds of the fight before --screenshot")
      ->check(DecimalIn(0, 86400, "seconds"));
  cmd->add_flag("--list", a->list, "List the saved replays: date, fighters, mode, winner, length");
  cmd->callback([a, &dataDir] {
    // Handled before the file checks, since listing needs no file and refuses one.
    if (a->list) {
      if (!a->file.empty()) {
        std::cerr << "vorlix replay: --list takes no file\n";
        throw CLI::RuntimeError(2);
      }
      if (const int code = List(dataDir)) throw CLI::RuntimeError(code);
      return;
    }
    if (a->file.empty()) {
      std::cerr << "vorlix replay: name a replay file, or --list\n";
      throw CLI::RuntimeError(2);
    }
    // Watching needs the window, so --headless alone has nothing to do. --verify opens none in
    // either case.
    if (a->headless && !a->verify) {
      std::cerr << "vorlix replay: --headless plays only with --verify\n";
      throw CLI::RuntimeError(2);
    }
    Replay r;
    std::string reason;
    if (!LoadReplay(a->file, r, reason)) {
      std::cerr << "vorlix replay: " << a->file << ": " << reason << "\n";
      throw CLI::RuntimeError(1);
    }
    try {
      if (a->verify) {
        const ReplayCheck c = VerifyReplay(r);
        (c.same ? std::cout : std::cerr) << (c.same ? "" : "vorlix replay: ") << c.message << "\n";
        // A mismatch is thrown inside the try block and passes through the first handler below,
        // which keeps its code.
        if (!c.same) throw CLI::RuntimeError(1);
        return;
      }
      if (const int code = Watch(r, a->screenshot, a->after)) throw CLI::RuntimeError(code);
    } catch (const CLI::RuntimeError&) {
      // CLI::RuntimeError is itself a std::exception. Without this rethrow the next handler would
      // catch it, print a second message and replace its exit code with 1.
      throw;
    } catch (const std::exception& e) {
      std::cerr << "vorlix replay: " << e.what() << "\n";
      throw CLI::RuntimeError(1);
    }
  });
}

}  // namespace vorlix
