// vorlix-server: the game's backend (online board, opponents, accounts and sign-in).
#include <spdlog/spdlog.h>

#include <CLI/CLI.hpp>
#include <csignal>
#include <iostream>
#include <thread>

#include "Server.h"

namespace {

// Exit codes: 2 a bad command line, 3 the database, 4 the listening address, 5 the content files.
constexpr int kExitDatabase = 3;
constexpr int kExitListen = 4;
constexpr int kExitContent = 5;

// Cuts at the last colon, so the colons inside a bracketed IPv6 host stay with the host:
// "[::1]:8080" gives "::1" and 8080. A missing host, as in ":8080", is refused. *host is written
// before the port is checked, so the outputs mean nothing after false.
bool SplitListen(const std::string& listen, std::string* host, int* port) {
  size_t colon = listen.rfind(':');
  if (colon == std::string::npos || colon == 0) return false;
  *host = listen.substr(0, colon);
  if (host->size() > 2 && host->front() == '[' && host->back() == ']')
    *host = host->substr(1, host->size() - 2);
  std::string digits = listen.substr(colon + 1);
  // std::stoi throws on empty text and on a number too large for int; requiring one to five digits
  // rules out both. 99999 still gets past this test and is refused by the range check at the end.
  if (digits.empty() || digits.size() > 5 || digits.find_first_not_of("0123456789") != std::string::npos)
    return false;
  *port = std::stoi(digits);
  return *port <= 65535;
}

}  // namespace

int main(int argc, char** argv) {
  vorlix::server::ServerOptions options;
  std::string listen = "127.0.0.1:8080";
  CLI::App app{"vorlix-server: the Vorlix backend (online board, opponents, accounts and device sign-in)"};
  app.set_version_flag("--version", std::string("vorlix-server ") + VORLIX_SERVER_VERSION);
  app.add_option("--listen", listen, "HOST:PORT to listen on (port 0 picks a free one)")
      ->capture_default_str();
  app.add_option("--database", options.database, "sqlite:PATH or postgresql://...")->capture_default_str();
  app.add_option("--threads", options.threads, "request threads (each open connection holds one)")
      ->check(CLI::Range(1, 1024))
      ->capture_default_str();
  app.add_option("--public-url", options.publicUrl,
                 "base address of this server in avatar and sign-in links");
  app.add_option("--default-country", options.defaultCountry, "country code when an address tells none")
      ->capture_default_str();
  app.add_option("--device-code-seconds", options.deviceCodeSeconds, "lifetime of a sign-in code")
      ->check(CLI::Range(1, 86400))
      ->capture_default_str();
  app.add_option("--poll-interval", options.pollIntervalSeconds, "least seconds between two token polls")
      ->check(CLI::Range(0, 3600))
      ->capture_default_str();
  app.add_option("--refresh-seconds", options.refreshSeconds,
                 "how often the board is re-read from the database")
      ->check(CLI::Range(1, 3600))
      ->capture_default_str();
  app.add_option("--content", options.contentDir, "the game's content folder (for the roster)");
  // The macro returns from main by itself on a bad option and after --help or --version, so the
  // lines below run with options that passed their checks.
  CLI11_PARSE(app, argc, argv);
  if (!SplitListen(listen, &options.listenHost, &options.port)) {
    std::cerr << "vorlix-server: --listen wants HOST:PORT, got \"" << listen << "\"\n";
    return 2;
  }

  // Signals are taken by a waiting thread, so stopping runs outside a signal handler.
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  // A new thread inherits the signal mask of its creator, so the block comes before Create and
  // before the waiter starts. A thread with these signals unblocked could take one, and the
  // default action would end the process without Stop.
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);

  std::string error;
  vorlix::server::Server::Failure failure;
  auto server = vorlix::server::Server::Create(options, &error, &failure);
  if (!server) {
    std::cerr << "vorlix-server: " << error << "\n";
    using F = vorlix::server::Server::Failure;
    // A failure other than Database or Listen ends as 5.
    return failure == F::Database ? kExitDatabase : failure == F::Listen ? kExitListen : kExitContent;
  }
  spdlog::info("vorlix-server {} on {} ({} database, {} threads)", VORLIX_SERVER_VERSION, server->BaseUrl(),
               server->backend().storage->Kind(), options.threads);
  // Borrows signals and server from main by reference, so main must join it before returning.
  std::thread waiter([&] {
    int signal = 0;
    sigwait(&signals, &signal);
    spdlog::info("stopping");
    server->Stop();
  });
  server->Run();
  // Run also returns when stopped by other means: wake the waiter so it can be joined.
  pthread_kill(waiter.native_handle(), SIGTERM);
  // The SIGTERM just sent is blocked in the waiter too, so it ends sigwait and not the process.
  // The waiter then calls Stop after Run has returned, which Stop has to tolerate.
  waiter.join();
  return 0;
}
