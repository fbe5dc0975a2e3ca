#pragma once
// A listening port on 127.0.0.1 that stands in for a local server not started yet: it answers the
// server's probe page itself, so the internet check can be made without the server, and holds the
// port for the game's whole run. Its one thread allocates nothing (so it makes no heap of its own).
#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>

namespace vorlix {

class LoopbackDoor {
 public:
  /// Listens on a free port of 127.0.0.1; nullptr (and the reason in `error`) when it cannot.
  static std::unique_ptr<LoopbackDoor> Open(std::string& error);
  ~LoopbackDoor();
  LoopbackDoor(const LoopbackDoor&) = delete;
  LoopbackDoor& operator=(const LoopbackDoor&) = delete;

  /// "http://127.0.0.1:PORT", no trailing slash.
  std::string BaseUrl() const;
  int Port() const { return port_; }
  /// From now on every connection is closed without an answer, so a probe through the door fails
  /// as on a network that carries nothing.
  void Refuse() { refusing_.store(true); }

  /// The path the door answers with 200 and {"status":"ok"}; any other path gets 404.
  static constexpr const char* kProbePath = "/healthz";

 private:
  LoopbackDoor(int fd, int port);
  void Serve();
  void Answer(int client);

  int fd_;
  int port_;
  std::atomic<bool> refusing_{false};
  std::atomic<bool> closing_{false};
  std::thread thread_;
};

/// A GET of a door's probe page over the loopback, made without the HTTP client (so a game that
/// goes no further than the internet check never loads its libraries). The answer is read from
/// Poll(), never waited for.
class DoorProbe {
 public:
  /// Connects to 127.0.0.1:`port` and sends the request; a failure is the answer of the first Poll.
  explicit DoorProbe(int port);
  ~DoorProbe();
  DoorProbe(const DoorProbe&) = delete;
  DoorProbe& operator=(const DoorProbe&) = delete;

  /// True once the answer is in: the HTTP status (0 when none came) and, when none came, why.
  bool Poll(int& status, std::string& error);

 private:
  int fd_ = -1;
  std::string error_;
  std::string answer_;
  std::chrono::steady_clock::time_point deadline_;
};

}  // namespace vorlix
