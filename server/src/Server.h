#pragma once
// One server process: the backend behind an HTTP listener.
#include <memory>
#include <string>

#include "Backend.h"

namespace vorlix::server {

class Server {
 public:
  enum class Failure { None, Database, Content, Listen };

  /// Opens the database, reads the roster and binds the address; nullptr with *error and *failure on failure.
  static std::unique_ptr<Server> Create(const ServerOptions& options, std::string* error, Failure* failure);
  ~Server();

  /// Serves until Stop; call from one thread.
  void Run();
  /// Makes Run return; callable from any thread.
  void Stop();
  /// Blocks until the listener accepts connections.
  void WaitUntilReady();
  int Port() const;
  std::string BaseUrl() const;
  Backend& backend();

 private:
  Server();
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace vorlix::server
