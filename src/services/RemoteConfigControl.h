#pragma once
// The three values the operators change without a new build: the interstitial budget `adsCount`,
// the flag `ios` of the restricted iOS mode, and `forceAds` (kept, read by nobody). The last fetched
// values are kept in the settings store, so a run without network starts from them. One fetch per run.
#include <memory>

#include "platform/core/Component.h"
#include "platform/sdk/DependencyStatus.h"
#include "platform/sdk/RemoteConfigSdk.h"

namespace vorlix {

class RemoteConfigControl : public Component {
 public:
  int forceAds = 1;  ///< remote "force_ads", stored as "remote_force_ads"
  int adsCount = 2;  ///< remote "adsCount", stored as "remove_ads_count"
  int ios = 0;       ///< remote "ios", stored as "ios"
  bool isServiceInitialized = false;
  DependencyStatus dependencyStatus = DependencyStatus::UnavailableOther;

  /// The instance of `engine`, or nullptr before one was created.
  static RemoteConfigControl* instance(const Engine& engine);
  /// The budget readers use: the instance's `adsCount`, or 2 without an instance.
  static int AdsCount(const Engine& engine);
  /// The restricted iOS mode: the build flag `isIos` set and the remote value `ios` at 0.
  static bool IsRestrictedIos(const Engine& engine, bool isIos);
  /// The restricted iOS mode with the global manager's `isIos` (not an iOS build without a manager).
  static bool IsRestrictedIos(Engine& engine);

  /// Start-up: becomes the instance (a later duplicate removes itself) and runs the dependency check.
  void Awake() override;
  void OnDestroy() override;

  /// Settings → fields.
  void LoadData();
  /// Fields → settings.
  void SaveData();
  /// Loads the stored values, makes them the service defaults and starts the fetch.
  void InitializeRemoteConfig();
  /// Asks the server, with no cache lifetime.
  void FetchDataAsync();
  /// Logs how the fetch ended and, on success, takes the fetched values.
  void FetchComplete(const FetchTask& task);
  /// Fetched values → fields (truncated to integers) → settings.
  void RefrectProperties();

 private:
  RemoteConfigSdk* Sdk() const;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace vorlix
