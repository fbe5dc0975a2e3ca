#pragma once
// A backend server that runs inside another program (the game, a test) on background threads.
#include <memory>
#include <string>

namespace vorlix::server {

struct EmbeddedOptions {
  std::string database;  // "sqlite:PATH" or "postgresql://..."
  std::string listenHost = "127.0.0.1";
  int port = 0;  // 0 picks a free port
  int threads = 2;
  std::string contentDir;  // where roster.json is; empty: the game's content folder of this build
};

class EmbeddedServer {
 public:
  /// Opens the database, binds and serves on background threads; nullptr with *error set on failure.
  static std::unique_ptr<EmbeddedServer> Start(const EmbeddedOptions& options, std::string* error);
  virtual ~EmbeddedServer() = default;  // the concrete server stops and joins in its destructor
  virtual int Port() const = 0;
  virtual std::string BaseUrl() const = 0;  // "http://127.0.0.1:PORT"
  /// Approves a pending device code as a (new or existing) player of that name, for scripted sign-ins in
  /// tests and demos.
  virtual bool ApproveDeviceCode(const std::string& userCode, const std::string& playerName,
                                 const std::string& country) = 0;
};

}  // namespace vorlix::server
