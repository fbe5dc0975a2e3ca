#pragma once
// The menu's daily-quest list as the ad manager refreshes it after a rewarded video (the counter of
// watched videos is one of the daily quests). The list component implements this in the menu scene.
namespace vorlix {

class DailyQuestList {
 public:
  virtual ~DailyQuestList() = default;
  /// Re-reads the daily-quest counters and redraws the list.
  virtual void CheckDailyQuest() = 0;
};

}  // namespace vorlix
