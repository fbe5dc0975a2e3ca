#pragma once
// The built-in server, started when the game first needs it rather than as the game starts: until
// then a door on its port (platform/net/LoopbackDoor.h) answers the internet check, and the requests
// of the game reach the server through a routing client (RouteToLocalBackend) that starts it on the
// first request that is not the check. A game that never goes online never loads the server.
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "services/LocalBackend.h"

namespace vorlix {

class HttpClient;
class Log;
class LoopbackDoor;

class OnDemandLocalBackend final : public LocalBackend {
 public:
  /// Opens the door; nullptr (with the reason in `error`) when no loopback port can be had.
  static std::shared_ptr<OnDemandLocalBackend> Open(LocalBackendStarter starter, LocalBackendOptions options,
                                                    Log& log, std::string& error);
  ~OnDemandLocalBackend() override;

  /// The door's address, the game's backend address for the whole run: scheme://127.0.0.1:port.
  std::string BaseUrl() const override;
  /// Starts the server first when it has not been started.
  bool ApproveDeviceCode(const std::string& userCode, const std::string& name,
                         const std::string& country) override;

  /// Starts the server once (later calls return at once); the running server's address, or empty
  /// when it did not start (logged once, and from then on the door lets nothing through, so the
  /// internet check says what the player can do: nothing online). `log` must be alive when it starts.
  std::string Start();
  /// Whether the server has been started (or tried to).
  bool Tried() const;

 private:
  OnDemandLocalBackend(LocalBackendStarter starter, LocalBackendOptions options, Log& log,
                       std::unique_ptr<LoopbackDoor> door);

  LocalBackendStarter starter_;
  LocalBackendOptions options_;
  Log& log_;
  std::unique_ptr<LoopbackDoor> door_;
  mutable std::mutex mutex_;
  bool tried_ = false;
  std::unique_ptr<LocalBackend> server_;
  std::string serverUrl_;
};

/// Makes the client that carries requests beyond the door (the HTTP client of the game).
using HttpClientMaker = std::function<std::unique_ptr<HttpClient>()>;

/// A client that sends every request through a client made by `makeHttp` at the first request that
/// needs it, those to `local`'s address to the running server (started on the first one that is not
/// the door's probe page). The probe page is asked of the door itself, without that client, until
/// the server runs, then of the server. With no `local`, the client made at once.
std::unique_ptr<HttpClient> RouteToLocalBackend(const HttpClientMaker& makeHttp,
                                                std::shared_ptr<OnDemandLocalBackend> local);

}  // namespace vorlix
