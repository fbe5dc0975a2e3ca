#pragma once
// The desktop notification plugin: the scheduled reminders live in `notifications.json` in the
// player's data folder, each with the local time it falls due. A reminder whose time has come counts
// as shown in the tray until ClearAllNotification removes it.
#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/Clock.h"
#include "platform/sdk/NotificationPlugin.h"

namespace vorlix {

class Log;

class FileNotificationPlugin final : public NotificationPlugin {
 public:
  struct Reminder {
    ScheduledNotification notification;
    LocalDateTime dueAt;
  };

  /// Reads the reminders kept in `dataDir`; an unreadable file is logged, moved aside and replaced.
  /// Without a data folder the reminders live only in memory.
  FileNotificationPlugin(std::filesystem::path dataDir, const Clock& clock, Log& log);

  void Start(std::string_view activityClass, int id, std::string_view title, std::string_view description,
             int delaySeconds, std::string_view callback) override;
  void StartSpecial(std::string_view activityClass, int id, std::string_view title,
                    std::string_view description, int delaySeconds, std::string_view callback) override;
  void CancelScheduledNotification(int id) override;
  void ClearAllNotification() override;

  /// Every reminder kept, in the order scheduled.
  const std::vector<Reminder>& reminders() const { return reminders_; }
  /// The file they are kept in.
  const std::filesystem::path& file() const { return file_; }

 private:
  void Add(std::string_view activityClass, int id, std::string_view title, std::string_view description,
           int delaySeconds, std::string_view callback, bool special);
  void Read();
  void Write();

  std::filesystem::path file_;  // empty: nothing is kept on disk
  const Clock& clock_;
  Log& log_;
  std::vector<Reminder> reminders_;
};

}  // namespace vorlix
