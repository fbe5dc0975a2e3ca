#pragma once
// The menu's two quest lists. Achievements: one entry per lifetime counter (fights won, heroes
// unlocked, tournaments, story levels, spins, login days), each claimable once for coins. Daily
// quests: the same on the daily counters, which start again, claims and all, on the first menu of
// each new day. A claim's coins can be tripled by watching an advert. Both lists follow the counters
// as they change, so the menu's badges are always current.
#include <string_view>
#include <vector>

#include "data/Singleton.h"
#include "platform/core/Event.h"

namespace vorlix {

class GameObject;
class UIButton;
class UIText;
class QuestList;

/// One entry of a list.
class ItemQuest : public Component {
 public:
  int number = 0;  ///< its index in the list and in the counter table
  UIButton* btnClaim = nullptr;
  UIText* txtCount = nullptr;
  UIText* txtCoin = nullptr;
  bool isItemDailyQuest = false;
  QuestList* list = nullptr;

  /// The claim button is live exactly when `done`; the progress reads "( count/target )".
  void Init(bool done, int count, int target, int reward);
  /// The claim button.
  void Claim();
};

/// What both lists share: the entries, their targets and rewards, the badge and the reward popup.
class QuestList : public Component {
 public:
  std::vector<ItemQuest*> listQuest;
  std::vector<int> targetQuest;
  std::vector<int> rewardQuest;
  GameObject* iconNotice = nullptr;  ///< the menu's badge: something waits to be claimed
  GameObject* popupX2Coin = nullptr;
  GameObject* contentPopupX2Coin = nullptr;
  UIText* textCoin = nullptr;
  UIText* textX2Coin = nullptr;
  GameObject* noticeComplete = nullptr;  ///< every entry has been claimed
  int reward = 0;

  /// Starts following the counters.
  void Awake() override;

  void ClaimQuest(int index);
  void ShowPopupX2Coin(int reward);
  /// The plain claim: the reward as it is.
  void ClosePopupX2Coin();
  /// Three times the reward for an advert.
  void ButtonX2Coin();
  void HideX2Coin();

 protected:
  /// Refreshes every entry from the counters; `doneAt` is where a done entry moves in the list.
  void Refresh(int doneAt);
  virtual void Recheck() = 0;
  virtual std::string_view ClaimPrefix() const = 0;
  virtual std::string_view CounterKey(int index) const = 0;
  virtual void LogClaim(int index) = 0;
  void Credit(int coins);
  bool ClaimFlag(int index) const;

 private:
  bool WatchesCounter(std::string_view key) const;
  Subscription counters_;
};

class UIQuestManager : public QuestList {
 public:
  static constexpr std::string_view kTypeName = "UIQuestManager";
  static constexpr std::string_view saveClaimQuest = "SaveClaimQuest";
  static UIQuestManager* Existing(Engine& engine);

  void OnEnable() override { CheckQuest(); }
  void CheckQuest() { Refresh(0); }

 protected:
  void Recheck() override { CheckQuest(); }
  std::string_view ClaimPrefix() const override { return saveClaimQuest; }
  std::string_view CounterKey(int index) const override;
  void LogClaim(int index) override;
};

class UIDailyQuestManager : public QuestList {
 public:
  static constexpr std::string_view kTypeName = "UIDailyQuestManager";
  static constexpr std::string_view saveClaimDailyQuest = "SaveClaimDailyQuest";
  static UIDailyQuestManager* Existing(Engine& engine);

  /// A new day starts the daily quests again before the list is drawn.
  void OnEnable() override;
  /// The first menu of a day clears yesterday's counters and claims.
  void CheckNewDay();
  /// Entry 0 counts the quests claimed today and keeps its place; done entries follow it.
  void CheckDailyQuest() { Refresh(1); }

 protected:
  void Recheck() override { CheckDailyQuest(); }
  std::string_view ClaimPrefix() const override { return saveClaimDailyQuest; }
  std::string_view CounterKey(int index) const override;
  void LogClaim(int index) override;
};

}  // namespace vorlix
