/*
 * Drives one login at a time through Idle, Authorizing, Polling and Profile. HTTP answers and Tick
 * move the state on, so nothing here blocks, and Tick must keep running for polls to go out and
 * queued completions to be delivered. A new token waits in the pending fields until the profile
 * request yields a user id; only then does it replace the kept token and reach the file. A login
 * that has started ends in Finish, whether it succeeded, failed or was cancelled.
 */
#include "platform/sdk/DeviceGrantLogin.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/core/Log.h"
#include "platform/net/HttpClient.h"

namespace vorlix {
namespace {

using nlohmann::json;
constexpr const char* kGrantType = "urn:ietf:params:oauth:grant-type:device_code";
constexpr float kSlowDownSeconds = 5;

// Wall-clock time, because the expiry is saved to disk and compared again in a later run.
long long NowSeconds() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// Malformed text gives a discarded value instead of an exception. It is not an object, so Str and
// Num then return their fallbacks.
json ParseJson(const std::string& body) {
  return json::parse(body, nullptr, false);
}

// A missing key, a value of another type and a non-object all read as "", so callers need only one
// emptiness test.
std::string Str(const json& j, const char* key) {
  if (!j.is_object()) return {};
  auto it = j.find(key);
  return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}

double Num(const json& j, const char* key, double def) {
  if (!j.is_object()) return def;
  auto it = j.find(key);
  return it != j.end() && it->is_number() ? it->get<double>() : def;
}

}  // namespace

// Writes a sibling temp file and renames it over the target, so a failure part way leaves the
// previous file as it was.
bool WritePrivateFile(const std::filesystem::path& file, const std::string& text, std::string& error) {
  const std::filesystem::path temp = file.string() + ".tmp";
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) {
    error = "cannot create the file";
    return false;
  }
  ::fchmod(fd, 0600);  // an earlier temp file may have had wider rights
  // A short write counts as failure. The data is synced before the rename, so that the final name
  // does not come to point at contents not yet on disk.
  bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()) && ::fsync(fd) == 0;
  // close() stands first so that the descriptor is released even when the write failed.
  ok = ::close(fd) == 0 && ok;
  if (!ok || ::rename(temp.c_str(), file.c_str()) != 0) {
    ::unlink(temp.c_str());
    error = "cannot write the file";
    return false;
  }
  return true;
}

DeviceGrantLogin::DeviceGrantLogin(HttpClient& http, PageOpener openPage, Log& log,
                                   DeviceGrantOptions options)
    : http_(http), openPage_(std::move(openPage)), log_(log), options_(std::move(options)) {}

// The request callbacks capture `this`, so the requests made under this owner are cancelled before
// the members go.
DeviceGrantLogin::~DeviceGrantLogin() {
  http_.CancelOwner(this);
}

// The file is read only until the first Tick has set initialized_; a later Init just queues its
// completion and leaves the token in memory alone.
void DeviceGrantLogin::Init(Done done) {
  if (!initialized_) LoadToken();
  // Completions never run inside the call that asked for them.
  initDone_.push_back(std::move(done));
}

// A missing file quietly means logged out. An expired token is still loaded here; IsLoggedIn is
// what rejects it.
void DeviceGrantLogin::LoadToken() {
  if (options_.tokenFile.empty()) return;
  std::ifstream in(options_.tokenFile, std::ios::binary);
  if (!in) return;
  std::stringstream text;
  text << in.rdbuf();
  const json j = ParseJson(text.str());
  if (!j.is_object() || Str(j, "access_token").empty()) {
    log_.Warn("social login: the kept token file is unreadable; logged out");
    return;
  }
  token_ = Str(j, "access_token");
  userId_ = Str(j, "user_id");
  expiresAt_ = static_cast<long long>(Num(j, "expires_at", 0));
}

bool DeviceGrantLogin::SaveToken() {
  if (options_.tokenFile.empty()) return true;
  const json j = {{"access_token", token_}, {"user_id", userId_}, {"expires_at", expiresAt_}};
  std::string error;
  if (!WritePrivateFile(options_.tokenFile, j.dump(), error)) {
    log_.Warn("social login: token not kept: {}", error);
    return false;
  }
  return true;
}

// The expiry second itself is already too late: with expiresAt_ 1000, 999 passes and 1000 does
// not. Zero skips the clock test.
bool DeviceGrantLogin::IsLoggedIn() const {
  return !token_.empty() && !userId_.empty() && (expiresAt_ == 0 || NowSeconds() < expiresAt_);
}

