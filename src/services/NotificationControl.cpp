/*
 * Keeps the set of come-back reminders fresh and reports launches made from a notification. Awake
 * claims the single instance, reports the launch text, clears the tray, cancels what was scheduled
 * and then schedules the table below. The sending and cancelling methods only forward to
 * MyNotification, which holds the id list.
 */
#include "services/NotificationControl.h"

#include "platform/core/Engine.h"
#include "services/MyNotification.h"
#include "services/QuendraConstant.h"
#include "services/SingleInstance.h"

namespace vorlix {
namespace {

struct Reminder {
  std::string_view title;
  std::string_view text;
  int delaySeconds;
  std::string_view callback;
};

// Delays count in seconds from the moment of scheduling: 86400 is one day, 172800 two and 259200
// three. The last field is the text that comes back as the event's "value" when the reminder is
// tapped.
constexpr Reminder kReminders[] = {
    {"Vorlix", "Hey captain. Enemies are waiting for you!", 86400, "day1"},
    {"Vorlix", "Hey captain. We need your help!", 172800, "day2"},
    {"Vorlix", "Hey captain. Stickmans are ready to fight!", 259200, "day3"},
};

}  // namespace

// With no current instance, a new object goes into the active scene, or into the persistent scene
// when none is active.
NotificationControl& NotificationControl::GetInstance(Engine& engine) {
  if (auto* n = CurrentInstance<NotificationControl>(engine)) return *n;
  Scene* scene = engine.activeScene() ? engine.activeScene() : &engine.persistentScene();
  return scene->Create("NotificationControl").AddComponent<NotificationControl>();
}

void NotificationControl::Awake() {
  // A copy that fails the claim returns before it touches any notification, so loading the first
  // scene again does not reset the reminders' delays.
  if (!ClaimInstance(engine(), this)) {
    scene().Destroy(gameObject());
    return;
  }
  CheckCallBack();
  engine().DontDestroyOnLoad(gameObject());
  MyNotification::CancelAllDisplayNotification(engine());
  // Has to run before SendDefaultNoty: it cancels by the stored ids, so in the reverse order it
  // would cancel the new reminders too. Left out, each start would add three more.
  MyNotification::CancelAllScheduleNotification(engine());
  SendDefaultNoty();
}

void NotificationControl::OnDestroy() {
  ReleaseInstance(engine(), this);
}

void NotificationControl::OnApplicationPause(bool paused) {
  // A tap can bring a paused game back without another Awake. An extra that was already reported
  // is gone by now, so it is not logged twice.
  if (!paused) CheckCallBack();
}

void NotificationControl::SendNoti(std::string_view title, std::string_view message, int seconds,
                                   std::string_view callback) {
  MyNotification::SendPush(engine(), title, message, seconds, false, callback);
}

void NotificationControl::SendNotiSpecial(std::string_view title, std::string_view message, int seconds,
                                          std::string_view callback) {
  MyNotification::SendPush(engine(), title, message, seconds, true, callback);
}

void NotificationControl::CancelDisplay() {
  MyNotification::CancelAllDisplayNotification(engine());
}

void NotificationControl::CancelNoti() {
  MyNotification::CancelAllScheduleNotification(engine());
}

void NotificationControl::SendDefaultNoty() {
  for (const Reminder& r : kReminders) SendNotiSpecial(r.title, r.text, r.delaySeconds, r.callback);
}

void NotificationControl::CheckCallBack() {
  const std::string callback = MyNotification::GetNotificationCallback(engine());
  if (callback.empty()) return;
  Quendra::Constant::LogAnalyticsEvent(engine(), "push_notification",
                                       {{"action_name", "notification_enter"}, {"value", callback}});
}

}  // namespace vorlix
