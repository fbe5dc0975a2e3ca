// The stand-in for an audio device that opens after the window's first frame: what the game asks
// before is played, in order, once the device arrives, and everything after goes straight to it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/audio/DeferredAudioBackend.h"

namespace vorlix {
namespace {

using Kind = AudioCall::Kind;

// Each sound pairs a number with a name. The recorded calls are compared by the name.
const SoundId kMenu{0, "menu"}, kPunch{1, "Punch"}, kKick{2, "Kick"}, kCoin{3, "Coin"};

struct Case {
  const char* name;
  void (*before)(AudioBackend&);  // what the game asks before the device opens
  std::vector<AudioCall> replayed;
};

// The music comes first in the replay even when an effect was asked for earlier; the effects keep
// their own order.
TEST(DeferredAudio, WhatWasAskedBeforeTheDeviceIsPlayedOnItInOrder) {
  const std::vector<Case> cases = {
      {"the music, then the effects as started",
       [](AudioBackend& a) {
         a.Play(kPunch);
         a.PlayMusic(kMenu);
         a.Play(kKick);
       },
       {{Kind::PlayMusic, "menu"}, {Kind::Play, "Punch"}, {Kind::Play, "Kick"}}},
      {"a stopped effect is left out",
       [](AudioBackend& a) {
         a.Play(kPunch);
         a.Play(kKick);
         a.Stop(kPunch);
       },
       {{Kind::Play, "Kick"}}},
      {"stopping all leaves only what came after",
       [](AudioBackend& a) {
         a.Play(kPunch);
         a.StopAll();
         a.Play(kCoin);
       },
       {{Kind::Play, "Coin"}}},
      {"stopped music is not started",
       [](AudioBackend& a) {
         a.PlayMusic(kMenu);
         a.StopMusic();
       },
       {}},
      {"an unknown sound is not kept", [](AudioBackend& a) { a.Play(SoundId{}); }, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DeferredAudioBackend deferred;
    c.before(deferred);
    auto device = MakeHeadlessAudioBackend();
    HeadlessAudioBackend& recorded = *device;
    deferred.Attach(std::move(device));
    EXPECT_EQ(recorded.Calls(), c.replayed);
  }
}

TEST(DeferredAudio, BeforeTheDeviceItSaysWhatWillPlayAndAfterItTheDeviceAnswers) {
  DeferredAudioBackend deferred;
  deferred.PlayMusic(kMenu);
  deferred.Play(kPunch);
  EXPECT_TRUE(deferred.IsPlaying(kMenu));
  EXPECT_TRUE(deferred.IsPlaying(kPunch));
  EXPECT_FALSE(deferred.IsPlaying(kKick));

  auto device = MakeHeadlessAudioBackend();
  HeadlessAudioBackend& recorded = *device;
  deferred.Attach(std::move(device));
  // Drops the replayed music and punch, so the list below holds nothing but calls made after the
  // device arrived.
  recorded.ClearCalls();
  deferred.Play(kKick);
  deferred.Stop(kPunch);
  deferred.StopMusic();
  EXPECT_EQ(recorded.Calls(),
            (std::vector<AudioCall>{{Kind::Play, "Kick"}, {Kind::Stop, "Punch"}, {Kind::StopMusic, ""}}));
  EXPECT_TRUE(deferred.IsPlaying(kKick));
  EXPECT_FALSE(deferred.IsPlaying(kMenu));

  // A second device is refused: the first keeps every call.
  deferred.Attach(MakeHeadlessAudioBackend());
  // Had the second device replaced the first, this call would be missing from the first one's
  // record.
  deferred.Play(kCoin);
  EXPECT_EQ(recorded.Count(Kind::Play, "Coin"), 1);
}

TEST(DeferredAudio, OnlyTheLatestEffectsWaitAndNoDeviceMeansSilence) {
  DeferredAudioBackend deferred;
  // Asks for five effects more than can wait. The device must then receive exactly kMaxWaiting
  // calls, so the surplus is dropped and the queue cannot grow without end.
  for (std::size_t i = 0; i < DeferredAudioBackend::kMaxWaiting + 5; ++i)
    deferred.Play(i % 2 ? kPunch : kKick);
  auto device = MakeHeadlessAudioBackend();
  HeadlessAudioBackend& recorded = *device;
  deferred.Attach(std::move(device));
  EXPECT_EQ(recorded.Calls().size(), DeferredAudioBackend::kMaxWaiting);

  DeferredAudioBackend silent;
  silent.PlayMusic(kMenu);
  // A null device also ends the waiting: the music asked for before is no longer reported as
  // playing, and the punch asked for afterwards is not kept.
  silent.Attach(nullptr);  // no audio device could be opened
  silent.Play(kPunch);
  EXPECT_FALSE(silent.IsPlaying(kPunch));
  EXPECT_FALSE(silent.IsPlaying(kMenu));
}

}  // namespace
}  // namespace vorlix
