// The verification page of the device sign-in: create an account or sign in, then approve the code.
// Cookies: "vorlix_csrf" (random, echoed by every form as field "csrf") and "vorlix_session"
// (a random web session token; the database keeps only its hash).
#include <httplib.h>
#include <spdlog/spdlog.h>

#include "Crypto.h"
#include "Form.h"
#include "Handlers.h"
#include "Html.h"
#include "Image.h"

namespace vorlix::server {
namespace {

constexpr const char* kCsrfCookie = "vorlix_csrf";
constexpr const char* kSessionCookie = "vorlix_session";
constexpr int64_t kWebSessionSeconds = 7 * 86400;

std::string Cookie(const httplib::Request& req, const std::string& name) {
  std::string header = req.get_header_value("Cookie");
  size_t start = 0;
  while (start < header.size()) {
    size_t end = header.find(';', start);
    if (end == std::string::npos) end = header.size();
    std::string pair = header.substr(start, end - start);
    size_t first = pair.find_first_not_of(' ');
    if (first != std::string::npos) pair = pair.substr(first);
    if (pair.compare(0, name.size() + 1, name + "=") == 0) return pair.substr(name.size() + 1);
    start = end + 1;
  }
  return "";
}

// Cookies of a server reached over HTTPS (through a TLS proxy) are never sent over plain HTTP.
std::string CookieFlags(const Backend& backend) {
  bool secure = backend.board->PublicBase().rfind("https://", 0) == 0;
  return std::string("; Path=/device; HttpOnly; SameSite=Strict") + (secure ? "; Secure" : "");
}

bool IsToken(const std::string& text) {
  if (text.size() != 64) return false;
  for (char c : text) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

// The CSRF token of this browser, set as a cookie when it has none.
std::string CsrfToken(const Backend& backend, const httplib::Request& req, httplib::Response& res) {
  std::string token = Cookie(req, kCsrfCookie);
  if (IsToken(token)) return token;
  token = RandomToken(32);
  res.set_header("Set-Cookie", std::string(kCsrfCookie) + "=" + token + CookieFlags(backend));
  return token;
}

bool CsrfMatches(const httplib::Request& req, const std::string& field) {
  return SameSecret(Cookie(req, kCsrfCookie), field);
}

std::string SessionPlayer(Backend& backend, const httplib::Request& req) {
  std::string token = Cookie(req, kSessionCookie);
  if (!IsToken(token)) return "";
  return backend.storage->SessionPlayer(TokenHash(token), SessionKind::Web, Backend::Now());
}

void StartSession(Backend& backend, httplib::Response& res, const std::string& playerId,
                  const std::string& userCode) {
  std::string token = RandomToken(32);
  backend.storage->AddSession(TokenHash(token), playerId, SessionKind::Web,
                              Backend::Now() + kWebSessionSeconds);
  res.status = 303;
  res.set_header("Set-Cookie", std::string(kSessionCookie) + "=" + token + CookieFlags(backend) +
                                   "; Max-Age=" + std::to_string(kWebSessionSeconds));
  res.set_header("Location", "/device" + (userCode.empty() ? std::string() : "?user_code=" + userCode));
}

std::string Hidden(const std::string& csrf, const std::string& userCode) {
  return "<input type=\"hidden\" name=\"csrf\" value=\"" + csrf +
         "\"><input type=\"hidden\" name=\"user_code\" value=\"" + HtmlEscape(userCode) + "\">";
}

std::string Message(const std::string& text, bool error) {
  if (text.empty()) return "";
  return std::string("<div class=\"msg ") + (error ? "error" : "ok") + "\">" + HtmlEscape(text) + "</div>";
}

std::string SignInForms(Backend& backend, const httplib::Request& req, const std::string& csrf,
                        const std::string& userCode, const std::string& message) {
  std::string country = backend.countries->Find(req.remote_addr, req.get_header_value("Accept-Language"));
  std::string options;
  for (const auto& [code, name] : CountryChoices()) {
    options += "<option value=\"" + code + "\"" + (code == country ? " selected" : "") + ">" +
               HtmlEscape(name) + "</option>";
  }
  std::string intro = userCode.empty()
                          ? ""
                          : "<div class=\"card\"><h1>Connect the game</h1><p>Sign in or create an "
                            "account to approve the code shown in the game:</p><div class=\"code\">" +
                                HtmlEscape(userCode) + "</div></div>";
  return intro + Message(message, true) + R"(<div class="row"><div class="card"><h2>Sign in</h2>
<form method="post" action="/device/login">)" +
         Hidden(csrf, userCode) + R"(
<label for="li-name">Player name</label><input id="li-name" name="name" maxlength="24" required autocomplete="username">
<label for="li-pass">Password</label><input id="li-pass" name="password" type="password" required autocomplete="current-password">
<button type="submit">Sign in</button></form></div>
<div class="card"><h2>Create an account</h2>
<form method="post" action="/device/signup" enctype="multipart/form-data">)" +
         Hidden(csrf, userCode) + R"(
<label for="su-name">Player name</label><input id="su-name" name="name" maxlength="24" required autocomplete="username">
<label for="su-email">E-mail (optional)</label><input id="su-email" name="email" type="email" maxlength="254">
<label for="su-country">Country</label><select id="su-country" name="country">)" +
         options + R"(</select>
<label for="su-pass">Password (8 characters or more)</label><input id="su-pass" name="password" type="password" minlength="8" required autocomplete="new-password">
<label for="su-avatar">Avatar (PNG or JPEG, up to 256 KB, optional)</label><input id="su-avatar" name="avatar" type="file" accept="image/png,image/jpeg">
<button type="submit">Create account</button></form></div></div>)";
}

