#pragma once
// The game's configuration: where the backend, the probe page and the remote configuration live, the
// SDK keys, the store and social page addresses, the promoted games, the packages the desktop
// reports as installed, and the house-advert network's fill and load time. Read from one JSON file,
// `vorlix.json` beside the player's data (or the file given with --config), then overridden from the
// environment (VORLIX_<KEY>, e.g. VORLIX_ADS_FILL=0.5; lists comma-separated). Secrets never reach the
// log: LogSummary reports a key only as "set" or "unset".
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace vorlix {

class Engine;
class Log;

class ConfigError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct GameConfig {
  std::string backendUrl;       ///< backend_url: the backend's script (http or https)
  std::string probeUrl;         ///< probe_url: the page the reachability check asks for
  std::string remoteConfigUrl;  ///< remote_config_url: the remote values (http, https or file)
  std::string adsAppKey;        ///< ads_app_key: the advert SDK's application key (8 lowercase hex digits)
  std::string facebookAppId;    ///< facebook_app_id: the social login SDK's application id
  std::string appPackage = "com.vorlix.game";      ///< app_package: this game's own store package id
  std::string storeLink = "market://details?id=";  ///< store_link: a store page is this + package id
  std::string fbPageId;                            ///< fb_page_id: the maker's social page, numeric id
  std::string fbPageUrl;                           ///< fb_page_url: the same page's web address
  std::vector<std::string> promotedPackages;       ///< promoted_packages: the maker's other games
  std::vector<std::string> installedPackages;      ///< installed_packages: what the package check reports
  float adsFill = 1;                               ///< ads_fill: chance 0..1 that an advert load fills
  float adsLoadSeconds = 2;                        ///< ads_load_seconds: seconds an advert load takes
  float adsVideoSeconds = 15;                      ///< ads_video_seconds: length of a rewarded card
  float adsInterstitialCloseSeconds =
      3;  ///< ads_interstitial_close_seconds: wait before an interstitial closes

  /// Reads the environment variable `name`; nullptr when unset.
  using EnvReader = std::function<const char*(const char* name)>;

  /// The file read when no --config is given.
  static std::filesystem::path DefaultFile(const std::filesystem::path& dataDir) {
    return dataDir / "vorlix.json";
  }
  /// Reads `file` when given (it must exist), else `dataDir`/vorlix.json when present, then applies the
  /// environment. Throws ConfigError naming the file or variable, the key and what was wrong.
  static GameConfig Load(const std::filesystem::path& dataDir, const std::filesystem::path& file = {},
                         const EnvReader& env = {});
  /// Parses `text` as the contents of a file named `fileName`; throws ConfigError.
  static GameConfig Parse(const std::string& text, const std::string& fileName);
  /// Applies the VORLIX_<KEY> variables `env` reports; throws ConfigError.
  void ApplyEnvironment(const EnvReader& env);
  /// Throws ConfigError at the first value of the wrong form.
  void Validate(const std::string& source) const;
  /// One line per value for the diagnostic log: addresses without their query, keys as set/unset.
  void LogSummary(Log& log) const;
  /// The configuration provided to `engine`, or the built-in defaults when none was.
  static const GameConfig& Of(const Engine& engine);
  /// The store page of `packageId` ("market://details?id=" + id by default).
  std::string StoreLink(const std::string& packageId) const { return storeLink + packageId; }
};

}  // namespace vorlix
