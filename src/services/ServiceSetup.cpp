/*
 * Fills an engine with one of two sets of outside services: working desktop ones, or twins that
 * are scripted or record what they are told. Both sets register under the same interface types,
 * such as AdNetwork and AnalyticsSdk, so code that looks a service up need not know which set it
 * got. ProvideGameTwins builds on ProvideHeadlessServices and adds the promo cards and progress
 * hooks. The setup functions also return the concrete objects they registered, so a caller and the
 * game work on the same instances.
 */
#include "services/ServiceSetup.h"

#include <CLI/CLI.hpp>

#include "platform/core/Engine.h"
#include "platform/sdk/DeviceId.h"
#include "platform/sdk/FileNotificationPlugin.h"
#include "platform/sdk/HouseAdNetwork.h"
#include "platform/sdk/HttpRemoteConfig.h"
#include "platform/sdk/JsonlAnalytics.h"
#include "platform/sdk/PackageCheck.h"
#include "platform/sdk/RecordingAnalytics.h"
#include "platform/sdk/RecordingNotificationPlugin.h"
#include "platform/sdk/ScriptedAdNetwork.h"
#include "platform/sdk/ScriptedRemoteConfig.h"
#include "platform/sdk/UrlOpener.h"
#include "services/AdManager.h"
#include "services/AnalyticsProgressHooks.h"
#include "services/FacebookManager.h"
#include "services/GameConfig.h"
#include "services/MyNotification.h"
#include "services/NotificationControl.h"
#include "services/PromoCatalog.h"
#include "services/SingleInstance.h"

