#pragma once
// The desktop ad SDK: a house-advert network that serves cards for the game's other titles. Loads
// take `loadSeconds` of real time and fill with probability `fill`, so "no advert ready" happens as
// it does with a real network. The card on screen is drawn by the UI from view(), which drives it
// with Close, Click and Finish; a rewarded card pays only when watched to its end.
#include <string>

#include "platform/core/Engine.h"
#include "platform/sdk/AdNetwork.h"

namespace vorlix {

class UrlOpener;

struct HouseAdOptions {
  float fill = 1;                      ///< chance in [0, 1] that a load finds an advert
  float loadSeconds = 2;               ///< real seconds a load takes
  float videoSeconds = 15;             ///< real seconds of a rewarded card
  float interstitialCloseSeconds = 3;  ///< real seconds before an interstitial card may be closed
  std::string clickUrl;                ///< the link a click on a card opens ("" opens nothing)
};

enum class HouseAdKind { None, Rewarded, Interstitial };

/// What the UI draws.
struct HouseAdView {
  bool showing = false;
  HouseAdKind kind = HouseAdKind::None;
  std::string placement;      ///< the rewarded placement ("" for an interstitial)
  float secondsLeft = 0;      ///< real seconds to the end of the video or to the close button
  bool canClose = false;      ///< whether Close() closes the card now
  bool rewardEarned = false;  ///< a rewarded card was watched to its end
};

class HouseAdNetwork final : public AdNetwork, public FrameSystem {
 public:
  /// Registers with `engine`'s frame loop; `opener` (may be null) opens clicked cards' link.
  HouseAdNetwork(Engine& engine, HouseAdOptions options, UrlOpener* opener);
  ~HouseAdNetwork() override;
  HouseAdNetwork(const HouseAdNetwork&) = delete;
  HouseAdNetwork& operator=(const HouseAdNetwork&) = delete;

  void Init(std::string_view appKey, const AdUnits& units) override;
  void ShouldTrackNetworkState(bool track) override { trackNetworkState_ = track; }
  void SetUserId(std::string_view id) override { userId_ = id; }
  /// The id the game tagged its requests with ("" until set).
  const std::string& userId() const { return userId_; }
  void ValidateIntegration() override;
  void SetCallbacks(AdCallbacks callbacks) override { callbacks_ = std::move(callbacks); }
  bool IsRewardedVideoAvailable() const override { return rewardedReady_ && !view_.showing; }
  void ShowRewardedVideo(std::string_view placement) override;
  void LoadInterstitial() override;
  bool IsInterstitialReady() const override { return interstitialReady_; }
  void ShowInterstitial() override;
  void OnApplicationPause(bool paused) override { paused_ = paused; }

  /// The card on screen, for the UI.
  const HouseAdView& view() const { return view_; }
  /// Closes the card when view().canClose; a rewarded card closed before its end pays nothing.
  bool Close();
  /// A click on the card: the clicked callback, and the card's link when there is one.
  bool Click();
  /// Plays the card to its end at once (the video ran out, or the interstitial's wait).
  void Finish();
  /// Advances loads and the card by `realSeconds`; the frame loop calls it (not while paused).
  void Tick(float realSeconds);
  void BeginFrame() override;

 private:
  struct Load {
    bool active = false;
    float secondsLeft = 0;
  };
  bool Filled();
  void StartRewardedLoad();
  void EndVideo();

  Engine& engine_;
  HouseAdOptions options_;
  UrlOpener* opener_;
  AdCallbacks callbacks_;
  AdUnits units_;
  std::string userId_;
  bool initialised_ = false;
  bool trackNetworkState_ = false;
  bool paused_ = false;
  bool rewardedReady_ = false;
  bool interstitialReady_ = false;
  Load rewardedLoad_;
  Load interstitialLoad_;
  HouseAdView view_;
  // The fill draws stand for the advert network's own decisions: they come from a generator of
  // their own, so a load finishing in the middle of a fight never shifts the game's random sequence.
  Random fillRandom_;
};

}  // namespace vorlix
