#pragma once
// A timed script that plays the game: one step a line, run in order as time passes.
//
//   wait 2.5              let 2.5 seconds pass (real seconds in a window, 0.02 s frames headless)
//   click btnPause        press and release the active button of that name
//   key J down            hold a key (an SDL key name) ... key J up  lets it go
//   screenshot shot.png   save the next frame as a PNG
//   expect-scene GamePlay fail unless that scene is the active one
//   quit                  stop the game (successfully unless a step failed)
//
// Blank lines and lines starting with # are ignored.
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace vorlix {

class Engine;

/// A script that cannot be read or a step that failed; the message names the file and line.
class ScriptError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct ScriptStep {
  enum class Kind { Wait, Click, Key, Screenshot, ExpectScene, Approve, Quit };
  Kind kind = Kind::Wait;
  float seconds = 0;    ///< Wait
  std::string name;     ///< button, key, file or scene; Approve: the player's name
  std::string country;  ///< Approve: the player's country code
  bool down = false;    ///< Key
  int line = 0;
};

/// What running the script needs from the game around it.
class ScriptHost {
 public:
  virtual ~ScriptHost() = default;
  /// Saves the next drawn frame at `file`.
  virtual void RequestScreenshot(const std::filesystem::path& file) = 0;
};

class GameScript {
 public:
  enum class Status { Running, Finished, Quit };

  /// Reads script text; `fileName` names it in messages. Throws ScriptError on the first bad line.
  static GameScript Parse(std::string_view text, const std::string& fileName);
  /// Reads the script file at `file`; throws ScriptError when it cannot be read or is bad.
  static GameScript Load(const std::filesystem::path& file);

  /// Runs every step due by `now` (seconds since the script started). Finished once every step
  /// has run and the last wait is over. Throws ScriptError when a step fails (a button that is not
  /// there, an unexpected scene).
  Status Advance(Engine& engine, double now, ScriptHost& host);
  const std::vector<ScriptStep>& steps() const { return steps_; }
  /// Whether Advance has reported Finished.
  bool finished() const { return done_; }

 private:
  void Run(const ScriptStep& step, Engine& engine, ScriptHost& host);
  std::string Where(const ScriptStep& step) const;
  std::string file_;
  std::vector<ScriptStep> steps_;
  std::size_t next_ = 0;
  double resumeAt_ = 0;
  bool done_ = false;
};

/// Presses and releases the active, interactable button or tab `name` of the loaded scenes as a
/// finger would (a button's press, release and click listeners run; a tab turns on). Returns false
/// when there is none.
bool PressButton(Engine& engine, std::string_view name);

}  // namespace vorlix