std::string ApproveForms(const Player& player, const std::string& csrf, const std::string& userCode,
                         const std::string& message, bool error) {
  std::string top = Message(message, error) + "<div class=\"card\"><p class=\"who\"><img src=\"/avatars/" +
                    player.id + ".png\" alt=\"\" width=\"40\" height=\"40\"><span>Signed in as <b>" +
                    HtmlEscape(player.name) + "</b> (" + HtmlEscape(player.country) + ").</span></p>";
  if (userCode.empty()) {
    return top + R"(<h2>Enter the code shown in the game</h2><form method="get" action="/device">
<label for="code">Code</label><input id="code" name="user_code" placeholder="XXXX-XXXX" maxlength="9" required>
<button type="submit">Continue</button></form></div>)";
  }
  return top +
         "<h1>Approve this sign-in?</h1><p>The game showing this code will play as you and post your online "
         "results.</p><div class=\"code\">" +
         HtmlEscape(userCode) + R"(</div>
<form method="post" action="/device/approve" class="actions">)" +
         Hidden(csrf, userCode) + R"(
<button type="submit" name="decision" value="approve">Approve</button>
<button type="submit" name="decision" value="deny" class="secondary">Deny</button></form></div>)";
}

void ShowPage(Backend& backend, const httplib::Request& req, httplib::Response& res,
              const std::string& userCode, const std::string& message, bool error, int status = 200) {
  std::string csrf = CsrfToken(backend, req, res);
  std::string playerId = SessionPlayer(backend, req);
  auto player = playerId.empty() ? std::nullopt : backend.storage->FindPlayer(playerId);
  std::string body = player ? ApproveForms(*player, csrf, userCode, message, error)
                            : SignInForms(backend, req, csrf, userCode, message);
  res.status = status;
  res.set_header("Cache-Control", "no-store");
  res.set_header("X-Frame-Options", "DENY");
  res.set_header("Content-Security-Policy",
                 "default-src 'none'; img-src 'self'; style-src 'unsafe-inline'; form-action 'self'");
  res.set_content(HtmlPage("Sign in", body), "text/html; charset=utf-8");
}

std::string PasswordProblem(const std::string& password) {
  size_t length = Utf8Length(password);
  if (length < 8) return "The password needs 8 characters or more.";
  if (length > 128) return "The password is longer than 128 characters.";
  return "";
}

}  // namespace

std::string NameProblem(const std::string& name) {
  if (!ValidUtf8(name)) return "The name is not valid text.";
  size_t length = Utf8Length(name);
  if (length < 1 || name.find_first_not_of(' ') == std::string::npos) return "Choose a player name.";
  if (length > 24) return "The player name is longer than 24 characters.";
  for (char c : name) {
    if (static_cast<unsigned char>(c) < 32 || c == 127) return "The player name has a control character.";
  }
  return "";
}

void HandleDevicePage(Backend& backend, const httplib::Request& req, httplib::Response& res) {
  std::string raw = req.get_param_value("user_code");
  std::string userCode = NormalizeUserCode(raw);
  std::string message;
  if (!raw.empty() && userCode.empty()) message = "That is not a code the game shows.";
  if (!userCode.empty()) {
    auto code = backend.storage->FindDeviceCodeByUser(userCode);
    if (!code || code->status != "pending" || Backend::Now() >= code->expires) {
      message = "The code " + userCode +
                " is unknown, expired or already used. Start the sign-in again in the game.";
      userCode.clear();
    }
  }
  ShowPage(backend, req, res, userCode, message, true);
}

