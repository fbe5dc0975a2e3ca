#pragma once
// The desktop analytics SDK: every event (name and parameters in order) and every user property
// becomes one JSON line of `analytics.jsonl` in the player's data folder, under the user id.
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "platform/sdk/Analytics.h"

namespace vorlix {

class Clock;
class Log;

class JsonlAnalytics final : public AnalyticsSdk {
 public:
  /// Writes to `dataDir`/analytics.jsonl; `userId` is the id until SetUserId changes it.
  JsonlAnalytics(std::filesystem::path dataDir, std::string userId, const Clock& clock, Log& log);

  /// Available when the file can be opened for appending; answers at once.
  void CheckDependencies(DependencyCallback done) override;
  void SetUserId(std::string_view id) override;
  void LogEvent(std::string_view name) override;
  void LogEvent(std::string_view name, const AnalyticsParams& params) override;
  void SetUserProperty(std::string_view name, std::string_view value) override;

  /// The file the lines go to.
  const std::filesystem::path& file() const { return file_; }

 private:
  bool Open();
  void WriteLine(const std::string& line);

  std::filesystem::path file_;
  std::string userId_;
  const Clock& clock_;
  Log& log_;
  std::ofstream out_;
  bool failed_ = false;  // a write failed: reported once, then retried on each line
};

}  // namespace vorlix
