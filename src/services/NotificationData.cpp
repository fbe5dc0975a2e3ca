/*
 * Converts the list of notification ids to JSON text and back, and keeps that text under one
 * settings key. Loading goes through FromJson, which accepts the list whole or not at all.
 */
#include "services/NotificationData.h"

#include <limits>
#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/store/SettingsStore.h"

namespace vorlix {

std::string NotificationData::ToJson() const {
  nlohmann::json j;
  j["notificationID"] = notificationID;
  return j.dump();
}

std::optional<NotificationData> NotificationData::FromJson(const std::string& text) {
  // With exceptions off, malformed text gives a discarded value, which is not an object and so
  // fails the next check.
  const auto j = nlohmann::json::parse(text, nullptr, false);
  if (!j.is_object() || !j.contains("notificationID") || !j["notificationID"].is_array()) return std::nullopt;
  NotificationData data;
  for (const auto& id : j["notificationID"]) {
    if (!id.is_number_integer()) return std::nullopt;
    const auto v = id.get<int64_t>();
    // The range is checked in 64 bits before narrowing: 2147483648 is one too large for int32_t,
    // and it rejects the whole list, not just that id.
    if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max())
      return std::nullopt;
    data.notificationID.push_back(static_cast<int32_t>(v));
  }
  return data;
}

NotificationData NotificationData::Load(const SettingsStore& store, Log& log) {
  const std::string text = store.GetString(Key, "");
  if (text.empty()) return {};
  if (auto data = FromJson(text)) return *data;
  log.Warn("stored \"{}\" is not a notification list; starting an empty one", Key);
  return {};
}

void NotificationData::Save(SettingsStore& store) const {
  store.SetString(Key, ToJson());
}

}  // namespace vorlix
