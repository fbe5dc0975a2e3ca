// Remote configuration: stored values as defaults, every way a fetch can end, truncation of fetched
// numbers, the values kept for the next run, and the desktop backend against a real server and a file.
#include <gtest/gtest.h>

#include <atomic>
#include <climits>
#include <optional>

#include "LoopbackServer.h"
#include "ServicesTestSupport.h"
#include "platform/net/HttpClient.h"
#include "platform/sdk/HttpRemoteConfig.h"
#include "platform/sdk/ScriptedRemoteConfig.h"
#include "services/RemoteConfigControl.h"

namespace vorlix {
namespace {

using testing::GameRun;
using testing::TempDir;

const LocalDateTime kNow{2026, 5, 4, 10, 0, 0};

// Gives the state after a good fetch; the time is the one that appears in the logged line.
RemoteConfigInfo Success() {
  RemoteConfigInfo info;
  info.lastFetchStatus = LastFetchStatus::Success;
  info.fetchTime = kNow;
  return info;
}

// The throttle end is filled in for every reason, but among the cases below only the throttled one
// logs it.
RemoteConfigInfo Failure(FetchFailureReason reason) {
  RemoteConfigInfo info;
  info.lastFetchStatus = LastFetchStatus::Failure;
  info.lastFetchFailureReason = reason;
  info.throttledEndTime = {2026, 5, 4, 11, 0, 0};
  return info;
}

// The flags are canceled, faulted and completed, in that order. Completed only says that the fetch
// has ended, so it is set for the failures as well.
constexpr FetchTask kCompleted{false, false, true};
constexpr FetchTask kFaulted{false, true, true};
constexpr FetchTask kCanceled{true, false, true};

// Each test starts with a run over its own directory. Start creates the control, which has already
// asked for a fetch when it returns; the test then decides with AnswerFetch how that fetch ends.
// Emplacing `run` again over the same directory acts as the next launch of the game.
class RemoteConfigTest : public ::testing::Test {
 protected:
  RemoteConfigTest() { run.emplace(dir.path()); }
  // Reached through `run` on each call, so after a new emplace it is the backend of the new run.
  ScriptedRemoteConfig& sdk() { return *run->twins.remoteConfig; }
  RemoteConfigControl& Start() {
    return run->scene().Create("RemoteConfig").AddComponent<RemoteConfigControl>();
  }
  bool Stored(std::string_view key) const { return run->store->HasKey(key); }

