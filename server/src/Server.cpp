/*
 * Sets up the HTTP server, connects its routes to the handlers and keeps the board in step with
 * the database. Create opens storage, binds the port, builds the board with the resulting address
 * and starts the refresher thread; Run then serves on the bound port until Stop. Requests and the
 * refresher share the Backend inside Impl. The refresher sleeps on stopSignal, so Stop can wake it
 * early, and the destructor stops the server and joins the thread.
 */
#include "Server.h"

#include <httplib.h>
#include <spdlog/spdlog.h>

#include <condition_variable>
#include <nlohmann/json.hpp>
#include <thread>

#include "Crypto.h"
#include "Handlers.h"
#include "Image.h"

namespace vorlix::server {
namespace {

// 256 KB + 32 KB = 294912 bytes, the largest body on any route; paths other than /device/signup
// are held to kMaxFormBody.
constexpr size_t kMaxBody = kMaxAvatarUpload + 32 * 1024;  // an account form with its avatar
constexpr const char* kProtocolPath = "/pellar/Quarnet/vorlix.php";

using Handler = void (*)(Backend&, const httplib::Request&, httplib::Response&);

// Checks the size of the body actually read, which covers requests without Content-Length, such as
// chunked ones, that the pre-routing check lets through.
bool WithinFormLimit(const httplib::Request& req) {
  return req.path == "/device/signup" || req.body.size() <= kMaxFormBody;
}

}  // namespace

// Handlers and the refresher thread hold its address, so it lives on the heap behind impl_ and
// must not move.
struct Server::Impl {
  Backend backend;
  httplib::Server http;
  int port = 0;
  std::string base;
  std::thread refresher;
  std::mutex stopMutex;
  std::condition_variable stopSignal;
  bool stopping = false;

  void Route(const char* path, Handler handler) {
    http.Post(path, [this, handler](const httplib::Request& req, httplib::Response& res) {
      if (!WithinFormLimit(req)) return Refuse(res, 413, "the request body is larger than 64 KB");
      handler(backend, req, res);
    });
  }

  void Routes() {
    Route(kProtocolPath, HandleProtocol);
    Route("/oauth/device_authorization", HandleDeviceAuthorization);
    Route("/oauth/token", HandleToken);
    Route("/device/login", HandleDeviceLogin);
    Route("/device/signup", HandleDeviceSignup);
    Route("/device/approve", HandleDeviceDecision);
    http.Get("/device", [this](const httplib::Request& req, httplib::Response& res) {
      HandleDevicePage(backend, req, res);
    });
    http.Get("/me",
             [this](const httplib::Request& req, httplib::Response& res) { HandleMe(backend, req, res); });
    // Only ids of 1 to 32 ASCII letters and digits match, so no slash or dot reaches AvatarPng;
    // g12 does.
    http.Get(R"(/avatars/([0-9A-Za-z]{1,32})\.png)",
             [this](const httplib::Request& req, httplib::Response& res) {
               std::string png = backend.AvatarPng(req.matches[1]);
               if (png.empty()) return Refuse(res, 404, "no such avatar");
               res.set_header("Cache-Control", "public, max-age=300");
               res.set_content(png, "image/png");
             });
    http.Get("/healthz", [this](const httplib::Request&, httplib::Response& res) {
      std::string why;
      bool healthy = backend.storage->Healthy(&why);
      nlohmann::json body = {{"status", healthy ? "ok" : "unavailable"},
                             {"database", {{"kind", backend.storage->Kind()}, {"ok", healthy}}},
                             {"players", backend.board->PlayerCount()}};
      if (!healthy) body["database"]["error"] = why;
      res.status = healthy ? 200 : 503;
      res.set_content(body.dump(), "application/json");
    });
    http.set_pre_routing_handler([](const httplib::Request& req, httplib::Response& res) {
      // Refuse an announced oversized body before reading it.
      if (req.has_header("Content-Length")) {
        size_t length = std::strtoull(req.get_header_value("Content-Length").c_str(), nullptr, 10);
        size_t limit = req.path == "/device/signup" ? kMaxBody : kMaxFormBody;
        if (length > limit) {
          Refuse(res, 413, "the request body is too large");
          // The body stays unread, so the connection cannot be reused: its bytes would be taken
          // for the next request.
          res.set_header("Connection", "close");
          return httplib::Server::HandlerResponse::Handled;
        }
      }
      return httplib::Server::HandlerResponse::Unhandled;
    });
    http.set_exception_handler(
        [](const httplib::Request& req, httplib::Response& res, std::exception_ptr error) {
          try {
            std::rethrow_exception(error);
          } catch (const std::exception& e) {
            spdlog::error("{} {} failed: {}", req.method, req.path, e.what());
          } catch (...) {
            spdlog::error("{} {} failed", req.method, req.path);
          }
          // The details go to the log only; the client gets a general text.
          Refuse(res, 500, "the server failed to answer; try again");
        });
  }

