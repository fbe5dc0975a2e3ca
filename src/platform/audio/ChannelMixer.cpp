/*
 * Plays sounds on a fixed array of channels and sums them into a sample buffer. Play and Halt only
 * rewrite channel records; Mix does all the audio work, advancing each record's read position
 * between calls, and a sound that isn't looped frees its channel there once it ends.
 */
#include "platform/audio/ChannelMixer.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

namespace vorlix {

int ChannelMixer::Play(int channel, Samples sound, bool loop, int firstFree) {
  if (channel < 0) {
    // With the default firstFree of 1 the search skips channel 0, which is then used only when
    // asked for by number.
    for (int i = std::max(firstFree, 0); i < kChannels; ++i)
      if (!channels_[static_cast<std::size_t>(i)].playing) {
        channel = i;
        break;
      }
    if (channel < 0) return -1;
  }
  if (channel >= kChannels) return -1;
  Channel& c = channels_[static_cast<std::size_t>(channel)];
  // Clearing comes first, so an empty sound still silences the channel and returns its number.
  c = Channel{};
  if (!sound.data || sound.count <= 0) return channel;
  c.sound = sound;
  c.loop = loop;
  c.playing = true;
  return channel;
}

void ChannelMixer::Halt(int channel) {
  if (channel < 0) {
    for (Channel& c : channels_) c = Channel{};
  } else if (channel < kChannels) {
    channels_[static_cast<std::size_t>(channel)] = Channel{};
  }
}

bool ChannelMixer::Playing(int channel) const {
  return channel >= 0 && channel < kChannels && channels_[static_cast<std::size_t>(channel)].playing;
}

const std::int16_t* ChannelMixer::SoundOn(int channel) const {
  return Playing(channel) ? channels_[static_cast<std::size_t>(channel)].sound.data : nullptr;
}

void ChannelMixer::Mix(std::int16_t* out, int count) {
  std::memset(out, 0, static_cast<std::size_t>(count) * sizeof(std::int16_t));
  for (Channel& c : channels_) {
    int index = 0;
    while (c.playing && index < count) {
      const int n = std::min(c.sound.count - c.at, count - index);
      SDL_MixAudioFormat(reinterpret_cast<Uint8*>(out + index),
                         reinterpret_cast<const Uint8*>(c.sound.data + c.at), AUDIO_S16SYS,
                         static_cast<Uint32>(n) * sizeof(std::int16_t), SDL_MIX_MAXVOLUME);
      c.at += n;
      index += n;
      // A loop shorter than the buffer goes round again: 300 samples into 1024 play as 300, 300,
      // 300 and 124, leaving at on 124.
      if (c.at >= c.sound.count) {
        if (c.loop)
          c.at = 0;
        else
          c = Channel{};
      }
    }
  }
}

}  // namespace vorlix