  TempDir dir;
  std::optional<GameRun> run;
};

TEST_F(RemoteConfigTest, AFirstRunWithoutNetworkKeepsTheBuiltInValuesAndStoresNothing) {
  RemoteConfigControl& rc = Start();
  EXPECT_TRUE(rc.isServiceInitialized);
  EXPECT_EQ(rc.dependencyStatus, DependencyStatus::Available);
  // These are the built-in values, passed on as defaults so that a key absent from the server's
  // answer still has a value.
  EXPECT_EQ(sdk().defaults, (RemoteDefaults{{"force_ads", 1}, {"adsCount", 2}, {"ios", 0}}));
  EXPECT_EQ(sdk().fetches, std::vector<double>{0});  // no cache: always ask the server
  ASSERT_TRUE(sdk().AnswerFetch(kFaulted, Failure(FetchFailureReason::Error)));
  EXPECT_EQ(rc.forceAds, 1);
  EXPECT_EQ(rc.adsCount, 2);
  EXPECT_EQ(rc.ios, 0);
  // The store uses other names than the server for two of the values: force_ads is kept as
  // remote_force_ads and adsCount as remove_ads_count, while ios is the same in both.
  for (auto key : {"remote_force_ads", "remove_ads_count", "ios"}) EXPECT_FALSE(Stored(key)) << key;
  auto& log = run->engine.log();
  for (auto line : {"RemoteConfig configured and ready!", "Fetching data...", "Fetch encountered an error.",
                    "Fetch failed for unknown reason"})
    EXPECT_EQ(log.Count(line), 1) << line;
}

struct FetchCase {
  const char* name;
  FetchTask task;
  RemoteConfigInfo info;
  std::map<std::string, double> values;
  std::vector<std::string> lines;  // logged, in this order, after "Fetching data..."
  bool stored;
  int adsCount;  // afterwards
};

TEST_F(RemoteConfigTest, EveryWayAFetchEndsIsLoggedAndOnlySuccessTakesTheValues) {
  // The task says how the request ended and the info says what became of the data, and each logs
  // its own line. "Still pending" shows why both count: the task completed, but without a Success
  // status the fetched 9 is ignored and adsCount stays 2. "Failure without a reason" logs the
  // task's line only.
  const FetchCase cases[] = {
      {"success",
       kCompleted,
       Success(),
       {{"force_ads", 0}, {"adsCount", 5}, {"ios", 1}},
       {"Fetch completed successfully!",
        "Remote data loaded and ready (last fetch time 2026-05-04 10:00:00)."},
       true,
       5},
      {"still pending",
       kCompleted,
       RemoteConfigInfo{},
       {{"adsCount", 9}},
       {"Fetch completed successfully!", "Latest Fetch call still pending."},
       false,
       2},
      {"throttled",
       kFaulted,
       Failure(FetchFailureReason::Throttled),
       {},
       {"Fetch encountered an error.", "Fetch throttled until 2026-05-04 11:00:00"},
       false,
       2},
      {"error",
       kFaulted,
       Failure(FetchFailureReason::Error),
       {},
       {"Fetch encountered an error.", "Fetch failed for unknown reason"},
       false,
       2},
      {"canceled",
       kCanceled,
       Failure(FetchFailureReason::Error),
       {},
       {"Fetch canceled.", "Fetch failed for unknown reason"},
       false,
       2},
      {"failure without a reason",
       kFaulted,
       Failure(FetchFailureReason::Invalid),
       {},
       {"Fetch encountered an error."},
       false,
       2},
  };
  for (const FetchCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A new run over a new directory for each case; otherwise the values stored by the success
    // case would be the starting values of the next.
    run.reset();
    TempDir fresh;
    run.emplace(fresh.path());
    RemoteConfigControl& rc = Start();
    ASSERT_TRUE(sdk().AnswerFetch(c.task, c.info, c.values));
    std::vector<std::string> after;
    bool seen = false;
    for (const auto& line : run->engine.log().Captured()) {
      // Cuts off the prefix up to the first colon and blank. `seen` is updated after this line, so
      // the "Fetching data..." entry itself is not collected.
      if (seen) after.push_back(line.substr(line.find(": ") + 2));
      seen = seen || line.find("Fetching data...") != std::string::npos;
    }
    EXPECT_EQ(after, c.lines);
    EXPECT_EQ(Stored("remove_ads_count"), c.stored);
    EXPECT_EQ(rc.adsCount, c.adsCount);
    if (c.stored) {
      // The fallback of -1 cannot be mistaken for a stored 0.
      EXPECT_EQ(run->store->GetInt("remote_force_ads", -1), 0);
      EXPECT_EQ(run->store->GetInt("ios", -1), 1);
      EXPECT_EQ(rc.ios, 1);
      EXPECT_EQ(sdk().activations, 1);
    }
  }
}

TEST_F(RemoteConfigTest, FetchedNumbersAreTruncatedToIntegers) {
  struct Case {
    double fetched;
    int kept;
  };
  // Truncation goes toward zero, so -1.7 becomes -1 and not -2. A number beyond the range of int
  // is held at the nearest limit: 1e12 gives INT_MAX, where a plain cast would be undefined.
  for (const Case& c :
       {Case{2.9, 2}, Case{0.99, 0}, Case{-1.7, -1}, Case{7, 7}, Case{1e12, INT_MAX}, Case{-1e12, INT_MIN}}) {
    SCOPED_TRACE(c.fetched);
    run.reset();
    TempDir fresh;
    run.emplace(fresh.path());
    RemoteConfigControl& rc = Start();
    ASSERT_TRUE(sdk().AnswerFetch(kCompleted, Success(), {{"adsCount", c.fetched}}));
    EXPECT_EQ(rc.adsCount, c.kept);
    EXPECT_EQ(run->store->GetInt("remove_ads_count"), c.kept);
    EXPECT_EQ(rc.forceAds, 1);  // absent from the answer: the default, which is the stored value
  }
}

TEST_F(RemoteConfigTest, TheNextRunStartsFromTheLastFetchedValuesEvenOffline) {
  {
    // The inner block ends the use of this reference before run.reset() destroys the component
    // behind it.
    RemoteConfigControl& rc = Start();
    ASSERT_TRUE(sdk().AnswerFetch(kCompleted, Success(), {{"adsCount", 5}, {"ios", 1}}));
    EXPECT_EQ(rc.adsCount, 5);
  }
  run.reset();
  // The same directory again, so the second run knows just what the first one left on disk.
  run.emplace(dir.path());
  RemoteConfigControl& rc = Start();
  EXPECT_EQ(rc.adsCount, 5);
  EXPECT_EQ(rc.ios, 1);
  // The stored 5 and 1 now take the place of the built-in defaults, while force_ads was not in the
  // answer and keeps its 1.
  EXPECT_EQ(sdk().defaults, (RemoteDefaults{{"force_ads", 1}, {"adsCount", 5}, {"ios", 1}}));
  ASSERT_TRUE(sdk().AnswerFetch(kFaulted, Failure(FetchFailureReason::Error)));
  // A failed fetch must not fall back to the built-in 2.
  EXPECT_EQ(rc.adsCount, 5);
  EXPECT_EQ(RemoteConfigControl::AdsCount(run->engine), 5);
}

TEST_F(RemoteConfigTest, AFailedDependencyCheckOnlyLogs) {
  // Set before Start, because the control checks its dependencies as soon as it is created.
  sdk().status = DependencyStatus::UnavailableMissing;
  // Differs from the built-in 2, so the check below can tell which of the two is in use.
  run->store->SetInt("remove_ads_count", 7);
  RemoteConfigControl& rc = Start();
  EXPECT_EQ(rc.dependencyStatus, DependencyStatus::UnavailableMissing);
  EXPECT_FALSE(rc.isServiceInitialized);
  EXPECT_EQ(rc.adsCount, 2);  // not even the stored value: the service never started
  EXPECT_TRUE(sdk().fetches.empty());
  EXPECT_TRUE(run->engine.log().Contains("UnavailableMissing"));
}

TEST_F(RemoteConfigTest, OneInstanceForTheRunAndOneFetch) {
  RemoteConfigControl& rc = Start();
  // The scene brings a second control. The first has to outlive the scene change and remain the
  // instance, and the second must not start a fetch of its own.
  run->engine.RegisterScene("Splash",
                            [](Scene& s) { s.Create("RemoteConfig").AddComponent<RemoteConfigControl>(); });
  run->engine.LoadScene("Splash");
  run->engine.StepFrames(2);
  EXPECT_EQ(RemoteConfigControl::instance(run->engine), &rc);
  EXPECT_EQ(sdk().fetches.size(), 1u);
}

// The desktop backend against a real server on 127.0.0.1.
class HttpRemoteConfigTest : public ::testing::Test {
 protected:
  void SetUp() override {
    log.SetQuiet(true);
    log.StartCapture();
    // The clock moves only when a test advances it, so fetch times and throttle ends can be
    // compared exactly.
    clock.Set(kNow);
    auto& s = server.server;
    s.Get("/ok", [this](const httplib::Request&, httplib::Response& res) {
      ++hits;
      // Covers the kinds of value accepted: a whole number, a fraction, and a boolean that counts
      // as 1. "other" has no default and does no harm.
      res.set_content(R"({"force_ads": 0, "adsCount": 4.7, "ios": true, "other": 3})", "application/json");
    });
    s.Get("/throttle", [this](const httplib::Request&, httplib::Response& res) {
      ++hits;
      // Status 429 is the standard "Too Many Requests"; the body gives the waiting time in
      // seconds.
      res.status = 429;
      res.set_content(R"({"retry_after_seconds": 120})", "application/json");
    });
    // This route and the next two fail in different ways: an error status, a body that is not
    // JSON, and valid JSON whose value is not a number.
    s.Get("/broken", [](const httplib::Request&, httplib::Response& res) { res.status = 500; });
    s.Get("/text", [](const httplib::Request&, httplib::Response& res) {
      res.set_content("adsCount=3", "text/plain");
    });
    s.Get("/word", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(R"({"adsCount": "five"})", "application/json");
    });
    ASSERT_TRUE(server.Start());
  }

