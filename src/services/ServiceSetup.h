#pragma once
// Puts the outside services into an engine context: the desktop backends for a played game, the
// scripted and recording twins for tests and simulations. Also the command-line options of the
// services and the application pause that the SDKs hear about.
#include <filesystem>
#include <memory>
#include <string>

namespace CLI {
class App;
}

namespace vorlix {

class Engine;
class HttpClient;
class HouseAdNetwork;
class JsonlAnalytics;
class HttpRemoteConfig;
class FileNotificationPlugin;
class ScriptedAdNetwork;
class RecordingAnalytics;
class ScriptedRemoteConfig;
class RecordingNotificationPlugin;
class RecordingUrlOpener;
class ListPackageCheck;
class LaunchIntent;
struct GameConfig;

/// What the command line tells the services.
struct ServiceOptions {
  std::string configFile;            ///< --config FILE (default: vorlix.json in the data folder)
  std::string notificationCallback;  ///< --notification-callback TEXT: launched from a notification
  /// --desktop-services: a run with no window (or a match) still uses the desktop backends.
  bool desktopServices = false;
};

/// Adds --config, --notification-callback and --desktop-services to `app`, filling `out`.
void AddServiceOptions(CLI::App& app, ServiceOptions& out);

/// The desktop backends, for access by the UI (the advert card) and tools.
struct DesktopServices {
  std::shared_ptr<HouseAdNetwork> ads;
  std::shared_ptr<JsonlAnalytics> analytics;
  std::shared_ptr<HttpRemoteConfig> remoteConfig;
  std::shared_ptr<FileNotificationPlugin> notifications;
};

/// Provides `config`, the device id, the desktop analytics, remote configuration, house adverts,
/// notification store, link opener, package check, launch extras and progress hooks to `engine`, and loads
/// the promo cards of `contentDir`/moregames.json (throws ContentError when they are unreadable). `http` must
/// outlive the engine's services and be polled every frame. Logs the configuration without secrets.
DesktopServices ProvideDesktopServices(Engine& engine, const GameConfig& config, HttpClient& http,
                                       const std::filesystem::path& contentDir);

/// The twins, for tests to script and read back.
struct HeadlessServices {
  std::shared_ptr<ScriptedAdNetwork> ads;
  std::shared_ptr<RecordingAnalytics> analytics;
  std::shared_ptr<ScriptedRemoteConfig> remoteConfig;
  std::shared_ptr<RecordingNotificationPlugin> notifications;
  std::shared_ptr<RecordingUrlOpener> links;
  std::shared_ptr<ListPackageCheck> packages;
  std::shared_ptr<LaunchIntent> launch;
};

/// Provides `config` and the headless twins to `engine` (the device id is "headless-device").
HeadlessServices ProvideHeadlessServices(Engine& engine, const GameConfig& config);

/// A whole game's services with no outside world (a match, a run with no window): the twins above
/// plus what the game itself needs beside them (the promo cards of `contentDir`/moregames.json, the
/// progress hooks). Opens no connection and writes no file. Throws ContentError like the desktop setup.
HeadlessServices ProvideGameTwins(Engine& engine, const GameConfig& config,
                                  const std::filesystem::path& contentDir);

/// Hands the launch options to the services: a notification callback becomes the launch extra.
void ApplyServiceOptions(Engine& engine, const ServiceOptions& options);

/// The application was paused (true) or resumed (false): the advert SDK and the notifications hear it.
void NotifyApplicationPause(Engine& engine, bool paused);

}  // namespace vorlix
