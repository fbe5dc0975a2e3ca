/*
 * Keeps three integer settings that a remote service can change, with a copy in the settings
 * store. Awake claims the single instance and checks the SDK's dependencies; once they are
 * available, the stored values are loaded, given to the SDK as defaults, and a fetch is started. A
 * successful fetch is activated, read into the fields and saved for the next run. The static
 * getters work without an instance by falling back to fixed values.
 */
#include "services/RemoteConfigControl.h"

#include <cmath>
#include <limits>

#include "data/Manager.h"
#include "platform/core/Engine.h"
#include "platform/store/SettingsStore.h"
#include "services/SingleInstance.h"

namespace vorlix {
namespace {

// The names of the saved copies. Two of them differ from the remote names below, so the sets are
// not interchangeable, and changing one here makes LoadData miss the value saved under the old
// name.
constexpr std::string_view kStoredForceAds = "remote_force_ads";
constexpr std::string_view kStoredAdsCount = "remove_ads_count";
constexpr std::string_view kStoredIos = "ios";
constexpr const char* kRemoteForceAds = "force_ads";
constexpr const char* kRemoteAdsCount = "adsCount";
constexpr const char* kRemoteIos = "ios";

// A remote number as the integer the game keeps: truncated toward zero, clamped to the int range.
int Truncate(double v, int current) {
  // NaN has no integer form and would slip past both range checks below, so the current value is
  // kept.
  if (std::isnan(v)) return current;
  const double t = std::trunc(v);
  // The limits are compared as doubles before the cast, since casting a double outside the int
  // range is undefined. 3000000000.0 gives 2147483647, and -2.7 gives -2.
  if (t <= std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  if (t >= std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  return static_cast<int>(t);
}

}  // namespace

RemoteConfigControl* RemoteConfigControl::instance(const Engine& engine) {
  return CurrentInstance<RemoteConfigControl>(engine);
}

int RemoteConfigControl::AdsCount(const Engine& engine) {
  const auto* rc = instance(engine);
  // The same 2 that LoadData uses when nothing is stored, so a missing instance and a first run
  // agree.
  return rc ? rc->adsCount : 2;
}

bool RemoteConfigControl::IsRestrictedIos(const Engine& engine, bool isIos) {
  const auto* rc = instance(engine);
  // Restricted is the default on iOS: a missing instance counts as ios = 0, and a nonzero value
  // lifts it. Off iOS the answer is false whatever the setting.
  return isIos && (rc ? rc->ios : 0) == 0;
}

bool RemoteConfigControl::IsRestrictedIos(Engine& engine) {
  const Manager* manager = Manager::Existing(engine);
  // Without a Manager the platform counts as not iOS, so the result is false.
  return IsRestrictedIos(engine, manager && manager->isIos);
}

RemoteConfigSdk* RemoteConfigControl::Sdk() const {
  return engine().Find<RemoteConfigSdk>();
}

void RemoteConfigControl::Awake() {
  // The values are read all run long, so the instance outlives the first scene; a second copy (the
  // first scene loaded again) would fetch a second time and is removed instead.
  if (!ClaimInstance(engine(), this)) {
    scene().Destroy(gameObject());
    return;
  }
  engine().DontDestroyOnLoad(gameObject());
  auto* sdk = Sdk();
  if (!sdk) {
    log().Warn("remote configuration: no service; the built-in values stay");
    return;
  }
  // The callback may come after this component is destroyed. It holds only a weak reference to
  // alive_, and a failed lock tells it to return before touching `this`.
  std::weak_ptr<bool> alive = alive_;
  sdk->CheckDependencies([this, alive](DependencyStatus status) {
    if (!alive.lock()) return;
    dependencyStatus = status;
    if (status == DependencyStatus::Available)
      InitializeRemoteConfig();
    else
      log().Error("Could not resolve all remote configuration dependencies: {}",
                  DependencyStatusName(status));
  });
}

void RemoteConfigControl::OnDestroy() {
  // Drops the token the pending SDK callbacks test, so those that arrive later do nothing.
  alive_.reset();
  ReleaseInstance(engine(), this);
}

void RemoteConfigControl::LoadData() {
  auto& store = engine().Get<SettingsStore>();
  forceAds = store.GetInt(kStoredForceAds, 1);
  adsCount = store.GetInt(kStoredAdsCount, 2);
  ios = store.GetInt(kStoredIos, 0);
}

void RemoteConfigControl::SaveData() {
  auto& store = engine().Get<SettingsStore>();
  store.SetInt(kStoredForceAds, forceAds);
  store.SetInt(kStoredAdsCount, adsCount);
  store.SetInt(kStoredIos, ios);
}

void RemoteConfigControl::InitializeRemoteConfig() {
  // Loaded before SetDefaults, so the SDK's defaults are the values of the last successful fetch:
  // an adsCount saved as 5 is offered as 5, not as the built-in 2.
  LoadData();
  if (auto* sdk = Sdk())
    sdk->SetDefaults({{kRemoteForceAds, forceAds}, {kRemoteAdsCount, adsCount}, {kRemoteIos, ios}});
  log().Info("RemoteConfig configured and ready!");
  isServiceInitialized = true;
  FetchDataAsync();
}

void RemoteConfigControl::FetchDataAsync() {
  auto* sdk = Sdk();
  if (!sdk) return;
  log().Info("Fetching data...");
  std::weak_ptr<bool> alive = alive_;
  sdk->Fetch(0, [this, alive](const FetchTask& task) {
    if (alive.lock()) FetchComplete(task);
  });
}

// The task's state is only logged. What happens next is decided by the SDK's own fetch status, and
// only Success changes the fields; the other cases leave them as loaded.
void RemoteConfigControl::FetchComplete(const FetchTask& task) {
  if (task.isCanceled)
    log().Info("Fetch canceled.");
  else if (task.isFaulted)
    log().Info("Fetch encountered an error.");
  else if (task.isCompleted)
    log().Info("Fetch completed successfully!");

  auto* sdk = Sdk();
  if (!sdk) return;
  const RemoteConfigInfo info = sdk->Info();
  switch (info.lastFetchStatus) {
    case LastFetchStatus::Pending:
      log().Info("Latest Fetch call still pending.");
      return;
    case LastFetchStatus::Failure:
      if (info.lastFetchFailureReason == FetchFailureReason::Throttled)
        log().Info("Fetch throttled until {}", info.throttledEndTime.ToString());
      else if (info.lastFetchFailureReason == FetchFailureReason::Error)
        log().Info("Fetch failed for unknown reason");
      return;
    case LastFetchStatus::Success:
      // Activation comes before RefrectProperties, which reads the values back from the SDK.
      sdk->Activate();
      log().Info("Remote data loaded and ready (last fetch time {}).", info.fetchTime.ToString());
      RefrectProperties();
      return;
  }
}

// Each field passes its current value to Truncate, so a remote NaN leaves that field alone while
// the others still change. Saving at the end makes the result the starting point of the next run.
void RemoteConfigControl::RefrectProperties() {
  auto* sdk = Sdk();
  if (!sdk) return;
  forceAds = Truncate(sdk->GetDouble(kRemoteForceAds), forceAds);
  adsCount = Truncate(sdk->GetDouble(kRemoteAdsCount), adsCount);
  ios = Truncate(sdk->GetDouble(kRemoteIos), ios);
  SaveData();
}

}  // namespace vorlix
