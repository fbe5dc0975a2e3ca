#pragma once
// The audio device behind the sound manager: effects on free channels, one looping music track.
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/SoundId.h"

namespace vorlix {

class Log;
class SoundBank;

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  /// Starts sound `id` on a free channel (looping until stopped when its recipe loops).
  virtual void Play(SoundId id) = 0;
  /// Stops every channel playing sound `id`; nothing when none does.
  virtual void Stop(SoundId id) = 0;
  /// Stops every effect channel; the music keeps playing.
  virtual void StopAll() = 0;
  /// Replaces the music with `id`, looped until StopMusic or the next PlayMusic.
  virtual void PlayMusic(SoundId id) = 0;
  /// Stops the music; nothing when none plays.
  virtual void StopMusic() = 0;
  /// Whether `id` is audible now, as an effect or as the music.
  virtual bool IsPlaying(SoundId id) const = 0;
};

/// What a headless backend was asked, in order.
struct AudioCall {
  enum class Kind { Play, Stop, StopAll, PlayMusic, StopMusic };
  Kind kind;
  std::string name;  ///< the sound's name; empty for StopAll and StopMusic

  friend bool operator==(const AudioCall&, const AudioCall&) = default;
};

/// A backend without a device for tests and simulations: it records every call. With no clock, a
/// sound counts as playing from Play until Stop or StopAll, the music until StopMusic or replaced.
class HeadlessAudioBackend : public AudioBackend {
 public:
  void Play(SoundId id) override;
  void Stop(SoundId id) override;
  void StopAll() override;
  void PlayMusic(SoundId id) override;
  void StopMusic() override;
  bool IsPlaying(SoundId id) const override;

  /// Every call since creation or the last ClearCalls, oldest first.
  const std::vector<AudioCall>& Calls() const { return calls_; }
  /// Forgets the recorded calls (what is playing stays).
  void ClearCalls() { calls_.clear(); }
  /// How many recorded calls are of `kind` with `name`.
  int Count(AudioCall::Kind kind, std::string_view name) const;
  /// The name of the music playing now, empty when none.
  std::string_view Music() const { return music_.name; }

 private:
  std::vector<AudioCall> calls_;
  std::vector<int> playing_;
  SoundId music_;
};

/// A device backend on SDL_mixer: each sound of `bank` is rendered on its first use (a helper thread
/// renders the rest meanwhile); `bank` must outlive it. When no
/// audio device can be opened it logs one line and returns a backend that stays silent.
std::unique_ptr<AudioBackend> MakeSdlMixerBackend(Log& log, const SoundBank& bank);

/// A recording backend without a device.
std::unique_ptr<HeadlessAudioBackend> MakeHeadlessAudioBackend();

}  // namespace vorlix
