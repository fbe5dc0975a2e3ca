#pragma once
// Puts the online services into an engine context: where the backend is (the configured backend_url or
// a local server started in-process), the HTTP client, the social login (the device-grant sign-in with
// its token file) and the login client that posts online results.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace vorlix {

class Engine;
class HttpClient;
class Log;
class LocalBackend;
class OnDemandLocalBackend;
class DeviceGrantLogin;
class ScriptedSocialLogin;
struct GameConfig;

/// The file in the data folder that keeps the sign-in token (mode 0600).
inline constexpr const char* kSocialTokenFile = "social_token.json";
/// The local server's SQLite file in the data folder.
inline constexpr const char* kLocalBackendFile = "backend.sqlite";

/// Where the backend is for this run.
struct ResolvedBackend {
  std::string baseUrl;                  ///< empty: no backend, the online features stay quiet
  std::shared_ptr<LocalBackend> local;  ///< the in-process server, when there is one
  /// The same server when it starts at the first online request (the requests must then go through
  /// RouteRequests); null when it was started at once or there is none.
  std::shared_ptr<OnDemandLocalBackend> onDemand;
};

/// The configured backend_url (its script path, if given, and trailing slashes removed); when none is set,
/// the local server of the registered starter with its file in `dataDir`, started at the first online
/// request (or at once when no loopback port can be held for it); else none (logged).
ResolvedBackend ResolveBackend(const GameConfig& config, const std::filesystem::path& dataDir, Log& log);
/// The client the game's requests go through: one made by `makeHttp` now, or, for a server started on
/// first use, a client that starts it and sends it its requests, and makes that one only for the
/// first request beyond the internet check (which the server's door answers).
std::unique_ptr<HttpClient> RouteRequests(const std::function<std::unique_ptr<HttpClient>()>& makeHttp,
                                          const ResolvedBackend& backend);
/// The probe page: probe_url when set, else `baseUrl` + "/healthz" (empty when there is no backend).
std::string ProbeUrlFor(const GameConfig& config, const std::string& baseUrl);

struct OnlineServices {
  std::shared_ptr<DeviceGrantLogin> login;  ///< the desktop sign-in (for the sign-in popup)
  std::shared_ptr<LocalBackend> local;
};

/// Provides `http` (which must outlive the engine's services), the backend endpoint, the device-grant
/// social login and the online score poster to `engine`.
OnlineServices ProvideOnlineServices(Engine& engine, HttpClient& http, ResolvedBackend backend);
/// Provides `http`, an endpoint on `baseUrl` and `social` (the scripted twin) to `engine`, as tests do.
void ProvideHeadlessOnlineServices(Engine& engine, HttpClient& http, const std::string& baseUrl,
                                   std::shared_ptr<ScriptedSocialLogin> social);

}  // namespace vorlix
