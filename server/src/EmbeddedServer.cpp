#include "vorlix_server/EmbeddedServer.h"

#include <thread>

#include "Crypto.h"
#include "Handlers.h"
#include "Server.h"

namespace vorlix::server {
namespace {

class RunningServer final : public EmbeddedServer {
 public:
  explicit RunningServer(std::unique_ptr<Server> server) : server_(std::move(server)) {
    thread_ = std::thread([this] { server_->Run(); });
    server_->WaitUntilReady();
  }
  ~RunningServer() override {
    server_->Stop();
    thread_.join();
  }

  int Port() const override { return server_->Port(); }
  std::string BaseUrl() const override { return server_->BaseUrl(); }

  bool ApproveDeviceCode(const std::string& userCode, const std::string& playerName,
                         const std::string& country) override {
    Backend& backend = server_->backend();
    if (!NameProblem(playerName).empty()) return false;
    auto player = backend.storage->FindPlayerByName(playerName);
    if (!player) {
      Player created;
      created.id = Backend::NewPlayerId();
      created.name = playerName;
      created.country = country;
      created.created = Backend::NowMicros();
      // No password: this player signs in only through scripted approvals.
      if (!backend.storage->CreatePlayer(created, "")) return false;
      backend.Refresh(created.id);
      player = created;
    }
    return DecideDeviceCode(backend, userCode, player->id, true);
  }

 private:
  std::unique_ptr<Server> server_;
  std::thread thread_;
};

}  // namespace

std::unique_ptr<EmbeddedServer> EmbeddedServer::Start(const EmbeddedOptions& options, std::string* error) {
  ServerOptions serverOptions;
  serverOptions.database = options.database;
  serverOptions.listenHost = options.listenHost;
  serverOptions.port = options.port;
  serverOptions.threads = options.threads;
  if (!options.contentDir.empty()) serverOptions.contentDir = options.contentDir;
  std::string message;
  Server::Failure failure;
  auto server = Server::Create(serverOptions, &message, &failure);
  if (!server) {
    if (error) *error = message;
    return nullptr;
  }
  return std::make_unique<RunningServer>(std::move(server));
}

}  // namespace vorlix::server
