// The configuration: the file beside the data or named on the command line, environment overrides,
// clear messages for bad values, no secret in the log, and the desktop services built from it.
#include <gtest/gtest.h>

#include <CLI/CLI.hpp>
#include <map>

#include "ServicesTestSupport.h"
#include "platform/core/Paths.h"
#include "platform/net/HttpClient.h"
#include "platform/sdk/HouseAdNetwork.h"
#include "services/AdManager.h"
#include "services/GameConfig.h"
#include "services/MyNotification.h"
#include "services/QuendraConstant.h"

namespace vorlix {
namespace {

using testing::TempDir;

// An environment made of `vars` only.
GameConfig::EnvReader Env(std::map<std::string, std::string> vars) {
  // The reader owns the map, and the pointers it returns point into that map, so they hold only
  // while the reader lives. An absent variable gives nullptr, which differs from one set to an
  // empty string.
  return [vars = std::move(vars)](const char* name) -> const char* {
    auto it = vars.find(name);
    return it == vars.end() ? nullptr : it->second.c_str();
  };
}

TEST(GameConfigTest, TheFileBesideTheDataIsReadAndTheEnvironmentOverridesIt) {
  TempDir dir;
  testing::WriteText(dir.path() / "vorlix.json", R"({
    "backend_url": "https://api.example.com/vorlix.php",
    "remote_config_url": "file:///srv/remote.json",
    "ads_fill": 0.25,
    "promoted_packages": ["com.vorlix.a", "com.vorlix.b"],
    "fb_page_id": "42"
  })");
  // The empty second argument names no file, so vorlix.json in the directory is read. ads_fill is
  // 0.25 there and 0.75 in the environment, and the latter wins; keys without a variable keep the
  // file's value.
  const GameConfig c = GameConfig::Load(
      dir.path(), {},
      Env({{"VORLIX_ADS_FILL", "0.75"}, {"VORLIX_INSTALLED_PACKAGES", " com.facebook.katana, x.y ,"}}));
  EXPECT_EQ(c.backendUrl, "https://api.example.com/vorlix.php");
  EXPECT_EQ(c.remoteConfigUrl, "file:///srv/remote.json");
  EXPECT_FLOAT_EQ(c.adsFill, 0.75f);
  EXPECT_EQ(c.promotedPackages, (std::vector<std::string>{"com.vorlix.a", "com.vorlix.b"}));
  // The variable is a comma-separated list: the blanks around the names are trimmed and the empty
  // item after the last comma is dropped, which leaves two.
  EXPECT_EQ(c.installedPackages, (std::vector<std::string>{"com.facebook.katana", "x.y"}));
  EXPECT_EQ(c.fbPageId, "42");
  // The file sets no store_link, so this link comes from the default.
  EXPECT_EQ(c.StoreLink("com.vorlix.a"), "market://details?id=com.vorlix.a");