  void Configure(int threads) {
    http.new_task_queue = [threads] { return new httplib::ThreadPool(static_cast<size_t>(threads)); };
    http.set_payload_max_length(kMaxBody);
    http.set_keep_alive_max_count(100000);
    http.set_keep_alive_timeout(5);
    http.set_read_timeout(10, 0);
    http.set_write_timeout(10, 0);
    http.set_tcp_nodelay(true);
    // The library's default SO_REUSEPORT would let a second server share a port in use without a word.
    http.set_socket_options([](socket_t sock) {
      int yes = 1;
      setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    });
  }

  void RefreshLoop() {
    constexpr int kRefreshesPerPurge = 150;
    int refreshes = 0;
    std::unique_lock lock(stopMutex);
    // wait_for returns false on a timeout, which runs one refresh, and true once stopping is set,
    // which ends the loop.
    while (!stopSignal.wait_for(lock, std::chrono::seconds(backend.options.refreshSeconds),
                                [this] { return stopping; })) {
      // Released during the database work, so Stop can take stopMutex without waiting for it.
      lock.unlock();
      try {
        // With refreshSeconds at 10, a purge comes about every 150 * 10 = 1500 seconds, the first
        // on the 150th pass.
        if (++refreshes % kRefreshesPerPurge == 0) backend.storage->PurgeExpired(Backend::Now());
        // The mark must precede AllPlayers, or a write landing between them could be replaced by
        // an older row.
        uint64_t since = backend.board->BeginReload();
        backend.board->Reload(backend.storage->AllPlayers(), since);
      } catch (const std::exception& e) {
        // The previous snapshot stays in use until a later pass succeeds.
        spdlog::warn("cannot reload the board from the database: {}", e.what());
      }
      lock.lock();
    }
  }
};

Server::Server() : impl_(std::make_unique<Impl>()) {}

Server::~Server() {
  Stop();
  // A Server dropped by a failed Create has no refresher yet, and joining such a thread would
  // throw.
  if (impl_->refresher.joinable()) impl_->refresher.join();
}

std::unique_ptr<Server> Server::Create(const ServerOptions& options, std::string* error, Failure* failure) {
  if (!CryptoInit()) {
    *error = "libsodium cannot start";
    *failure = Failure::Content;
    return nullptr;
  }
  std::unique_ptr<Server> server(new Server());
  Impl& impl = *server->impl_;
  Backend& backend = impl.backend;
  backend.options = options;
  if (backend.options.contentDir.empty()) backend.options.contentDir = VORLIX_SERVER_CONTENT_DIR;
  if (!LoadCharacterNames(backend.options.contentDir, &backend.characters, error)) {
    *failure = Failure::Content;
    return nullptr;
  }
  backend.storage = Storage::Open(options.database, error);
  if (!backend.storage) {
    *failure = Failure::Database;
    return nullptr;
  }
  backend.countries = std::make_unique<CountryLookup>(options.defaultCountry);
  impl.Configure(std::max(1, options.threads));
  impl.Routes();
  // Port 0 asks the system for a free port, so the base address can be built only after binding.
  if (options.port == 0) {
    impl.port = impl.http.bind_to_any_port(options.listenHost);
  } else {
    impl.port = impl.http.bind_to_port(options.listenHost, options.port) ? options.port : -1;
  }
  if (impl.port <= 0) {
    *error = "cannot listen on " + options.listenHost + ":" + std::to_string(options.port) +
             " (the port is in use or the address is not this machine's)";
    *failure = Failure::Listen;
    return nullptr;
  }
  std::string host = options.listenHost;
  if (host == "0.0.0.0" || host == "::") host = "127.0.0.1";
  // An IPv6 address such as ::1 becomes [::1], as a URL with a port needs.
  if (host.find(':') != std::string::npos) host = "[" + host + "]";
  impl.base =
      options.publicUrl.empty() ? "http://" + host + ":" + std::to_string(impl.port) : options.publicUrl;
  while (!impl.base.empty() && impl.base.back() == '/') impl.base.pop_back();
  // The board builds avatar addresses from this base, so it must be final here.
  backend.board = std::make_unique<Leaderboard>(impl.base);
  backend.board->Reload(backend.storage->AllPlayers(), backend.board->BeginReload());
  // Started last, since the loop uses both the board and storage.
  impl.refresher = std::thread([&impl] { impl.RefreshLoop(); });
  *failure = Failure::None;
  return server;
}

void Server::Run() {
  impl_->http.listen_after_bind();
}

void Server::Stop() {
  {
    // Setting the flag under the mutex keeps the refresher from missing the signal between its
    // test and its sleep.
    std::lock_guard lock(impl_->stopMutex);
    impl_->stopping = true;
  }
  impl_->stopSignal.notify_all();
  impl_->http.stop();
}

// Loops until Run, called from another thread, is listening; without that it does not return.
void Server::WaitUntilReady() {
  while (!impl_->http.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

int Server::Port() const {
  return impl_->port;
}
std::string Server::BaseUrl() const {
  return impl_->base;
}
Backend& Server::backend() {
  return impl_->backend;
}

}  // namespace vorlix::server
