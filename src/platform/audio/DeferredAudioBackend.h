#pragma once
// A backend that stands in for the audio device until it is opened: opening a device takes longer
// than a frame, and a window's first frame need not wait for it. What is asked before is kept
// (the music, and the effects started and not stopped) and played when the device arrives.
#include <memory>
#include <vector>

#include "platform/audio/AudioBackend.h"

namespace vorlix {

class DeferredAudioBackend final : public AudioBackend {
 public:
  /// At most this many effects wait for the device; older ones are dropped first.
  static constexpr std::size_t kMaxWaiting = 32;

  void Play(SoundId id) override;
  void Stop(SoundId id) override;
  void StopAll() override;
  void PlayMusic(SoundId id) override;
  void StopMusic() override;
  bool IsPlaying(SoundId id) const override;

  /// Hands every later call to `device` and plays on it what waits: the music first, then the
  /// effects in the order they were started. Once only; a null `device` keeps the game silent.
  void Attach(std::unique_ptr<AudioBackend> device);
  bool attached() const { return attached_; }

 private:
  std::unique_ptr<AudioBackend> device_;
  bool attached_ = false;
  std::vector<SoundId> waiting_;  // effects asked for before the device
  SoundId music_;                 // the music asked for before the device
};

}  // namespace vorlix