std::string DeviceGrantLogin::AccessTokenUserId() const {
  return IsLoggedIn() ? userId_ : std::string();
}
std::string DeviceGrantLogin::AccessTokenString() const {
  return IsLoggedIn() ? token_ : std::string();
}

void DeviceGrantLogin::LogInWithReadPermissions(std::vector<std::string>, Done done) {
  if (state_ != State::Idle) {
    // One login at a time: the later caller hears when the waiting one ends.
    auto earlier = std::move(loginDone_);
    // Chaining keeps the order of the calls: with callers A, B and C waiting, A is answered first
    // and C last.
    loginDone_ = [earlier = std::move(earlier), done = std::move(done)] {
      if (earlier) earlier();
      if (done) done();
    };
    return;
  }
  if (options_.baseUrl.empty()) {
    log_.Warn("social login: no backend is configured");
    initDone_.push_back(std::move(done));  // answered, not logged in, on the next tick
    return;
  }
  loginDone_ = std::move(done);
  // Set before the request goes out, so that another login call from here on joins this one.
  state_ = State::Authorizing;
  http_.PostForm(
      this, options_.baseUrl + "/oauth/device_authorization", {{"client_id", options_.clientId}},
      [this](const HttpResponse& r) {
        const json j = ParseJson(r.body);
        prompt_ =
            DevicePrompt{Str(j, "user_code"), Str(j, "verification_uri"), Str(j, "verification_uri_complete"),
                         static_cast<float>(Num(j, "expires_in", 600))};
        deviceCode_ = Str(j, "device_code");
        // The complete address is not required here, since the plain page and the code are enough
        // to approve.
        if (!r.Ok() || deviceCode_.empty() || prompt_.userCode.empty() || prompt_.verificationUri.empty()) {
          log_.Warn("social login: the backend gave no device code ({})",
                    r.error.empty() ? "HTTP " + std::to_string(r.status) : r.error);
          Finish(false);
          return;
        }
        // At least one second between polls: an interval of 0 becomes 1, and a missing one becomes
        // 5.
        interval_ = static_cast<float>(std::max(1.0, Num(j, "interval", 5)));
        untilPoll_ = interval_;
        codeLeft_ = prompt_.expiresIn;
        state_ = State::Polling;
        log_.Info("social login: waiting for approval at {}", UrlForLog(prompt_.verificationUri));
        if (onPrompt) onPrompt(prompt_);
        const std::string& page = prompt_.verificationUriComplete.empty() ? prompt_.verificationUri
                                                                          : prompt_.verificationUriComplete;
        if (openPage_) openPage_(page);
      });
}

void DeviceGrantLogin::Tick(float realSeconds) {
  if (!initDone_.empty()) {
    initialized_ = true;
    // The queue is moved out before the calls, so a completion that queues another one has it
    // answered on the next tick.
    auto due = std::move(initDone_);
    initDone_.clear();
    for (auto& fn : due)
      if (fn) fn();
  }
  if (state_ != State::Polling) return;
  codeLeft_ -= realSeconds;
  // Expiry waits for a poll in flight, as its answer may still carry the token.
  if (codeLeft_ <= 0 && !tokenRequestOut_) {
    log_.Info("social login: the code expired");
    Finish(false);
    return;
  }
  untilPoll_ -= realSeconds;
  // One poll at a time. With an interval of 5 and ticks of 2 seconds, the countdown goes 3, 1, -1
  // and the third tick polls.
  if (untilPoll_ <= 0 && !tokenRequestOut_) PollToken();
}

