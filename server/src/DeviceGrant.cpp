// Sign-in for the desktop game: the OAuth 2.0 device authorization grant, and the profile it unlocks.
#include <httplib.h>
#include <spdlog/spdlog.h>

#include <nlohmann/json.hpp>

#include "Crypto.h"
#include "Form.h"
#include "Handlers.h"

namespace vorlix::server {
namespace {

// No vowels and no look-alikes (0/O, 1/I), so a code never spells a word or gets misread.
constexpr char kUserCodeLetters[] = "BCDFGHJKLMNPQRSTVWXZ";
constexpr const char* kDeviceGrantType = "urn:ietf:params:oauth:grant-type:device_code";
constexpr int kSlowDownStepSeconds = 5;

// These answers can carry device codes and access tokens, so no-store keeps caches from holding
// them.
void JsonAnswer(httplib::Response& res, int status, const nlohmann::json& body) {
  res.status = status;
  res.set_header("Cache-Control", "no-store");
  res.set_content(body.dump(), "application/json");
}

void OauthError(httplib::Response& res, const char* error, const std::string& description = "") {
  nlohmann::json body = {{"error", error}};
  if (!description.empty()) body["error_description"] = description;
  JsonAnswer(res, 400, body);
}

// A missing field and an empty one look the same to the callers.
std::string Field(const FormFields& form, const char* name) {
  auto found = form.find(name);
  return found == form.end() ? std::string() : found->second;
}

}  // namespace

// Brings a typed code to the stored form: "bcdf ghjk" and "BCDFGHJK" both become "BCDF-GHJK". A
// character outside the code letters, or a count other than eight, gives "".
std::string NormalizeUserCode(const std::string& text) {
  std::string letters;
  for (char c : text) {
    if (c == '-' || c == ' ') continue;
    char upper = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    if (std::string_view(kUserCodeLetters).find(upper) == std::string_view::npos) return "";
    letters += upper;
  }
  if (letters.size() != 8) return "";
  return letters.substr(0, 4) + "-" + letters.substr(4);
}

// Starts a sign-in: the game gets a secret device code to poll with and a short user code for the
// player to enter on the /device page. Storage is given the hash of the device code, so the plain
// one exists just in this answer.
void HandleDeviceAuthorization(Backend& backend, const httplib::Request& req, httplib::Response& res) {
  FormFields form;
  std::string why;
  if (!ParseForm(req.body, &form, &why)) return OauthError(res, "invalid_request", why);
  if (Field(form, "client_id") != backend.options.clientId) return OauthError(res, "invalid_client");
  DeviceCode code;
  std::string deviceCode = RandomToken(32);
  code.deviceCodeHash = TokenHash(deviceCode);
  code.clientId = backend.options.clientId;
  code.expires = Backend::Now() + backend.options.deviceCodeSeconds;
  code.interval = backend.options.pollIntervalSeconds;
  code.status = "pending";
  for (int attempt = 0;; ++attempt) {
    std::string letters;
    // sizeof counts the terminating zero, hence the minus one: 20 letters in 8 places give 25.6
    // billion codes.
    for (int i = 0; i < 8; ++i) letters += kUserCodeLetters[RandomBelow(sizeof kUserCodeLetters - 1)];
    code.userCode = letters.substr(0, 4) + "-" + letters.substr(4);
    try {
      backend.storage->AddDeviceCode(code);
      break;
    } catch (const std::exception&) {
      // Any storage error is taken for a clash and retried with new letters, so a lasting one
      // surfaces after the fourth try.
      if (attempt >= 3) throw;  // a user code taken four times running is no chance collision
    }
  }
  std::string page = backend.board->PublicBase() + "/device";
  JsonAnswer(res, 200,
             {{"device_code", deviceCode},
              {"user_code", code.userCode},
              {"verification_uri", page},
              {"verification_uri_complete", page + "?user_code=" + code.userCode},
              {"expires_in", backend.options.deviceCodeSeconds},
              {"interval", backend.options.pollIntervalSeconds}});
}

// Answers one poll of the waiting game. The request and the code itself are checked first, then
// the pace of polling, and last the player's decision, so a poll that comes too early learns
// nothing about the decision.
void HandleToken(Backend& backend, const httplib::Request& req, httplib::Response& res) {
  FormFields form;
  std::string why;
  if (!ParseForm(req.body, &form, &why)) return OauthError(res, "invalid_request", why);
  if (Field(form, "grant_type") != kDeviceGrantType) return OauthError(res, "unsupported_grant_type");
  if (Field(form, "client_id") != backend.options.clientId) return OauthError(res, "invalid_client");
  std::string deviceCode = Field(form, "device_code");
  if (deviceCode.empty()) return OauthError(res, "invalid_request", "device_code is missing");
  auto code = backend.storage->FindDeviceCode(TokenHash(deviceCode));
  // An unknown code and a code of another client get the same answer.
  if (!code || code->clientId != Field(form, "client_id")) return OauthError(res, "invalid_grant");
  if (code->status == "used") return OauthError(res, "invalid_grant", "the code has been used");
  if (Backend::Now() >= code->expires) return OauthError(res, "expired_token");
  int64_t now = Backend::NowMillis();
  // lastPoll is in milliseconds and interval in seconds; a lastPoll of 0 marks the first poll,
  // which cannot be too soon. With an interval of 5, a poll 3 seconds after the last one (3000 <
  // 5000) gets slow_down and the interval becomes 10.
  bool tooSoon = code->lastPoll != 0 && now - code->lastPoll < code->interval * 1000;
  // Set for early polls too, so the longer wait counts from the poll that was refused.
  code->lastPoll = now;
  if (tooSoon) {
    code->interval += kSlowDownStepSeconds;
    backend.storage->RecordPoll(*code);
    return OauthError(res, "slow_down");
  }
  if (code->status == "denied") {
    backend.storage->RecordPoll(*code);
    return OauthError(res, "access_denied");
  }
  // Any status not handled above counts as still waiting.
  if (code->status != "approved") {
    backend.storage->RecordPoll(*code);
    return OauthError(res, "authorization_pending");
  }
  backend.storage->RecordPoll(*code);
  // Two polls can both have read "approved". The move names the status it expects, and a false
  // result ends the request before a token is made, so a code already spent yields no second
  // session.
  if (!backend.storage->MoveDeviceCode(code->deviceCodeHash, "approved", "used", code->playerId)) {
    return OauthError(res, "invalid_grant", "the code has been used");
  }
  std::string token = RandomToken(32);
  // Computed in 64 bits; the default 30 days make 2592000 seconds.
  int64_t lifetime = int64_t{backend.options.accessTokenDays} * 86400;
  backend.storage->AddSession(TokenHash(token), code->playerId, SessionKind::Access,
                              Backend::Now() + lifetime);
  spdlog::info("player {} signed in on a device", code->playerId);
  JsonAnswer(res, 200, {{"access_token", token}, {"token_type", "Bearer"}, {"expires_in", lifetime}});
}

// Records the player's yes or no for a code as typed. False means that no code was found, that it
// has expired, or that it was already decided, including by another request between the read and
// the move.
bool DecideDeviceCode(Backend& backend, const std::string& userCode, const std::string& playerId,
                      bool approve) {
  auto code = backend.storage->FindDeviceCodeByUser(NormalizeUserCode(userCode));
  if (!code || code->status != "pending" || Backend::Now() >= code->expires) return false;
  return backend.storage->MoveDeviceCode(code->deviceCodeHash, "pending", approve ? "approved" : "denied",
                                         playerId);
}

void HandleMe(Backend& backend, const httplib::Request& req, httplib::Response& res) {
  std::string playerId = BearerPlayer(backend, req);
  // A session whose player is no longer found is answered like a missing token, with 401.
  auto player = playerId.empty() ? std::nullopt : backend.storage->FindPlayer(playerId);
  if (!player) {
    res.set_header("WWW-Authenticate", "Bearer");
    // Here error is an object with a message, while OauthError sends a plain string under the same
    // key.
    return JsonAnswer(res, 401, {{"error", {{"message", "a valid access token is required"}}}});
  }
  JsonAnswer(res, 200,
             {{"id", player->id},
              {"name", player->name},
              {"email", player->email},
              {"picture", {{"data", {{"url", backend.board->AvatarUrl(player->id)}}}}}});
}

}  // namespace vorlix::server
