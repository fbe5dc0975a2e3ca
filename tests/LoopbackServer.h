#pragma once
// A real HTTP server on 127.0.0.1 for the network tests: register handlers on `server`, then Start().
#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <string_view>
#include <thread>
#include <utility>

namespace vorlix::testing {

template <typename ServerType>
class BasicLoopbackServer {
 public:
  template <typename... Args>
  explicit BasicLoopbackServer(Args&&... args) : server(std::forward<Args>(args)...) {}
  BasicLoopbackServer(const BasicLoopbackServer&) = delete;
  BasicLoopbackServer& operator=(const BasicLoopbackServer&) = delete;
  ~BasicLoopbackServer() {
    server.stop();
    if (thread_.joinable()) thread_.join();
  }

  /// Binds a free loopback port and serves from a thread; returns false when it could not.
  bool Start() {
    port_ = server.bind_to_any_port("127.0.0.1");
    if (port_ <= 0) return false;
    thread_ = std::thread([this] { server.listen_after_bind(); });
    for (int i = 0; i < 500 && !server.is_running(); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    return server.is_running();
  }

  /// The URL of `path` on this server, with `scheme`.
  std::string Url(std::string_view path, std::string_view scheme = "http") const {
    return std::string(scheme) + "://127.0.0.1:" + std::to_string(port_) + std::string(path);
  }

  ServerType server;

 private:
  int port_ = 0;
  std::thread thread_;
};

using LoopbackServer = BasicLoopbackServer<httplib::Server>;

/// A loopback port that nothing listens on (bound once by the system's choice, then released).
inline int ClosedLoopbackPort() {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof addr;
  int port = 0;
  if (fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) == 0)
    port = ntohs(addr.sin_port);
  if (fd >= 0) ::close(fd);
  return port;
}

/// Polls `poll` until `done()` holds, sleeping a little between rounds; false if it never did.
template <typename PollFn, typename Done>
bool PollUntil(PollFn&& poll, Done&& done, int rounds = 3000) {
  for (int i = 0; i < rounds; ++i) {
    poll();
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return false;
}

}  // namespace vorlix::testing
