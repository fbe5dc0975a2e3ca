/*
 * Keeps analytics calls in memory, in call order, as entries that the query methods filter by kind
 * and name. Dependency checks are counted and answered either at once or when
 * AnswerDependencyCheck is called.
 */
#include "platform/sdk/RecordingAnalytics.h"

namespace vorlix {

void RecordingAnalytics::CheckDependencies(DependencyCallback done) {
  ++dependencyChecks;
  if (answerAtOnce) {
    if (done) done(status);
    return;
  }
  // Holds one callback: a second check before the answer replaces the first.
  waiting_ = std::move(done);
}

bool RecordingAnalytics::AnswerDependencyCheck() {
  if (!waiting_) return false;
  // Emptied before the call, so a check started inside the callback stays waiting. The status
  // passed is the one set now, not at the time of the check.
  auto done = std::move(waiting_);
  waiting_ = nullptr;
  done(status);
  return true;
}

void RecordingAnalytics::SetUserId(std::string_view id) {
  entries.push_back({Kind::UserId, "", {}, std::string(id)});
}

void RecordingAnalytics::LogEvent(std::string_view name) {
  entries.push_back({Kind::Event, std::string(name), {}, ""});
}

void RecordingAnalytics::LogEvent(std::string_view name, const AnalyticsParams& params) {
  entries.push_back({Kind::Event, std::string(name), params, ""});
}

void RecordingAnalytics::SetUserProperty(std::string_view name, std::string_view value) {
  entries.push_back({Kind::UserProperty, std::string(name), {}, std::string(value)});
}

std::vector<RecordingAnalytics::Entry> RecordingAnalytics::Events(std::string_view name) const {
  std::vector<Entry> out;
  for (const auto& e : entries)
    if (e.kind == Kind::Event && e.name == name) out.push_back(e);
  return out;
}

std::vector<std::string> RecordingAnalytics::EventNames() const {
  std::vector<std::string> out;
  for (const auto& e : entries)
    if (e.kind == Kind::Event) out.push_back(e.name);
  return out;
}

// Later entries overwrite earlier ones, so setting "a" then "b" returns "b"; a property never set
// gives nullopt.
std::optional<std::string> RecordingAnalytics::UserProperty(std::string_view name) const {
  std::optional<std::string> last;
  for (const auto& e : entries)
    if (e.kind == Kind::UserProperty && e.name == name) last = e.value;
  return last;
}

}  // namespace vorlix
