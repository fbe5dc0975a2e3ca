#pragma once
// The read side of the game's online board: rankings and opponent profiles kept in memory as
// ready JSON, rebuilt after every write of this server and refreshed from the database
// periodically (other servers may share it), so the hot requests never touch the database.
//
// Ranking rule: more online wins first; then the higher win rate; then more fights; then the
// player who joined earlier; then the id. Every player is ranked, from position 1.
#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "Storage.h"

namespace vorlix::server {

/// Whole-number percentage of fights won, rounded down; 0 without fights.
int64_t WinRatePercent(int64_t wins, int64_t total);
/// True when a ranks before b.
bool RanksBefore(const Player& a, const Player& b);

class Leaderboard {
 public:
  /// publicBase is "http://host:port" of this server, used for avatar addresses.
  explicit Leaderboard(std::string publicBase);

  /// Call before reading every player from the database; pass the result to Reload.
  uint64_t BeginReload() const;
  /// Replaces every player with a reload from the database, keeping the players written by this
  /// server since BeginReload (the reload may have read them before their write).
  void Reload(std::vector<Player> players, uint64_t since);
  /// Adds or replaces one player after a write of this server.
  void Upsert(const Player& player);

  /// The get_online_new answer: top `count` (clamped 1..100) and the entry of userID when known.
  std::string OnlineJson(int count, const std::string& userId) const;
  /// An opponent profile JSON: a real player with online fights other than excludeId, else a generated one.
  std::string OpponentJson(const std::string& excludeId) const;
  /// Position of a player from 1, 0 when unknown.
  int64_t PositionOf(const std::string& id) const;
  std::string AvatarUrl(const std::string& id) const;
  const std::string& PublicBase() const { return publicBase_; }
  size_t PlayerCount() const;

 private:
  struct Snapshot;
  void Rebuild();
  std::shared_ptr<const Snapshot> Current() const;

  std::string publicBase_;
  std::mutex writeMutex_;  // serialises rebuilds
  std::unordered_map<std::string, Player> players_;
  std::unordered_map<std::string, uint64_t> writtenAt_;  // generation of each player's last Upsert
  std::atomic<uint64_t> generation_{0};
  mutable std::mutex snapshotMutex_;
  std::shared_ptr<const Snapshot> snapshot_;
  std::vector<std::string> generatedJson_;
};

}  // namespace vorlix::server
