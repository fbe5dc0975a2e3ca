#pragma once
// The ad mediation SDK as the game calls it: rewarded videos and interstitials, with the SDK's
// callbacks. Every call and every callback happens on the main thread.
#include <functional>
#include <string>
#include <string_view>

namespace vorlix {

/// The ad units the SDK is initialised with.
struct AdUnits {
  bool rewardedVideo = true;
  bool interstitial = true;
};

/// The SDK's callbacks; an unset one is simply not called.
struct AdCallbacks {
  // Rewarded videos.
  std::function<void()> onRewardedVideoAdOpened;
  std::function<void()> onRewardedVideoAdClosed;
  std::function<void(bool available)> onRewardedVideoAvailabilityChanged;
  std::function<void()> onRewardedVideoAdStarted;
  std::function<void()> onRewardedVideoAdEnded;
  std::function<void(const std::string& placement)> onRewardedVideoAdRewarded;
  std::function<void(const std::string& error)> onRewardedVideoAdShowFailed;
  std::function<void(const std::string& placement)> onRewardedVideoAdClicked;
  // Interstitials.
  std::function<void()> onInterstitialAdReady;
  std::function<void(const std::string& error)> onInterstitialAdLoadFailed;
  std::function<void()> onInterstitialAdShowSucceeded;
  std::function<void(const std::string& error)> onInterstitialAdShowFailed;
  std::function<void()> onInterstitialAdClicked;
  std::function<void()> onInterstitialAdOpened;
  std::function<void()> onInterstitialAdClosed;
};

class AdNetwork {
 public:
  virtual ~AdNetwork() = default;
  /// Starts the SDK with the application key and the ad units to serve.
  virtual void Init(std::string_view appKey, const AdUnits& units) = 0;
  /// Lets the SDK follow the device's network state.
  virtual void ShouldTrackNetworkState(bool track) = 0;
  /// Tags every later advert request with the player's id (the device's unique identifier).
  virtual void SetUserId(std::string_view /*id*/) {}
  /// Runs the SDK's integration check (results go to the diagnostic log).
  virtual void ValidateIntegration() = 0;
  /// Registers the callbacks (replacing earlier ones).
  virtual void SetCallbacks(AdCallbacks callbacks) = 0;
  /// Whether a rewarded video can be shown now.
  virtual bool IsRewardedVideoAvailable() const = 0;
  /// Shows a rewarded video for `placement`; the outcome arrives through the callbacks.
  virtual void ShowRewardedVideo(std::string_view placement) = 0;
  /// Starts loading an interstitial; ready or load failed follows.
  virtual void LoadInterstitial() = 0;
  /// Whether a loaded interstitial is waiting to be shown.
  virtual bool IsInterstitialReady() const = 0;
  /// Shows the loaded interstitial; the outcome arrives through the callbacks.
  virtual void ShowInterstitial() = 0;
  /// Tells the SDK the application was paused (true) or resumed (false).
  virtual void OnApplicationPause(bool paused) = 0;
};

}  // namespace vorlix
