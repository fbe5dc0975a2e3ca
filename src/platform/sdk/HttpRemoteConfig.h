#pragma once
// The desktop remote configuration SDK: a fetch GETs a JSON object of numbers (for this game
// {"force_ads": 1, "adsCount": 2, "ios": 0}) from a configured URL, http(s) or file://, through the
// HTTP client. It reports the fetch the way the real service does: pending while in flight, success
// with its time, or failure because of throttling (HTTP 429, until an end time) or an error.
#include <map>
#include <memory>
#include <string>

#include "platform/net/HttpClient.h"
#include "platform/sdk/RemoteConfigSdk.h"

namespace vorlix {

class Clock;
class Log;

class HttpRemoteConfig final : public RemoteConfigSdk {
 public:
  /// Fetches from `url` ("" means none is configured: every fetch fails). `http` is polled by its owner.
  HttpRemoteConfig(HttpClient& http, std::string url, const Clock& clock, Log& log);
  ~HttpRemoteConfig() override;
  HttpRemoteConfig(const HttpRemoteConfig&) = delete;
  HttpRemoteConfig& operator=(const HttpRemoteConfig&) = delete;

  /// Always available; answers at once.
  void CheckDependencies(DependencyCallback done) override;
  void SetDefaults(const RemoteDefaults& defaults) override;
  /// A fetch asked while another is in flight completes at once with the status still pending; one
  /// asked while throttled fails at once as throttled.
  void Fetch(double cacheSeconds, FetchCallback done) override;
  RemoteConfigInfo Info() const override { return info_; }
  bool Activate() override;
  double GetDouble(std::string_view name) const override;

  /// Abandons the fetch in flight; its completion reports a canceled task.
  void Cancel();
  /// Seconds a throttled service waits when the server names no time.
  static constexpr int kDefaultThrottleSeconds = 60;

 private:
  void OnResponse(const HttpResponse& response);
  void Finish(FetchTask task);
  void Fail(FetchFailureReason reason, bool faulted);

  HttpClient& http_;
  std::string url_;
  const Clock& clock_;
  Log& log_;
  RemoteConfigInfo info_;
  std::map<std::string, double, std::less<>> defaults_;
  std::map<std::string, double, std::less<>> fetched_;
  std::map<std::string, double, std::less<>> active_;
  bool fetchedNew_ = false;
  bool everFetched_ = false;
  RequestId inFlight_ = 0;
  FetchCallback waiting_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace vorlix