  // This subdirectory was never created. A missing default file is no error and leaves the
  // defaults, unlike a missing file named explicitly, which the next test expects to throw.
  const GameConfig none = GameConfig::Load(dir.path() / "empty", {}, Env({}));
  EXPECT_TRUE(none.backendUrl.empty());
  EXPECT_FLOAT_EQ(none.adsFill, 1);
}

TEST(GameConfigTest, BadValuesStopWithTheirSourceKeyAndReason) {
  // Each case pairs a file with an environment. Those about variables use the valid file {}, so
  // the error can come only from the variable.
  struct Case {
    std::string file;
    std::map<std::string, std::string> env;
    std::string message;
  };
  const Case cases[] = {
      {R"({"ads_fil": 1})", {}, R"(vorlix.json: /: unknown key "ads_fil")"},
      {R"({"ads_fill": "half"})", {}, "vorlix.json: /ads_fill: expected a number"},
      {R"({"ads_fill": 1.5})", {}, "vorlix.json: ads_fill: expected a number from 0 to 1"},
      {R"({"ads_app_key": "0A1B2C3D"})",
       {},
       "vorlix.json: ads_app_key: expected 8 lowercase hexadecimal digits"},
      {R"({"backend_url": "ftp://example.com/x"})", {}, "vorlix.json: backend_url:"},
      {R"({"fb_page_url": "market://details?id=x"})", {}, "vorlix.json: fb_page_url: expected an http"},
      {R"({"promoted_packages": ["ok.pkg", "no spaces"]})",
       {},
       "promoted_packages: \"no spaces\" is not a package id"},
      {R"({"store_link": "fb://store/"})", {}, "vorlix.json: store_link:"},
      {R"([1, 2])", {}, "vorlix.json: /: expected an object"},
      {R"({"ads_fill": )", {}, "vorlix.json: not valid JSON"},
      {"{}",
       {{"VORLIX_ADS_LOAD_SECONDS", "soon"}},
       "VORLIX_ADS_LOAD_SECONDS: ads_load_seconds: expected a number"},
      {"{}",
       {{"VORLIX_ADS_LOAD_SECONDS", "-1"}},
       "VORLIX_ADS_LOAD_SECONDS: ads_load_seconds: expected seconds"},
      {"{}",
       {{"VORLIX_FB_PAGE_ID", "vorlix"}},
       "VORLIX_FB_PAGE_ID: fb_page_id: expected the page's numeric id"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    // Each case gets its own directory, so no file from an earlier case is read.
    TempDir dir;
    testing::WriteText(dir.path() / "vorlix.json", c.file);
    try {
      GameConfig::Load(dir.path(), {}, Env(c.env));
      // Reached only when Load returns normally, which means that the bad value was taken.
      ADD_FAILURE() << "accepted";
    } catch (const ConfigError& e) {
      // The expected text is searched for as a fragment, so the message may carry more around it,
      // such as a path before the file name.
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
  TempDir dir;
  EXPECT_THROW(GameConfig::Load(dir.path(), dir.path() / "mine.json", Env({})), ConfigError);
}

TEST(GameConfigTest, TheLogNamesKeysOnlyAsSetOrUnsetAndDropsQueries) {
  GameConfig c;
  c.adsAppKey = "0a1b2c3d";
  c.remoteConfigUrl = "https://cfg.example.com/v1/values?token=hunter2";
  Log log;
  log.SetQuiet(true);
  // Capturing has to start before the summary is written, or the checks below would have nothing
  // to search.
  log.StartCapture();
  c.LogSummary(log);
  EXPECT_TRUE(log.Contains("config ads_app_key: set"));
  EXPECT_TRUE(log.Contains("config facebook_app_id: unset"));
  EXPECT_TRUE(log.Contains("config remote_config_url: https://cfg.example.com/v1/values"));
  // Finding the "set" line does not prove the value is absent elsewhere, so the key and the
  // query's token are searched for separately.
  EXPECT_FALSE(log.Contains("0a1b2c3d"));
  EXPECT_FALSE(log.Contains("hunter2"));
}

TEST(GameConfigTest, TheDesktopServicesServeTheGame) {
  TempDir dir;
  EngineConfig ec = EngineConfig::Headless();
  // The settings store, the analytics file and the device id all go into this temporary directory,
  // where the end of the test reads the last two back.
  ec.dataDir = dir.path();
  Engine engine(ec);
  // Capture starts before the services are built, so the check that the key never appears covers
  // their start-up too.
  engine.log().StartCapture();
  engine.Provide<SettingsStore>(
      std::shared_ptr<SettingsStore>(OpenSqliteStore(StoreFile(dir.path()), engine.log())));
  auto http = MakeCurlHttpClient(engine.log());
  GameConfig config;
  config.adsAppKey = "0a1b2c3d";
  config.adsFill = 1;
  // Loading takes 0.5 s, so the 0.6 s stepped below is enough for the ad to become ready.
  config.adsLoadSeconds = 0.5f;
  DesktopServices desktop = ProvideDesktopServices(engine, config, *http, ContentDir());
  engine.RegisterScene("S", [](Scene&) {});
  engine.LoadSceneNow("S");

  AdManager& ads = AdManager::GetInstance(engine);
  EXPECT_EQ(ads.adsID, "0a1b2c3d");
  engine.StepSeconds(0.6f);
  EXPECT_TRUE(ads.IsReady());
  ads.ShowRewardVideo([] {}, "ra_free_coin_menu");
  EXPECT_TRUE(desktop.ads->view().showing);
  Quendra::Constant::LogAnalyticsEvent(engine, "slotmachine_coin");

  const auto lines = testing::ReadLines(dir.path() / "analytics.jsonl");
  // Opening the video wrote the first line and the explicit call the second. The ASSERT guards the
  // indexing below.
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NE(lines[0].find("\"event\":\"RewardedVideoAdOpenedEvent\""), std::string::npos);
  EXPECT_NE(lines[1].find("\"event\":\"slotmachine_coin\""), std::string::npos);
  // Only the first 32 characters are the id; anything after them in the file is left out of the
  // comparison with the event's user field.
  const std::string id = testing::ReadText(dir.path() / "device_id").substr(0, 32);
  EXPECT_NE(lines[1].find("\"user\":\"" + id + "\""), std::string::npos);
  EXPECT_FALSE(engine.log().Contains("0a1b2c3d"));
  EXPECT_TRUE(engine.log().Contains("application key set"));
}

TEST(GameConfigTest, TheCommandLineNamesTheFileAndTheNotificationOfTheLaunch) {
  CLI::App app;
  ServiceOptions options;
  AddServiceOptions(app, options);
  const char* argv[] = {"vorlix", "--config", "/tmp/mine.json", "--notification-callback", "day2"};
  // The count of 5 includes the program name in argv[0], followed by two options with one value
  // each.
  app.parse(5, argv);
  EXPECT_EQ(options.configFile, "/tmp/mine.json");
  EXPECT_EQ(options.notificationCallback, "day2");

  Engine engine(EngineConfig::Headless());
  ApplyServiceOptions(engine, options);
  EXPECT_EQ(MyNotification::GetNotificationCallback(engine), "day2");
  EXPECT_EQ(MyNotification::GetNotificationCallback(engine), "");  // reported once
}

}  // namespace
}  // namespace vorlix
