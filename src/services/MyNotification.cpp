/*
 * Passes notification requests to the plugin and keeps the stored id list in step with them.
 * Sending draws an id, saves it in the settings store and then schedules; cancelling walks the
 * saved ids and empties the list. The launch text goes the other way: it is put into the engine's
 * LaunchIntent and taken out by whoever reads it first.
 */
#include "services/MyNotification.h"

#include <memory>

#include "platform/core/Engine.h"
#include "platform/sdk/NotificationPlugin.h"
#include "platform/store/SettingsStore.h"
#include "services/NotificationData.h"

namespace vorlix {
namespace {

constexpr int kIdLimit = 2147483647;  // ids are drawn below it

// Finds the engine's launch intent or provides an empty one. The reference is taken before the
// move, because `made` is null afterwards.
LaunchIntent& Intent(Engine& engine) {
  if (auto* intent = engine.Find<LaunchIntent>()) return *intent;
  auto made = std::make_shared<LaunchIntent>();
  LaunchIntent& ref = *made;
  engine.Provide(std::move(made));
  return ref;
}

}  // namespace

void MyNotification::SendPush(Engine& engine, std::string_view title, std::string_view description,
                              int delaySeconds, bool special, std::string_view callback) {
  const int id = engine.random().Range(0, kIdLimit);
  auto& store = engine.Get<SettingsStore>();
  NotificationData data = NotificationData::Load(store, engine.log());
  data.notificationID.push_back(id);
  // Saved before the plugin is looked up, so the id is on record whether or not a plugin is there
  // to schedule it.
  data.Save(store);
  auto* plugin = engine.Find<NotificationPlugin>();
  if (!plugin) return;
  if (special)
    plugin->StartSpecial(MainActivity, id, title, description, delaySeconds, callback);
  else
    plugin->Start(MainActivity, id, title, description, delaySeconds, callback);
}

void MyNotification::CancelAllDisplayNotification(Engine& engine) {
  if (auto* plugin = engine.Find<NotificationPlugin>()) plugin->ClearAllNotification();
}

void MyNotification::CancelAllScheduleNotification(Engine& engine) {
  auto& store = engine.Get<SettingsStore>();
  NotificationData data = NotificationData::Load(store, engine.log());
  if (auto* plugin = engine.Find<NotificationPlugin>())
    for (int32_t id : data.notificationID) plugin->CancelScheduledNotification(id);
  data.notificationID.clear();
  data.Save(store);
}

std::string MyNotification::GetNotificationCallback(Engine& engine) {
  auto* intent = engine.Find<LaunchIntent>();
  if (!intent || !intent->HasExtra(CallbackExtra)) return "";
  std::string text = intent->GetStringExtra(CallbackExtra);
  // Removed once read, so a later call, such as the one on resume, returns "" instead of the same
  // text again.
  intent->RemoveExtra(CallbackExtra);
  return text;
}

void MyNotification::SetLaunchCallback(Engine& engine, std::string_view callback) {
  Intent(engine).PutExtra(CallbackExtra, callback);
}

}  // namespace vorlix
