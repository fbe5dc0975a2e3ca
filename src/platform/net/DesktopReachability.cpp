// The desktop reachability service: a probe page fetched through the HTTP client, its result cached.
#include <algorithm>
#include <chrono>
#include <vector>

#include "platform/core/Log.h"
#include "platform/net/HttpClient.h"
#include "platform/net/Reachability.h"

namespace vorlix {
namespace {

class DesktopReachability final : public Reachability {
 public:
  DesktopReachability(HttpClient& http, Log& log, ReachabilityOptions options)
      : http_(http), log_(log), options_(std::move(options)) {
    if (options_.probeUrl.empty()) {
      log_.Info("reachability: no probe URL configured; the network is taken as reachable");
      status_ = Status::ReachableViaNetwork;
    } else {
      StartProbe();
    }
  }
  ~DesktopReachability() override { http_.CancelOwner(this); }

  Status Current() override {
    if (!options_.probeUrl.empty() && !probing_ &&
        std::chrono::steady_clock::now() - lastResult_ >= std::chrono::milliseconds(options_.maxAgeMs))
      StartProbe();
    return status_;
  }

  void Probe(const void* owner, ProbeCallback done) override {
    // Without a probe page there is nothing to wait for: the answer goes out on the next Poll.
    bool ready = options_.probeUrl.empty();
    waiting_.push_back(Waiter{owner, std::move(done), ready});
    if (!ready && !probing_) StartProbe();
  }

  void CancelOwner(const void* owner) override {
    std::erase_if(waiting_, [owner](const Waiter& w) { return w.owner == owner; });
  }

  void Poll() override {
    // One ready waiter at a time, so a callback that cancels or adds waiters leaves the list consistent.
    for (;;) {
      auto it = std::find_if(waiting_.begin(), waiting_.end(), [](const Waiter& w) { return w.ready; });
      if (it == waiting_.end()) return;
      ProbeCallback done = std::move(it->done);
      waiting_.erase(it);
      if (done) done(status_);
    }
  }

 private:
  struct Waiter {
    const void* owner;
    ProbeCallback done;
    bool ready;
  };

  void StartProbe() {
    probing_ = true;
    http_.GetText(this, options_.probeUrl, [this](const HttpResponse& response) { OnProbeDone(response); });
  }

  void OnProbeDone(const HttpResponse& response) {
    probing_ = false;
    lastResult_ = std::chrono::steady_clock::now();
    // Any answer, even an error page, proves the network carries traffic.
    Status seen = response.error.empty() ? Status::ReachableViaNetwork : Status::NotReachable;
    if (seen != status_ || !probedOnce_) {
      if (seen == Status::ReachableViaNetwork)
        log_.Info("reachability: network reachable");
      else
        log_.Info("reachability: network not reachable: {}", response.error);
    }
    probedOnce_ = true;
    status_ = seen;
    for (Waiter& w : waiting_) w.ready = true;
  }

  HttpClient& http_;
  Log& log_;
  ReachabilityOptions options_;
  Status status_ = Status::NotReachable;
  bool probing_ = false;
  bool probedOnce_ = false;
  std::chrono::steady_clock::time_point lastResult_{};
  std::vector<Waiter> waiting_;
};

}  // namespace

std::unique_ptr<Reachability> MakeDesktopReachability(HttpClient& http, Log& log,
                                                      ReachabilityOptions options) {
  return std::make_unique<DesktopReachability>(http, log, std::move(options));
}

}  // namespace vorlix