namespace vorlix {

// The options are bound to the fields of `out` by reference and written when `app` parses, so
// `out` must live until then. An option left off the command line keeps the field's default.
void AddServiceOptions(CLI::App& app, ServiceOptions& out) {
  app.add_option("--config", out.configFile, "configuration file (default: vorlix.json in the data folder)");
  app.add_option("--notification-callback", out.notificationCallback,
                 "start as if opened from the notification carrying this callback text");
  app.add_flag(
      "--desktop-services", out.desktopServices,
      "a --headless run or a match uses the desktop services too (network, SDK files in the data folder)");
}

DesktopServices ProvideDesktopServices(Engine& engine, const GameConfig& config, HttpClient& http,
                                       const std::filesystem::path& contentDir) {
  config.LogSummary(engine.log());
  const auto& dataDir = engine.config().dataDir;
  engine.Provide(std::make_shared<GameConfig>(config));
  // Load can throw here, when the engine already holds the configuration but none of the services
  // below. A caller that catches the error must not go on with this engine as if it were set up.
  engine.Provide(std::make_shared<PromoCatalog>(PromoCatalog::Load(contentDir / "moregames.json")));

  auto device = std::make_shared<DeviceInfo>(DeviceInfo{LoadOrCreateDeviceId(dataDir, engine.log())});
  engine.Provide(device);
  engine.Provide(std::make_shared<LaunchIntent>());
  engine.Provide<PackageCheck>(std::make_shared<ListPackageCheck>(config.installedPackages));
  // Declared as the interface on purpose: Provide without a type argument registers under the
  // pointer's own type, and lookups ask for UrlOpener.
  std::shared_ptr<UrlOpener> opener = MakeDesktopUrlOpener(engine.log());
  engine.Provide(opener);

  DesktopServices out;
  out.analytics = std::make_shared<JsonlAnalytics>(dataDir, device->uniqueId, engine.clock(), engine.log());
  engine.Provide<AnalyticsSdk>(out.analytics);
  out.remoteConfig =
      std::make_shared<HttpRemoteConfig>(http, config.remoteConfigUrl, engine.clock(), engine.log());
  engine.Provide<RemoteConfigSdk>(out.remoteConfig);

  HouseAdOptions ads;
  ads.fill = config.adsFill;
  ads.loadSeconds = config.adsLoadSeconds;
  ads.videoSeconds = config.adsVideoSeconds;
  ads.interstitialCloseSeconds = config.adsInterstitialCloseSeconds;
  const std::vector<std::string>& promoted = config.promotedPackages;
  // Adverts link to the first promoted package only: with two in the list, the second is not used
  // here. The check is needed because front() on an empty vector is undefined.
  if (!promoted.empty()) ads.clickUrl = config.StoreLink(promoted.front());
  // The advert network gets a plain pointer and does not share ownership of the opener; the
  // registration above keeps it alive after this function returns.
  out.ads = std::make_shared<HouseAdNetwork>(engine, ads, opener.get());
  engine.Provide<AdNetwork>(out.ads);
  engine.Provide<HouseAdNetwork>(out.ads);

  out.notifications = std::make_shared<FileNotificationPlugin>(dataDir, engine.clock(), engine.log());
  engine.Provide<NotificationPlugin>(out.notifications);
  engine.Provide<ProgressHooks>(std::make_shared<AnalyticsProgressHooks>(engine));
  AdManager::RegisterTemplate(engine, config.adsAppKey);
  return out;
}

// Each twin is registered under its interface but returned under its concrete type, so a test can
// script an answer or read back a call on the very object the game uses. The fixed device id
// avoids reading or creating one in the data folder.
HeadlessServices ProvideHeadlessServices(Engine& engine, const GameConfig& config) {
  engine.Provide(std::make_shared<GameConfig>(config));
  engine.Provide(std::make_shared<DeviceInfo>(DeviceInfo{"headless-device"}));
  HeadlessServices out;
  out.ads = std::make_shared<ScriptedAdNetwork>();
  engine.Provide<AdNetwork>(out.ads);
  out.analytics = std::make_shared<RecordingAnalytics>();
  engine.Provide<AnalyticsSdk>(out.analytics);
  out.remoteConfig = std::make_shared<ScriptedRemoteConfig>();
  engine.Provide<RemoteConfigSdk>(out.remoteConfig);
  out.notifications = std::make_shared<RecordingNotificationPlugin>();
  engine.Provide<NotificationPlugin>(out.notifications);
  out.links = std::make_shared<RecordingUrlOpener>();
  engine.Provide<UrlOpener>(out.links);
  out.packages = std::make_shared<ListPackageCheck>(config.installedPackages);
  engine.Provide<PackageCheck>(out.packages);
  out.launch = std::make_shared<LaunchIntent>();
  engine.Provide(out.launch);
  AdManager::RegisterTemplate(engine, config.adsAppKey);
  return out;
}

HeadlessServices ProvideGameTwins(Engine& engine, const GameConfig& config,
                                  const std::filesystem::path& contentDir) {
  config.LogSummary(engine.log());
  // The twins come before the catalogue, so an unreadable moregames.json throws with them already
  // registered in the engine.
  HeadlessServices out = ProvideHeadlessServices(engine, config);
  engine.Provide(std::make_shared<PromoCatalog>(PromoCatalog::Load(contentDir / "moregames.json")));
  engine.Provide<ProgressHooks>(std::make_shared<AnalyticsProgressHooks>(engine));
  return out;
}

void ApplyServiceOptions(Engine& engine, const ServiceOptions& options) {
  // An empty text counts as the option not being given, so an ordinary start sets no launch
  // callback.
  if (!options.notificationCallback.empty())
    MyNotification::SetLaunchCallback(engine, options.notificationCallback);
}

void NotifyApplicationPause(Engine& engine, bool paused) {
  // Each receiver is looked up at the moment of the pause and skipped when it does not exist, so
  // this may be called before the game has created them. The social manager is told as well, after
  // the adverts and notifications.
  if (auto* ads = AdManager::instance(engine)) ads->OnApplicationPause(paused);
  if (auto* notifications = CurrentInstance<NotificationControl>(engine))
    notifications->OnApplicationPause(paused);
  if (auto* social = FacebookManager::Existing(engine)) social->OnApplicationPause(paused);
}

}  // namespace vorlix
