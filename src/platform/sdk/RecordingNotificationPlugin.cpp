/*
 * Turns each call into a line in `calls` and applies its effect to `scheduled`, so a test can
 * compare what was asked with what is still pending. Starting does not look for an earlier entry
 * with the same id.
 */
#include "platform/sdk/RecordingNotificationPlugin.h"

#include <algorithm>

namespace vorlix {

void RecordingNotificationPlugin::Start(std::string_view activityClass, int id, std::string_view title,
                                        std::string_view description, int delaySeconds,
                                        std::string_view callback) {
  calls.push_back("start " + std::to_string(id));
  scheduled.push_back({id, std::string(activityClass), std::string(title), std::string(description),
                       delaySeconds, std::string(callback), false});
}

void RecordingNotificationPlugin::StartSpecial(std::string_view activityClass, int id, std::string_view title,
                                               std::string_view description, int delaySeconds,
                                               std::string_view callback) {
  calls.push_back("startSpecial " + std::to_string(id));
  scheduled.push_back({id, std::string(activityClass), std::string(title), std::string(description),
                       delaySeconds, std::string(callback), true});
}

// The call is recorded even when no entry has this id. Duplicates go together: Start(12),
// StartSpecial(12), then a cancel of 12 leaves `scheduled` empty and three lines in `calls`.
void RecordingNotificationPlugin::CancelScheduledNotification(int id) {
  calls.push_back("CancelScheduledNotification " + std::to_string(id));
  scheduled.erase(
      std::remove_if(scheduled.begin(), scheduled.end(), [id](const auto& n) { return n.id == id; }),
      scheduled.end());
}

}  // namespace vorlix
