/*
 * Simulates an advert network on the frame loop: Tick counts down two load timers and the card in
 * view_, and the callbacks report each change to the game. Init starts the first rewarded load and
 * Close the one after a rewarded card, whereas an interstitial loads when LoadInterstitial asks. A
 * successful show call spends the ready flag and fills view_. Both kinds share view_, so one card
 * at a time can be up.
 */
#include "platform/sdk/HouseAdNetwork.h"

#include <algorithm>

#include "platform/sdk/UrlOpener.h"

namespace vorlix {

// The xor gives the fill draws a seed different from the engine's own, yet the same configured
// seed still repeats the same draws.
HouseAdNetwork::HouseAdNetwork(Engine& engine, HouseAdOptions options, UrlOpener* opener)
    : engine_(engine),
      options_(std::move(options)),
      opener_(opener),
      fillRandom_(engine.config().seed ^ 0x9e3779b97f4a7c15ull) {
  // Out-of-range options are pulled in here so later code can rely on them: a fill of 1.5 becomes
  // 1, and a negative time becomes 0, meaning "at once".
  options_.fill = std::clamp(options_.fill, 0.f, 1.f);
  options_.loadSeconds = std::max(options_.loadSeconds, 0.f);
  options_.videoSeconds = std::max(options_.videoSeconds, 0.f);
  options_.interstitialCloseSeconds = std::max(options_.interstitialCloseSeconds, 0.f);
  engine_.AddFrameSystem(this);
}

HouseAdNetwork::~HouseAdNetwork() {
  engine_.RemoveFrameSystem(this);
}

void HouseAdNetwork::Init(std::string_view appKey, const AdUnits& units) {
  units_ = units;
  initialised_ = true;
  engine_.log().Info("house adverts: started (application key {})", appKey.empty() ? "unset" : "set");
  // A repeated Init replaces the units but neither restarts a running load nor discards a video
  // that is ready.
  if (units_.rewardedVideo && !rewardedReady_ && !rewardedLoad_.active) StartRewardedLoad();
}

void HouseAdNetwork::ValidateIntegration() {
  engine_.log().Info("house adverts: fill {:.2f}, loads take {:.1f} s, rewarded {}, interstitial {}",
                     options_.fill, options_.loadSeconds, units_.rewardedVideo ? "on" : "off",
                     units_.interstitial ? "on" : "off");
}

// Draws a random number for a fill strictly between 0 and 1; at 0 or 1 the answer is fixed and the
// generator does not advance.
bool HouseAdNetwork::Filled() {
  if (options_.fill >= 1) return true;
  return options_.fill > 0 && fillRandom_.Value() < options_.fill;
}

void HouseAdNetwork::StartRewardedLoad() {
  rewardedLoad_ = {true, options_.loadSeconds};
}

void HouseAdNetwork::ShowRewardedVideo(std::string_view placement) {
  if (!initialised_ || !units_.rewardedVideo || !IsRewardedVideoAvailable()) {
    if (callbacks_.onRewardedVideoAdShowFailed)
      callbacks_.onRewardedVideoAdShowFailed(view_.showing ? "an advert is already showing"
                                                           : "no video available");
    return;
  }
  // The ready flag and view_ change before the callbacks run, so a callback that queries
  // availability already sees the video as spent.
  rewardedReady_ = false;
  view_ = {true, HouseAdKind::Rewarded, std::string(placement), options_.videoSeconds, true, false};
  if (callbacks_.onRewardedVideoAvailabilityChanged) callbacks_.onRewardedVideoAvailabilityChanged(false);
  if (callbacks_.onRewardedVideoAdOpened) callbacks_.onRewardedVideoAdOpened();
  if (callbacks_.onRewardedVideoAdStarted) callbacks_.onRewardedVideoAdStarted();
  // A zero-length video earns its reward within this call, after the opened and started callbacks.
  if (options_.videoSeconds <= 0) EndVideo();
}

void HouseAdNetwork::LoadInterstitial() {
  if (!initialised_ || !units_.interstitial) {
    if (callbacks_.onInterstitialAdLoadFailed)
      callbacks_.onInterstitialAdLoadFailed("interstitials not initialised");
    return;
  }
  if (interstitialLoad_.active) return;
  if (interstitialReady_) {
    interstitialLoad_ = {true, 0};  // already loaded: it reports ready again on the next frame
    return;
  }
  interstitialLoad_ = {true, options_.loadSeconds};
}

// Needs no initialised_ test, because the ready flag is set by a load that LoadInterstitial
// accepted after Init.
void HouseAdNetwork::ShowInterstitial() {
  if (!interstitialReady_ || view_.showing) {
    if (callbacks_.onInterstitialAdShowFailed)
      callbacks_.onInterstitialAdShowFailed(view_.showing ? "an advert is already showing"
                                                          : "no interstitial loaded");
    return;
  }
  interstitialReady_ = false;
  const float wait = options_.interstitialCloseSeconds;
  // With a wait of 3 the card opens locked and Tick unlocks it; with 0 it can be closed straight
  // away.
  view_ = {true, HouseAdKind::Interstitial, "", wait, wait <= 0, false};
  if (callbacks_.onInterstitialAdOpened) callbacks_.onInterstitialAdOpened();
  if (callbacks_.onInterstitialAdShowSucceeded) callbacks_.onInterstitialAdShowSucceeded();
}

void HouseAdNetwork::EndVideo() {
  view_.secondsLeft = 0;
  view_.rewardEarned = true;
  // Copied because a callback may call Close, which resets view_ and would empty the placement
  // before the reward is reported.
  const std::string placement = view_.placement;
  if (callbacks_.onRewardedVideoAdEnded) callbacks_.onRewardedVideoAdEnded();
  if (callbacks_.onRewardedVideoAdRewarded) callbacks_.onRewardedVideoAdRewarded(placement);
}

bool HouseAdNetwork::Close() {
  if (!view_.showing || !view_.canClose) return false;
  const HouseAdKind kind = view_.kind;
  // Cleared before the callbacks, so a closed handler can show another advert without being told
  // that one is already showing.
  view_ = {};
  if (kind == HouseAdKind::Rewarded) {
    StartRewardedLoad();
    if (callbacks_.onRewardedVideoAdClosed) callbacks_.onRewardedVideoAdClosed();
  } else if (callbacks_.onInterstitialAdClosed) {
    callbacks_.onInterstitialAdClosed();
  }
  return true;
}

bool HouseAdNetwork::Click() {
  if (!view_.showing) return false;
  if (view_.kind == HouseAdKind::Rewarded) {
    if (callbacks_.onRewardedVideoAdClicked) callbacks_.onRewardedVideoAdClicked(view_.placement);
  } else if (callbacks_.onInterstitialAdClicked) {
    callbacks_.onInterstitialAdClicked();
  }
  if (opener_ && !options_.clickUrl.empty()) opener_->Open(options_.clickUrl);
  return true;
}

// Leaves the card on screen; Close still has to remove it. The rewardEarned test keeps a second
// call from paying again.
void HouseAdNetwork::Finish() {
  if (!view_.showing) return;
  if (view_.kind == HouseAdKind::Rewarded) {
    if (!view_.rewardEarned) EndVideo();
  } else {
    view_.secondsLeft = 0;
    view_.canClose = true;
  }
}

void HouseAdNetwork::BeginFrame() {
  Tick(engine_.time().unscaledDeltaTime);
}

void HouseAdNetwork::Tick(float realSeconds) {
  if (paused_ || realSeconds <= 0) return;
  // The subtraction sits behind the active test, so an idle timer is left alone. A 2 s load ticked
  // by 0.5 s completes on the fourth tick.
  if (rewardedLoad_.active && (rewardedLoad_.secondsLeft -= realSeconds) <= 0) {
    // A load that finds nothing tries again, as mediation keeps looking for a video.
    if (Filled()) {
      rewardedLoad_.active = false;
      rewardedReady_ = true;
      if (callbacks_.onRewardedVideoAvailabilityChanged) callbacks_.onRewardedVideoAvailabilityChanged(true);
    } else {
      // The floor of half a second keeps a zero load time from drawing again on every frame.
      rewardedLoad_.secondsLeft = std::max(options_.loadSeconds, 0.5f);
    }
  }
  if (interstitialLoad_.active && (interstitialLoad_.secondsLeft -= realSeconds) <= 0) {
    interstitialLoad_.active = false;
    // An advert that is already loaded reports ready without a new fill draw, so asking again
    // cannot lose it.
    if (interstitialReady_ || Filled()) {
      interstitialReady_ = true;
      if (callbacks_.onInterstitialAdReady) callbacks_.onInterstitialAdReady();
    } else if (callbacks_.onInterstitialAdLoadFailed) {
      callbacks_.onInterstitialAdLoadFailed("no fill");
    }
  }
  if (!view_.showing) return;
  if (view_.kind == HouseAdKind::Rewarded) {
    // Once the reward is earned the countdown stops, so EndVideo does not run again for this card.
    if (!view_.rewardEarned && (view_.secondsLeft -= realSeconds) <= 0) EndVideo();
  } else if (!view_.canClose && (view_.secondsLeft -= realSeconds) <= 0) {
    view_.secondsLeft = 0;
    view_.canClose = true;
  }
}

}  // namespace vorlix
