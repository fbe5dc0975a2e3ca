#pragma once
// The bridge from the game to the notification plugin: scheduling with a fresh id (remembered in
// NotificationData so it can be cancelled), cancelling, and reading the launch extra "call_back" that
// a tapped notification carries.
#include <string>
#include <string_view>

namespace vorlix {

class Engine;

class MyNotification {
 public:
  MyNotification() = delete;

  /// The plugin's native class on Android.
  static constexpr std::string_view PluginClass = "com.example.abc.pushnoty2.PushUtil";
  /// The activity a tapped notification opens (the game's main activity in the native build).
  static constexpr std::string_view MainActivity = "com.vorlix.game.VorlixActivity";
  /// The launch extra holding a notification's callback text.
  static constexpr std::string_view CallbackExtra = "call_back";

  /// Schedules a notification `delaySeconds` ahead under a new id, with the special flag when `special`.
  static void SendPush(Engine& engine, std::string_view title, std::string_view description, int delaySeconds,
                       bool special, std::string_view callback);
  /// Clears every notification shown in the tray.
  static void CancelAllDisplayNotification(Engine& engine);
  /// Cancels every notification scheduled through SendPush and empties the stored list.
  static void CancelAllScheduleNotification(Engine& engine);
  /// The callback text of the notification that launched the game, once ("" otherwise).
  static std::string GetNotificationCallback(Engine& engine);
  /// Records that the game was launched from a notification carrying `callback` (the app calls it with
  /// the text of --notification-callback).
  static void SetLaunchCallback(Engine& engine, std::string_view callback);
};

}  // namespace vorlix
