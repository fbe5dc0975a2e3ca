// The game's protocol: POST /pellar/Quarnet/vorlix.php with the form field "action".
#include <httplib.h>
#include <spdlog/spdlog.h>

#include "Crypto.h"
#include "Form.h"
#include "Handlers.h"

namespace vorlix::server {
namespace {

// Counted by Utf8Length, and applied to every field before the action is looked at.
constexpr size_t kMaxFieldLength = 256;

// A missing field and an empty one both give an empty string, so callers test only for empty.
std::string Field(const FormFields& form, const char* name) {
  auto found = form.find(name);
  return found == form.end() ? std::string() : found->second;
}

// What a log line may show of a value sent by a client: short and printable.
std::string Printable(const std::string& value) {
  // Works byte by byte, so a two-byte character shows as two question marks, and a line break in a
  // value cannot start a new log line.
  std::string out;
  for (char c : value.substr(0, 40)) out += (c >= 32 && c < 127) ? c : '?';
  return out;
}

// A post for a player must name a known player and carry that player's access token.
bool CheckPoster(Backend& backend, const httplib::Request& req, httplib::Response& res,
                 const FormFields& form, const char* action) {
  // On false the refusal is already in res, so the caller must return without writing to it.
  std::string userId = Field(form, "userID");
  if (userId.empty()) {
    Refuse(res, 400, "userID is missing");
    return false;
  }
  if (!backend.storage->FindPlayer(userId)) {
    spdlog::warn("{} refused: unknown userID \"{}\" from {}", action, Printable(userId), req.remote_addr);
    Refuse(res, 400, "unknown userID");
    return false;
  }
  std::string tokenPlayer = BearerPlayer(backend, req);
  if (tokenPlayer.empty() || tokenPlayer != userId) {
    // userId matches a stored player by now, so it is logged without Printable.
    spdlog::warn("{} refused: no access token of player {} from {}", action, userId, req.remote_addr);
    res.set_header("WWW-Authenticate", "Bearer");
    Refuse(res, 401,
           tokenPlayer.empty() ? "a valid access token is required" : "the access token is another player's");
    return false;
  }
  return true;
}

void PostScore(Backend& backend, const httplib::Request& req, httplib::Response& res,
               const FormFields& form) {
  // The fields are checked before CheckPoster, which needs storage lookups, so malformed posts
  // cost no query.
  auto score = NonNegativeInteger(Field(form, "score"));
  if (!score) return Refuse(res, 400, "score must be a non-negative integer");
  if (Utf8Length(Field(form, "name")) > 64) return Refuse(res, 400, "name is too long");
  if (!CheckPoster(backend, req, res, form, "post_score")) return;
  std::string userId = Field(form, "userID");
  backend.storage->PostScore(userId, *score, Backend::Now());
  // Comes after the write: if storage throws, this is skipped and the exception handler in
  // Server.cpp answers 500.
  backend.Refresh(userId);
  res.set_content(
      "{\"result\":\"ok\",\"userID\":\"" + userId + "\",\"score\":" + std::to_string(*score) + "}",
      "application/json");
}

void PostOnline(Backend& backend, const httplib::Request& req, httplib::Response& res,
                const FormFields& form) {
  auto total = NonNegativeInteger(Field(form, "total"));
  auto wins = NonNegativeInteger(Field(form, "totalwin"));
  std::string top = Field(form, "top_character");
  if (!total) return Refuse(res, 400, "total must be a non-negative integer");
  if (!wins) return Refuse(res, 400, "totalwin must be a non-negative integer");
  // Keeps wins within total, so the win rate computed from a post stays between 0 and 100.
  if (*wins > *total) return Refuse(res, 400, "totalwin is more than total");
  // MAX is refused even when the loaded names contain it.
  if (!backend.characters.count(top) || top == "MAX") return Refuse(res, 400, "unknown top_character");
  if (!CheckPoster(backend, req, res, form, "post_online_mode")) return;
  std::string userId = Field(form, "userID");
  backend.storage->PostOnline(userId, *total, *wins, top);
  backend.Refresh(userId);
  res.set_content("{\"result\":\"ok\"}", "application/json");
}

void GetOnline(Backend& backend, httplib::Response& res, const FormFields& form) {
  std::string countText = Field(form, "count");
  auto count = NonNegativeInteger(countText);
  if (!count) return Refuse(res, 400, "count must be a whole number");
  // The minimum is taken in 64 bits before the cast: 5000000000 becomes 100 instead of overflowing
  // int. A count of 0 passes here and is raised to 1 by OnlineJson.
  int clamped = static_cast<int>(std::min<int64_t>(*count, 100));
  res.body = backend.board->OnlineJson(clamped, Field(form, "userID"));  // moved, not copied
  res.set_header("Content-Type", "application/json");
}

void GetOpponent(Backend& backend, const httplib::Request& req, httplib::Response& res,
                 const FormFields& form) {
  // The game sends no fields; a caller who names itself (or carries its token) is never its own opponent.
  std::string caller = Field(form, "userID");
  // A bad token is no error here: BearerPlayer gives an empty id, and OpponentJson then excludes
  // nobody.
  if (caller.empty() && req.has_header("Authorization")) caller = BearerPlayer(backend, req);
  res.body = backend.board->OpponentJson(caller);
  res.set_header("Content-Type", "application/json");
}

}  // namespace

void HandleProtocol(Backend& backend, const httplib::Request& req, httplib::Response& res) {
  FormFields form;
  std::string why;
  if (!ParseForm(req.body, &form, &why)) return Refuse(res, 400, why);
  for (const auto& [key, value] : form) {
    if (Utf8Length(value) > kMaxFieldLength)
      return Refuse(res, 400, "form field \"" + key + "\" is too long");
  }
  std::string action = Field(form, "action");
  // The get actions need no access token; the two post actions go through CheckPoster before they
  // write.
  if (action == "get_opponent") return GetOpponent(backend, req, res, form);
  if (action == "get_online_new") return GetOnline(backend, res, form);
  if (action == "get_countrycode") {
    return res.set_content(backend.countries->Find(req.remote_addr, req.get_header_value("Accept-Language")),
                           "text/plain");
  }
  if (action == "post_score") return PostScore(backend, req, res, form);
  if (action == "post_online_mode") return PostOnline(backend, req, res, form);
  Refuse(res, 400, action.empty() ? "action is missing" : "unknown action");
}

// Replaces the body and content type but leaves other headers, so the WWW-Authenticate that
// CheckPoster sets before the call survives.
void Refuse(httplib::Response& res, int status, const std::string& reason) {
  res.status = status;
  res.set_content(reason + "\n", "text/plain; charset=utf-8");
}

std::string BearerPlayer(Backend& backend, const httplib::Request& req) {
  std::string header = req.get_header_value("Authorization");
  const std::string prefix = "Bearer ";
  // The scheme is matched case-sensitively with its one space. A header of just those 7 characters
  // has no token and gives an empty id.
  if (header.size() <= prefix.size() || header.compare(0, prefix.size(), prefix) != 0) return "";
  std::string token = header.substr(prefix.size());
  // Stops overlong tokens before they are hashed and looked up; the lookup uses the hash, not the
  // token itself.
  if (token.size() > 256) return "";
  return backend.storage->SessionPlayer(TokenHash(token), SessionKind::Access, Backend::Now());
}

}  // namespace vorlix::server
