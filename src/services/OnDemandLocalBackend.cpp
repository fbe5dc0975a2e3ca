#include "services/OnDemandLocalBackend.h"

#include <cstdlib>
#include <optional>
#include <string_view>
#include <vector>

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

/// Ids of the probes the route makes itself, apart from those of the client it makes.
constexpr RequestId kDoorIds = RequestId{1} << 62;

class LocalBackendRoute final : public HttpClient {
 public:
  LocalBackendRoute(HttpClientMaker makeHttp, std::shared_ptr<OnDemandLocalBackend> local)
      : makeHttp_(std::move(makeHttp)), local_(std::move(local)), door_(local_->BaseUrl()) {}

  RequestId PostForm(const void* owner, std::string url, FormFields fields, Callback done) override {
    url = Route(std::move(url));
    return Http().PostForm(owner, std::move(url), std::move(fields), std::move(done));
  }
  RequestId GetText(const void* owner, std::string url, Callback done) override {
    if (ForTheDoor(url)) {
      doorProbes_.push_back(
          DoorRequest{nextDoorId_, owner, std::make_unique<DoorProbe>(DoorPort()), std::move(done)});
      return nextDoorId_++;
    }
    url = Route(std::move(url));
    return Http().GetText(owner, std::move(url), std::move(done));
  }
  RequestId PostFormWithHeaders(const void* owner, std::string url, FormFields fields, HttpHeaders headers,
                                Callback done) override {
    url = Route(std::move(url));
    return Http().PostFormWithHeaders(owner, std::move(url), std::move(fields), std::move(headers),
                                      std::move(done));
  }
  RequestId GetTextWithHeaders(const void* owner, std::string url, HttpHeaders headers,
                               Callback done) override {
    url = Route(std::move(url));
    return Http().GetTextWithHeaders(owner, std::move(url), std::move(headers), std::move(done));
  }
  RequestId GetImage(const void* owner, std::string url, ImageCallback done) override {
    url = Route(std::move(url));
    return Http().GetImage(owner, std::move(url), std::move(done));
  }
  void CancelOwner(const void* owner) override {
    std::erase_if(doorProbes_, [owner](const DoorRequest& r) { return r.owner == owner; });
    if (http_) http_->CancelOwner(owner);
  }
  void Cancel(RequestId id) override {
    if (id >= kDoorIds) {
      std::erase_if(doorProbes_, [id](const DoorRequest& r) { return r.id == id; });
    } else if (http_) {
      http_->Cancel(id);
    }
  }
  void Poll() override {
    if (http_) http_->Poll();
    // The answered probes leave the list before their callbacks run, which may start or cancel others.
    std::vector<std::pair<Callback, HttpResponse>> answered;
    for (auto it = doorProbes_.begin(); it != doorProbes_.end();) {
      HttpResponse response;
      if (!it->probe->Poll(response.status, response.error)) {
        ++it;
        continue;
      }
      answered.emplace_back(std::move(it->done), std::move(response));
      it = doorProbes_.erase(it);
    }
    for (auto& [done, response] : answered)
      if (done) done(response);
  }
  int Pending() const override {
    return static_cast<int>(doorProbes_.size()) + (http_ ? http_->Pending() : 0);
  }

 private:
  struct DoorRequest {
    RequestId id;
    const void* owner;
    std::unique_ptr<DoorProbe> probe;
    Callback done;
  };

  HttpClient& Http() {
    if (!http_) http_ = makeHttp_();
    return *http_;
  }
  int DoorPort() const { return std::atoi(door_.c_str() + door_.rfind(':') + 1); }

  /// What follows the door's address in `url` ("/path?query"), or nullopt for another address.
  std::optional<std::string_view> AtTheDoor(std::string_view url) const {
    if (url.compare(0, door_.size(), door_) != 0) return std::nullopt;
    const std::string_view rest = url.substr(door_.size());
    if (!rest.empty() && rest.front() != '/' && rest.front() != '?') return std::nullopt;  // another port
    return rest;
  }
  /// Whether `url` is the door's probe page while the server has not been started: the door answers.
  bool ForTheDoor(std::string_view url) const {
    const auto rest = AtTheDoor(url);
    return rest && *rest == LoopbackDoor::kProbePath && !local_->Tried();
  }
  /// The URL a request to the door's address goes to: the server, started now. A server that did
  /// not start leaves the URL on the door, which then answers nothing: the request fails as on a
  /// dead network.
  std::string Route(std::string url) {
    const auto rest = AtTheDoor(url);
    if (!rest) return url;
    const std::string server = local_->Start();
    if (server.empty()) return url;
    return server + std::string(*rest);
  }

  HttpClientMaker makeHttp_;
  std::unique_ptr<HttpClient> http_;  ///< made at the first request beyond the door
  std::shared_ptr<OnDemandLocalBackend> local_;
  std::string door_;
  std::vector<DoorRequest> doorProbes_;
  RequestId nextDoorId_ = kDoorIds;
};

}  // namespace

std::unique_ptr<HttpClient> RouteToLocalBackend(const HttpClientMaker& makeHttp,
                                                std::shared_ptr<OnDemandLocalBackend> local) {
  if (!local) return makeHttp();
  return std::make_unique<LocalBackendRoute>(makeHttp, std::move(local));
}

}  // namespace vorlix
