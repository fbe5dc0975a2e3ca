/*
 * Turns requests to play or stop into backend calls, gated by two switches that are read from the
 * settings at construction and written back on each flip. Names go through Resolve first, and an
 * invalid id gets no further than the manager. background_ keeps the requested track even while
 * music is off, which lets SwitchMusic resume it.
 */
#include "platform/audio/SoundManager.h"

#include "platform/audio/AudioBackend.h"
#include "platform/audio/SoundBank.h"
#include "platform/core/Log.h"
#include "platform/store/SettingsStore.h"

namespace vorlix {
namespace {
constexpr std::string_view kSoundKey = "sound";
constexpr std::string_view kMusicKey = "music";
}  // namespace

SoundManager::SoundManager(AudioBackend& backend, const SoundBank& bank, SettingsStore& store, Log& log)
    : backend_(backend), bank_(bank), store_(store), log_(log) {
  // Any value but 0 reads as on, so a damaged entry keeps the default rather than muting the game.
  soundOn_ = store_.GetInt(kSoundKey, 1) != 0;
  musicOn_ = store_.GetInt(kMusicKey, 1) != 0;
}

SoundId SoundManager::Resolve(std::string_view name) {
  SoundId id = bank_.Find(name);
  if (!id.Valid() && !reported_.contains(name)) {
    reported_.emplace(name);
    log_.Warn("sound: no sound named \"{}\" in sounds.json", name);
  }
  return id;
}

void SoundManager::PlaySound(SoundId id) {
  if (id.Valid() && soundOn_) backend_.Play(id);
}

void SoundManager::StopSound(SoundId id) {
  // Tested first because ids compare by index: an unknown sound and an empty background_ are both
  // -1 and would match.
  if (!id.Valid()) return;
  if (id == background_) {
    if (musicOn_) backend_.StopMusic();
    // Forgotten even while music is off, or switching it on later would start the stopped track.
    background_ = {};
    return;
  }
  backend_.Stop(id);
}

void SoundManager::PlayBG(SoundId id) {
  if (!id.Valid() || id == background_) return;
  background_ = id;
  if (musicOn_) backend_.PlayMusic(id);
}

bool SoundManager::SwitchSound() {
  soundOn_ = !soundOn_;
  store_.SetInt(kSoundKey, soundOn_ ? 1 : 0);
  if (!soundOn_) backend_.StopAll();
  return soundOn_;
}

bool SoundManager::SwitchMusic() {
  musicOn_ = !musicOn_;
  store_.SetInt(kMusicKey, musicOn_ ? 1 : 0);
  if (background_.Valid()) {
    if (musicOn_)
      backend_.PlayMusic(background_);
    else
      backend_.StopMusic();
  }
  return musicOn_;
}

}  // namespace vorlix
