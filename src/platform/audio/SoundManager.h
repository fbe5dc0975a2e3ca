#pragma once
// The game's sound front: effects and background music by name, each behind its own on/off switch
// kept in the settings store ("sound" and "music": 1 on, 0 off, missing means on).
#include <functional>
#include <set>
#include <string>
#include <string_view>

#include "platform/audio/SoundId.h"

namespace vorlix {

class AudioBackend;
class Log;
class SettingsStore;
class SoundBank;

class SoundManager {
 public:
  /// Reads both switches from `store` now; this manager is the only writer of those keys afterwards.
  /// All four references must outlive the manager.
  SoundManager(AudioBackend& backend, const SoundBank& bank, SettingsStore& store, Log& log);

  /// The id of `name` for hot paths; an unknown name is logged once and gives an invalid id.
  SoundId Resolve(std::string_view name);

  /// Plays the effect `name` while the sound switch is on.
  void PlaySound(std::string_view name) { PlaySound(Resolve(name)); }
  /// Plays a resolved effect while the sound switch is on; an invalid id does nothing.
  void PlaySound(SoundId id);
  /// Stops the effect `name`; when it is the background track, stops the music and forgets it.
  void StopSound(std::string_view name) { StopSound(Resolve(name)); }
  /// StopSound for a resolved id.
  void StopSound(SoundId id);
  /// Makes `name` the background track, looped; heard only while the music switch is on. The track
  /// already playing is not restarted; an unknown name leaves the music as it was.
  void PlayBG(std::string_view name) { PlayBG(Resolve(name)); }
  /// PlayBG for a resolved id.
  void PlayBG(SoundId id);

  /// Whether sound effects are on.
  bool IsSound() const { return soundOn_; }
  /// Whether music is on.
  bool IsMusic() const { return musicOn_; }
  /// Flips the sound switch, stores it and returns the new state; off silences the effects playing.
  bool SwitchSound();
  /// Flips the music switch, stores it and returns the new state; off stops the music, on resumes
  /// the last requested background track.
  bool SwitchMusic();
  /// The background track asked for last (heard or not), invalid when none.
  SoundId Background() const { return background_; }

 private:
  AudioBackend& backend_;
  const SoundBank& bank_;
  SettingsStore& store_;
  Log& log_;
  bool soundOn_ = true;
  bool musicOn_ = true;
  SoundId background_;
  std::set<std::string, std::less<>> reported_;  // unknown names already logged
};

}  // namespace vorlix
