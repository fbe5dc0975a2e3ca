#pragma once
// The ids of the notifications scheduled and not yet cancelled, kept as JSON text under the settings
// key "notification_data" ({"notificationID":[...]}), written after every change.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vorlix {

class Log;
class SettingsStore;

class NotificationData {
 public:
  static constexpr const char* Key = "notification_data";

  std::vector<int32_t> notificationID;

  /// The stored list; a missing or empty value is an empty list, an unreadable one is logged and
  /// treated as empty.
  static NotificationData Load(const SettingsStore& store, Log& log);
  /// Stores the list.
  void Save(SettingsStore& store) const;
  /// The JSON text of the list.
  std::string ToJson() const;
  /// The list in `text`, or nothing when it is not one.
  static std::optional<NotificationData> FromJson(const std::string& text);
};

}  // namespace vorlix
