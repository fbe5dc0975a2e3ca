/*
 * Plays a promo card as a countdown: Play looks the clip up and sets the time, Update counts it
 * down, and reaching zero calls loopPointReached.
 */
#include "services/PromoVideoPlayer.h"

#include "platform/core/Engine.h"

namespace vorlix {

bool PromoVideoPlayer::Play(std::string_view video) {
  const auto* catalog = engine().Find<PromoCatalog>();
  const PromoCard* card = catalog ? catalog->FindVideo(video) : nullptr;
  if (!card) {
    log().Warn("promo clip \"{}\" is not in the catalog", video);
    playing_ = false;
    return false;
  }
  // Copied, so card() does not depend on the catalog and still shows the last card after the clip
  // ends.
  card_ = *card;
  secondsLeft_ = card->seconds;
  playing_ = true;
  return true;
}

void PromoVideoPlayer::Stop() {
  playing_ = false;
}

void PromoVideoPlayer::Update() {
  if (!playing_) return;
  secondsLeft_ -= time().unscaledDeltaTime;
  if (secondsLeft_ > 0) return;
  secondsLeft_ = 0;
  // Cleared before the callback, so that a Play made from inside loopPointReached starts the next
  // clip and is not undone on return.
  playing_ = false;
  if (loopPointReached) loopPointReached();
}

}  // namespace vorlix
