#pragma once
// The channels the game's sounds play on, mixed into the device's buffer: each channel plays one
// sound's mono 16-bit samples once or looped, and the channels are added in order at full volume
// with SDL's own clipping mix. Not locked: the device backend calls it under the device's lock.
#include <array>
#include <cstdint>

namespace vorlix {

class ChannelMixer {
 public:
  static constexpr int kChannels = 24;

  /// One sound's samples; they must outlive every channel playing them.
  struct Samples {
    const std::int16_t* data = nullptr;
    int count = 0;
  };

  /// Starts `sound` on `channel` (replacing what it played), or on the first free channel from
  /// `firstFree` on when `channel` is -1; the channel used, or -1 when none is free.
  int Play(int channel, Samples sound, bool loop, int firstFree = 1);
  /// Silences `channel` (-1: every channel).
  void Halt(int channel);
  /// Whether `channel` plays anything.
  bool Playing(int channel) const;
  /// What `channel` plays (data nullptr when nothing).
  const std::int16_t* SoundOn(int channel) const;
  /// Fills `out` with `count` samples: silence plus every playing channel, in channel order.
  void Mix(std::int16_t* out, int count);

 private:
  struct Channel {
    Samples sound;
    int at = 0;  ///< the next sample to play
    bool loop = false;
    bool playing = false;
  };
  std::array<Channel, kChannels> channels_{};
};

}  // namespace vorlix
