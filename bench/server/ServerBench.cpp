// Load on vorlix-server over loopback: requests per second and latency of get_opponent and
// get_online_new (count 50) with a board of many players, from concurrent keep-alive clients.
//   vorlix_server_bench [--database URL] [--players N] [--clients N] [--seconds S] [--threads N]
#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "Server.h"

using namespace vorlix::server;
using Clock = std::chrono::steady_clock;

namespace {

// An empty database makes main create a scratch SQLite one. The seconds apply to each Load call:
// with the defaults, two calls of 5 s plus 0.5 s of warm-up take about 11 s.
struct Settings {
  std::string database;
  int players = 10000;
  int clients = 8;
  double seconds = 5;
  int threads = 16;
};

// Returns a connected loopback socket, which the caller must close, or -1 with nothing left open.
int Connect(int port) {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  int yes = 1;
  // Without this, Nagle's algorithm could hold small segments back and the wait would show up in
  // the latencies.
  setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

// Reads one whole response; false on a broken connection or a status other than 200.
bool ReadResponse(int fd, std::string& buffer) {
  buffer.clear();
  size_t headerEnd = std::string::npos;
  size_t total = 0;
  char chunk[16384];
  for (;;) {
    if (headerEnd == std::string::npos) {
      headerEnd = buffer.find("\r\n\r\n");
      if (headerEnd != std::string::npos) {
        size_t at = buffer.find("Content-Length: ");
        if (at == std::string::npos || at > headerEnd) return false;
        // The 4 skips the blank line and the 16 the header's name: with headerEnd at 150 and a
        // length of 100, the response is complete at 254 bytes.
        total = headerEnd + 4 + std::strtoull(buffer.c_str() + at + 16, nullptr, 10);
      }
    }
    // Tested before recv, because a keep-alive connection stays open and another recv after the
    // last byte would block. In "HTTP/1.1 200 OK" the status code starts at offset 9.
    if (headerEnd != std::string::npos && buffer.size() >= total) return buffer.compare(9, 3, "200") == 0;
    ssize_t n = recv(fd, chunk, sizeof chunk, 0);
    if (n <= 0) return false;
    buffer.append(chunk, static_cast<size_t>(n));
  }
}

// The body must already be form-encoded, as it is copied unchanged. Its byte count becomes
// Content-Length, 19 for "action=get_opponent".
std::string Request(const std::string& body) {
  return "POST /pellar/Quarnet/vorlix.php HTTP/1.1\r\nHost: 127.0.0.1\r\n"
         "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: " +
         std::to_string(body.size()) + "\r\n\r\n" + body;
}

struct Figures {
  double perSecond;
  double p50Ms;
  double p99Ms;
  long failures;
};

// Runs one thread and one connection per client, each sending its next request only after the
// previous answer. The main thread just sleeps and flips the two flags: clients send from the
// start, record latencies while measuring is set, and leave after done. Failures are counted
// during the warm-up too.
Figures Load(int port, const std::vector<std::string>& requests, const Settings& settings) {
  // Sized before the threads start and never resized, so each client can append to its own slot
  // without a lock; the slots are read only after the joins.
  std::vector<std::vector<uint32_t>> latencies(static_cast<size_t>(settings.clients));
  std::atomic<long> failures{0};
  std::atomic<bool> measuring{false}, done{false};
  std::vector<std::thread> clients;
  for (int c = 0; c < settings.clients; ++c) {
    clients.emplace_back([&, c] {
      int fd = Connect(port);
      if (fd < 0) {
        ++failures;
        return;
      }
      std::string buffer;
      buffer.reserve(32768);
      // Clients start at different places in the list, then cycle: with 64 requests, client 3
      // sends 3, 4, up to 63, then 0.
      size_t next = static_cast<size_t>(c);
      auto& mine = latencies[static_cast<size_t>(c)];
      // Reserved up front so that growing the vector does not disturb the timed loop.
      mine.reserve(2'000'000);
      while (!done.load(std::memory_order_relaxed)) {
        const std::string& request = requests[next++ % requests.size()];
        auto start = Clock::now();
        // MSG_NOSIGNAL turns a write to a closed connection into an error return; otherwise
        // SIGPIPE would end the whole benchmark.
        if (send(fd, request.data(), request.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(request.size()) ||
            !ReadResponse(fd, buffer)) {
          ++failures;
          // A fresh connection is needed because the rest of a half-read answer would be taken for
          // the start of the next one.
          close(fd);
          fd = Connect(port);
          if (fd < 0) return;
          continue;
        }
        if (measuring.load(std::memory_order_relaxed)) {
          mine.push_back(static_cast<uint32_t>(
              std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - start).count()));
        }
      }
      close(fd);
    });
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(500));  // warm-up, not measured
  measuring = true;
  auto start = Clock::now();
  std::this_thread::sleep_for(std::chrono::duration<double>(settings.seconds));
  // Cleared before elapsed is taken and before done is set, so answers that arrive while the
  // clients wind down stay out of the rate.
  measuring = false;
  double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
  done = true;
  for (auto& t : clients) t.join();
  std::vector<uint32_t> all;
  for (auto& l : latencies) all.insert(all.end(), l.begin(), l.end());
  std::sort(all.begin(), all.end());
  auto at = [&](double q) {
    // The index is rounded down: for 1000 samples, 0.99 * 999 gives entry 989 of the sorted list.
    // Samples are nanoseconds, so 250000 becomes 0.25 ms.
    return all.empty() ? 0.0 : all[static_cast<size_t>(q * (all.size() - 1))] / 1e6;
  };
  return {static_cast<double>(all.size()) / elapsed, at(0.50), at(0.99), failures.load()};
}

// Leaves a board that already has enough players alone, so a database kept between runs is filled
// once. The fixed generator seed makes the same players each time.
void Seed(Storage& storage, int count) {
  if (static_cast<int>(storage.AllPlayers().size()) >= count) return;
  std::mt19937 random(7);
  const char* characters[] = {"GOKU0", "Vegeta", "Frieza", "Cell", "Goku_SS4", "Trunks", "Broly"};
  const char* countries[] = {"VN", "US", "BR", "JP", "FR", "IN", "DE", "KR"};
  std::vector<Player> players;
  for (int i = 0; i < count; ++i) {
    Player p;
    p.id = std::to_string(100000000000000LL + i);
    p.name = "Player " + std::to_string(i);
    p.country = countries[i % 8];
    p.onlineTotal = random() % 500;
    // The + 1 lets wins reach the total but not exceed it: 120 games give 0 to 120 wins.
    p.onlineWins = p.onlineTotal ? random() % (p.onlineTotal + 1) : 0;
    p.topCharacter = characters[i % 7];
    p.created = 1700000000 + i;
    players.push_back(std::move(p));
  }
  storage.CreatePlayers(players);
}

}  // namespace

int main(int argc, char** argv) {
  Settings settings;
  for (int i = 1; i + 1 < argc; i += 2) {
    std::string flag = argv[i], value = argv[i + 1];
    if (flag == "--database")
      settings.database = value;
    else if (flag == "--players")
      settings.players = std::stoi(value);
    else if (flag == "--clients")
      settings.clients = std::stoi(value);
    else if (flag == "--seconds")
      settings.seconds = std::stod(value);
    else if (flag == "--threads")
      settings.threads = std::stoi(value);
    else {
      std::fprintf(stderr, "unknown option %s\n", flag.c_str());
      return 2;
    }
  }
  std::string scratch;
  if (settings.database.empty()) {
    // The process id keeps simultaneous runs in separate folders.
    scratch = (std::filesystem::temp_directory_path() / ("vorlix-server-bench-" + std::to_string(getpid())))
                  .string();
    std::filesystem::create_directories(scratch);
    settings.database = "sqlite:" + scratch + "/bench.db";
  }
  {
    std::string error;
    auto storage = Storage::Open(settings.database, &error);
    if (!storage) {
      std::fprintf(stderr, "%s\n", error.c_str());
      return 1;
    }
    // Seeding comes before Server::Create, so the server opens a board that is already filled.
    Seed(*storage, settings.players);
  }
  ServerOptions options;
  options.database = settings.database;
  // No fixed port is asked for; Load gets the actual one from server->Port(), after
  // WaitUntilReady.
  options.port = 0;
  options.threads = settings.threads;
  std::string error;
  Server::Failure failure;
  auto server = Server::Create(options, &error, &failure);
  if (!server) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  std::thread serving([&] { server->Run(); });
  server->WaitUntilReady();

  std::vector<std::string> opponent = {Request("action=get_opponent")};
  std::vector<std::string> online;
  for (int i = 0; i < 64; ++i) {
    // Steps of 157 spread the 64 ids over the seeded range: with 10000 players the last is at
    // offset 63 * 157 = 9891, and the modulo wraps them on smaller boards.
    online.push_back(Request("action=get_online_new&count=50&userID=" +
                             std::to_string(100000000000000LL + (i * 157) % settings.players)));
  }
  std::printf("%s, %d players, %d keep-alive clients, %d server threads, %.1f s each\n",
              server->backend().storage->Kind().c_str(), settings.players, settings.clients, settings.threads,
              settings.seconds);
  for (const auto& [name, requests] :
       {std::pair{"get_opponent", &opponent}, std::pair{"get_online_new(50)", &online}}) {
    Figures f = Load(server->Port(), *requests, settings);
    std::printf("%-20s %9.0f requests/s   p50 %.3f ms   p99 %.3f ms   failures %ld\n", name, f.perSecond,
                f.p50Ms, f.p99Ms, f.failures);
  }
  server->Stop();
  // Run has to return before the thread object goes away, since destroying a joinable std::thread
  // terminates the program.
  serving.join();
  // Set only when no --database was given, so a database named by the user is kept.
  if (!scratch.empty()) std::filesystem::remove_all(scratch);
  return 0;
}
