/*
 * Keeps the player's social login alive across scenes and holds the resulting profile. Start
 * launches two routines, one waiting for the SDK and one probing the network, and either can log
 * in again when `canLogin` is set. Both lead through FacebookLogin to OnFacebookLoggedIn and
 * GetPlayerInfo, and OnProfile then fills `player`, stores the id and name, posts the score and
 * fires onLoggedIn. SDK callbacks guard their use of the manager with a weak reference to
 * `alive_`, while HTTP requests and probes are cancelled by owner.
 */
#include "services/FacebookManager.h"

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/net/HttpClient.h"
#include "platform/net/Reachability.h"
#include "platform/sdk/Analytics.h"
#include "platform/sdk/SocialLogin.h"
#include "platform/store/SettingsStore.h"

namespace vorlix {

SocialLogin* FacebookManager::Sdk() const {
  return engine().Find<SocialLogin>();
}

void FacebookManager::Awake() {
  SocialLogin* sdk = Sdk();
  if (!sdk) return;
  if (sdk->IsInitialized()) {
    sdk->ActivateApp();
  } else {
    std::weak_ptr<bool> alive = alive_;
    sdk->Init([sdk, alive] {
      if (!alive.expired()) sdk->ActivateApp();
    });
  }
}

void FacebookManager::Start() {
  engine().DontDestroyOnLoad(gameObject());
  const auto* store = engine().Find<SettingsStore>();
  // Only a login completed earlier stores 1 here, so a new player is not asked to log in until
  // OnLoginClick is called.
  canLogin = store && store->GetInt("auto_login", 0) == 1;
  if (SocialLogin* sdk = Sdk()) sdk->Init();
  StartRoutine(AutoLogin());
  StartRoutine(InternetChecking(0));
}

void FacebookManager::Update() {
  // Unscaled time keeps the SDK's clock running while the game's time is stopped or slowed.
  if (SocialLogin* sdk = Sdk()) sdk->Tick(time().unscaledDeltaTime);
}

void FacebookManager::OnDestroy() {
  *alive_ = false;
  // The callbacks test whether their weak reference has expired, not the value behind it.
  // Replacing the pointer drops its only owner, which expires every reference handed out so far.
  alive_ = std::make_shared<bool>(true);
  if (auto* http = engine().Find<HttpClient>()) http->CancelOwner(this);
  if (auto* reach = engine().Find<Reachability>()) reach->CancelOwner(this);
}

// Asks for initialisation again each second until the SDK reports it, then logs in at most once
// and ends.
Routine FacebookManager::AutoLogin() {
  for (;;) {
    co_await Wait(1);
    SocialLogin* sdk = Sdk();
    if (!sdk) co_return;
    if (sdk->IsInitialized()) {
      sdk->ActivateApp();
      if (canLogin) FacebookLogin();
      co_return;
    }
    sdk->Init();
  }
}

// Probes until the network answers or the failures exceed the limit, pausing 2 seconds between
// attempts. Counting from 0, a limit of 3 lets four failures retry and ends the routine at the
// fifth.
Routine FacebookManager::InternetChecking(float waiting) {
  // Declared outside the loop and read through a plain pointer in the wait: GCC 12 destroys a
  // loop-scoped object held across a co_await twice.
  std::shared_ptr<bool> answered;
  for (;;) {
    if (waiting > 0) co_await Wait(waiting);
    auto* reach = engine().Find<Reachability>();
    if (!reach) co_return;
    // Each probe gets its own flag, and the callback shares ownership of it, so an answer can be
    // written even if this routine has moved on.
    answered = std::make_shared<bool>(false);
    ++probes;
    reach->Probe(this, [this, answered](Reachability::Status s) {
      hasInternet = s == Reachability::Status::ReachableViaNetwork;
      *answered = true;
    });
    const bool* done = answered.get();
    co_await WaitUntil([done] { return *done; });
    if (hasInternet) {
      if (SocialLogin* sdk = Sdk(); sdk && !sdk->IsLoggedIn() && canLogin) OnLoginClick();
      co_return;
    }
    if (failTime > kMaxFailedProbes) co_return;
    ++failTime;
    waiting = 2;
  }
}

void FacebookManager::OnApplicationPause(bool paused) {
  if (paused) return;
  if (SocialLogin* sdk = Sdk()) {
    if (sdk->IsInitialized()) {
      sdk->ActivateApp();
    } else {
      sdk->Init([sdk] { sdk->ActivateApp(); });
    }
  }
  // A return to the foreground gives the probing a fresh set of attempts, as an earlier run may
  // have used up its limit. Once a probe has succeeded, this is skipped.
  if (!hasInternet) {
    failTime = 0;
    StartRoutine(InternetChecking(0));
  }
}

void FacebookManager::OnLoginClick() {
  SocialLogin* sdk = Sdk();
  if (!sdk) {
    log().Warn("Failed to Initialize the Facebook SDK");
    return;
  }
  if (sdk->IsInitialized()) {
    FacebookLogin();
    return;
  }
  std::weak_ptr<bool> alive = alive_;
  sdk->Init([this, sdk, alive] {
    if (alive.expired()) return;
    // The callback can also run after a failed initialisation, so the state is checked again
    // before logging in.
    if (!sdk->IsInitialized()) {
      log().Warn("Failed to Initialize the Facebook SDK");
      return;
    }
    log().Info("loging");
    FacebookLogin();
  });
}

// Uses the SDK unchecked: AutoLogin and OnLoginClick both make sure that there is one first. A
// session that is already open skips the permission request and goes straight to the profile.
void FacebookManager::FacebookLogin() {
  SocialLogin* sdk = Sdk();
  if (sdk->IsLoggedIn()) {
    OnFacebookLoggedIn();
    return;
  }
  std::weak_ptr<bool> alive = alive_;
  sdk->LogInWithReadPermissions({"public_profile"}, [this, sdk, alive] {
    if (alive.expired()) return;
    if (sdk->IsLoggedIn()) {
      OnFacebookLoggedIn();
    } else {
      log().Info("User cancelled login");
    }
  });
}

// `canLogin` is tested before it is set, so "auto_login" is written only by the first login and
// not by later automatic ones.
void FacebookManager::OnFacebookLoggedIn() {
  if (!canLogin)
    if (auto* store = engine().Find<SettingsStore>()) store->SetInt("auto_login", 1);
  GetPlayerInfo();
  canLogin = true;
}

void FacebookManager::GetPlayerInfo() {
  std::weak_ptr<bool> alive = alive_;
  Sdk()->GraphGet(std::string(kProfileQuery), [this, alive](const GraphResult& result) {
    if (!alive.expired()) OnProfile(result);
  });
}

void FacebookManager::OnProfile(const GraphResult& result) {
  if (!result.error.empty()) {
    log().Error("{}", result.error);
    return;
  }
  const nlohmann::json fields = nlohmann::json::parse(result.fieldsJson, nullptr, false);
  if (!fields.is_object()) {
    log().Error("profile: the answer is not a JSON object");
    return;
  }
  FacebookUser user;
  user.userID = Sdk()->AccessTokenUserId();
  if (auto* analytics = engine().Find<AnalyticsSdk>()) analytics->SetUserProperty("social_id", user.userID);
  if (auto it = fields.find("name"); it != fields.end() && it->is_string())
    user.userName = it->get<std::string>();
  if (auto it = fields.find("email"); it != fields.end() && it->is_string())
    user.email = it->get<std::string>();
  // From here on the new record is the current one, which the picture callback relies on when it
  // compares ids. Failed answers return earlier and keep the previous record.
  player = std::move(user);
  if (auto it = fields.find("picture"); it != fields.end() && it->is_object()) {
    // Without that path the address is empty, and LoadImg then fetches nothing.
    const auto url = it->value("/data/url"_json_pointer, std::string());
    player->avatarURL = url;
    // FacebookUser.GetAvatarPicture: the record gets its picture when it arrives (if it is still the
    // current record).
    std::weak_ptr<bool> alive = alive_;
    const std::string id = player->userID;
    LoadImgEnumerator(url, [this, alive, id](const Image& image) {
      if (!alive.expired() && player && player->userID == id) player->avatar = image;
    });
  }
  // Must come before PostScore, which reads the id and name back from the store.
  if (auto* store = engine().Find<SettingsStore>()) {
    store->SetString("fb_userID", player->userID);
    store->SetString("fb_name", player->userName);
  }
  BackendClient(engine()).PostScore(this);
  // Listeners find the record and the stored id in place, but the avatar may still be on its way.
  onLoggedIn.Invoke();
}

void FacebookManager::LoadCountryCode() {
  BackendClient(engine()).LoadCountryCode(this);
}

// The manager is passed as the owner, so OnDestroy cancels a fetch still under way.
void FacebookManager::LoadImgEnumerator(std::string url, BackendClient::ImageDone done) {
  BackendClient(engine()).LoadImg(this, std::move(url), std::move(done));
}

void FacebookManager::PostScoreOnlineMode(std::string_view topCharacter) {
  const SocialLogin* sdk = Sdk();
  const auto* store = engine().Find<SettingsStore>();
  // An id stored by an earlier login is enough without an open session, since PostOnline takes the
  // id from the store.
  const bool loggedIn = (sdk && sdk->IsLoggedIn() && player) || (store && store->HasKey("fb_userID"));
  if (!loggedIn) {
    log().Info("Need to login first");
    return;
  }
  BackendClient(engine()).PostOnline(this, topCharacter);
}

void FacebookManager::GetListHighScore(int number, BackendClient::RankingDone done) {
  BackendClient(engine()).GetListHighScore(this, number, std::move(done));
}

}  // namespace vorlix
