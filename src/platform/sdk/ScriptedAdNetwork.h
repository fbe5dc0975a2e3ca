#pragma once
// The headless ad SDK: it records what the game asks, answers the availability queries from
// fields a test sets, and lets the test fire any SDK callback through callbacks().
#include <string>
#include <vector>

#include "platform/sdk/AdNetwork.h"

namespace vorlix {

class ScriptedAdNetwork final : public AdNetwork {
 public:
  void Init(std::string_view appKey, const AdUnits& units) override;
  void ShouldTrackNetworkState(bool track) override { trackNetworkState = track; }
  void SetUserId(std::string_view id) override { userId = id; }
  void ValidateIntegration() override { ++integrationChecks; }
  void SetCallbacks(AdCallbacks callbacks) override { callbacks_ = std::move(callbacks); }
  bool IsRewardedVideoAvailable() const override { return rewardedAvailable; }
  void ShowRewardedVideo(std::string_view placement) override { rewardedShows.emplace_back(placement); }
  void LoadInterstitial() override { ++interstitialLoads; }
  bool IsInterstitialReady() const override { return interstitialReady; }
  void ShowInterstitial() override { ++interstitialShows; }
  void OnApplicationPause(bool paused) override { pauses.push_back(paused); }

  /// The callbacks the game registered (call them to play the SDK's part).
  const AdCallbacks& callbacks() const { return callbacks_; }

  // What the game asked.
  int inits = 0;
  std::string appKey;
  AdUnits units;
  bool trackNetworkState = false;
  std::string userId;
  int integrationChecks = 0;
  int interstitialLoads = 0;
  int interstitialShows = 0;
  std::vector<std::string> rewardedShows;
  std::vector<bool> pauses;
  // What the SDK answers.
  bool rewardedAvailable = false;
  bool interstitialReady = false;

 private:
  AdCallbacks callbacks_;
};

}  // namespace vorlix
