/*
 * Works out where the online backend is for this run and registers what depends on it with the
 * engine. ResolveBackend settles the address, RouteRequests builds the HTTP client to match, and
 * ProvideOnlineServices takes both. A starter for the local server has to be registered before
 * ResolveBackend runs, because the pointer is read there. An empty base address is the shared
 * signal that there is no backend.
 */
#include "services/OnlineSetup.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/net/HttpClient.h"
#include "platform/sdk/DeviceGrantLogin.h"
#include "platform/sdk/SocialLogin.h"
#include "platform/sdk/UrlOpener.h"
#include "services/BackendEndpoint.h"
#include "services/FacebookManager.h"
#include "services/GameConfig.h"
#include "services/LocalBackend.h"
#include "services/OnDemandLocalBackend.h"

namespace vorlix {

namespace {

// Link-time wiring, set once by main() before any engine exists; it holds no game state.
LocalBackendStarter gLocalBackendStarter = nullptr;

void ProvideCommon(Engine& engine, HttpClient& http, const std::string& baseUrl) {
  // The caller owns the client, so this shared pointer gets a deleter that does nothing. A normal
  // one would delete `http` when the last reference goes.
  engine.Provide<HttpClient>(std::shared_ptr<HttpClient>(&http, [](HttpClient*) {}));
  engine.Provide<BackendEndpoint>(std::make_shared<BackendEndpoint>(BackendEndpoint{baseUrl}));
  engine.Provide<OnlineScorePoster>(std::make_shared<FacebookScorePoster>(engine));
}

}  // namespace

void RegisterLocalBackend(LocalBackendStarter starter) {
  gLocalBackendStarter = starter;
}
LocalBackendStarter RegisteredLocalBackend() {
  return gLocalBackendStarter;
}

ResolvedBackend ResolveBackend(const GameConfig& config, const std::filesystem::path& dataDir, Log& log) {
  ResolvedBackend out;
  std::string url = config.backendUrl;
  if (!url.empty()) {
    const std::string script = BackendEndpoint::kScriptPath;
    // The length test comes first because the subtraction is unsigned and would wrap for an
    // address shorter than the script path. Slashes are cut after the script path, so one left in
    // front of it goes too, and ProbeUrlFor can append "/healthz" without doubling it.
    if (url.size() >= script.size() && url.compare(url.size() - script.size(), script.size(), script) == 0)
      url.resize(url.size() - script.size());
    while (!url.empty() && url.back() == '/') url.pop_back();
    out.baseUrl = url;
    log.Info("online: backend {}", UrlForLog(url));
    return out;
  }
  if (!gLocalBackendStarter) {
    log.Info("online: no backend_url is set and no local server is built in; online features are off");
    return out;
  }
  LocalBackendOptions options;
  if (!dataDir.empty()) options.databaseFile = dataDir / kLocalBackendFile;
  std::string error;
  // A fight or a menu played offline needs no server: it starts when the first online request is made,
  // and a door on its port answers the internet check until then.
  if (auto onDemand = OnDemandLocalBackend::Open(gLocalBackendStarter, options, log, error)) {
    // `local` takes its copy before the move empties `onDemand`, so both members share one server.
    // The log line reads out.baseUrl for the same reason.
    out.baseUrl = onDemand->BaseUrl();
    out.local = onDemand;
    out.onDemand = std::move(onDemand);
    log.Info("online: local server at {} once the game goes online", out.baseUrl);
    return out;
  }
  log.Info("online: no port can be held for the local server ({}); it starts now", error);
  // Drops the text of the failed Open, so the warning below can only carry what the starter itself
  // reports.
  error.clear();
  std::unique_ptr<LocalBackend> local = gLocalBackendStarter(options, error);
  if (!local) {
    log.Warn("online: the local server did not start: {}", error);
    return out;
  }
  out.baseUrl = local->BaseUrl();
  out.local = std::move(local);
  log.Info("online: local server at {}", out.baseUrl);
  return out;
}

std::unique_ptr<HttpClient> RouteRequests(const std::function<std::unique_ptr<HttpClient>()>& makeHttp,
                                          const ResolvedBackend& backend) {
  return RouteToLocalBackend(makeHttp, backend.onDemand);
}

std::string ProbeUrlFor(const GameConfig& config, const std::string& baseUrl) {
  if (!config.probeUrl.empty()) return config.probeUrl;
  return baseUrl.empty() ? std::string() : baseUrl + "/healthz";
}

OnlineServices ProvideOnlineServices(Engine& engine, HttpClient& http, ResolvedBackend backend) {
  ProvideCommon(engine, http, backend.baseUrl);
  OnlineServices out;
  out.local = backend.local;
  if (backend.local) engine.Provide<LocalBackend>(backend.local);
  DeviceGrantOptions options;
  options.baseUrl = backend.baseUrl;
  const auto& dataDir = engine.config().dataDir;
  if (!dataDir.empty()) options.tokenFile = dataDir / kSocialTokenFile;
  Engine* e = &engine;
  // The opener is looked up at each call, so a page is simply not opened when none is registered.
  // The lambda holds a plain engine pointer, so the engine must still exist whenever the login
  // calls it.
  auto openPage = [e](const std::string& url) {
    if (auto* opener = e->Find<UrlOpener>()) opener->Open(url);
  };
  out.login = std::make_shared<DeviceGrantLogin>(http, openPage, engine.log(), options);
  // One login object goes in under two types, so lookups by the interface and by the concrete
  // class reach the same sign-in state.
  engine.Provide<SocialLogin>(out.login);
  engine.Provide<DeviceGrantLogin>(out.login);
  return out;
}

void ProvideHeadlessOnlineServices(Engine& engine, HttpClient& http, const std::string& baseUrl,
                                   std::shared_ptr<ScriptedSocialLogin> social) {
  ProvideCommon(engine, http, baseUrl);
  engine.Provide<SocialLogin>(std::move(social));
}

}  // namespace vorlix
