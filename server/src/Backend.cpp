/*
 * Does the work the request threads share: limiting sign-ins, telling time, making player ids and
 * avatars, and reading the roster's names. Allowed records nothing, so a caller asks it before a
 * sign-in and reports a miss through Failed. Refresh copies a player from storage to the board, so
 * it has to follow the storage write.
 */
#include "Backend.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "Crypto.h"
#include "Image.h"
#include "Profiles.h"

namespace vorlix::server {
namespace {
constexpr int kMaxFailures = 5;
constexpr auto kFailureWindow = std::chrono::minutes(5);
}  // namespace

bool LoginLimiter::Allowed(const std::string& address) {
  std::lock_guard lock(mutex_);
  auto& list = failures_[address];
  auto now = std::chrono::steady_clock::now();
  std::erase_if(list, [&](auto t) { return now - t > kFailureWindow; });
  // Five failures at minutes 0 to 4 refuse a try at 4:30; just after 5:00 the first has left the
  // window and the address may try again.
  bool allowed = list.size() < kMaxFailures;
  // Has to follow the last use of list, which the erase leaves dangling.
  if (list.empty()) failures_.erase(address);  // forget addresses whose failures are old
  return allowed;
}

void LoginLimiter::Failed(const std::string& address) {
  std::lock_guard lock(mutex_);
  failures_[address].push_back(std::chrono::steady_clock::now());
}

int64_t Backend::Now() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

int64_t Backend::NowMillis() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

int64_t Backend::NowMicros() {
  return std::chrono::duration_cast<std::chrono::microseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

std::string Backend::NewPlayerId() {
  // The first digit is 1 to 9, so an id has no leading zero and cannot start with the 'g' that
  // AvatarPng looks up among the generated profiles.
  std::string id = std::to_string(1 + RandomBelow(9));
  while (id.size() < 15) id += std::to_string(RandomBelow(10));
  return id;
}

std::string Backend::AvatarPng(const std::string& id) {
  {
    std::lock_guard lock(generatedAvatarsMutex);
    auto found = generatedAvatars.find(id);
    if (found != generatedAvatars.end()) return found->second;
  }
  std::string png;
  std::string name;
  if (!id.empty() && id[0] == 'g') {
    for (const auto& profile : GeneratedProfiles()) {
      if (profile.id == id) name = profile.name;
    }
    if (name.empty()) return "";
  } else {
    if (auto stored = storage->Avatar(id)) return *stored;  // uploads can change: not cached here
    auto player = storage->FindPlayer(id);
    if (!player) return "";
    name = player->name;
  }
  png = EncodePng(GeneratedAvatar(id, name));
  // No lock is held while storage is read and the picture is drawn, so two threads may both draw
  // one id; the later store replaces the earlier.
  std::lock_guard lock(generatedAvatarsMutex);
  generatedAvatars[id] = png;
  return png;
}

void Backend::Refresh(const std::string& playerId) {
  if (auto player = storage->FindPlayer(playerId)) board->Upsert(*player);
}

bool LoadCharacterNames(const std::string& contentDir, std::set<std::string>* names, std::string* error) {
  std::string path = contentDir + "/roster.json";
  std::ifstream in(path);
  if (!in) {
    *error = "cannot read " + path;
    return false;
  }
  try {
    auto roster = nlohmann::json::parse(in);
    // A missing key or a wrong type throws and becomes *error below. Names inserted before the
    // throw stay in the set.
    for (const auto& hero : roster.at("listHero")) names->insert(hero.at("heroType").get<std::string>());
  } catch (const std::exception& e) {
    *error = path + ": " + e.what();
    return false;
  }
  if (names->empty()) {
    *error = path + ": listHero is empty";
    return false;
  }
  return true;
}

}  // namespace vorlix::server
