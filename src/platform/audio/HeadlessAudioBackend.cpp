/*
 * Keeps two records side by side: the log of requests in the order they came, and what would be
 * audible now, from which IsPlaying answers. A request is logged even when it changes nothing,
 * such as stopping a sound that is not playing.
 */
#include <algorithm>

#include "platform/audio/AudioBackend.h"

namespace vorlix {

void HeadlessAudioBackend::Play(SoundId id) {
  calls_.push_back({AudioCall::Kind::Play, std::string(id.name)});
  // A sound started twice is held once, matching Stop, which ends every instance of it.
  if (std::find(playing_.begin(), playing_.end(), id.index) == playing_.end()) playing_.push_back(id.index);
}

void HeadlessAudioBackend::Stop(SoundId id) {
  calls_.push_back({AudioCall::Kind::Stop, std::string(id.name)});
  std::erase(playing_, id.index);
}

void HeadlessAudioBackend::StopAll() {
  calls_.push_back({AudioCall::Kind::StopAll, {}});
  playing_.clear();
}

void HeadlessAudioBackend::PlayMusic(SoundId id) {
  calls_.push_back({AudioCall::Kind::PlayMusic, std::string(id.name)});
  // Music is kept apart from the effects, so StopAll leaves it and one assignment replaces it.
  music_ = id;
}

void HeadlessAudioBackend::StopMusic() {
  calls_.push_back({AudioCall::Kind::StopMusic, {}});
  music_ = {};
}

bool HeadlessAudioBackend::IsPlaying(SoundId id) const {
  if (!id.Valid()) return false;
  if (music_ == id) return true;
  return std::find(playing_.begin(), playing_.end(), id.index) != playing_.end();
}

int HeadlessAudioBackend::Count(AudioCall::Kind kind, std::string_view name) const {
  return static_cast<int>(std::count_if(
      calls_.begin(), calls_.end(), [&](const AudioCall& c) { return c.kind == kind && c.name == name; }));
}

std::unique_ptr<HeadlessAudioBackend> MakeHeadlessAudioBackend() {
  return std::make_unique<HeadlessAudioBackend>();
}

}  // namespace vorlix
