#include "services/OnDemandLocalBackend.h"

#include "platform/core/Log.h"
#include "platform/net/HttpClient.h"
#include "platform/net/LoopbackDoor.h"

namespace vorlix {

std::shared_ptr<OnDemandLocalBackend> OnDemandLocalBackend::Open(LocalBackendStarter starter,
                                                                 LocalBackendOptions options, Log& log,
                                                                 std::string& error) {
  std::unique_ptr<LoopbackDoor> door = LoopbackDoor::Open(error);
  if (!door) return nullptr;
  return std::shared_ptr<OnDemandLocalBackend>(
      new OnDemandLocalBackend(starter, std::move(options), log, std::move(door)));
}

OnDemandLocalBackend::OnDemandLocalBackend(LocalBackendStarter starter, LocalBackendOptions options, Log& log,
                                           std::unique_ptr<LoopbackDoor> door)
    : starter_(starter), options_(std::move(options)), log_(log), door_(std::move(door)) {}

// The server stops before the door closes, so its port and the door's are never both free.
OnDemandLocalBackend::~OnDemandLocalBackend() {
  server_.reset();
  door_.reset();
}

std::string OnDemandLocalBackend::BaseUrl() const {
  return door_->BaseUrl();
}

bool OnDemandLocalBackend::Tried() const {
  std::lock_guard lock(mutex_);
  return tried_;
}

std::string OnDemandLocalBackend::Start() {
  std::lock_guard lock(mutex_);
  if (tried_) return serverUrl_;
  tried_ = true;
  std::string error;
  server_ = starter_(options_, error);
  if (!server_) {
    log_.Warn("online: the local server did not start: {}", error);
    door_->Refuse();
    return {};
  }
  serverUrl_ = server_->BaseUrl();
  log_.Info("online: local server at {}", serverUrl_);
  return serverUrl_;
}

bool OnDemandLocalBackend::ApproveDeviceCode(const std::string& userCode, const std::string& name,
                                             const std::string& country) {
  if (Start().empty()) return false;
  return server_->ApproveDeviceCode(userCode, name, country);
}

namespace {

class LocalBackendRoute final : public HttpClient {
 public:
  LocalBackendRoute(std::unique_ptr<HttpClient> http, std::shared_ptr<OnDemandLocalBackend> local)
      : http_(std::move(http)), local_(std::move(local)), door_(local_->BaseUrl()) {}

  RequestId PostForm(const void* owner, std::string url, FormFields fields, Callback done) override {
    return http_->PostForm(owner, Route(std::move(url)), std::move(fields), std::move(done));
  }
  RequestId GetText(const void* owner, std::string url, Callback done) override {
    return http_->GetText(owner, Route(std::move(url)), std::move(done));
  }
  RequestId PostFormWithHeaders(const void* owner, std::string url, FormFields fields, HttpHeaders headers,
                                Callback done) override {
    return http_->PostFormWithHeaders(owner, Route(std::move(url)), std::move(fields), std::move(headers),
                                      std::move(done));
  }
  RequestId GetTextWithHeaders(const void* owner, std::string url, HttpHeaders headers,
                               Callback done) override {
    return http_->GetTextWithHeaders(owner, Route(std::move(url)), std::move(headers), std::move(done));
  }
  RequestId GetImage(const void* owner, std::string url, ImageCallback done) override {
    return http_->GetImage(owner, Route(std::move(url)), std::move(done));
  }
  void CancelOwner(const void* owner) override { http_->CancelOwner(owner); }
  void Cancel(RequestId id) override { http_->Cancel(id); }
  void Poll() override { http_->Poll(); }
  int Pending() const override { return http_->Pending(); }

 private:
  /// The URL a request to the door's address goes to: the door for the probe page while the server
  /// has not been started, else the server (started now). A server that did not start leaves the
  /// URL on the door, which then answers nothing: the request fails as on a dead network.
  std::string Route(std::string url) {
    if (url.compare(0, door_.size(), door_) != 0) return url;
    const std::string_view rest = std::string_view(url).substr(door_.size());
    if (!rest.empty() && rest.front() != '/' && rest.front() != '?') return url;  // another port
    const std::string_view probe = LoopbackDoor::kProbePath;
    const bool isProbe = rest.substr(0, probe.size()) == probe &&
                         (rest.size() == probe.size() || rest[probe.size()] == '?');
    if (isProbe && !local_->Tried()) return url;
    const std::string server = local_->Start();
    if (server.empty()) return url;
    return server + std::string(rest);
  }

  std::unique_ptr<HttpClient> http_;
  std::shared_ptr<OnDemandLocalBackend> local_;
  std::string door_;
};

}  // namespace

std::unique_ptr<HttpClient> RouteToLocalBackend(std::unique_ptr<HttpClient> http,
                                                std::shared_ptr<OnDemandLocalBackend> local) {
  if (!local) return http;
  return std::make_unique<LocalBackendRoute>(std::move(http), std::move(local));
}

}  // namespace vorlix
