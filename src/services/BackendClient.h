#pragma once
// The game's requests to its backend: form POSTs to the one script with the field "action", the
// avatar image fetches and nothing else. Every request belongs to the object that sent it (`owner`) and
// dies with it: an owner calls HttpClient::CancelOwner(this) when it goes, so a late answer is dropped.
// Failures are logged and change nothing; nothing is retried.
#include <functional>
#include <string>
#include <string_view>

#include "data/ManagerRecords.h"
#include "platform/net/HttpClient.h"
#include "services/BackendRecords.h"

namespace vorlix {

class Engine;

class BackendClient {
 public:
  static constexpr std::string_view kOpponentFailed = "Loi roi. k load duoc data enemy online !";

  using RankingDone = std::function<void(const DataRanking&)>;
  using OpponentDone = std::function<void(OpponentUser&)>;
  using ImageDone = std::function<void(const Image&)>;

  /// A client over the engine's HTTP client, store, log and social login (any may be missing: then
  /// nothing is sent and the reason is logged).
  explicit BackendClient(Engine& engine) : engine_(engine) {}

  /// "get_countrycode": the body is stored verbatim under "country_code".
  void LoadCountryCode(const void* owner);
  /// "post_score" with the stored "fb_userID", "fb_name" and the whole part of "HighScore".
  void PostScore(const void* owner);
  /// "post_online_mode" with the tracking record's totals and `topCharacter`; the caller checks the login.
  void PostOnline(const void* owner, std::string_view topCharacter);
  /// "get_online_new" for `count` entries ("userID" only when "fb_userID" is stored); `done` gets the
  /// parsed answer, and is not called on a failure or a body that is not JSON.
  void GetListHighScore(const void* owner, int count, RankingDone done);
  /// "get_opponent"; `done` gets the parsed profile, and is not called on a failure.
  void GetOpponent(const void* owner, OpponentDone done);
  /// GET of an image at `url` (PNG or JPEG, size-capped by the HTTP client); `done` only on success.
  void LoadImg(const void* owner, std::string url, ImageDone done);

 private:
  void Post(const void* owner, FormFields fields, bool authorised, HttpClient::Callback done);
  Engine& engine_;
};

/// Whether `response` is a usable answer; otherwise logs its error text (transport or HTTP status) in
/// `engine`'s log and returns false.
bool BackendAnswered(Engine& engine, std::string_view action, const HttpResponse& response);

}  // namespace vorlix
