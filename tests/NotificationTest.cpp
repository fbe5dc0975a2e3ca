// Local reminders: every start replaces them with three fresh ones (kept by the desktop plugin in the
// data folder, their ids in the settings store), and a launch from a reminder is reported once.
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "ServicesTestSupport.h"
#include "platform/sdk/FileNotificationPlugin.h"
#include "platform/sdk/RecordingNotificationPlugin.h"
#include "services/MyNotification.h"
#include "services/NotificationControl.h"
#include "services/NotificationData.h"

namespace vorlix {
namespace {

using testing::GameRun;
using testing::TempDir;

// Every due time expected below is counted from this instant, so a delay of 86400 seconds falls on
// 2026-03-02 at 20:00:00.
const LocalDateTime kNow{2026, 3, 1, 20, 0, 0};

// One start of the game with the desktop notification plugin on `dir`.
struct DesktopStart {
  // The clock is set before the plugin is built on it, and the plugin is provided before anyone
  // asks for NotificationControl, so reminders scheduled in this start land in `dir`.
  explicit DesktopStart(const std::filesystem::path& dir, uint64_t seed) : run(dir, {}, seed) {
    run.engine.clock().Set(kNow);
    plugin = std::make_shared<FileNotificationPlugin>(dir, run.engine.clock(), run.engine.log());
    run.engine.Provide<NotificationPlugin>(plugin);
  }
  // Built before the constructor body runs, because the plugin is made from this run's clock and
  // log.
  GameRun run;
  std::shared_ptr<FileNotificationPlugin> plugin;
};

TEST(NotificationTest, TwoStartsInARowLeaveThreeRemindersAndThreeIds) {
  TempDir dir;
  // The seeds differ so that the second start is no replay of the first. If it added to the
  // earlier reminders instead of replacing them, six would be counted below.
  for (uint64_t seed : {11u, 12u}) {
    // Destroyed at the end of each pass, so the next start learns of this one only through `dir`.
    DesktopStart start(dir.path(), seed);
    NotificationControl::GetInstance(start.run.engine);
  }
  DesktopStart check(dir.path(), 13);  // reads the file and the store as the next start would
  // NotificationControl is never requested in this third start, so nothing is rescheduled and the
  // list is what the second start left.
  const auto& reminders = check.plugin->reminders();
  ASSERT_EQ(reminders.size(), 3u);
  const auto data = NotificationData::Load(*check.run.store, check.run.engine.log());
  ASSERT_EQ(data.notificationID.size(), 3u);
  struct Expected {
    const char* text;
    int delay;
    const char* callback;
    LocalDateTime due;
  };
  const Expected expected[] = {
      {"Hey captain. Enemies are waiting for you!", 86400, "day1", {2026, 3, 2, 20, 0, 0}},
      {"Hey captain. We need your help!", 172800, "day2", {2026, 3, 3, 20, 0, 0}},
      {"Hey captain. Stickmans are ready to fight!", 259200, "day3", {2026, 3, 4, 20, 0, 0}},
  };
  for (std::size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const auto& n = reminders[i].notification;
    // The two lists must agree entry by entry: a later start cancels by the stored ids, and an id
    // that matched no reminder would leave that reminder standing.
    EXPECT_EQ(n.id, data.notificationID[i]);
    EXPECT_GE(n.id, 0);
    EXPECT_EQ(n.title, "Vorlix");
    EXPECT_EQ(n.description, expected[i].text);
    EXPECT_EQ(n.delaySeconds, expected[i].delay);
    EXPECT_EQ(n.callback, expected[i].callback);
    EXPECT_TRUE(n.special);
    EXPECT_EQ(n.activityClass, MyNotification::MainActivity);
    EXPECT_EQ(reminders[i].dueAt, expected[i].due);
  }
}

TEST(NotificationTest, AStartCancelsTheStoredIdsThenSchedulesAndClearsTheTray) {
  TempDir dir;
  GameRun run(dir.path());
  // Stands for an earlier start's reminders, and must be stored before GetInstance, which does the
  // cancelling and scheduling.
  run.store->SetString("notification_data", R"({"notificationID":[5,6]})");
  NotificationControl::GetInstance(run.engine);
  const auto& calls = run.twins.notifications->calls;
  // One clearing call, two cancellations and three schedulings.
  ASSERT_EQ(calls.size(), 6u);
  EXPECT_EQ(calls[0], "clearAllNotification");
  EXPECT_EQ(calls[1], "CancelScheduledNotification 5");
  EXPECT_EQ(calls[2], "CancelScheduledNotification 6");
  // Searching backwards from position 0 can match only at the very start, so a result of 0 means
  // the call has this prefix.
  for (int i = 3; i < 6; ++i) EXPECT_EQ(calls[static_cast<std::size_t>(i)].rfind("startSpecial ", 0), 0u);
  // Three and not five: the cancelled 5 and 6 are dropped from the stored list.
  EXPECT_EQ(NotificationData::Load(*run.store, run.engine.log()).notificationID.size(), 3u);
}

TEST(NotificationTest, ALaunchFromTheDay2ReminderIsLoggedOnce) {
  TempDir dir;
  GameRun run(dir.path());
  ServiceOptions options;
  options.notificationCallback = "day2";
  ApplyServiceOptions(run.engine, options);
  NotificationControl& control = NotificationControl::GetInstance(run.engine);
  // A pause, a return and a direct check give the same launch further chances to be reported; the
  // count must stay at one.
  NotifyApplicationPause(run.engine, true);
  NotifyApplicationPause(run.engine, false);
  control.CheckCallBack();
  const auto events = run.twins.analytics->Events("push_notification");
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(testing::ParamTexts(events[0].params),
            (std::vector<std::string>{"action_name=notification_enter", "value=day2"}));

  // Brought back from the background by another reminder.
  NotifyApplicationPause(run.engine, true);
  // Set while the game is paused, so the return to the foreground finds a new callback and the
  // total goes from one to two.
  MyNotification::SetLaunchCallback(run.engine, "day3");
  NotifyApplicationPause(run.engine, false);
  EXPECT_EQ(run.twins.analytics->Events("push_notification").size(), 2u);
}

TEST(NotificationTest, APlainStartLogsNothingAndOneInstanceServesTheRun) {
  TempDir dir;
  GameRun run(dir.path());
  NotificationControl& control = NotificationControl::GetInstance(run.engine);
  EXPECT_EQ(&NotificationControl::GetInstance(run.engine), &control);
  // The scene brings a component of its own. It must neither replace the first instance nor
  // schedule again, which would make six reminders.
  run.engine.RegisterScene("Menu", [](Scene& s) { s.Create("Noti").AddComponent<NotificationControl>(); });
  run.engine.LoadScene("Menu");
  run.engine.StepFrames(2);
  EXPECT_EQ(&NotificationControl::GetInstance(run.engine), &control);
  EXPECT_EQ(run.twins.notifications->scheduled.size(), 3u);
  EXPECT_TRUE(run.twins.analytics->Events("push_notification").empty());
}

TEST(NotificationTest, AnUnreadableIdListStartsEmpty) {
  TempDir dir;
  GameRun run(dir.path());
  // Among these are a list where an object is expected, an id given as text, an id of 2^32, which
  // does not fit in 32 bits, and JSON that is cut off.
  for (const char* bad :
       {"", "[1,2]", "{\"notificationID\":[\"7\"]}", "{\"notificationID\":[4294967296]}", "{"}) {
    SCOPED_TRACE(bad);
    run.store->SetString("notification_data", bad);
    EXPECT_TRUE(NotificationData::Load(*run.store, run.engine.log()).notificationID.empty());
  }
  EXPECT_TRUE(run.engine.log().Contains("is not a notification list"));
  // The store still holds the last bad text, so the exact match below shows that sending begins
  // with an empty list and overwrites it with one id.
  MyNotification::SendPush(run.engine, "t", "d", 60, false, "cb");
  EXPECT_EQ(run.store->GetString("notification_data"),
            "{\"notificationID\":[" + std::to_string(run.twins.notifications->scheduled[0].id) + "]}");
  EXPECT_FALSE(run.twins.notifications->scheduled[0].special);
}

TEST(NotificationTest, TheDesktopPluginKeepsItsFileAndSetsADamagedOneAside) {
  TempDir dir;
  Log log;
  log.SetQuiet(true);
  log.StartCapture();
  Clock clock;
  clock.Set(kNow);
  {
    FileNotificationPlugin plugin(dir.path(), clock, log);
    plugin.Start("A", 1, "t1", "d1", 10, "c1");
    plugin.StartSpecial("A", 2, "t2", "d2", 100, "c2");
    // The delays are 10 and 100 seconds: after 50 the first reminder is past due and the second
    // has 50 left, so clearing the tray drops only id 1.
    clock.Advance(50);
    plugin.ClearAllNotification();  // the first one is due: it was in the tray
    ASSERT_EQ(plugin.reminders().size(), 1u);
    EXPECT_EQ(plugin.reminders()[0].notification.id, 2);
  }
  {
    // A second plugin on the same folder can know of reminder 2 only from the file.
    FileNotificationPlugin again(dir.path(), clock, log);
    ASSERT_EQ(again.reminders().size(), 1u);
    EXPECT_EQ(again.reminders()[0].notification.callback, "c2");
    again.CancelScheduledNotification(2);
    EXPECT_TRUE(again.reminders().empty());
  }
  // This is valid JSON whose id has the wrong type, so it is the content that gets refused and not
  // the syntax.
  testing::WriteText(dir.path() / "notifications.json", "{\"reminders\": [{\"id\": \"x\"}]}");
  FileNotificationPlugin damaged(dir.path(), clock, log);
  EXPECT_TRUE(damaged.reminders().empty());
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "notifications.json.bad"));
  EXPECT_TRUE(log.Contains("is not a reminder list"));
}

}  // namespace
}  // namespace vorlix
