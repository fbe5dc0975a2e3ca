#pragma once
// The native notification plugin as the game calls it: schedule a notification (plain or with the
// special flag), cancel a scheduled one by id, clear the tray. The backend holds the platform's
// application context itself. LaunchIntent carries the extras of the launch that started the game.
#include <map>
#include <string>
#include <string_view>

namespace vorlix {

/// One scheduled notification.
struct ScheduledNotification {
  int id = 0;
  std::string activityClass;
  std::string title;
  std::string description;
  int delaySeconds = 0;
  std::string callback;
  bool special = false;
};

class NotificationPlugin {
 public:
  virtual ~NotificationPlugin() = default;
  /// Schedules notification `id`, shown after `delaySeconds`; tapping it opens `activityClass` with
  /// the launch extra "call_back" = `callback`.
  virtual void Start(std::string_view activityClass, int id, std::string_view title,
                     std::string_view description, int delaySeconds, std::string_view callback) = 0;
  /// As Start, with the special flag on.
  virtual void StartSpecial(std::string_view activityClass, int id, std::string_view title,
                            std::string_view description, int delaySeconds, std::string_view callback) = 0;
  /// Cancels the scheduled notification `id` (unknown ids are ignored).
  virtual void CancelScheduledNotification(int id) = 0;
  /// Removes every notification shown in the tray.
  virtual void ClearAllNotification() = 0;
};

/// The extras of the launch that started the game (an engine service).
class LaunchIntent {
 public:
  /// Sets the text extra `name`.
  void PutExtra(std::string_view name, std::string_view value) {
    extras_[std::string(name)] = std::string(value);
  }
  /// Whether the extra `name` is present.
  bool HasExtra(std::string_view name) const { return extras_.find(name) != extras_.end(); }
  /// The text extra `name`, "" when absent.
  std::string GetStringExtra(std::string_view name) const {
    auto it = extras_.find(name);
    return it == extras_.end() ? std::string() : it->second;
  }
  /// Removes the extra `name`.
  void RemoveExtra(std::string_view name) {
    if (auto it = extras_.find(name); it != extras_.end()) extras_.erase(it);
  }

 private:
  std::map<std::string, std::string, std::less<>> extras_;
};

}  // namespace vorlix
