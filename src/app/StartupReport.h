#pragma once
// A developer's report of how long the game took to show something: with VORLIX_STARTUP_REPORT
// set in the environment, each scene's first presented frame is printed to the error stream as
//   startup: first frame of <scene> at <t> ms (<m> ms after main)
// where <t> is the wall clock in milliseconds since 1970, so a benchmark that noted the clock
// before starting the program measures the whole start, library loading included. When the
// variable names a scene, the game quits after that scene's first frame. Either way the last line
// is the memory held at the end:
//   startup: rss <now> MiB, peak <peak> MiB
#include <iosfwd>
#include <string>

namespace vorlix {

class Engine;
class RenderDevice;

class StartupReport {
 public:
  /// Reads the environment; inert when the variable is not set.
  StartupReport();
  bool enabled() const { return enabled_; }
  /// Called before every frame: notes the scene that frame draws.
  void BeforeFrame(const Engine& engine);
  /// Called after every frame; true when the game should stop (the named scene was shown).
  bool AfterFrame(const RenderDevice& device, std::ostream& err);
  /// Writes the process's resident and peak memory (MiB) as one line.
  static void PrintMemory(std::ostream& err);
  /// The wall clock in milliseconds since 1970 (a developer's report, never the game's logic).
  static double WallMs();

 private:
  bool enabled_ = false;
  std::string quitScene_;
  std::string drawn_;      // the scene of the frame being drawn
  std::string lastScene_;  // the scene of the frame before
  long long presented_ = 0;
  bool pending_ = false;  // a new scene whose first frame has not been presented yet
};

/// Notes the moment main() began (the reference of the report's "after main").
void NoteMainStarted();

}  // namespace vorlix