void HandleDeviceLogin(Backend& backend, const httplib::Request& req, httplib::Response& res) {
  FormFields form;
  std::string why;
  if (!ParseForm(req.body, &form, &why)) return Refuse(res, 400, why);
  std::string userCode = NormalizeUserCode(form["user_code"]);
  if (!CsrfMatches(req, form["csrf"]))
    return ShowPage(backend, req, res, userCode, "The form had expired; try again.", true, 403);
  if (!backend.loginLimiter.Allowed(req.remote_addr)) {
    return ShowPage(backend, req, res, userCode, "Too many failed sign-ins; wait a few minutes.", true, 429);
  }
  auto player = backend.storage->FindPlayerByName(form["name"]);
  bool good = player && VerifyPassword(form["password"], backend.storage->PasswordHash(player->id));
  if (!good) {
    backend.loginLimiter.Failed(req.remote_addr);
    spdlog::info("failed sign-in from {}", req.remote_addr);
    return ShowPage(backend, req, res, userCode, "The name or the password is wrong.", true, 401);
  }
  StartSession(backend, res, player->id, userCode);
}

void HandleDeviceSignup(Backend& backend, const httplib::Request& req, httplib::Response& res) {
  if (!req.is_multipart_form_data())
    return Refuse(res, 400, "the account form is sent as multipart/form-data");
  auto value = [&](const char* name) {
    return req.has_file(name) ? req.get_file_value(name).content : std::string();
  };
  std::string userCode = NormalizeUserCode(value("user_code"));
  auto again = [&](const std::string& message, int status) {
    ShowPage(backend, req, res, userCode, message, true, status);
  };
  if (!CsrfMatches(req, value("csrf"))) return again("The form had expired; try again.", 403);
  Player player;
  player.name = value("name");
  player.email = value("email");
  player.country = value("country");
  std::string password = value("password");
  if (std::string problem = NameProblem(player.name); !problem.empty()) return again(problem, 400);
  if (!ValidUtf8(password)) return again("The password is not valid text.", 400);
  if (std::string problem = PasswordProblem(password); !problem.empty()) return again(problem, 400);
  if (player.email.size() > 254 || !ValidUtf8(player.email) ||
      (!player.email.empty() && player.email.find('@') == std::string::npos)) {
    return again("The e-mail address does not look right.", 400);
  }
  bool knownCountry = false;
  for (const auto& [code, name] : CountryChoices()) knownCountry = knownCountry || code == player.country;
  if (!knownCountry) return again("Choose a country from the list.", 400);
  std::string avatarPng;
  std::string upload = value("avatar");
  if (!upload.empty()) {
    if (upload.size() > kMaxAvatarUpload) return again("The avatar is larger than 256 KB.", 400);
    Rgba image;
    std::string why;
    if (!DecodeImage(upload, &image, &why)) return again("The avatar was refused: " + why + ".", 400);
    avatarPng = EncodePng(SquareAvatar(image));
  }
  player.id = Backend::NewPlayerId();
  player.created = Backend::NowMicros();
  if (!backend.storage->CreatePlayer(player, HashPassword(password))) {
    return again("The name " + player.name + " is taken; choose another.", 409);
  }
  if (!avatarPng.empty()) backend.storage->SetAvatar(player.id, avatarPng);
  backend.Refresh(player.id);
  spdlog::info("new player {}", player.id);
  StartSession(backend, res, player.id, userCode);
}

void HandleDeviceDecision(Backend& backend, const httplib::Request& req, httplib::Response& res) {
  FormFields form;
  std::string why;
  if (!ParseForm(req.body, &form, &why)) return Refuse(res, 400, why);
  std::string userCode = NormalizeUserCode(form["user_code"]);
  if (!CsrfMatches(req, form["csrf"]))
    return ShowPage(backend, req, res, userCode, "The form had expired; try again.", true, 403);
  std::string playerId = SessionPlayer(backend, req);
  if (playerId.empty()) return ShowPage(backend, req, res, userCode, "Sign in first.", true, 401);
  std::string decision = form["decision"];
  if (decision != "approve" && decision != "deny")
    return Refuse(res, 400, "decision must be approve or deny");
  if (!DecideDeviceCode(backend, userCode, playerId, decision == "approve")) {
    return ShowPage(backend, req, res, "", "The code is unknown, expired or already used.", true, 400);
  }
  ShowPage(backend, req, res, "",
           decision == "approve" ? "Done: the game is signed in. You can close this page."
                                 : "The sign-in was denied.",
           decision != "approve");
}

}  // namespace vorlix::server
