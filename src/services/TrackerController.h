#pragma once
// The tracker: typed event records in, analytics events out. TrackerController is the single
// component that holds the analytics state (it survives scene loads); Tracker is the static front the
// game calls. A record becomes an event by one rule: its fields, in declaration order, that have a
// value whose text is not "NONE" give (name, text) pairs; the first value is the event name, the
// remaining pairs are the parameters.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/Component.h"
#include "services/TrackerRecords.h"

namespace vorlix {

class TrackerController : public Component {
 public:
  static constexpr std::string_view NONE = "NONE";  ///< the text of an absent field

  bool enableLog = true;        ///< writes each sent event to the diagnostic log (debug level)
  bool serviceIsReady = false;  ///< the analytics SDK passed its dependency check

  /// The instance in `engine`: the claimed one, else the first found in the loaded scenes.
  static TrackerController* Find(Engine& engine);

  /// Becomes the instance (a later duplicate removes itself), sets the user id, survives scene loads.
  void Awake() override;
  /// Runs the SDK's dependency check; the service is ready when it reports available.
  void Start() override;
  void OnDestroy() override;

  /// Sends `record` as its event by the record rule; dropped until the service is ready.
  template <typename Record>
  void LogEvent(const Record& record) {
    if (!serviceIsReady) return;
    eventNames_.clear();
    eventValues_.clear();
    record.ForEachField([this](std::string_view name, const auto& value) { Collect(name, value); });
    SendCollected();
  }
  /// Sets the user property named after `record.user_properties` to `record.value`; dropped until ready.
  void SetUserProperties(const USER_PROPERTIES& record);

  /// The names and values collected from the last record sent.
  const std::vector<std::string>& eventNames() const { return eventNames_; }
  const std::vector<std::string>& eventValues() const { return eventValues_; }

 private:
  void Collect(std::string_view name, const TrackerText& value) {
    if (value && *value != NONE) Append(name, *value);
  }
  template <typename E>
  requires std::is_enum_v<E>
  void Collect(std::string_view name, E value) {
    if (std::string_view text = EnumText(value); text != NONE) Append(name, text);
  }
  void Append(std::string_view name, std::string_view value) {
    eventNames_.emplace_back(name);
    eventValues_.emplace_back(value);
  }
  void SendCollected();

  std::vector<std::string> eventNames_;
  std::vector<std::string> eventValues_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

/// The static front: hands records to the context's TrackerController (dropped when there is none).
class Tracker {
 public:
  Tracker() = delete;
  /// Sends `record` through the tracker of `engine`.
  template <typename Record>
  static void LogEvent(Engine& engine, const Record& record) {
    if (auto* controller = TrackerController::Find(engine)) controller->LogEvent(record);
  }
  /// Sets a user property through the tracker of `engine`.
  static void SetUserProperties(Engine& engine, const USER_PROPERTIES& record);
  /// The first use of a screen or mode: stores `flag` as 1 and logs "level_user" with the flag's
  /// name, once per install (later calls do nothing).
  static void LogFirstUse(Engine& engine, std::string_view flag);
};

}  // namespace vorlix
