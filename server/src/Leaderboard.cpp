/*
 * Ranks players by their online results and answers board queries from prepared JSON. Writers
 * change players_ under writeMutex_ and then call Rebuild, which builds a fresh Snapshot and swaps
 * the shared pointer. Readers take that pointer through Current and hold no lock while they use
 * it, so one answer comes from one consistent state. A reload takes its mark with BeginReload
 * before reading the database, and Reload uses the mark to tell newer writes apart.
 */
#include "Leaderboard.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <random>

#include "Profiles.h"

namespace vorlix::server {

// Not changed once Rebuild has published it, so readers share it without locking. Indexes in
// rankOf count from 0; positions in the JSON are one higher. opponents and opponentIds run in
// parallel.
struct Leaderboard::Snapshot {
  std::vector<Player> ranked;
  std::unordered_map<std::string, size_t> rankOf;
  std::string onlineArray;             // "[e1,e2,...,e100" without the closing bracket
  std::vector<size_t> entryEnds;       // onlineArray.substr(0, entryEnds[i]) holds entries 0..i
  std::vector<std::string> opponents;  // JSON of players with online fights
  std::vector<std::string> opponentIds;
};

namespace {

constexpr int kMaxListed = 100;

thread_local std::mt19937_64 tRandom{std::random_device{}()};

// JSON text of a string value. Hand-written because this runs on every board request; stored texts
// are valid UTF-8 (the forms check it), so only quotes, backslashes and control characters need escapes.
void AppendJsonString(std::string& out, const std::string& text) {
  out += '"';
  for (char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      static const char kHex[] = "0123456789abcdef";
      out += "\\u00";
      out += kHex[(c >> 4) & 0xF];
      out += kHex[c & 0xF];
    } else {
      out += c;
    }
  }
  out += '"';
}

std::string EntryJson(const Player& p, int64_t position, const std::string& avatarUrl) {
  std::string out;
  out.reserve(320);
  out += "{\"userID\":";
  AppendJsonString(out, p.id);
  out += ",\"userName\":";
  AppendJsonString(out, p.name);
  out += ",\"email\":\"\"";  // addresses are private; the board never hands them out
  out += ",\"score\":" + std::to_string(p.score);
  out += ",\"onlineTotal\":" + std::to_string(p.onlineTotal);
  out += ",\"onlineWinrate\":" + std::to_string(WinRatePercent(p.onlineWins, p.onlineTotal));
  out += ",\"topCharacter\":";
  AppendJsonString(out, p.topCharacter);
  out += ",\"positionOnline\":" + std::to_string(position);
  out += ",\"position\":" + std::to_string(position);
  out += ",\"avatarURL\":";
  AppendJsonString(out, avatarUrl);
  out += ",\"countryCode\":";
  AppendJsonString(out, p.country);
  out += '}';
  return out;
}

// With the replace handler, invalid UTF-8 turns into U+FFFD; the default handler would throw and
// abort the whole rebuild.
std::string OpponentText(const std::string& name, const std::string& country, const std::string& picture) {
  return nlohmann::json{{"name", name}, {"country", country}, {"picture", picture}}.dump(
      -1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace

int64_t WinRatePercent(int64_t wins, int64_t total) {
  return total > 0 ? wins * 100 / total : 0;
}

bool RanksBefore(const Player& a, const Player& b) {
  if (a.onlineWins != b.onlineWins) return a.onlineWins > b.onlineWins;
  // Compare wins/total without division: a.w * b.t vs b.w * a.t.
  __int128 rateA = static_cast<__int128>(a.onlineWins) * b.onlineTotal;
  // With 10 wins each, 15 fights against 20 gives 10 * 20 = 200 over 10 * 15 = 150, so the first
  // ranks higher. 128 bits hold the product of two 64-bit counts.
  __int128 rateB = static_cast<__int128>(b.onlineWins) * a.onlineTotal;
  if (rateA != rateB) return rateA > rateB;
  // Equal non-zero wins at an equal rate mean equal totals, so this decides only between players
  // without wins: 0 of 5 ranks before 0 of 2.
  if (a.onlineTotal != b.onlineTotal) return a.onlineTotal > b.onlineTotal;
  if (a.created != b.created) return a.created < b.created;
  return a.id < b.id;
}

Leaderboard::Leaderboard(std::string publicBase) : publicBase_(std::move(publicBase)) {
  for (const auto& profile : GeneratedProfiles()) {
    generatedJson_.push_back(OpponentText(profile.name, profile.country, AvatarUrl(profile.id)));
  }
  // Publishes an empty snapshot, so Current has one to return before the first Reload.
  Rebuild();
}

std::string Leaderboard::AvatarUrl(const std::string& id) const {
  return publicBase_ + "/avatars/" + id + ".png";
}

uint64_t Leaderboard::BeginReload() const {
  return generation_.load();
}

void Leaderboard::Reload(std::vector<Player> players, uint64_t since) {
  std::lock_guard lock(writeMutex_);
  std::unordered_map<std::string, Player> next;
  for (auto& p : players) next[p.id] = std::move(p);
  for (const auto& [id, generation] : writtenAt_) {
    // With since = 5, a player upserted as generation 6 keeps the copy in memory, while one
    // written as 4 takes the database row.
    if (generation > since) next[id] = players_[id];
  }
  players_ = std::move(next);
  // Dropping the marks relies on reloads not overlapping: a second one already under way would no
  // longer see which players were written since its start.
  writtenAt_.clear();
  Rebuild();
}

// Call it after the database write has finished. Were it called first, a reload could start after
// this generation, read the old row and put it back.
void Leaderboard::Upsert(const Player& player) {
  std::lock_guard lock(writeMutex_);
  players_[player.id] = player;
  writtenAt_[player.id] = ++generation_;
  Rebuild();
}

// Needs writeMutex_ held, except in the constructor, where no other thread has the object yet.
void Leaderboard::Rebuild() {
  auto next = std::make_shared<Snapshot>();
  next->ranked.reserve(players_.size());
  for (const auto& [id, p] : players_) next->ranked.push_back(p);
  std::sort(next->ranked.begin(), next->ranked.end(), RanksBefore);
  next->rankOf.reserve(next->ranked.size());
  next->onlineArray = "[";
  for (size_t i = 0; i < next->ranked.size(); ++i) {
    const Player& p = next->ranked[i];
    next->rankOf.emplace(p.id, i);
    if (i < kMaxListed) {
      if (i > 0) next->onlineArray += ',';
      next->onlineArray += EntryJson(p, static_cast<int64_t>(i + 1), AvatarUrl(p.id));
      // Taken before the next comma is added: entries of 300 and 200 bytes end at 301 and 502,
      // counting the bracket and the comma.
      next->entryEnds.push_back(next->onlineArray.size());
    }
    if (p.onlineTotal > 0) {
      next->opponents.push_back(OpponentText(p.name, p.country, AvatarUrl(p.id)));
      next->opponentIds.push_back(p.id);
    }
  }
  std::lock_guard lock(snapshotMutex_);
  snapshot_ = std::move(next);
}

std::shared_ptr<const Leaderboard::Snapshot> Leaderboard::Current() const {
  std::lock_guard lock(snapshotMutex_);
  return snapshot_;
}

std::string Leaderboard::OnlineJson(int count, const std::string& userId) const {
  auto snapshot = Current();
  count = std::clamp(count, 1, kMaxListed);
  std::string out;
  out.reserve(snapshot->onlineArray.size() + 400);
  out += "{\"user\":";
  auto found = userId.empty() ? snapshot->rankOf.end() : snapshot->rankOf.find(userId);
  if (found != snapshot->rankOf.end()) {
    const Player& p = snapshot->ranked[found->second];
    out += EntryJson(p, static_cast<int64_t>(found->second + 1), AvatarUrl(p.id));
  } else {
    out += "{}";
  }
  out += ",\"online\":";
  // Asked for 10 with 3 players ranked, this lists 3; the text up to the third end then lacks only
  // the closing bracket.
  size_t listed = std::min(static_cast<size_t>(count), snapshot->entryEnds.size());
  if (listed == 0) {
    out += "[]";
  } else {
    out.append(snapshot->onlineArray, 0, snapshot->entryEnds[listed - 1]);
    out += ']';
  }
  out += '}';
  return out;
}

std::string Leaderboard::OpponentJson(const std::string& excludeId) const {
  auto snapshot = Current();
  size_t real = snapshot->opponents.size();
  if (real > 0) {
    size_t pick = std::uniform_int_distribution<size_t>(0, real - 1)(tRandom);
    if (snapshot->opponentIds[pick] != excludeId) return snapshot->opponents[pick];
    if (real > 1) {
      // Skip the caller: take any of the others, evenly.
      size_t other = std::uniform_int_distribution<size_t>(0, real - 2)(tRandom);
      // With 4 opponents and pick 1, the draws 0, 1, 2 become 0, 2, 3, so each of the others is
      // equally likely.
      if (other >= pick) ++other;
      return snapshot->opponents[other];
    }
  }
  // Reached when no real opponent exists or the caller is the only one. The list must not be
  // empty, or size() - 1 would wrap around.
  return generatedJson_[std::uniform_int_distribution<size_t>(0, generatedJson_.size() - 1)(tRandom)];
}

int64_t Leaderboard::PositionOf(const std::string& id) const {
  auto snapshot = Current();
  auto found = snapshot->rankOf.find(id);
  return found == snapshot->rankOf.end() ? 0 : static_cast<int64_t>(found->second + 1);
}

size_t Leaderboard::PlayerCount() const {
  return Current()->ranked.size();
}

}  // namespace vorlix::server
