#pragma once
// Everything one server process shares between its request threads.
#include <chrono>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <unordered_map>

#include "Country.h"
#include "Leaderboard.h"
#include "Storage.h"

namespace vorlix::server {

struct ServerOptions {
  std::string database = "sqlite:server.db";
  std::string listenHost = "127.0.0.1";
  int port = 8080;
  int threads = 16;       // request threads; each keep-alive connection holds one while open
  std::string publicUrl;  // base of avatar addresses; default http://listenHost:port
  std::string defaultCountry = "US";
  int deviceCodeSeconds = 600;  // lifetime of a device code
  int pollIntervalSeconds = 5;  // the least time between two token polls
  int accessTokenDays = 30;
  int refreshSeconds = 2;  // reload of the board from the database
  std::string contentDir;  // where roster.json is; default the game's content folder
  std::string clientId = "vorlix-desktop";
};

/// Counts sign-in failures per address in a sliding window.
class LoginLimiter {
 public:
  /// False when the address has failed too often in the last minutes.
  bool Allowed(const std::string& address);
  void Failed(const std::string& address);

 private:
  std::mutex mutex_;
  std::unordered_map<std::string, std::vector<std::chrono::steady_clock::time_point>> failures_;
};

struct Backend {
  ServerOptions options;
  std::unique_ptr<Storage> storage;
  std::unique_ptr<Leaderboard> board;
  std::unique_ptr<CountryLookup> countries;
  std::set<std::string> characters;  // the roster's character names, for "top_character"
  LoginLimiter loginLimiter;
  std::mutex generatedAvatarsMutex;
  std::unordered_map<std::string, std::string> generatedAvatars;  // id -> PNG

  /// Seconds since the epoch.
  static int64_t Now();
  static int64_t NowMillis();
  static int64_t NowMicros();
  /// A new player id: 15 random digits (the shape of a social network id).
  static std::string NewPlayerId();
  /// The stored avatar of a player, or the generated one of a player or generated profile; "" if unknown.
  std::string AvatarPng(const std::string& id);
  /// Re-reads one player into the board after a write.
  void Refresh(const std::string& playerId);
};

/// The character names of the roster file under contentDir; false with *error when unreadable.
bool LoadCharacterNames(const std::string& contentDir, std::set<std::string>* names, std::string* error);

}  // namespace vorlix::server
