/*
 * Records audio requests until a device is attached, then forwards each call to it. The attached_
 * flag, not device_, picks the path, so a null device drops requests instead of queueing them for
 * ever.
 */
#include "platform/audio/DeferredAudioBackend.h"

#include <algorithm>

namespace vorlix {

void DeferredAudioBackend::Play(SoundId id) {
  if (attached_) {
    if (device_) device_->Play(id);
    return;
  }
  if (!id.Valid()) return;
  // With 32 effects waiting, the oldest makes room for the new one.
  if (waiting_.size() >= kMaxWaiting) waiting_.erase(waiting_.begin());
  waiting_.push_back(id);
}

void DeferredAudioBackend::Stop(SoundId id) {
  if (attached_) {
    if (device_) device_->Stop(id);
    return;
  }
  // Removes every waiting copy of the sound, not just the first.
  std::erase(waiting_, id);
}

void DeferredAudioBackend::StopAll() {
  if (attached_) {
    if (device_) device_->StopAll();
    return;
  }
  waiting_.clear();
}

void DeferredAudioBackend::PlayMusic(SoundId id) {
  if (attached_) {
    if (device_) device_->PlayMusic(id);
    return;
  }
  // Only the latest request counts; an invalid id leaves no music waiting.
  music_ = id;
}

void DeferredAudioBackend::StopMusic() {
  if (attached_) {
    if (device_) device_->StopMusic();
    return;
  }
  music_ = {};
}

bool DeferredAudioBackend::IsPlaying(SoundId id) const {
  if (attached_) return device_ && device_->IsPlaying(id);
  if (!id.Valid()) return false;
  return music_ == id || std::find(waiting_.begin(), waiting_.end(), id) != waiting_.end();
}

void DeferredAudioBackend::Attach(std::unique_ptr<AudioBackend> device) {
  if (attached_) return;
  attached_ = true;
  device_ = std::move(device);
  if (device_) {
    if (music_.Valid()) device_->PlayMusic(music_);
    for (SoundId id : waiting_) device_->Play(id);
  }
  // The queue has no further use, so its memory is released too.
  waiting_.clear();
  waiting_.shrink_to_fit();
  music_ = {};
}

}  // namespace vorlix
