#pragma once
// The video surface of the more-games button: it "plays" a promo card from the catalog for the
// card's length in real time and then reports the end of the clip. The UI draws card() while playing.
#include <functional>
#include <optional>
#include <string_view>

#include "platform/core/Component.h"
#include "services/PromoCatalog.h"

namespace vorlix {

class PromoVideoPlayer : public Component {
 public:
  std::function<void()> loopPointReached;  ///< called when a clip has played to its end

  /// Plays the clip `video` of the context's PromoCatalog from its start; false when there is none.
  bool Play(std::string_view video);
  /// Stops the clip without reporting an end.
  void Stop();
  bool isPlaying() const { return playing_; }
  /// The card being played (or the last one played).
  const std::optional<PromoCard>& card() const { return card_; }
  /// Real seconds left of the clip.
  float secondsLeft() const { return secondsLeft_; }

  /// Runs the clip on in real time and reports its end.
  void Update() override;

 private:
  std::optional<PromoCard> card_;
  float secondsLeft_ = 0;
  bool playing_ = false;
};

}  // namespace vorlix
