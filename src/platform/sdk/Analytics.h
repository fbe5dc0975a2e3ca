#pragma once
// The analytics SDK as the game calls it: a dependency check, the user id, events with text
// parameters in order, and user properties. Every call and completion happens on the main thread.
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/sdk/DependencyStatus.h"

namespace vorlix {

/// Event parameters as (name, text) pairs, in the order they are sent.
using AnalyticsParams = std::vector<std::pair<std::string, std::string>>;

class AnalyticsSdk {
 public:
  using DependencyCallback = std::function<void(DependencyStatus)>;

  virtual ~AnalyticsSdk() = default;
  /// Checks that the SDK can work; `done` gets the answer on the main thread (possibly at once).
  virtual void CheckDependencies(DependencyCallback done) = 0;
  /// Sets the id every later event and property is reported under.
  virtual void SetUserId(std::string_view id) = 0;
  /// Logs the event `name` without parameters.
  virtual void LogEvent(std::string_view name) = 0;
  /// Logs the event `name` with `params` in order.
  virtual void LogEvent(std::string_view name, const AnalyticsParams& params) = 0;
  /// Sets the user property `name` to `value`.
  virtual void SetUserProperty(std::string_view name, std::string_view value) = 0;
};

}  // namespace vorlix
