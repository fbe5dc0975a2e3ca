/*
 * Sends the game's form requests to one backend script and turns the answers into stored values,
 * log lines or parsed records. The request methods build their fields and hand them to Post, which
 * finds the HTTP client and the endpoint and adds the access token where asked; LoadImg goes to
 * the HTTP client directly. Each form answer passes BackendAnswered before its body is used. The
 * callbacks capture the engine and not the client, so a BackendClient may be a temporary that is
 * gone when the answer arrives, while the engine must still exist.
 */
#include "services/BackendClient.h"

#include <cmath>

#include "data/Manager.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/sdk/SocialLogin.h"
#include "platform/store/SettingsStore.h"
#include "services/BackendEndpoint.h"
#include "services/GameConfig.h"

namespace vorlix {

// A provided endpoint is returned as it stands. The fallback loses all its trailing slashes,
// because kScriptPath starts with one: "host//" becomes "host", and ScriptUrl then joins the two
// with a single slash.
BackendEndpoint BackendEndpoint::Of(const Engine& engine) {
  if (const auto* e = engine.Find<BackendEndpoint>()) return *e;
  BackendEndpoint fallback;
  fallback.baseUrl = GameConfig::Of(engine).backendUrl;
  while (!fallback.baseUrl.empty() && fallback.baseUrl.back() == '/') fallback.baseUrl.pop_back();
  return fallback;
}

bool BackendAnswered(Engine& engine, std::string_view action, const HttpResponse& response) {
  if (!response.error.empty()) {
    engine.log().Warn("{}: {}", action, response.error);
    return false;
  }
  // Status 0 means that no HTTP status was received. A status from 1 to 399 passes, so an empty or
  // unexpected body is left for the caller's parser to reject.
  if (response.status >= 400 || response.status == 0) {
    engine.log().Warn("{}: HTTP {}", action, response.status);
    return false;
  }
  return true;
}

namespace {

// A missing store reads like a missing key: the field is sent empty and the request still goes
// out.
std::string StoredText(Engine& engine, std::string_view key) {
  const auto* store = engine.Find<SettingsStore>();
  return store ? store->GetString(key, "") : std::string();
}

}  // namespace

// `fields` must not be empty and must start with the "action" pair, since its value names the
// request in the log. When nothing can be sent, `done` is not called.
void BackendClient::Post(const void* owner, FormFields fields, bool authorised, HttpClient::Callback done) {
  auto* http = engine_.Find<HttpClient>();
  const BackendEndpoint endpoint = BackendEndpoint::Of(engine_);
  if (!http || endpoint.baseUrl.empty()) {
    engine_.log().Warn("{}: no backend is configured; nothing sent", fields.front().second);
    return;
  }
  if (!authorised) {
    http->PostForm(owner, endpoint.ScriptUrl(), std::move(fields), std::move(done));
    return;
  }
  // The backend accepts results only with the player's access token.
  HttpHeaders headers;
  if (const auto* social = engine_.Find<SocialLogin>()) {
    const std::string token = social->AccessTokenString();
    // A player without a token still sends the request, only without the Authorization header; the
    // decision is left to the backend.
    if (!token.empty()) headers.emplace_back("Authorization", "Bearer " + token);
  }
  http->PostFormWithHeaders(owner, endpoint.ScriptUrl(), std::move(fields), std::move(headers),
                            std::move(done));
}

void BackendClient::LoadCountryCode(const void* owner) {
  Engine* engine = &engine_;
  Post(owner, {{"action", "get_countrycode"}}, false, [engine](const HttpResponse& r) {
    if (!BackendAnswered(*engine, "get_countrycode", r)) return;
    engine->log().Info("Country code: {}", r.body);
    if (auto* store = engine->Find<SettingsStore>()) store->SetString("country_code", r.body);
  });
}

void BackendClient::PostScore(const void* owner) {
  Engine* engine = &engine_;
  const auto* store = engine_.Find<SettingsStore>();
  const float high = store ? store->GetFloat("HighScore", 0) : 0.f;
  // Infinity and NaN have no integer value and are sent as 0. Other scores lose their fraction
  // towards zero, so 1234.9 is sent as 1234.
  const long long score = std::isfinite(high) ? static_cast<long long>(std::trunc(high)) : 0;
  Post(owner,
       {{"action", "post_score"},
        {"userID", StoredText(engine_, "fb_userID")},
        {"name", StoredText(engine_, "fb_name")},
        {"authen_type", "fb"},
        {"score", std::to_string(score)}},
       true, [engine](const HttpResponse& r) {
         if (BackendAnswered(*engine, "post_score", r)) engine->log().Info("{}", r.body);
       });
}

// The totals and the name are copied into the fields before sending, so later changes to the
// tracking record do not affect a request under way.
void BackendClient::PostOnline(const void* owner, std::string_view topCharacter) {
  Engine* engine = &engine_;
  const DataTracking& tracking = Manager::Instance(engine_).dataTracking;
  Post(owner,
       {{"action", "post_online_mode"},
        {"userID", StoredText(engine_, "fb_userID")},
        {"total", std::to_string(tracking.total)},
        {"totalwin", std::to_string(tracking.totalWin)},
        {"top_character", std::string(topCharacter)}},
       true, [engine](const HttpResponse& r) {
         if (BackendAnswered(*engine, "post_online_mode", r)) engine->log().Info("Form upload complete!");
       });
}

void BackendClient::GetListHighScore(const void* owner, int count, RankingDone done) {
  Engine* engine = &engine_;
  FormFields fields{{"action", "get_online_new"}, {"count", std::to_string(count)}};
  // Tests for the key and not for its text, so a player who has never logged in sends no "userID"
  // field at all instead of an empty one.
  if (const auto* store = engine_.Find<SettingsStore>(); store && store->HasKey("fb_userID"))
    fields.emplace_back("userID", store->GetString("fb_userID", ""));
  Post(owner, std::move(fields), false, [engine, done = std::move(done)](const HttpResponse& r) {
    if (!BackendAnswered(*engine, "get_online_new", r)) return;
    engine->log().Info("Form upload complete!");
    engine->log().Info("{}", r.body);
    std::string error;
    auto ranking = ParseDataRanking(r.body, error);
    if (!ranking) {
      engine->log().Warn("get_online_new: {}", error);
      return;
    }
    if (done) done(*ranking);
  });
}

// A failed request logs two lines, the cause from BackendAnswered and then kOpponentFailed; an
// unreadable body logs only the parser's reason. The profile handed to `done` lives in this
// callback, so the receiver must copy or move out what it keeps.
void BackendClient::GetOpponent(const void* owner, OpponentDone done) {
  Engine* engine = &engine_;
  engine_.log().Info("Load data enemy online.");
  Post(owner, {{"action", "get_opponent"}}, false, [engine, done = std::move(done)](const HttpResponse& r) {
    if (!BackendAnswered(*engine, "get_opponent", r)) {
      engine->log().Warn("{}", kOpponentFailed);
      return;
    }
    std::string error;
    auto user = ParseOpponentUser(r.body, error);
    if (!user) {
      engine->log().Warn("get_opponent: {}", error);
      return;
    }
    engine->log().Info("load user online done !");
    if (done) done(*user);
  });
}

// An empty address or a missing HTTP client ends the call without a log line or a callback, so
// callers may pass on an address they have not checked.
void BackendClient::LoadImg(const void* owner, std::string url, ImageDone done) {
  auto* http = engine_.Find<HttpClient>();
  if (!http || url.empty()) return;
  Engine* engine = &engine_;
  http->GetImage(owner, std::move(url), [engine, done = std::move(done)](const ImageResponse& r) {
    if (!r.Ok()) {
      // An empty error text here means that the fetch reported no failure of its own yet gave no
      // usable image.
      engine->log().Warn("image fetch: {}", r.error.empty() ? "no image" : r.error);
      return;
    }
    if (done) done(r.image);
  });
}

}  // namespace vorlix
