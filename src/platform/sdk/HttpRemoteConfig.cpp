/*
 * Fetches named numbers over HTTP and serves them in two stages. Fetch stores the caller's
 * callback in waiting_ and sends a request; OnResponse checks the answer and puts it in fetched_;
 * Activate copies that to active_, where GetDouble looks before trying the defaults. Until
 * Activate runs, readers keep the old values. The outcome is recorded in info_ before Finish hands
 * the task to the callback.
 */
#include "platform/sdk/HttpRemoteConfig.h"

#include <nlohmann/json.hpp>

#include "platform/core/Clock.h"
#include "platform/core/Log.h"

namespace vorlix {
namespace {

// The server's values: a JSON object whose every member is a number (a boolean counts as 0 or 1).
// Empty error text on success.
std::string ParseValues(const std::string& body, std::map<std::string, double, std::less<>>& out) {
  // With exceptions turned off, malformed text yields a discarded value instead of a throw.
  const auto json = nlohmann::json::parse(body, nullptr, false);
  if (json.is_discarded()) return "the answer is not JSON";
  if (!json.is_object()) return "the answer is not a JSON object";
  for (const auto& [key, value] : json.items()) {
    if (value.is_number())
      out[key] = value.get<double>();
    else if (value.is_boolean())
      out[key] = value.get<bool>() ? 1 : 0;
    else
      return "\"" + key + "\" is not a number";
  }
  return "";
}

// Accepts a wait from 1 to 86400 and drops the fraction, so 2.7 gives 2; a wait of 0, a missing
// member or a body that is not JSON gives the default of 60.
int ThrottleSeconds(const std::string& body) {
  const auto json = nlohmann::json::parse(body, nullptr, false);
  if (json.is_object() && json.contains("retry_after_seconds") && json["retry_after_seconds"].is_number()) {
    const double s = json["retry_after_seconds"].get<double>();
    if (s >= 1 && s <= 86400) return static_cast<int>(s);
  }
  return HttpRemoteConfig::kDefaultThrottleSeconds;
}

}  // namespace

HttpRemoteConfig::HttpRemoteConfig(HttpClient& http, std::string url, const Clock& clock, Log& log)
    : http_(http), url_(std::move(url)), clock_(clock), log_(log) {}

// The request handler holds a weak reference to this flag, so an answer arriving after destruction
// does not touch the object.
HttpRemoteConfig::~HttpRemoteConfig() {
  *alive_ = false;
}

void HttpRemoteConfig::CheckDependencies(DependencyCallback done) {
  if (done) done(DependencyStatus::Available);
}

// Replaces the whole set: a name absent from the new defaults is forgotten.
void HttpRemoteConfig::SetDefaults(const RemoteDefaults& defaults) {
  defaults_.clear();
  for (const auto& [name, value] : defaults) defaults_[name] = value;
}

void HttpRemoteConfig::Fetch(double cacheSeconds, FetchCallback done) {
  const LocalDateTime now = clock_.Now();
  // Must come before waiting_ is assigned, or a second caller would overwrite the callback of the
  // fetch in flight.
  if (inFlight_ != 0) {
    if (done) done({false, false, true});
    return;
  }
  waiting_ = std::move(done);
  // Throttling is tested ahead of the cache, so even fresh values do not turn this answer into a
  // success before the end time.
  if (info_.lastFetchStatus == LastFetchStatus::Failure &&
      info_.lastFetchFailureReason == FetchFailureReason::Throttled &&
      now.ToSeconds() < info_.throttledEndTime.ToSeconds()) {
    Finish({false, true, true});
    return;
  }
  // With cacheSeconds 3600 and a success 600 s ago no request is sent; 0 forces one. A failed
  // fetch leaves fetchTime alone, so earlier values can still satisfy this test.
  if (cacheSeconds > 0 && everFetched_ && now.ToSeconds() - info_.fetchTime.ToSeconds() < cacheSeconds) {
    info_.lastFetchStatus = LastFetchStatus::Success;
    Finish({false, false, true});
    return;
  }
  if (url_.empty()) {
    log_.Warn("remote configuration: no remote_config_url is configured");
    Fail(FetchFailureReason::Error, true);
    return;
  }
  info_.lastFetchStatus = LastFetchStatus::Pending;
  std::weak_ptr<bool> alive = alive_;
  inFlight_ = http_.GetText(this, url_, [this, alive](const HttpResponse& response) {
    if (auto a = alive.lock(); a && *a) OnResponse(response);
  });
}

void HttpRemoteConfig::OnResponse(const HttpResponse& response) {
  // Cleared first, so a completion callback can start another Fetch.
  inFlight_ = 0;
  // Handled apart from other failures because the end time must be stored for later Fetch calls to
  // honour.
  if (response.status == 429) {
    const int seconds = ThrottleSeconds(response.body);
    info_.throttledEndTime = LocalDateTime::FromSeconds(clock_.Now().ToSeconds() + seconds);
    log_.Warn("remote configuration: the server asks to wait {} s", seconds);
    Fail(FetchFailureReason::Throttled, true);
    return;
  }
  if (!response.Ok()) {
    if (!response.error.empty())
      log_.Warn("remote configuration fetch failed: {}", response.error);
    else
      log_.Warn("remote configuration fetch failed: HTTP {}", response.status);
    Fail(FetchFailureReason::Error, true);
    return;
  }
  // Parsed into a local map, so an answer refused halfway leaves the previous fetched_ intact.
  std::map<std::string, double, std::less<>> values;
  if (std::string why = ParseValues(response.body, values); !why.empty()) {
    log_.Warn("remote configuration from {} refused: {}", UrlForLog(url_), why);
    Fail(FetchFailureReason::Error, true);
    return;
  }
  // The answer replaces the earlier one whole; after Activate, a name it omits falls back to its
  // default.
  fetched_ = std::move(values);
  fetchedNew_ = true;
  everFetched_ = true;
  info_.lastFetchStatus = LastFetchStatus::Success;
  info_.lastFetchFailureReason = FetchFailureReason::Invalid;
  info_.fetchTime = clock_.Now();
  Finish({false, false, true});
}

void HttpRemoteConfig::Fail(FetchFailureReason reason, bool faulted) {
  info_.lastFetchStatus = LastFetchStatus::Failure;
  info_.lastFetchFailureReason = reason;
  // The flags are canceled, faulted and completed: Cancel passes false for faulted and so reports
  // a canceled task.
  Finish({!faulted, faulted, true});
}

void HttpRemoteConfig::Finish(FetchTask task) {
  // Moved out before the call, because the callback may call Fetch and store a new one in
  // waiting_.
  auto done = std::move(waiting_);
  waiting_ = nullptr;
  if (done) done(task);
}

void HttpRemoteConfig::Cancel() {
  if (inFlight_ == 0) return;
  http_.Cancel(inFlight_);
  inFlight_ = 0;
  Fail(FetchFailureReason::Error, false);
}

bool HttpRemoteConfig::Activate() {
  if (!fetchedNew_) return false;
  active_ = fetched_;
  fetchedNew_ = false;
  return true;
}

double HttpRemoteConfig::GetDouble(std::string_view name) const {
  if (auto it = active_.find(name); it != active_.end()) return it->second;
  if (auto it = defaults_.find(name); it != defaults_.end()) return it->second;
  return 0;
}

}  // namespace vorlix
