// The device backend: SDL's audio device with each sound rendered once into samples, mixed on 24
// channels (platform/audio/ChannelMixer.h); channel 0 is kept for the music, which is a looping
// sound like any other. The mixing is SDL_mixer's (silence, then each channel in order at full
// volume through SDL's clipping mix) without SDL_mixer and the decoders it loads.
#include <SDL.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/ChannelMixer.h"
#include "platform/audio/SoundBank.h"
#include "platform/core/Log.h"

namespace vorlix {
namespace {

constexpr int kChannels = ChannelMixer::kChannels;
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
  SdlMixerBackend(Log& log, const SoundBank& bank, SDL_AudioDeviceID device, ChannelMixer* mixer)
      : log_(log),
        bank_(bank),
        device_(device),
        mixer_(mixer),
        sounds_(static_cast<std::size_t>(bank.Count())) {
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
    SDL_CloseAudioDevice(device_);  // stops the callback before the mixer and the samples go
    delete mixer_;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  void Play(SoundId id) override {
    const Sound* s = Chunk(id);
    if (!s) return;
    Locked lock(device_);
    // Effects never take the music's channel; with every channel busy the effect is not heard.
    mixer_->Play(-1, Samples(*s), bank_.Loops(id), kMusicChannel + 1);
  }

  void Stop(SoundId id) override {
    const std::int16_t* c = Loaded(id);
    if (!c) return;
    Locked lock(device_);
    for (int ch = kMusicChannel + 1; ch < kChannels; ++ch)
      if (mixer_->SoundOn(ch) == c) mixer_->Halt(ch);
  }

  void StopAll() override {
    Locked lock(device_);
    for (int ch = kMusicChannel + 1; ch < kChannels; ++ch) mixer_->Halt(ch);
  }

  void PlayMusic(SoundId id) override {
    {
      Locked lock(device_);
      mixer_->Halt(kMusicChannel);
    }
    const Sound* s = Chunk(id);
    if (!s) return;
    Locked lock(device_);
    mixer_->Play(kMusicChannel, Samples(*s), true);
  }

  void StopMusic() override {
    Locked lock(device_);
    mixer_->Halt(kMusicChannel);
  }

  bool IsPlaying(SoundId id) const override {
    const std::int16_t* c = Loaded(id);
    if (!c) return false;
    Locked lock(device_);
    for (int ch = 0; ch < kChannels; ++ch)
      if (mixer_->SoundOn(ch) == c) return true;
    return false;
  }

 private:
  struct Sound {
    enum class State { Waiting, Rendering, Ready } state = State::Waiting;
    std::vector<std::int16_t> pcm;  // mono, as the device was opened; the channels play from it
    bool played = false;            // set on the main thread at first use
  };

  /// Holds the device's lock, so the callback never mixes a channel being changed.
  class Locked {
   public:
    explicit Locked(SDL_AudioDeviceID device) : device_(device) { SDL_LockAudioDevice(device_); }
    ~Locked() { SDL_UnlockAudioDevice(device_); }
    Locked(const Locked&) = delete;
    Locked& operator=(const Locked&) = delete;

   private:
    SDL_AudioDeviceID device_;
  };

  static ChannelMixer::Samples Samples(const Sound& s) {
    return {s.pcm.data(), static_cast<int>(s.pcm.size())};
  }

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

  /// The sound of `id`, made now when this is its first use; nullptr for an unknown or silent one.
  const Sound* Chunk(SoundId id) {
    if (!Known(id)) return nullptr;
    const auto i = static_cast<std::size_t>(id.index);
    Sound& s = sounds_[i];
    if (!s.played) {
      Render(i);
      s.played = true;
    }
    return s.pcm.empty() ? nullptr : &s;
  }

  /// The samples of `id` if it was ever played, else nullptr (nothing to stop or ask about).
  const std::int16_t* Loaded(SoundId id) const {
    if (!Known(id)) return nullptr;
    const Sound& s = sounds_[static_cast<std::size_t>(id.index)];
    return s.played && !s.pcm.empty() ? s.pcm.data() : nullptr;
  }

  Log& log_;
  const SoundBank& bank_;
  SDL_AudioDeviceID device_;
  ChannelMixer* mixer_;        // owned; the device's callback mixes it until the device is closed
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
  SDL_AudioSpec want{};
  want.freq = SoundBank::kSampleRate;
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  want.samples = 1024;
  auto* mixer = new ChannelMixer();
  want.userdata = mixer;
  want.callback = [](void* userdata, Uint8* stream, int len) {
    static_cast<ChannelMixer*>(userdata)->Mix(reinterpret_cast<std::int16_t*>(stream),
                                              len / static_cast<int>(sizeof(std::int16_t)));
  };
  SDL_AudioSpec got{};
  const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &got, 0);
  if (device == 0) {
    log.Warn("audio: cannot open the audio device ({}); the game plays without sound", SDL_GetError());
    delete mixer;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return std::make_unique<SilentAudioBackend>();
  }
  auto backend = std::make_unique<SdlMixerBackend>(log, bank, device, mixer);
  SDL_PauseAudioDevice(device, 0);
  return backend;
}

}  // namespace vorlix
