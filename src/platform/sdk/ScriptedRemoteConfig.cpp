/*
 * Plays the service in steps: Fetch parks the completion, AnswerFetch stages values and runs it,
 * and Activate makes the staged values visible to GetDouble. Values therefore stay unseen until
 * Activate.
 */
#include "platform/sdk/ScriptedRemoteConfig.h"

namespace vorlix {

void ScriptedRemoteConfig::CheckDependencies(DependencyCallback done) {
  ++dependencyChecks;
  if (done) done(status);
}

void ScriptedRemoteConfig::SetDefaults(const RemoteDefaults& d) {
  defaults = d;
}

void ScriptedRemoteConfig::Fetch(double cacheSeconds, FetchCallback done) {
  fetches.push_back(cacheSeconds);
  waiting_ = std::move(done);
}

bool ScriptedRemoteConfig::AnswerFetch(const FetchTask& task, const RemoteConfigInfo& answer,
                                       std::map<std::string, double> values) {
  if (!waiting_) return false;
  info = answer;
  // Empty `values` leave the staged set and its new flag as they were.
  if (!values.empty()) {
    fetched_ = {values.begin(), values.end()};
    fetchedNew_ = true;
  }
  // Cleared before the call, so the completion may start another Fetch without its callback being
  // wiped.
  auto done = std::move(waiting_);
  waiting_ = nullptr;
  done(task);
  return true;
}

bool ScriptedRemoteConfig::Activate() {
  ++activations;
  if (!fetchedNew_) return false;
  // Replaces the whole set: a name absent from the new values falls back to its default.
  active_ = fetched_;
  fetchedNew_ = false;
  return true;
}

double ScriptedRemoteConfig::GetDouble(std::string_view name) const {
  if (auto it = active_.find(name); it != active_.end()) return it->second;
  for (const auto& [key, value] : defaults)
    if (key == name) return value;
  return 0;
}

}  // namespace vorlix
