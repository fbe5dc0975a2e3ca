#pragma once
// The remote configuration SDK as the game calls it: a dependency check, in-app defaults, a fetch
// with a cache lifetime, the service's fetch information, activation and values by name. Every call
// and completion happens on the main thread.
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/Clock.h"
#include "platform/sdk/DependencyStatus.h"

namespace vorlix {

/// How a fetch task ended.
struct FetchTask {
  bool isCanceled = false;
  bool isFaulted = false;
  bool isCompleted = false;
};

enum class LastFetchStatus : int { Success = 0, Failure = 1, Pending = 2 };
enum class FetchFailureReason : int { Invalid = 0, Throttled = 1, Error = 2 };

/// What the service reports about its latest fetch.
struct RemoteConfigInfo {
  LastFetchStatus lastFetchStatus = LastFetchStatus::Pending;
  FetchFailureReason lastFetchFailureReason = FetchFailureReason::Invalid;
  LocalDateTime throttledEndTime;  ///< when a throttled service accepts fetches again
  LocalDateTime fetchTime;         ///< when the latest successful fetch arrived
};

/// In-app defaults as (name, integer) pairs.
using RemoteDefaults = std::vector<std::pair<std::string, int>>;

class RemoteConfigSdk {
 public:
  using DependencyCallback = std::function<void(DependencyStatus)>;
  using FetchCallback = std::function<void(const FetchTask&)>;

  virtual ~RemoteConfigSdk() = default;
  /// Checks that the SDK can work; `done` gets the answer on the main thread (possibly at once).
  virtual void CheckDependencies(DependencyCallback done) = 0;
  /// The values reported for names the server does not send.
  virtual void SetDefaults(const RemoteDefaults& defaults) = 0;
  /// Fetches the server's values unless the last fetch is younger than `cacheSeconds`; `done` gets
  /// the task on the main thread.
  virtual void Fetch(double cacheSeconds, FetchCallback done) = 0;
  /// The latest fetch's outcome.
  virtual RemoteConfigInfo Info() const = 0;
  /// Makes the fetched values the active ones; false when nothing new was fetched.
  virtual bool Activate() = 0;
  /// The active value of `name`, else its default, else 0.
  virtual double GetDouble(std::string_view name) const = 0;
};

}  // namespace vorlix
