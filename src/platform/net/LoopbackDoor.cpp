/*
 * Answers HTTP requests on a loopback port from one background thread, and offers a small client
 * that asks such a port for its probe page. The door takes connections one at a time: Serve
 * accepts, Answer reads the head and replies, and the socket is closed, which tells the client the
 * reply is complete. Only two atomic flags pass from other threads to that loop. The client
 * connects and sends in its constructor, then its owner calls Poll until it returns true.
 */
#include "platform/net/LoopbackDoor.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace vorlix {
namespace {

// Content-Length must equal the body's byte count: {"status":"ok"} is 15 characters.
constexpr char kProbeAnswer[] =
    "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 15\r\nConnection: close\r\n\r\n"
    "{\"status\":\"ok\"}";
constexpr char kNotFound[] = "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";

// Loops because send may take only part of the data. MSG_NOSIGNAL turns a write to a closed peer
// into an error instead of a SIGPIPE that would end the process. Failures are not reported;
// DoorProbe learns of them from its later recv.
void SendAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t sent = send(fd, data, size, MSG_NOSIGNAL);
    if (sent <= 0) {
      if (sent < 0 && errno == EINTR) continue;
      return;
    }
    data += sent;
    size -= static_cast<std::size_t>(sent);
  }
}

}  // namespace

std::unique_ptr<LoopbackDoor> LoopbackDoor::Open(std::string& error) {
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) {
    error = std::string("no socket: ") + std::strerror(errno);
    return nullptr;
  }
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the system pick a free port; getsockname below writes the chosen one back into
  // address.
  address.sin_port = 0;
  socklen_t length = sizeof address;
  if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(fd, 16) != 0 ||
      getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    error = std::string("cannot listen on 127.0.0.1: ") + std::strerror(errno);
    close(fd);
    return nullptr;
  }
  return std::unique_ptr<LoopbackDoor>(new LoopbackDoor(fd, ntohs(address.sin_port)));
}

LoopbackDoor::LoopbackDoor(int fd, int port) : fd_(fd), port_(port) {
  thread_ = std::thread([this] { Serve(); });
}

LoopbackDoor::~LoopbackDoor() {
  // The flag goes up before the shutdown, so the woken loop sees it. The descriptor is closed only
  // after the join, or its number could be reused while the thread still accepts on it.
  closing_.store(true);
  shutdown(fd_, SHUT_RDWR);  // wakes the accept below
  thread_.join();
  close(fd_);
}

std::string LoopbackDoor::BaseUrl() const {
  return "http://127.0.0.1:" + std::to_string(port_);
}

void LoopbackDoor::Serve() {
  while (!closing_.load()) {
    const int client = accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (client < 0) {
      if (errno == EINTR || errno == ECONNABORTED) continue;
      if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM) {
        // Out of descriptors for a moment: the connection waits in the queue.
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        continue;
      }
      return;  // the door was shut
    }
    if (!refusing_.load()) Answer(client);
    close(client);
  }
}

void LoopbackDoor::Answer(int client) {
  // A client that sends nothing holds the door for a second at most.
  timeval wait{1, 0};
  setsockopt(client, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
  setsockopt(client, SOL_SOCKET, SO_SNDTIMEO, &wait, sizeof wait);
  char head[2048];
  std::size_t got = 0;
  // Read the request's head (its body, if any, is not wanted).
  while (got < sizeof head - 1) {
    const ssize_t n = recv(client, head + got, sizeof head - 1 - got, 0);
    if (n <= 0) {
      if (n < 0 && errno == EINTR) continue;
      break;
    }
    got += static_cast<std::size_t>(n);
    head[got] = '\0';
    // Searching from the start each time also finds a blank line split between two reads.
    if (std::strstr(head, "\r\n\r\n")) break;
  }
  // Needed when nothing arrived: head is otherwise uninitialised for the comparisons below.
  head[got] = '\0';
  // The closing space or question mark ends the path, so "/healthzz" gets 404. The path must match
  // kProbePath, which DoorProbe requests.
  static constexpr char kProbe[] = "GET /healthz ";
  static constexpr char kProbeQuery[] = "GET /healthz?";
  const bool probe = std::strncmp(head, kProbe, sizeof kProbe - 1) == 0 ||
                     std::strncmp(head, kProbeQuery, sizeof kProbeQuery - 1) == 0;
  if (probe)
    SendAll(client, kProbeAnswer, sizeof kProbeAnswer - 1);
  else if (got > 0)
    SendAll(client, kNotFound, sizeof kNotFound - 1);
}

namespace {
constexpr auto kProbeWait = std::chrono::seconds(10);  // as long as the HTTP client waits to connect
}  // namespace

DoorProbe::DoorProbe(int port) : deadline_(std::chrono::steady_clock::now() + kProbeWait) {
  fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd_ < 0) {
    error_ = std::string("no socket: ") + std::strerror(errno);
    return;
  }
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  // On the loopback the connection is made, or refused, at once.
  if (connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    error_ = "Couldn't connect to server: " + std::string(std::strerror(errno));
    return;
  }
  const std::string request = std::string("GET ") + LoopbackDoor::kProbePath +
                              " HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port) +
                              "\r\nConnection: close\r\n\r\n";
  SendAll(fd_, request.data(), request.size());
  // Switched only now, so connect and send above may block while Poll's recv returns at once.
  fcntl(fd_, F_SETFL, fcntl(fd_, F_GETFL) | O_NONBLOCK);
}

DoorProbe::~DoorProbe() {
  if (fd_ >= 0) close(fd_);
}

bool DoorProbe::Poll(int& status, std::string& error) {
  status = 0;
  if (error_.empty()) {
    char buffer[512];
    for (;;) {
      const ssize_t n = recv(fd_, buffer, sizeof buffer, 0);
      if (n > 0) {
        // The size is checked before appending, so the answer can reach 4095 + 512 = 4607 bytes.
        // Later bytes are read and dropped, to get to the close.
        if (answer_.size() < 4096) answer_.append(buffer, static_cast<std::size_t>(n));
        continue;
      }
      if (n < 0 && errno == EINTR) continue;
      if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
        if (std::chrono::steady_clock::now() < deadline_) return false;
        error_ = "the probe page did not answer";
        break;
      }
      if (n < 0) error_ = std::string("Recv failure: ") + std::strerror(errno);
      break;  // the door closed the connection: the answer is complete
    }
  }
  // "HTTP/1.1 200 OK": any status line is an answer.
  if (error_.empty()) {
    // "HTTP/1.1 200" is 12 characters with the code at index 9, where atoi reads 200 and stops at
    // the next space.
    if (answer_.rfind("HTTP/1.", 0) == 0 && answer_.size() >= 12) status = std::atoi(answer_.c_str() + 9);
    if (status <= 0) error_ = "Empty reply from server";
  }
  error = error_;
  return true;
}

}  // namespace vorlix
