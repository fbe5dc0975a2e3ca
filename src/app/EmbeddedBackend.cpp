// The game's own backend server, started inside the game on 127.0.0.1 when no backend_url is
// configured, so sign-in, the online mode and the ranking work on a machine with nothing set up.
// Only the game program uses the server: this file is built with the server library into the game
// program, or into the module the game program loads when it first starts a server (see
// app/lean/EmbeddedBackendModule.cpp), never into the game library.
#include "app/EmbeddedBackend.h"

#include <spdlog/spdlog.h>

#include "vorlix_server/EmbeddedServer.h"

namespace vorlix {
namespace {

class EmbeddedBackend final : public LocalBackend {
 public:
  explicit EmbeddedBackend(std::unique_ptr<server::EmbeddedServer> server) : server_(std::move(server)) {}
  std::string BaseUrl() const override { return server_->BaseUrl(); }
  bool ApproveDeviceCode(const std::string& userCode, const std::string& name,
                         const std::string& country) override {
    return server_->ApproveDeviceCode(userCode, name, country);
  }

 private:
  std::unique_ptr<server::EmbeddedServer> server_;
};

}  // namespace

std::unique_ptr<LocalBackend> StartEmbeddedBackend(const LocalBackendOptions& options,
                                                   const std::filesystem::path& contentDir,
                                                   std::string& error) {
  server::EmbeddedOptions o;
  o.database = "sqlite:" + options.databaseFile.string();
  o.listenHost = "127.0.0.1";
  o.port = 0;
  // The game's HTTP client keeps a connection open per request in flight (the board, an avatar,
  // the opponent and a post can overlap), and each open connection holds one server thread.
  o.threads = 4;
  o.contentDir = contentDir.string();
  // The server's own log speaks on the terminal; inside the game only its problems should.
  spdlog::default_logger()->set_level(spdlog::level::warn);
  std::string why;
  auto running = server::EmbeddedServer::Start(o, &why);
  if (!running) {
    error = why;
    return nullptr;
  }
  return std::make_unique<EmbeddedBackend>(std::move(running));
}

}  // namespace vorlix

extern "C" vorlix::LocalBackend* vorlix_start_embedded_backend(const vorlix::LocalBackendOptions* options,
                                                               const std::filesystem::path* contentDir,
                                                               std::string* error) {
  return vorlix::StartEmbeddedBackend(*options, *contentDir, *error).release();
}
