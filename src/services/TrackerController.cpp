/*
 * Turns collected name and value pairs into analytics events and keeps one tracker per engine
 * across scene loads. Awake claims the instance slot and sets the user id; Start runs the
 * dependency check that raises `serviceIsReady`, and records arriving earlier are dropped.
 * LogEvent fills two parallel lists, which SendCollected then reads.
 */
#include "services/TrackerController.h"

#include "platform/core/Engine.h"
#include "platform/sdk/Analytics.h"
#include "platform/sdk/DeviceId.h"
#include "platform/store/SettingsStore.h"
#include "services/SingleInstance.h"

namespace vorlix {

TrackerController* TrackerController::Find(Engine& engine) {
  if (auto* t = CurrentInstance<TrackerController>(engine)) return t;
  // Covers a tracker that has not claimed the slot yet, for example before its Awake.
  return engine.FindObjectOfType<TrackerController>(true);
}

void TrackerController::Awake() {
  if (!ClaimInstance(engine(), this)) {
    scene().Destroy(gameObject());
    return;
  }
  // The longest record, Feature_PLAY_MODE, has seven fields, so eight places avoid regrowth.
  eventNames_.reserve(8);
  eventValues_.reserve(8);
  if (auto* sdk = engine().Find<AnalyticsSdk>()) {
    const auto* device = engine().Find<DeviceInfo>();
    sdk->SetUserId(device ? device->uniqueId : std::string());
  }
  engine().DontDestroyOnLoad(gameObject());
}

void TrackerController::Start() {
  if (CurrentInstance<TrackerController>(engine()) != this) return;
  auto* sdk = engine().Find<AnalyticsSdk>();
  if (!sdk) {
    log().Warn("analytics: no analytics service; tracker events are dropped");
    return;
  }
  // The answer may come after this component is gone. OnDestroy drops `alive_`, the lock then
  // fails, and `this` is not touched.
  std::weak_ptr<bool> alive = alive_;
  sdk->CheckDependencies([this, alive](DependencyStatus status) {
    if (!alive.lock()) return;
    if (status == DependencyStatus::Available)
      serviceIsReady = true;
    else
      log().Error("Could not resolve all analytics dependencies: {}", DependencyStatusName(status));
  });
}

void TrackerController::OnDestroy() {
  alive_.reset();
  ReleaseInstance(engine(), this);
}

void TrackerController::SendCollected() {
  auto* sdk = engine().Find<AnalyticsSdk>();
  if (!sdk || eventValues_.empty()) return;
  AnalyticsParams params;
  params.reserve(eventValues_.size() - 1);
  // Index 0 is the event name. Values {play_mode, _win} send "play_mode" with the one parameter
  // ("status", "_win").
  for (std::size_t i = 1; i < eventValues_.size(); ++i) params.emplace_back(eventNames_[i], eventValues_[i]);
  if (enableLog) log().Debug("tracker event {} ({} parameters)", eventValues_.front(), params.size());
  sdk->LogEvent(eventValues_.front(), params);
}

void TrackerController::SetUserProperties(const USER_PROPERTIES& record) {
  if (!serviceIsReady) return;
  if (auto* sdk = engine().Find<AnalyticsSdk>())
    sdk->SetUserProperty(EnumText(record.user_properties), record.value);
}

void Tracker::SetUserProperties(Engine& engine, const USER_PROPERTIES& record) {
  if (auto* controller = TrackerController::Find(engine)) controller->SetUserProperties(record);
}

void Tracker::LogFirstUse(Engine& engine, std::string_view flag) {
  SettingsStore* store = engine.Find<SettingsStore>();
  if (!store || store->GetInt(flag, 0) != 0) return;
  store->SetInt(flag, 1);
  Feature_LEVEL_USER level;
  level.value = std::string(flag);
  LogEvent(engine, level);
}

}  // namespace vorlix
