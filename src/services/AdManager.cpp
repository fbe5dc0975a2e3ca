/*
 * Drives rewarded videos and interstitials through an AdNetwork that may be absent, in which case
 * both readiness checks answer no. Awake claims the single instance and starts StartUp, which
 * installs the SDK callbacks and then arms the pacing that ShowAdUnit consults. A show request
 * stores its placement, which the later callbacks read back for logging; a rewarded video also
 * leaves its completion in `rewarded`, which DeliverReward passes on through GetReward. The game's
 * time is held between an advert's opened and closed callbacks, and OnDestroy lets go of it as
 * well.
 */
#include "services/AdManager.h"

#include <algorithm>
#include <limits>

#include "data/GameParameter.h"
#include "data/Progress.h"
#include "fight/FightServices.h"
#include "platform/core/Engine.h"
#include "platform/sdk/AdNetwork.h"
#include "platform/store/SettingsStore.h"
#include "services/DailyQuestList.h"
#include "services/GameConfig.h"
#include "services/QuendraConstant.h"
#include "services/RemoteConfigControl.h"
#include "services/SingleInstance.h"

namespace vorlix {
namespace {

constexpr std::string_view kFirstOpen = GameParameter::FirstOpen;
constexpr std::string_view kCountClickAds = GameParameter::CountClickAds;
constexpr std::string_view kCountRewardAdsSuccess = GameParameter::CountRewardAdsSuccess;
constexpr int kDailyRewardAds = 8;  // the daily quest "watch rewarded videos"
constexpr std::string_view kMenuScene = "Menu";

using Q = Quendra::Constant;

}  // namespace

AdManager* AdManager::instance(const Engine& engine) {
  return CurrentInstance<AdManager>(engine);
}

void AdManager::RegisterTemplate(Engine& engine, std::string adsKey) {
  engine.RegisterTemplate(std::string(TemplateName), [key = std::move(adsKey)](Scene& scene) -> GameObject& {
    GameObject& obj = scene.Create(std::string(TemplateName));
    obj.AddComponent<AdManager>().adsID = key;
    return obj;
  });
}

AdManager& AdManager::GetInstance(Engine& engine) {
  if (AdManager* ads = instance(engine)) return *ads;
  if (!engine.HasTemplate(std::string(TemplateName))) {
    const auto* config = engine.Find<GameConfig>();
    RegisterTemplate(engine, config ? config->adsAppKey : std::string());
  }
  GameObject& obj = engine.Instantiate(std::string(TemplateName));
  // Awake of the new object claims the instance, so the same lookup is repeated after
  // instantiating.
  if (AdManager* ads = instance(engine)) return *ads;
  // The template's manager found another instance first and removed itself: that one is the door.
  if (AdManager* ads = obj.GetComponent<AdManager>()) return *ads;
  throw std::runtime_error("template \"Plugin3rdParty\" carries no AdManager");
}

AdNetwork* AdManager::Network() const {
  return engine().Find<AdNetwork>();
}

// A duplicate destroys its own object before StartUp, so it neither initialises the SDK nor
// replaces the live instance's callbacks.
void AdManager::Awake() {
  if (!ClaimInstance(engine(), this)) {
    scene().Destroy(gameObject());
    return;
  }
  engine().DontDestroyOnLoad(gameObject());
  StartRoutine(StartUp());
}

void AdManager::OnDestroy() {
  // A rejected duplicate is destroyed too; without this test it would clear the callbacks that the
  // live instance installed.
  if (instance(engine()) != this) return;
  // Covers a manager destroyed while an advert is open, when the closed callback can no longer
  // release the hold.
  HoldTimeFor(engine(), this, false);
  // The SDK must not call into a manager that is gone.
  if (AdNetwork* net = Network()) net->SetCallbacks({});
  ReleaseInstance(engine(), this);
}

Routine AdManager::StartUp() {
  if (AdNetwork* net = Network()) {
    net->Init(adsID, {true, true});
    net->ShouldTrackNetworkState(true);
    net->ValidateIntegration();
    if (!isInterLoaded) net->LoadInterstitial();
    RegisterCallbacks();
  } else {
    log().Warn("adverts: no advert service; nothing will be shown");
  }
  co_await Wait(1);
  SetCountDown();
}

// Needs an AdNetwork: StartUp calls this only after finding one, and the last line uses it
// unchecked.
void AdManager::RegisterCallbacks() {
  AdCallbacks cb;
  // A full-screen advert stops the game behind it, as a phone does, until it closes.
  cb.onRewardedVideoAdOpened = [this] {
    HoldTimeFor(engine(), this, true);
    Q::LogAnalyticsEvent(engine(), "RewardedVideoAdOpenedEvent");
  };
  cb.onRewardedVideoAdClosed = [this] {
    HoldTimeFor(engine(), this, false);
    Q::LogAnalyticsEvent(engine(), "RewardedVideoAdClosedEvent");
  };
  cb.onRewardedVideoAvailabilityChanged = [](bool) {};
  cb.onRewardedVideoAdStarted = [] {};
  cb.onRewardedVideoAdEnded = [] {};
  cb.onRewardedVideoAdRewarded = [this](const std::string&) {
    Q::LogAnalyticsEvent(engine(), "RewardedVideoAdRewardedEvent");
    Q::LogAdsImpression(engine(), true, rewardAdsPosition, true);
    // Without a completion, GetReward does not run, so its daily-quest count is skipped too; the
    // success counter below advances either way.
    if (rewarded) StartRoutine(DeliverReward());
    CountRewardSuccess();
  };
  cb.onRewardedVideoAdShowFailed = [this](const std::string&) {
    Q::LogAnalyticsEvent(engine(), "RewardedVideoAdShowFailedEvent");
    Q::LogAdsImpression(engine(), true, rewardAdsPosition, false);
  };
  cb.onRewardedVideoAdClicked = [this](const std::string&) { CountClick(); };
  cb.onInterstitialAdReady = [] {};
  cb.onInterstitialAdLoadFailed = [this](const std::string&) {
    failTime += 1;
    // The first two failures ask for another load; from the third on, the failure is only counted.
    if (failTime <= 2)
      if (AdNetwork* net = Network()) net->LoadInterstitial();
  };
  cb.onInterstitialAdShowSucceeded = [this] {
    Q::LogAnalyticsEvent(engine(), "InterstitialAdShowSucceededEvent");
    Q::LogAdsImpression(engine(), false, forceAdsPosition, true);
  };
  cb.onInterstitialAdShowFailed = [this](const std::string&) {
    Q::LogAnalyticsEvent(engine(), "InterstitialAdShowFailedEvent");
    Q::LogAdsImpression(engine(), false, forceAdsPosition, false);
  };
  cb.onInterstitialAdClicked = [this] { CountClick(); };
  cb.onInterstitialAdOpened = [this] {
    HoldTimeFor(engine(), this, true);
    Q::LogAnalyticsEvent(engine(), "InterstitialAdOpenedEvent");
  };
  cb.onInterstitialAdClosed = [this] {
    HoldTimeFor(engine(), this, false);
    Q::LogAnalyticsEvent(engine(), "InterstitialAdClosedEvent");
    // The shown interstitial is used up, so the next one is requested now to be ready for a later
    // ShowAdUnit.
    if (AdNetwork* net = Network()) net->LoadInterstitial();
  };
  Network()->SetCallbacks(std::move(cb));
}

bool AdManager::IsReady() const {
  const AdNetwork* net = Network();
  return net && net->IsRewardedVideoAvailable();
}

bool AdManager::IsReadySkip() const {
  const AdNetwork* net = Network();
  return net && net->IsInterstitialReady();
}

void AdManager::SetCountDown() {
  // The budget is an operator's number from the network: a negative one spends like an empty one,
  // and lifting it to 0 keeps the decrement of every request clear of the int range's end.
  timeAdsCount = std::max(0, RemoteConfigControl::AdsCount(engine()));
  // Serves as a flag more than a clock: it keeps this value until EndCountDown sets it to -1 and
  // is not ticked down in between.
  countdown = interstitialTime;
  // An earlier scheduled end still runs at its own time.
  Invoke("EndCountDown", countdown, [this] { EndCountDown(); });
}

void AdManager::EndCountDown() {
  countdown = -1;
}

// Two conditions open the pacing: the budget is used up, or the countdown has ended. With a budget
// of 3, requests made during the block lower it to 2, 1 and 0, and the third passes although the
// countdown still runs. Once the block has ended, the next request passes whatever is left.
// `ignoreCountdown` skips both conditions, but not the first-open test, and such a request still
// spends budget.
void AdManager::ShowAdUnit(std::string_view position, bool ignoreCountdown) {
  if (engine().Get<SettingsStore>().GetInt(kFirstOpen, 0) == 0) return;
  // Blocked requests spend budget too, which is how a run of them finally gets through. The test
  // stops the decrement at the smallest int, where one more would overflow.
  if (timeAdsCount > std::numeric_limits<int>::min()) timeAdsCount -= 1;
  const bool paced = timeAdsCount < 1 || countdown < 0;
  if (!paced && !ignoreCountdown) return;
  if (IsReadySkip()) {
    // Only a request that finds an interstitial ready arms the block again. One that finds none
    // leaves the pacing as it was, so an open pacing stays open for the next attempt.
    SetCountDown();
    forceAdsPosition = std::string(position);
    Network()->ShowInterstitial();
    return;
  }
  Q::LogAnalyticsEvent(engine(), "InterstitialAdNotReady");
  forceAdsPosition = std::string(position);
  Q::LogAdsImpression(engine(), false, position, false);
}

// `actionDone` is kept only when a video is ready. Otherwise it is dropped without being called,
// `rewarded` keeps its former value, and the attempt is logged as a failed impression.
void AdManager::ShowRewardVideo(std::function<void()> actionDone, std::string_view position) {
  if (IsReady()) {
    rewarded = std::move(actionDone);
    rewardAdsPosition = std::string(position);
    Network()->ShowRewardedVideo(position);
    return;
  }
  Q::LogAnalyticsEvent(engine(), "RewardedVideoAdNotReady");
  rewardAdsPosition = std::string(position);
  Q::LogAdsImpression(engine(), true, position, false);
}

Routine AdManager::DeliverReward() {
  // Real time, because the reward can arrive while the advert still holds the game's time, and a
  // scaled wait would not advance then.
  co_await WaitRealtime(0.2f);
  GetReward();
}

void AdManager::GetReward() {
  // A copy: the action may start another video, which replaces `rewarded`.
  if (auto action = rewarded) action();
  // Counted after the action and before the list is refreshed, so CheckDailyQuest reads the new
  // value.
  Progress::Of(engine()).AddToCounter(GameParameter::DAILYQUEST[kDailyRewardAds]);
  const Scene* active = engine().activeScene();
  if (active && active->name() == kMenuScene)
    if (auto* quests = active->FindObjectOfType<DailyQuestList>()) quests->CheckDailyQuest();
}

void AdManager::CountClick() {
  Progress& progress = Progress::Of(engine());
  const int n = progress.Counter(kCountClickAds);
  progress.SetCounter(kCountClickAds, n + 1);
  // `n` is the count before this click, so 4 means the fifth: events go out at 5, 10, 15 and 20
  // clicks, with that number appended to the counter's name.
  if (n == 4 || n == 9 || n == 14 || n == 19)
    Q::LogAnalyticsEvent(engine(), std::string(kCountClickAds) + std::to_string(n + 1));
}

void AdManager::CountRewardSuccess() {
  Progress& progress = Progress::Of(engine());
  const int n = progress.Counter(kCountRewardAdsSuccess);
  progress.SetCounter(kCountRewardAdsSuccess, n + 1);
  // Same scheme as CountClick, with events at the 10th, 20th and 30th completed video.
  if (n == 9 || n == 19 || n == 29)
    Q::LogAnalyticsEvent(engine(), std::string(kCountRewardAdsSuccess) + std::to_string(n + 1));
}

void AdManager::OnApplicationPause(bool paused) {
  if (AdNetwork* net = Network()) net->OnApplicationPause(paused);
}

}  // namespace vorlix
