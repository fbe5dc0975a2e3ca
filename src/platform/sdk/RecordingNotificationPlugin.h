#pragma once
// The headless notification plugin: it keeps the scheduled notifications and the calls in order.
#include <string>
#include <vector>

#include "platform/sdk/NotificationPlugin.h"

namespace vorlix {

class RecordingNotificationPlugin final : public NotificationPlugin {
 public:
  void Start(std::string_view activityClass, int id, std::string_view title, std::string_view description,
             int delaySeconds, std::string_view callback) override;
  void StartSpecial(std::string_view activityClass, int id, std::string_view title,
                    std::string_view description, int delaySeconds, std::string_view callback) override;
  void CancelScheduledNotification(int id) override;
  void ClearAllNotification() override { calls.push_back("clearAllNotification"); }

  std::vector<ScheduledNotification> scheduled;  ///< scheduled and not cancelled, in order
  std::vector<std::string> calls;                ///< every call: "start 12", "startSpecial 12", ...
};

}  // namespace vorlix