void DeviceGrantLogin::PollToken() {
  tokenRequestOut_ = true;
  http_.PostForm(this, options_.baseUrl + "/oauth/token",
                 {{"grant_type", kGrantType}, {"device_code", deviceCode_}, {"client_id", options_.clientId}},
                 [this](const HttpResponse& r) {
                   tokenRequestOut_ = false;
                   // The pause counts from the answer, not from the request, so a slow server is
                   // not asked again at once.
                   untilPoll_ = interval_;
                   const json j = ParseJson(r.body);
                   if (r.Ok() && !Str(j, "access_token").empty()) {
                     pendingToken_ = Str(j, "access_token");
                     const double life = Num(j, "expires_in", 0);
                     // Turns a lifetime into a point in time: 3600 received at 1000 gives 4600. A
                     // missing or zero lifetime gives 0.
                     pendingExpiry_ = life > 0 ? NowSeconds() + static_cast<long long>(life) : 0;
                     FetchUserId();
                     return;
                   }
                   const std::string error = Str(j, "error");
                   if (error == "authorization_pending") return;
                   if (error == "slow_down") {
                     // The longer pace lasts for the rest of this login: 5 seconds become 10, then
                     // 15 if the server asks again.
                     interval_ += kSlowDownSeconds;
                     untilPoll_ = interval_;
                     return;
                   }
                   if (!r.error.empty() && r.status == 0) return;  // a lost poll: ask again later
                   // Whatever remains, such as a refusal or an expired code, is final.
                   log_.Info("social login: {}", error.empty() ? "HTTP " + std::to_string(r.status) : error);
                   Finish(false);
                 });
}

void DeviceGrantLogin::FetchUserId() {
  // Leaving Polling stops both the code's countdown and further polls while the id is fetched.
  state_ = State::Profile;
  http_.GetTextWithHeaders(this, options_.baseUrl + "/me?fields=id",
                           {{"Authorization", "Bearer " + pendingToken_}}, [this](const HttpResponse& r) {
                             const json j = ParseJson(r.body);
                             const std::string id = Str(j, "id");
                             if (!r.Ok() || id.empty()) {
                               log_.Warn("social login: the profile did not answer with an id");
                               Finish(false);
                               return;
                             }
                             // Token, expiry and id change together, and before Finish, so
                             // completions already see IsLoggedIn() true. A failed save only costs
                             // the next start its login.
                             token_ = std::move(pendingToken_);
                             expiresAt_ = pendingExpiry_;
                             userId_ = id;
                             SaveToken();
                             Finish(true);
                           });
}

void DeviceGrantLogin::ForgetToken() {
  token_.clear();
  userId_.clear();
  expiresAt_ = 0;
  std::error_code ec;
  // Without this the next start would load the refused token again. The error_code form keeps a
  // failed removal from throwing.
  if (!options_.tokenFile.empty()) std::filesystem::remove(options_.tokenFile, ec);
  log_.Info("social login: the server refused the kept sign-in; the next login asks again");
}

void DeviceGrantLogin::CancelLogin() {
  if (state_ == State::Idle) return;
  http_.CancelOwner(this);
  // Tick sends no poll while this flag is set, so leaving it set would stall the next login.
  tokenRequestOut_ = false;
  Finish(false);
}

void DeviceGrantLogin::Finish(bool loggedIn) {
  (void)loggedIn;
  // Read before the state is reset: a login that fails while Authorizing has shown no prompt, so
  // none is ended.
  const bool prompted = state_ == State::Polling || state_ == State::Profile;
  state_ = State::Idle;
  deviceCode_.clear();
  pendingToken_.clear();
  if (prompted && onPromptEnd) onPromptEnd();
  // Moved out with the state already Idle, so a completion may start a new login without its own
  // callback being wiped. Completions carry no result; callers ask IsLoggedIn().
  auto done = std::move(loginDone_);
  loginDone_ = nullptr;
  if (done) done();
}

void DeviceGrantLogin::GraphGet(std::string query, GraphDone done) {
  if (!IsLoggedIn() || options_.baseUrl.empty()) {
    // Answered from the next Tick, so `done` does not run inside this call.
    initDone_.push_back([done = std::move(done)] {
      if (done) done(GraphResult{"not logged in", "{}"});
    });
    return;
  }
  // "me?fields=id" and "/me?fields=id" reach the same address.
  if (query.empty() || query.front() != '/') query.insert(query.begin(), '/');
  http_.GetTextWithHeaders(this, options_.baseUrl + query, {{"Authorization", "Bearer " + token_}},
                           [this, done = std::move(done)](const HttpResponse& r) {
                             // Done before `done` runs, so the caller already finds itself logged
                             // out.
                             if (r.status == 401) ForgetToken();  // revoked or expired on the server
                             GraphResult result;
                             if (!r.error.empty())
                               result.error = r.error;
                             else if (r.status >= 400)
                               result.error = "HTTP " + std::to_string(r.status);
                             else if (!ParseJson(r.body).is_object())
                               result.error = "the profile is not JSON";
                             else
                               result.fieldsJson = r.body;
                             if (done) done(result);
                           });
}

}  // namespace vorlix
