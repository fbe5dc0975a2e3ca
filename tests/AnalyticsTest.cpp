// Analytics: the record-to-event rule of the tracker, records dropped until the SDK is ready, the
// hand-built events of Quendra::Constant, the online result of a finished match, the desktop
// analytics.jsonl lines under the device id, and the progress store's user properties.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <optional>

#include "ServicesTestSupport.h"
#include "data/Manager.h"
#include "platform/core/BuildInfo.h"
#include "platform/core/Clock.h"
#include "platform/sdk/DeviceId.h"
#include "platform/sdk/JsonlAnalytics.h"
#include "services/AnalyticsProgressHooks.h"
#include "services/QuendraConstant.h"
#include "services/RemoteConfigControl.h"
#include "services/TrackerController.h"

namespace vorlix {
namespace {

using testing::GameRun;
using testing::ParamTexts;
using testing::TempDir;
using Q = Quendra::Constant;
using Strings = std::vector<std::string>;

// Shared setup for the tracker tests: a headless game run in its own folder, whose analytics calls
// land in a recording double. Nothing is started here, so a test can change how the double answers
// before it adds a tracker, or run without one.
class AnalyticsTest : public ::testing::Test {
 protected:
  AnalyticsTest() : run(dir.path()) {}
  RecordingAnalytics& sdk() { return *run.twins.analytics; }
  // Takes the scene as an argument so that a test can also put a second tracker into another
  // scene.
  TrackerController& AddTracker(Scene& scene) {
    return scene.Create("Tracker").AddComponent<TrackerController>();
  }
  // Starts a tracker and lets its dependency check run.
  TrackerController& StartTracker() {
    // The double's answerAtOnce and status must be set before this call, because the check is made
    // within the single frame stepped here.
    TrackerController& t = AddTracker(run.scene());
    run.engine.StepFrames(1);
    return t;
  }
  // The one call the SDK received.
  RecordingAnalytics::Entry OnlyEntry() {
    // An EXPECT, since gtest's ASSERT macros cannot be used in a function that returns a value.
    // The test therefore runs on after a failure, and the empty Entry below keeps back() from
    // being called on an empty list.
    EXPECT_EQ(sdk().entries.size(), 1u);
    return sdk().entries.empty() ? RecordingAnalytics::Entry{} : sdk().entries.back();
  }