  // Fetches from `url` and waits for the completion.
  std::optional<FetchTask> FetchFrom(HttpRemoteConfig& rc) {
    std::optional<FetchTask> task;
    // The completion arrives while the client is polled, or within Fetch itself when the request
    // is refused at once; both end up in `task`.
    rc.Fetch(0, [&](const FetchTask& t) { task = t; });
    testing::PollUntil([&] { http->Poll(); }, [&] { return task.has_value(); });
    // Empty when no completion came in time, which is why the callers assert on it before reading.
    return task;
  }

  Log log;
  Clock clock;
  testing::LoopbackServer server;
  // Atomic because the handlers count on the server's thread while the test reads on its own.
  std::atomic<int> hits{0};
  // Goes before the server, so that its kept-alive connections do not hold the server's stop.
  std::unique_ptr<HttpClient> http = MakeCurlHttpClient(log);
};

TEST_F(HttpRemoteConfigTest, ASuccessfulFetchActivatesTheServersNumbers) {
  HttpRemoteConfig rc(*http, server.Url("/ok"), clock, log);
  // "missing" is not in the server's answer, so its 8 must survive the activation.
  rc.SetDefaults({{"force_ads", 1}, {"adsCount", 2}, {"missing", 8}});
  const auto task = FetchFrom(rc);
  ASSERT_TRUE(task);
  EXPECT_TRUE(task->isCompleted && !task->isFaulted && !task->isCanceled);
  EXPECT_EQ(rc.Info().lastFetchStatus, LastFetchStatus::Success);
  EXPECT_EQ(rc.Info().fetchTime, kNow);
  // Fetched values wait until Activate; up to then readers get the defaults.
  EXPECT_EQ(rc.GetDouble("adsCount"), 2);  // not active yet
  EXPECT_TRUE(rc.Activate());
  // The backend keeps the fraction; cutting it to an integer is left to RemoteConfigControl.
  EXPECT_EQ(rc.GetDouble("adsCount"), 4.7);
  EXPECT_EQ(rc.GetDouble("force_ads"), 0);
  EXPECT_EQ(rc.GetDouble("ios"), 1);
  EXPECT_EQ(rc.GetDouble("missing"), 8);
  // Nothing new has been fetched since the last activation, so there is nothing to take over.
  EXPECT_FALSE(rc.Activate());
}

TEST_F(HttpRemoteConfigTest, FailedFetchesReportAnErrorAndKeepTheValues) {
  // The last path has no route, so the server answers it with 404.
  for (const char* path : {"/broken", "/text", "/word", "/nothing-here"}) {
    SCOPED_TRACE(path);
    HttpRemoteConfig rc(*http, server.Url(path), clock, log);
    rc.SetDefaults({{"adsCount", 2}});
    const auto task = FetchFrom(rc);
    ASSERT_TRUE(task);
    EXPECT_TRUE(task->isFaulted);
    EXPECT_EQ(rc.Info().lastFetchStatus, LastFetchStatus::Failure);
    EXPECT_EQ(rc.Info().lastFetchFailureReason, FetchFailureReason::Error);
    EXPECT_FALSE(rc.Activate());
    EXPECT_EQ(rc.GetDouble("adsCount"), 2);
  }
  HttpRemoteConfig none(*http, "", clock, log);
  std::optional<FetchTask> task;
  // Without an address the fetch fails inside this call, so no polling is needed before the check.
  none.Fetch(0, [&](const FetchTask& t) { task = t; });
  ASSERT_TRUE(task);
  EXPECT_EQ(none.Info().lastFetchFailureReason, FetchFailureReason::Error);
  EXPECT_TRUE(log.Contains("no remote_config_url"));
}

TEST_F(HttpRemoteConfigTest, AThrottledServiceRefusesFetchesUntilItsEndTime) {
  HttpRemoteConfig rc(*http, server.Url("/throttle"), clock, log);
  ASSERT_TRUE(FetchFrom(rc));
  EXPECT_EQ(rc.Info().lastFetchFailureReason, FetchFailureReason::Throttled);
  // The clock stands at 10:00:00 and the server asks for 120 seconds, which gives 10:02:00.
  EXPECT_EQ(rc.Info().throttledEndTime, (LocalDateTime{2026, 5, 4, 10, 2, 0}));
  EXPECT_EQ(hits, 1);

  // 10:01:59, one second before the end: still refused.
  clock.Advance(119);
  std::optional<FetchTask> task;
  rc.Fetch(0, [&](const FetchTask& t) { task = t; });
  ASSERT_TRUE(task);  // refused at once, without asking the server
  EXPECT_TRUE(task->isFaulted);
  EXPECT_EQ(rc.Info().lastFetchFailureReason, FetchFailureReason::Throttled);
  EXPECT_EQ(hits, 1);

  // 10:02:00 exactly: the end time itself is no longer throttled, and the server is asked a second
  // time.
  clock.Advance(1);
  ASSERT_TRUE(FetchFrom(rc));
  EXPECT_EQ(hits, 2);
}

TEST_F(HttpRemoteConfigTest, AFetchDuringAnotherIsPendingAndACancelledOneSaysSo) {
  HttpRemoteConfig rc(*http, server.Url("/ok"), clock, log);
  std::optional<FetchTask> first, second;
  rc.Fetch(0, [&](const FetchTask& t) { first = t; });
  rc.Fetch(0, [&](const FetchTask& t) { second = t; });
  // The second caller is answered within its own call, while the first fetch is still under way.
  ASSERT_TRUE(second);
  EXPECT_FALSE(first);
  EXPECT_EQ(rc.Info().lastFetchStatus, LastFetchStatus::Pending);
  // Cancel runs the callback of the waiting fetch before it returns, so `first` can be checked
  // without a poll.
  rc.Cancel();
  ASSERT_TRUE(first);
  EXPECT_TRUE(first->isCanceled);
  // One more poll shows that the cancelled request does not later turn the failure into a success.
  http->Poll();
  EXPECT_EQ(rc.Info().lastFetchStatus, LastFetchStatus::Failure);
}

TEST_F(HttpRemoteConfigTest, TheControlTakesValuesFromAFileUrl) {
  TempDir dir;
  testing::WriteText(dir.path() / "remote.json", R"({"force_ads": 0, "adsCount": 3.9, "ios": 1})");
  GameRun run(dir.path());
  auto desktop = std::make_shared<HttpRemoteConfig>(*http, "file://" + (dir.path() / "remote.json").string(),
                                                    run.engine.clock(), run.engine.log());
  // Provided before the control is added, since the control fetches from whatever backend it finds
  // when it starts.
  run.engine.Provide<RemoteConfigSdk>(desktop);
  run.engine.clock().Set(kNow);
  RemoteConfigControl& rc = run.scene().Create("RemoteConfig").AddComponent<RemoteConfigControl>();
  // The control stores values only after a successful fetch, so the appearance of this key shows
  // that the file has been read and applied.
  ASSERT_TRUE(
      testing::PollUntil([&] { http->Poll(); }, [&] { return run.store->HasKey("remove_ads_count"); }));
  // The 3.9 from the file, truncated.
  EXPECT_EQ(rc.adsCount, 3);
  EXPECT_EQ(rc.ios, 1);
  EXPECT_EQ(rc.forceAds, 0);
  EXPECT_TRUE(
      run.engine.log().Contains("Remote data loaded and ready (last fetch time 2026-05-04 10:00:00)."));
}

}  // namespace
}  // namespace vorlix
