// The channels the device mixes: sounds added in channel order with clipping, once or looped, a
// free channel found for each effect, silence where nothing plays.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/audio/ChannelMixer.h"

namespace vorlix {
namespace {

using Pcm = std::vector<std::int16_t>;

// The result only points into `pcm`, and the mixer keeps that pointer (`SoundOn` hands it back),
// so the vector must outlive the playing.
ChannelMixer::Samples Of(const Pcm& pcm) {
  return {pcm.data(), static_cast<int>(pcm.size())};
}

// Prefilled with 123 so that samples `Mix` leaves unwritten can't pass for silence.
Pcm Mixed(ChannelMixer& mixer, int count) {
  Pcm out(static_cast<std::size_t>(count), 123);
  mixer.Mix(out.data(), count);
  return out;
}

TEST(ChannelMixer, SoundsAddUpAndClipAndSilenceFillsTheRest) {
  struct Case {
    Pcm a, b;
    Pcm expected;  // five samples mixed
  };
  // In the last case 30000 + 30000 = 60000 is held at 32767 and its negative at -32768, while
  // 20000 - 20000 cancels to 0.
  const Case cases[] = {
      {{1000, -1000, 7}, {}, {1000, -1000, 7, 0, 0}},
      {{1000, 2000}, {-500, 500, 300}, {500, 2500, 300, 0, 0}},
      {{30000, -30000, 20000}, {30000, -30000, -20000}, {32767, -32768, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    ChannelMixer mixer;
    mixer.Play(-1, Of(c.a), false);
    if (!c.b.empty()) mixer.Play(-1, Of(c.b), false);
    EXPECT_EQ(Mixed(mixer, 5), c.expected);
    EXPECT_EQ(Mixed(mixer, 3), Pcm(3, 0)) << "a sound played once is over";
    EXPECT_FALSE(mixer.Playing(1));
  }
}

TEST(ChannelMixer, ALoopWrapsAcrossBuffersUntilHalted) {
  ChannelMixer mixer;
  const Pcm loop = {1, 2, 3};
  ASSERT_EQ(mixer.Play(0, Of(loop), true), 0);
  EXPECT_EQ(Mixed(mixer, 4), (Pcm{1, 2, 3, 1}));
  // Four samples of a three-sample loop leave the position at the second sample, so this buffer
  // begins with 2, not 1.
  EXPECT_EQ(Mixed(mixer, 7), (Pcm{2, 3, 1, 2, 3, 1, 2}));
  EXPECT_TRUE(mixer.Playing(0));
  EXPECT_EQ(mixer.SoundOn(0), loop.data());
  mixer.Halt(0);
  EXPECT_FALSE(mixer.Playing(0));
  EXPECT_EQ(mixer.SoundOn(0), nullptr);
  EXPECT_EQ(Mixed(mixer, 2), Pcm(2, 0));
}

TEST(ChannelMixer, EffectsTakeTheFirstFreeChannelPastTheReservedOne) {
  ChannelMixer mixer;
  const Pcm sound(10, 1);
  EXPECT_EQ(mixer.Play(-1, Of(sound), false), 1);  // channel 0 is the music's
  EXPECT_EQ(mixer.Play(-1, Of(sound), false), 2);
  // Channel 2 is still busy, so getting 1 again shows the search starts over from the lowest
  // channel.
  mixer.Halt(1);
  EXPECT_EQ(mixer.Play(-1, Of(sound), false), 1);
  for (int i = 3; i < ChannelMixer::kChannels; ++i) EXPECT_EQ(mixer.Play(-1, Of(sound), false), i);
  EXPECT_EQ(mixer.Play(-1, Of(sound), false), -1) << "every channel is busy: the effect is not heard";
  // Channel 0 was still free when the effect was refused: it isn't a fallback.
  EXPECT_FALSE(mixer.Playing(0));
  // Here -1 means every channel.
  mixer.Halt(-1);
  for (int i = 0; i < ChannelMixer::kChannels; ++i) EXPECT_FALSE(mixer.Playing(i));
}

}  // namespace
}  // namespace vorlix
