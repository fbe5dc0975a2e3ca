/*
 * Turns the backend's JSON text into opponent and leaderboard records without throwing on
 * malformed text. Both parsers go through ParseObject, which rejects anything but an object, and
 * then read each field with Text or Int, which replace a missing or mistyped value with an empty
 * one.
 */
#include "services/BackendRecords.h"

#include <nlohmann/json.hpp>

namespace vorlix {
namespace {

using nlohmann::json;

std::string Text(const json& o, const char* key) {
  auto it = o.find(key);
  return it != o.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// Numbers outside the int range are clamped before the cast, so 3000000000 becomes 2147483647. A
// fraction is cut off, 12.7 giving 12, and a number sent as a string counts as mistyped and gives
// 0.
int Int(const json& o, const char* key) {
  auto it = o.find(key);
  if (it == o.end() || !it->is_number()) return 0;
  if (it->is_number_integer()) {
    const auto v = it->get<long long>();
    return v > INT32_MAX ? INT32_MAX : v < INT32_MIN ? INT32_MIN : static_cast<int>(v);
  }
  const double d = it->get<double>();
  return d > INT32_MAX ? INT32_MAX : d < INT32_MIN ? INT32_MIN : static_cast<int>(d);
}

FacebookUser ReadUser(const json& o) {
  FacebookUser u;
  if (!o.is_object()) return u;
  u.userID = Text(o, "userID");
  u.userName = Text(o, "userName");
  u.email = Text(o, "email");
  u.score = Int(o, "score");
  u.onlineTotal = Int(o, "onlineTotal");
  u.onlineWinrate = Int(o, "onlineWinrate");
  u.topCharacter = Text(o, "topCharacter");
  u.positionOnline = Int(o, "positionOnline");
  u.position = Int(o, "position");
  u.avatarURL = Text(o, "avatarURL");
  u.countryCode = Text(o, "countryCode");
  return u;
}

std::optional<json> ParseObject(std::string_view text, std::string& error) {
  // The last argument turns exceptions off; a syntax error then yields a discarded value, tested
  // below.
  json j = json::parse(text.begin(), text.end(), nullptr, false);
  if (j.is_discarded()) {
    error = "the answer is not JSON";
    return std::nullopt;
  }
  if (!j.is_object()) {
    error = "the answer is not a JSON object";
    return std::nullopt;
  }
  return j;
}

}  // namespace

std::optional<OpponentUser> ParseOpponentUser(std::string_view text, std::string& error) {
  auto j = ParseObject(text, error);
  if (!j) return std::nullopt;
  OpponentUser u;
  u.name = Text(*j, "name");
  u.country = Text(*j, "country");
  u.picture = Text(*j, "picture");
  return u;
}

std::optional<DataRanking> ParseDataRanking(std::string_view text, std::string& error) {
  auto j = ParseObject(text, error);
  if (!j) return std::nullopt;
  DataRanking r;
  // A missing or non-object "user" leaves the default entry and does not fail the whole answer.
  // Entries of "online" that are not objects are skipped, and the others keep their order.
  if (auto it = j->find("user"); it != j->end()) r.user = ReadUser(*it);
  if (auto it = j->find("online"); it != j->end() && it->is_array())
    for (const json& entry : *it)
      if (entry.is_object()) r.online.push_back(ReadUser(entry));
  return r;
}

}  // namespace vorlix
