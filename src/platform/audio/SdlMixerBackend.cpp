// The device backend: SDL_mixer with every sound rendered once into a chunk; channel 0 is kept for
// the music, which is a looping chunk like any other.
#include <SDL.h>
#include <SDL_mixer.h>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/SoundBank.h"
#include "platform/core/Log.h"

namespace vorlix {
namespace {

constexpr int kChannels = 24;
constexpr int kMusicChannel = 0;

// What the game gets when no device can be opened: it plays on, silently.
class SilentAudioBackend final : public AudioBackend {
 public:
  void Play(SoundId) override {}
  void Stop(SoundId) override {}
  void StopAll() override {}
  void PlayMusic(SoundId) override {}
  void StopMusic() override {}
  bool IsPlaying(SoundId) const override { return false; }
};

class SdlMixerBackend final : public AudioBackend {
 public:
  SdlMixerBackend(Log& log, const SoundBank& bank) {
    Mix_AllocateChannels(kChannels);
    Mix_ReserveChannels(1);  // effects never take the music's channel
    pcm_.resize(static_cast<std::size_t>(bank.Count()));
    chunks_.assign(pcm_.size(), nullptr);
    loops_.assign(pcm_.size(), false);
    for (int i = 0; i < bank.Count(); ++i) {
      SoundId id = bank.At(i);
      std::vector<std::int16_t> mono = bank.Render(id);
      // The device was opened as 16-bit stereo at the bank's rate, so a chunk is the mono buffer doubled.
      auto& stereo = pcm_[static_cast<std::size_t>(i)];
      stereo.resize(mono.size() * 2);
      for (std::size_t s = 0; s < mono.size(); ++s) stereo[2 * s] = stereo[2 * s + 1] = mono[s];
      chunks_[static_cast<std::size_t>(i)] = Mix_QuickLoad_RAW(
          reinterpret_cast<Uint8*>(stereo.data()), static_cast<Uint32>(stereo.size() * sizeof(std::int16_t)));
      if (!chunks_[static_cast<std::size_t>(i)])
        log.Warn("audio: sound \"{}\" left out: {}", id.name, Mix_GetError());
      loops_[static_cast<std::size_t>(i)] = bank.Loops(id);
    }
  }

  ~SdlMixerBackend() override {
    Mix_HaltChannel(-1);
    for (Mix_Chunk* c : chunks_)
      if (c) Mix_FreeChunk(c);  // quick-loaded chunks leave our buffers alone
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  void Play(SoundId id) override {
    if (Mix_Chunk* c = Chunk(id)) Mix_PlayChannel(-1, c, loops_[static_cast<std::size_t>(id.index)] ? -1 : 0);
  }

  void Stop(SoundId id) override {
    Mix_Chunk* c = Chunk(id);
    if (!c) return;
    for (int ch = kMusicChannel + 1; ch < kChannels; ++ch)
      if (Mix_Playing(ch) && Mix_GetChunk(ch) == c) Mix_HaltChannel(ch);
  }

  void StopAll() override {
    for (int ch = kMusicChannel + 1; ch < kChannels; ++ch) Mix_HaltChannel(ch);
  }

  void PlayMusic(SoundId id) override {
    Mix_HaltChannel(kMusicChannel);
    if (Mix_Chunk* c = Chunk(id)) Mix_PlayChannel(kMusicChannel, c, -1);
  }

  void StopMusic() override { Mix_HaltChannel(kMusicChannel); }

  bool IsPlaying(SoundId id) const override {
    Mix_Chunk* c = Chunk(id);
    if (!c) return false;
    for (int ch = 0; ch < kChannels; ++ch)
      if (Mix_Playing(ch) && Mix_GetChunk(ch) == c) return true;
    return false;
  }

 private:
  Mix_Chunk* Chunk(SoundId id) const {
    return id.Valid() && id.index < static_cast<int>(chunks_.size())
               ? chunks_[static_cast<std::size_t>(id.index)]
               : nullptr;
  }

  std::vector<std::vector<std::int16_t>> pcm_;  // owned here: the chunks point into these
  std::vector<Mix_Chunk*> chunks_;
  std::vector<bool> loops_;
};

}  // namespace

std::unique_ptr<AudioBackend> MakeSdlMixerBackend(Log& log, const SoundBank& bank) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    log.Warn("audio: no audio device ({}); the game plays without sound", SDL_GetError());
    return std::make_unique<SilentAudioBackend>();
  }
  if (Mix_OpenAudioDevice(SoundBank::kSampleRate, AUDIO_S16SYS, 2, 1024, nullptr, 0) != 0) {
    log.Warn("audio: cannot open the audio device ({}); the game plays without sound", Mix_GetError());
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return std::make_unique<SilentAudioBackend>();
  }
  return std::make_unique<SdlMixerBackend>(log, bank);
}

}  // namespace vorlix
