#pragma once
// The headless remote configuration SDK: it records the defaults and fetches, and answers each fetch
// with the task, the service information and the values a test gives.
#include <map>
#include <string>

#include "platform/sdk/RemoteConfigSdk.h"

namespace vorlix {

class ScriptedRemoteConfig final : public RemoteConfigSdk {
 public:
  void CheckDependencies(DependencyCallback done) override;
  void SetDefaults(const RemoteDefaults& defaults) override;
  void Fetch(double cacheSeconds, FetchCallback done) override;
  RemoteConfigInfo Info() const override { return info; }
  bool Activate() override;
  double GetDouble(std::string_view name) const override;

  /// Ends the waiting fetch: sets the service information, keeps `values` as fetched and calls the
  /// game's completion with `task`. False when no fetch waits.
  bool AnswerFetch(const FetchTask& task, const RemoteConfigInfo& answer,
                   std::map<std::string, double> values = {});
  /// Whether a fetch waits for its answer.
  bool FetchWaiting() const { return static_cast<bool>(waiting_); }

  DependencyStatus status = DependencyStatus::Available;  ///< what the dependency check answers
  int dependencyChecks = 0;
  RemoteDefaults defaults;      ///< the last defaults set
  std::vector<double> fetches;  ///< the cache lifetime of each fetch, in order
  int activations = 0;
  RemoteConfigInfo info;

 private:
  FetchCallback waiting_;
  std::map<std::string, double, std::less<>> fetched_;
  std::map<std::string, double, std::less<>> active_;
  bool fetchedNew_ = false;
};

}  // namespace vorlix
