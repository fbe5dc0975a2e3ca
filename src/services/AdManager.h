#pragma once
// The game's one door to the advert SDK. Rewarded videos pay through a completion action that runs
// 0.2 s of real time after the SDK reports the reward; interstitials are paced by a countdown and a
// call budget (the remote value adsCount). Every outcome becomes an analytics event, and clicks and
// completed videos feed persistent counters. One instance per run, carried by the template
// "Plugin3rdParty"; it survives scene loads.
#include <functional>
#include <string>
#include <string_view>

#include "platform/core/Component.h"

namespace vorlix {

class AdNetwork;

class AdManager : public Component {
 public:
  static constexpr std::string_view TemplateName = "Plugin3rdParty";

  // Instance fields.
  float interstitialTime = 3;  ///< seconds a shown interstitial blocks the next one
  bool isInterLoaded = false;  ///< never set: every load request is issued
  std::string adsID;           ///< the SDK's application key (configuration "ads_app_key")
  int failTime = 0;            ///< interstitial load failures this run

  // Fields the whole run shares (one instance carries them).
  std::function<void()> rewarded;  ///< completion of the rewarded video being shown
  float countdown = 0;             ///< >= 0 blocks pacing; -1 once the block ran out
  int timeAdsCount = 0;            ///< interstitial calls left before pacing allows one
  std::string forceAdsPosition;    ///< placement of the last interstitial request
  std::string rewardAdsPosition;   ///< placement of the last rewarded request
  int winCount = 3;                ///< kept; read by nobody
  bool canForceAds = true;         ///< kept; read by nobody

  /// The instance of `engine`; when there is none, builds the template "Plugin3rdParty" (registering
  /// the built-in one when the game did not) and takes its AdManager.
  static AdManager& GetInstance(Engine& engine);
  /// The instance of `engine`, or nullptr.
  static AdManager* instance(const Engine& engine);
  /// Registers the template "Plugin3rdParty": an object carrying an AdManager keyed from `adsKey`.
  static void RegisterTemplate(Engine& engine, std::string adsKey = {});

  /// Start-up: becomes the instance (a later duplicate removes itself), survives scene loads, starts
  /// the SDK and arms pacing one second later.
  void Awake() override;
  void OnDestroy() override;

  /// Whether a rewarded video can be shown now.
  bool IsReady() const;
  /// Whether an interstitial can be shown now.
  bool IsReadySkip() const;
  /// Shows a rewarded video for `position`; `actionDone` runs only once it was watched to its reward.
  void ShowRewardVideo(std::function<void()> actionDone, std::string_view position);
  /// Shows an interstitial at `position` when the menu was reached once and pacing allows it.
  void ShowAdUnit(std::string_view position, bool ignoreCountdown = false);
  /// Arms the pacing block: budget from the remote value, countdown of `interstitialTime` seconds.
  void SetCountDown();
  /// Lifts the pacing block.
  void EndCountDown();
  /// Passes the application's paused flag to the SDK.
  void OnApplicationPause(bool paused);

 private:
  Routine StartUp();
  Routine DeliverReward();
  void GetReward();
  void RegisterCallbacks();
  void CountClick();
  void CountRewardSuccess();
  AdNetwork* Network() const;
};

}  // namespace vorlix
