#pragma once
// Each start replaces the scheduled reminders with three fresh ones, one, two and three days ahead,
// and a launch from a tapped reminder is reported to analytics. One instance; it survives scene loads.
#include <string_view>

#include "platform/core/Component.h"

namespace vorlix {

class NotificationControl : public Component {
 public:
  /// The instance of `engine`; creates an object carrying one when there is none.
  static NotificationControl& GetInstance(Engine& engine);

  /// Start-up: reports a launch from a notification, then replaces the scheduled reminders.
  void Awake() override;
  void OnDestroy() override;
  /// Resuming (paused = false) reports a launch from a notification.
  void OnApplicationPause(bool paused);

  /// Schedules one notification without the special flag.
  void SendNoti(std::string_view title, std::string_view message, int seconds, std::string_view callback);
  /// Schedules one notification with the special flag.
  void SendNotiSpecial(std::string_view title, std::string_view message, int seconds,
                       std::string_view callback);
  /// Clears the notifications shown in the tray.
  void CancelDisplay();
  /// Cancels every scheduled notification.
  void CancelNoti();
  /// Schedules the three reminders ("day1", "day2", "day3").
  void SendDefaultNoty();
  /// Logs "push_notification" when the game was opened from a notification.
  void CheckCallBack();
};

}  // namespace vorlix