  // Must stay declared before run: members are built in declaration order and the run is built
  // from this path. Destruction goes the other way, so the folder outlives the run.
  TempDir dir;
  GameRun run;
};

// Each case sends a record of a different type, so the sending is wrapped in a function taking the
// engine. Building the table sends nothing; the records go out later, inside the loop, once the
// tracker is ready.
struct RuleCase {
  const char* name;
  std::function<void(Engine&)> send;
  std::string event;
  Strings params;
};

TEST_F(AnalyticsTest, ARecordBecomesItsEventWithThePresentFieldsInDeclarationOrder) {
  const RuleCase cases[] = {
      {"only the start of a story match",
       [](Engine& e) {
         Feature_PLAY_MODE r;
         r.action_type = Feature_PLAY_MODE::ActionType::_start;
         r.type_mode = Feature_PLAY_MODE::TypeMode::_story;
         Tracker::LogEvent(e, r);
       },
       "play_mode",
       {"action_type=_start", "type_mode=_story"}},
      {"every field, in declaration order whatever the order of assignment",
       [](Engine& e) {
         Feature_PLAY_MODE r;
         r.from = Feature_PLAY_MODE::From::_popupend;
         r.status = Feature_PLAY_MODE::Status::_lose;
         r.action_name = Feature_PLAY_MODE::ActionName::_replay;
         r.type_mode = Feature_PLAY_MODE::TypeMode::_tournament;
         r.action_type = Feature_PLAY_MODE::ActionType::_action;
         // Assigned last but expected first, so the params cannot come from the order of
         // assignment.
         r.duration = "95";
         Tracker::LogEvent(e, r);
       },
       "play_mode",
       {"duration=95", "action_type=_action", "type_mode=_tournament", "action_name=_replay", "status=_lose",
        "from=_popupend"}},
      {"a text field holding NONE is absent",
       [](Engine& e) {
         Feature_LEVEL_USER r;
         // The text NONE counts as unset, yet the event itself still goes out, with an empty
         // parameter list.
         r.value = "NONE";
         Tracker::LogEvent(e, r);
       },
       "level_user",
       {}},
      {"an empty text is a value",
       [](Engine& e) {
         Feature_ACHIEVEMENT r;
         r.value = "";
         Tracker::LogEvent(e, r);
       },
       "achievement",
       {"value="}},
      {"digits and a lone underscore keep their underscore",
       [](Engine& e) {
         Feature_LEVEL_STORY story;
         story.value = "12";
         story.action_type = Feature_LEVEL_STORY::ActionType::_end;
         // The enumerator's name is sent whole, so this arrives as "star=_3" and not "star=3".
         story.star = Feature_LEVEL_STORY::Star::_3;
         story.status = Feature_LEVEL_STORY::Status::_win;
         Tracker::LogEvent(e, story);
       },
       "level_story",
       {"value=12", "action_type=_end", "star=_3", "status=_win"}},
      {"the advert status record",
       [](Engine& e) {
         Feature_AD_STATUS r;
         r.action_name = Feature_AD_STATUS::ActionName::_;
         r.status_internet = Feature_AD_STATUS::StatusInternet::_no;
         Tracker::LogEvent(e, r);
       },
       "ad_status",
       {"action_name=_", "status_internet=_no"}},
      {"an unlock",
       [](Engine& e) {
         Feature_UNLOCK_ITEM r;
         r.type_item = Feature_UNLOCK_ITEM::TypeItem::_pet;
         r.action_name = Feature_UNLOCK_ITEM::ActionName::_click_button;
         r.type_unlock = Feature_UNLOCK_ITEM::TypeUnlock::_ads;
         r.name_item = "Puar";
         Tracker::LogEvent(e, r);
       },
       "unlock_item",
       {"type_item=_pet", "action_name=_click_button", "type_unlock=_ads", "name_item=Puar"}},
      {"a record with nothing set",
       [](Engine& e) { Tracker::LogEvent(e, Feature_SLOT_MACHINE{}); },
       "slot_machine",
       {}},
  };
  StartTracker();
  for (const RuleCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Starting the tracker already records a user id entry, and each case adds one more. Without
    // this clear OnlyEntry would count more than one.
    sdk().entries.clear();
    c.send(run.engine);
    const auto e = OnlyEntry();
    EXPECT_EQ(e.kind, RecordingAnalytics::Kind::Event);
    EXPECT_EQ(e.name, c.event);
    EXPECT_EQ(ParamTexts(e.params), c.params);
  }
}

TEST_F(AnalyticsTest, RecordsAreDroppedUntilTheDependencyCheckSucceeds) {
  sdk().answerAtOnce = false;
  TrackerController& tracker = StartTracker();
  Feature_LOGIN_FB login;
  login.action_name = Feature_LOGIN_FB::ActionName::_click_login;
  // Dropped means lost, not queued. If this record were kept until the check succeeds, the event
  // list at the end of the test would hold login_fb twice.
  Tracker::LogEvent(run.engine, login);
  Tracker::SetUserProperties(run.engine, {USER_PROPERTIES::USER_PROPERTIES_TYPE::login_fb, "1"});
  Q::LogAnalyticsEvent(run.engine, "slotmachine_coin");  // the hand-built events do not wait
  EXPECT_EQ(sdk().EventNames(), Strings{"slotmachine_coin"});
  EXPECT_FALSE(sdk().UserProperty("login_fb"));

  // Delivers the answer held back by answerAtOnce. From here on the same two calls that left no
  // trace above must reach the SDK.
  ASSERT_TRUE(sdk().AnswerDependencyCheck());
  EXPECT_TRUE(tracker.serviceIsReady);
  Tracker::LogEvent(run.engine, login);
  Tracker::SetUserProperties(run.engine, {USER_PROPERTIES::USER_PROPERTIES_TYPE::login_fb, "1"});
  EXPECT_EQ(sdk().EventNames(), (Strings{"slotmachine_coin", "login_fb"}));
  EXPECT_EQ(sdk().UserProperty("login_fb"), "1");
}

TEST_F(AnalyticsTest, AFailedDependencyCheckIsLoggedAndKeepsDropping) {
  sdk().status = DependencyStatus::UnavailableUpdateRequired;
  TrackerController& tracker = StartTracker();
  EXPECT_FALSE(tracker.serviceIsReady);
  // The log has to carry the status by name, which tells a reader why no records arrive.
  EXPECT_TRUE(run.engine.log().Contains("UnavailableUpdateRequired"));
  Tracker::LogEvent(run.engine, Feature_QUEST{});
  EXPECT_TRUE(sdk().EventNames().empty());
}

TEST_F(AnalyticsTest, UserPropertiesAreNamedAfterTheirMember) {
  StartTracker();
  using Type = USER_PROPERTIES::USER_PROPERTIES_TYPE;
  Tracker::SetUserProperties(run.engine, {Type::level_user, "1_start"});
  // The property name is the enumerator's spelling exactly as written, so changing it on one side
  // alone breaks the check below.
  Tracker::SetUserProperties(run.engine, {Type::UserPropetties, "x"});
  EXPECT_EQ(sdk().UserProperty("level_user"), "1_start");
  EXPECT_EQ(sdk().UserProperty("UserPropetties"), "x");
}

TEST_F(AnalyticsTest, OneTrackerSurvivesSceneLoadsUnderTheDeviceId) {
  TrackerController& tracker = StartTracker();
  ASSERT_FALSE(sdk().entries.empty());
  EXPECT_EQ(sdk().entries.front().kind, RecordingAnalytics::Kind::UserId);
  EXPECT_EQ(sdk().entries.front().value, "headless-device");
  // The Menu scene brings a tracker of its own, so loading it makes a second one appear beside the
  // survivor.
  run.engine.RegisterScene("Menu", [this](Scene& s) { AddTracker(s); });
  run.engine.LoadScene("Menu");
  run.engine.StepFrames(2);
  // Compares addresses: the tracker found must be the first object itself, not an equal
  // replacement. The active scene holds none, so the survivor lives outside it and the newcomer is
  // gone, and the single dependency check shows the newcomer never asked the SDK.
  EXPECT_EQ(TrackerController::Find(run.engine), &tracker);
  EXPECT_EQ(run.engine.activeScene()->FindObjectOfType<TrackerController>(), nullptr);
  EXPECT_EQ(sdk().dependencyChecks, 1);
}

TEST_F(AnalyticsTest, WithoutATrackerRecordsGoNowhere) {
  Tracker::LogEvent(run.engine, Feature_ACHIEVEMENT{});
  EXPECT_TRUE(sdk().entries.empty());
}

TEST_F(AnalyticsTest, HandBuiltEventsCarryTheirParametersInOrder) {
  // No tracker is started in this test: the hand-built events and the user property reach the SDK
  // without one.
  Q::LogAdsImpression(run.engine, true, "revive", false);
  Q::LogLevelStatusStart(run.engine, "STORY_MODE", 7, "GOKU0");
  Q::LogAnalyticsEvent(run.engine, "More_Game",
                       {Q::MakeParam("packageName", "com.vorlix.skyrunner"),
                        Q::MakeParam("count", int64_t{-3}), Q::MakeParam("ratio", 0.5)});
  Q::SendUserProperty(run.engine, "current_coin", "1200");
  const auto& entries = sdk().entries;
  // Three events and one user property make four entries. An ASSERT, because the lines below index
  // into the list.
  ASSERT_EQ(entries.size(), 4u);
  EXPECT_EQ(entries[0].name, "ads_impress");
  EXPECT_EQ(ParamTexts(entries[0].params), (Strings{"action_name=ads_reward", "status_Ad_position=revive",
                                                    "status_Ads=False", "status_internet=1"}));
  EXPECT_EQ(entries[1].name, "level_status");
  EXPECT_EQ(ParamTexts(entries[1].params),
            (Strings{"action_name=enter_STORY_MODE", "value=7", "character=GOKU0"}));
  EXPECT_EQ(ParamTexts(entries[2].params),
            (Strings{"packageName=com.vorlix.skyrunner", "count=-3", "ratio=0.5"}));
  EXPECT_EQ(sdk().UserProperty("current_coin"), "1200");
}

TEST_F(AnalyticsTest, TheEndOfAMatchTouchesTheTrackingRecordOnlyOnline) {
  Manager& manager = Manager::Instance(run.engine);
  struct Case {
    const char* mode;
    bool isWin;
    int total;  // online fights in the record afterwards
    int wins;
  };
  // The cases share one manager and its totals add up, so their order matters. The first three
  // modes leave 0 fights and 0 wins, the QUICK_MODE win makes 1 and 1, and the QUICK_MODE loss
  // makes 2 and 1.
  const Case cases[] = {{"VERSUS", true, 0, 0},
                        {"STORY_MODE", false, 0, 0},
                        {"TOURNAMENT", true, 0, 0},
                        {"QUICK_MODE", true, 1, 1},
                        {"QUICK_MODE", false, 2, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    sdk().entries.clear();
    Q::LogLevelStatusEnd(run.engine, c.mode, 3, "Vegeta", c.isWin, 2);
    // Offline modes send their event as well; only the tracking record is left alone.
    ASSERT_EQ(sdk().entries.size(), 1u);
    EXPECT_EQ(ParamTexts(sdk().entries[0].params),
              (Strings{"action_name=finish_" + std::string(c.mode), "value=3", "character=Vegeta",
                       std::string("status=") + (c.isWin ? "1" : "0"), "difficulty=2"}));
    EXPECT_EQ(manager.dataTracking.total, c.total);
    EXPECT_EQ(manager.dataTracking.totalWin, c.wins);
  }
  // Both QUICK_MODE matches count for the character, the lost one too, while the three offline
  // matches with the same character add nothing.
  EXPECT_EQ(manager.dataTracking.characters[Vegeta], 2);
  EXPECT_TRUE(run.store->HasKey(Manager::kTrackingKey));
}

TEST_F(AnalyticsTest, ProgressUserPropertiesGoToAnalyticsAndTheIosModeFollowsTheRemoteValue) {
  int rechecks = 0;
  AnalyticsProgressHooks hooks(run.engine, [&] { ++rechecks; });
  // Has to come before Manager::Instance below, since it covers the case where no manager exists
  // yet.
  EXPECT_FALSE(hooks.IsRestrictedIos());  // no global manager: not the iOS build
  auto& remote = run.scene().Create("Remote").AddComponent<RemoteConfigControl>();
  Manager& manager = Manager::Instance(run.engine);
  struct Case {
    bool isIos;
    int ios;
    bool restricted;
  };
  // Only one of the four combinations is restricted: an iOS build with the remote value at 0. The
  // hooks were built before the remote control was added and both values change in the loop, so
  // they must be read afresh on each call.
  for (const Case& c :
       {Case{true, 0, true}, Case{true, 1, false}, Case{false, 0, false}, Case{false, 1, false}}) {
    manager.isIos = c.isIos;
    remote.ios = c.ios;
    EXPECT_EQ(hooks.IsRestrictedIos(), c.restricted) << c.isIos << " " << c.ios;
  }
  hooks.SetUserProperty("level", "14");
  hooks.RecheckAchievements();
  EXPECT_EQ(sdk().UserProperty("level"), "14");
  EXPECT_EQ(rechecks, 1);
}

// The desktop backend: one JSON line per event and property in the data folder.
TEST(JsonlAnalyticsTest, EveryEventAndPropertyIsOneLineUnderTheDeviceId) {
  TempDir dir;
  Log log;
  log.SetQuiet(true);
  Clock clock;
  // A fixed time lets the whole line be compared as text; single digits are padded, so month 5
  // prints as 05.
  clock.Set({2026, 5, 4, 10, 20, 30});
  const std::string id = LoadOrCreateDeviceId(dir.path(), log);
  ASSERT_TRUE(IsDeviceId(id));
  EXPECT_EQ(LoadOrCreateDeviceId(dir.path(), log), id);  // kept, not drawn again

  {
    // The inner scope destroys the backend before its file is read back.
    JsonlAnalytics sdk(dir.path(), id, clock, log);
    // Starts empty, and an empty optional equals no status, so the comparison also proves that the
    // callback ran before CheckDependencies returned.
    std::optional<DependencyStatus> status;
    sdk.CheckDependencies([&](DependencyStatus s) { status = s; });
    EXPECT_EQ(status, DependencyStatus::Available);
    sdk.LogEvent("play_mode", {{"type_mode", "_online"}, {"action_type", "_end"}, {"status", "_win"}});
    // Text outside ASCII must come back unchanged once the line is parsed.
    sdk.SetUserProperty("level_user", "门派");
    sdk.LogEvent("slotmachine_coin");
  }
  const auto lines = testing::ReadLines(dir.path() / "analytics.jsonl");
  ASSERT_EQ(lines.size(), 3u);
  // Compared as raw text because parsing would hide the order of the keys. The params must stay in
  // the order they were passed, with type_mode ahead of action_type, which is not alphabetical.
  EXPECT_EQ(
      lines[0],
      R"({"time":"2026-05-04 10:20:30","user":")" + id + R"(","app_version":")" + BuildVersion() +
          R"(","event":"play_mode","params":{"type_mode":"_online","action_type":"_end","status":"_win"}})");
  const auto prop = nlohmann::json::parse(lines[1]);
  EXPECT_EQ(prop["property"], "level_user");
  EXPECT_EQ(prop["value"], "门派");
  EXPECT_EQ(prop["user"], id);
  EXPECT_EQ(prop["app_version"], BuildVersion());
  // An event without parameters still writes an empty object; a missing key would read as null
  // here and fail.
  EXPECT_EQ(nlohmann::json::parse(lines[2])["params"], nlohmann::json::object());
}

TEST(JsonlAnalyticsTest, AMissingDataFolderFailsTheDependencyCheck) {
  TempDir dir;
  Log log;
  log.SetQuiet(true);
  // Capture begins before the backend is built, so a message from its constructor counts as well
  // as one from the check.
  log.StartCapture();
  Clock clock;
  // The folder "gone" is never created. Construction must still succeed, with the failure reported
  // through the status and the log.
  JsonlAnalytics sdk(dir.path() / "gone", "id", clock, log);
  std::optional<DependencyStatus> status;
  sdk.CheckDependencies([&](DependencyStatus s) { status = s; });
  EXPECT_EQ(status, DependencyStatus::UnavailableOther);
  EXPECT_TRUE(log.Contains("cannot append"));
}

TEST(JsonlAnalyticsTest, AnUnreadableDeviceIdIsReplacedOnce) {
  TempDir dir;
  Log log;
  log.SetQuiet(true);
  testing::WriteText(dir.path() / "device_id", "not an id\n");
  const std::string id = LoadOrCreateDeviceId(dir.path(), log);
  EXPECT_TRUE(IsDeviceId(id));
  // The same id again shows that the replacement was written to the folder, not just returned.
  EXPECT_EQ(LoadOrCreateDeviceId(dir.path(), log), id);
  TempDir other;
  EXPECT_NE(LoadOrCreateDeviceId(other.path(), log), id);  // installs differ
}

}  // namespace
}  // namespace vorlix
