#pragma once
// The social login client: one instance for the whole run. It initialises the login SDK, logs the
// player in by itself a second after start once they have logged in on this install, probes the
// internet (six tries at start), fetches the player's profile, keeps the record of the logged-in player
// and raises onLoggedIn for each profile it receives. It also sends the backend requests that belong to
// the player: the country code, the score, the online results and the leaderboard.
#include <optional>
#include <string>
#include <string_view>

#include "data/OnlineScorePoster.h"
#include "data/Singleton.h"
#include "platform/core/Event.h"
#include "services/BackendClient.h"
#include "services/BackendRecords.h"

namespace vorlix {

class SocialLogin;
struct GraphResult;

class FacebookManager : public Singleton<FacebookManager> {
 public:
  static constexpr std::string_view kTypeName = "FacebookManager";
  static constexpr std::string_view kProfileQuery = "/me?fields=id,name,email,picture.width(120).height(120)";
  static constexpr int kMaxFailedProbes = 4;  ///< retries stop once failTime exceeds this

  Event<> onLoggedIn;                  ///< each time a profile fetch succeeds
  bool canLogin = false;               ///< the stored "auto_login" is 1, or a login succeeded this run
  std::optional<FacebookUser> player;  ///< the logged-in player, replaced at each profile fetch
  bool hasInternet = false;            ///< the result of the last internet probe
  int failTime = 0;                    ///< failed probes since the last reset
  int probes = 0;                      ///< internet probes sent this run

  /// Reports activation, or initialises the SDK with activation as its completion.
  void Awake() override;
  /// Keeps the object across scene loads, reads "auto_login", starts the automatic login and the probe.
  void Start() override;
  /// Drives the login SDK.
  void Update() override;
  void OnDestroy() override;
  /// The application came back (false) or went away (true).
  void OnApplicationPause(bool paused);

  /// Starts a login: initialise the SDK if needed, log in, fetch the profile.
  void OnLoginClick();
  /// "get_countrycode".
  void LoadCountryCode();
  /// Fetches an image; `done` only on success. The fetch belongs to this client, so it outlives screens.
  void LoadImgEnumerator(std::string url, BackendClient::ImageDone done);
  /// "post_online_mode" when the player has logged in; otherwise logs "Need to login first".
  void PostScoreOnlineMode(std::string_view topCharacter);
  /// "get_online_new" for `number` entries.
  void GetListHighScore(int number, BackendClient::RankingDone done);

 private:
  Routine AutoLogin();
  Routine InternetChecking(float waiting);
  void FacebookLogin();
  void OnFacebookLoggedIn();
  void GetPlayerInfo();
  void OnProfile(const GraphResult& result);
  SocialLogin* Sdk() const;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

/// Hands the global manager's online results to the login client of `engine`.
class FacebookScorePoster final : public OnlineScorePoster {
 public:
  explicit FacebookScorePoster(Engine& engine) : engine_(engine) {}
  void PostScoreOnlineMode(std::string_view topCharacter) override {
    FacebookManager::Instance(engine_).PostScoreOnlineMode(topCharacter);
  }

 private:
  Engine& engine_;
};

}  // namespace vorlix
