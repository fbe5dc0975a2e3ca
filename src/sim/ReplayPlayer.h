#pragma once
// Plays a recorded fight again in a fresh game context: the same store, parameters, seed, frame
// lengths and inputs, checking the state hash every second against the recording.
#include <memory>
#include <string>

#include "sim/Replay.h"

namespace vorlix {

class Engine;
class Game;
class ReplayHooks;

class ReplaySession {
 public:
  /// A context ready to play `replay`; with `window`, a window (and sound) shows it. Throws
  /// std::runtime_error when the game cannot start (content, no window).
  ReplaySession(const Replay& replay, bool window);
  ~ReplaySession();
  Engine& engine();
  /// Whether every recorded frame has been played.
  bool Done() const { return frame_ >= static_cast<int>(replay_.frameSeconds.size()); }
  /// Plays the next frame: its inputs, then the frame at its recorded length.
  void StepFrame();
  /// Frames played.
  int frame() const { return frame_; }
  int frames() const { return static_cast<int>(replay_.frameSeconds.size()); }
  /// The first frame whose state differed from the recording, or -1.
  int firstMismatch() const;
  /// Hashes compared so far.
  int hashesChecked() const;
  /// "player", "enemy" or "none" as the match stands now.
  std::string winner() const;

 private:
  Replay replay_;
  std::unique_ptr<Game> game_;
  std::shared_ptr<ReplayHooks> hooks_;
  struct TempFolder;
  std::unique_ptr<TempFolder> temp_;
  /// Plays the inputs of the frame being played that arrived during its updates.
  void ApplyLateInputs();
  int frame_ = 0;
  size_t nextEarly_ = 0, nextLate_ = 0;
};

struct ReplayCheck {
  bool same = false;       ///< every hash and the winner agree
  int frames = 0;          ///< frames played
  int hashes = 0;          ///< hashes compared
  int firstMismatch = -1;  ///< the first frame whose state differed
  std::string message;     ///< one line for the player
};

/// Plays `replay` headless as fast as possible and compares.
ReplayCheck VerifyReplay(const Replay& replay);

}  // namespace vorlix
