#pragma once
// The headless analytics SDK: it keeps everything it is asked, in order, for tests to read back.
#include <optional>
#include <string>
#include <vector>

#include "platform/sdk/Analytics.h"

namespace vorlix {

class RecordingAnalytics final : public AnalyticsSdk {
 public:
  enum class Kind { Event, UserProperty, UserId };
  /// One call as the game made it (`value` holds the property value or the user id).
  struct Entry {
    Kind kind = Kind::Event;
    std::string name;
    AnalyticsParams params;
    std::string value;
  };

  void CheckDependencies(DependencyCallback done) override;
  void SetUserId(std::string_view id) override;
  void LogEvent(std::string_view name) override;
  void LogEvent(std::string_view name, const AnalyticsParams& params) override;
  void SetUserProperty(std::string_view name, std::string_view value) override;

  /// Answers a dependency check held back by `answerAtOnce` = false; false when none waits.
  bool AnswerDependencyCheck();
  /// The events named `name`, in order.
  std::vector<Entry> Events(std::string_view name) const;
  /// Every event name, in order.
  std::vector<std::string> EventNames() const;
  /// The last value set for the user property `name`, if any.
  std::optional<std::string> UserProperty(std::string_view name) const;

  DependencyStatus status = DependencyStatus::Available;  ///< what the dependency check answers
  bool answerAtOnce = true;  ///< false holds the answer until AnswerDependencyCheck
  int dependencyChecks = 0;
  std::vector<Entry> entries;

 private:
  DependencyCallback waiting_;
};

}  // namespace vorlix
