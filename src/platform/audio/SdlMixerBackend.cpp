// The device backend: SDL_mixer with each sound rendered once into a chunk; channel 0 is kept for
// the music, which is a looping chunk like any other.
#include <SDL.h>
#include <SDL_mixer.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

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
  SdlMixerBackend(Log& log, const SoundBank& bank)
      : log_(log), bank_(bank), sounds_(static_cast<std::size_t>(bank.Count())) {
    Mix_AllocateChannels(kChannels);
    Mix_ReserveChannels(1);  // effects never take the music's channel
    // Synthesis of every sound took longer than the rest of the start together. A sound is made on
    // its first use, which for an effect costs a fraction of a millisecond, so effects no screen
    // plays are never made nor kept. A music loop takes a frame or more to make and a screen starts
    // one as it opens: a helper thread makes the loops beforehand.
    std::vector<std::size_t> music;
    for (std::size_t i = 0; i < sounds_.size(); ++i)
      if (bank_.IsMusic(bank_.At(static_cast<int>(i)))) music.push_back(i);
    helper_ = std::thread([this, music = std::move(music)] {
      for (std::size_t i : music) {
        if (quit_.load(std::memory_order_relaxed)) break;
        Render(i);
      }
    });
  }

  ~SdlMixerBackend() override {
    quit_ = true;
    helper_.join();
    Mix_HaltChannel(-1);
    for (Sound& s : sounds_)
      if (s.chunk) Mix_FreeChunk(s.chunk);  // quick-loaded chunks leave our buffers alone
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  void Play(SoundId id) override {
    if (Mix_Chunk* c = Chunk(id)) Mix_PlayChannel(-1, c, bank_.Loops(id) ? -1 : 0);
  }

  void Stop(SoundId id) override {
    Mix_Chunk* c = Loaded(id);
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
    Mix_Chunk* c = Loaded(id);
    if (!c) return false;
    for (int ch = 0; ch < kChannels; ++ch)
      if (Mix_Playing(ch) && Mix_GetChunk(ch) == c) return true;
    return false;
  }

 private:
  struct Sound {
    enum class State { Waiting, Rendering, Ready } state = State::Waiting;
    std::vector<std::int16_t> pcm;  // mono, as the device was opened; the chunk points into it
    Mix_Chunk* chunk = nullptr;     // made on the main thread at first use
    bool failed = false;
  };

  /// Makes the samples of sound `i` unless they are made or being made (then waits for them).
  void Render(std::size_t i) {
    std::unique_lock lock(mutex_);
    Sound& s = sounds_[i];
    if (s.state == Sound::State::Rendering)
      rendered_.wait(lock, [&] { return s.state == Sound::State::Ready; });
    if (s.state == Sound::State::Ready) return;
    s.state = Sound::State::Rendering;
    lock.unlock();
    std::vector<std::int16_t> pcm = bank_.Render(bank_.At(static_cast<int>(i)));
    lock.lock();
    s.pcm = std::move(pcm);
    s.state = Sound::State::Ready;
    rendered_.notify_all();
  }

  bool Known(SoundId id) const { return id.Valid() && id.index < static_cast<int>(sounds_.size()); }

  /// The chunk of `id`, made now when this is its first use; nullptr for an unknown or failed one.
  Mix_Chunk* Chunk(SoundId id) {
    if (!Known(id)) return nullptr;
    const auto i = static_cast<std::size_t>(id.index);
    Sound& s = sounds_[i];
    if (s.chunk || s.failed) return s.chunk;
    Render(i);
    s.chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(s.pcm.data()),
                                static_cast<Uint32>(s.pcm.size() * sizeof(std::int16_t)));
    if (!s.chunk) {
      s.failed = true;
      log_.Warn("audio: sound \"{}\" left out: {}", id.name, Mix_GetError());
    }
    return s.chunk;
  }

  /// The chunk of `id` if it was ever played, else nullptr (nothing to stop or ask about).
  Mix_Chunk* Loaded(SoundId id) const {
    return Known(id) ? sounds_[static_cast<std::size_t>(id.index)].chunk : nullptr;
  }

  Log& log_;
  const SoundBank& bank_;
  std::vector<Sound> sounds_;  // by bank index; its size never changes
  std::mutex mutex_;           // guards each sound's state and samples while the helper runs
  std::condition_variable rendered_;
  std::atomic<bool> quit_{false};
  std::thread helper_;
};

}  // namespace

std::unique_ptr<AudioBackend> MakeSdlMixerBackend(Log& log, const SoundBank& bank) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    log.Warn("audio: no audio device ({}); the game plays without sound", SDL_GetError());
    return std::make_unique<SilentAudioBackend>();
  }
  // Every sound is mono: a mono device keeps half the samples and lets SDL spread them.
  if (Mix_OpenAudioDevice(SoundBank::kSampleRate, AUDIO_S16SYS, 1, 1024, nullptr, 0) != 0) {
    log.Warn("audio: cannot open the audio device ({}); the game plays without sound", Mix_GetError());
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return std::make_unique<SilentAudioBackend>();
  }
  return std::make_unique<SdlMixerBackend>(log, bank);
}

}  // namespace vorlix
