#pragma once
// Whether the device can reach the internet, as the menus ask before online features. Current() never
// blocks: it answers from the last probe; probes go out through the HTTP client and answer on the main
// thread from Poll().
#include <functional>
#include <memory>
#include <string>

namespace vorlix {

class HttpClient;
class Log;

class Reachability {
 public:
  enum class Status { NotReachable, ReachableViaNetwork };
  using ProbeCallback = std::function<void(Status)>;

  virtual ~Reachability() = default;

  /// The status as last seen; never blocks. May start a background probe when the last one is stale.
  virtual Status Current() = 0;
  /// Starts a probe, or joins the one running; `done` gets its result from a later Poll().
  virtual void Probe(const void* owner, ProbeCallback done) = 0;
  /// Drops the waiting probe callbacks of `owner`; they are never called.
  virtual void CancelOwner(const void* owner) = 0;
  /// Calls the callbacks of finished probes; call once per frame after the HTTP client's Poll().
  virtual void Poll() = 0;
};

/// Settings of the desktop reachability service.
struct ReachabilityOptions {
  std::string probeUrl;   // a page that answers quickly; empty means the network is taken as reachable
  long maxAgeMs = 10000;  // Current() probes again in the background once its result is this old
};

/// The desktop service: a GET of `options.probeUrl` through `http` (which must outlive it); any HTTP answer
/// counts as reachable, a transport failure as not. Reports NotReachable until the first probe answers.
std::unique_ptr<Reachability> MakeDesktopReachability(HttpClient& http, Log& log,
                                                      ReachabilityOptions options);

}  // namespace vorlix
