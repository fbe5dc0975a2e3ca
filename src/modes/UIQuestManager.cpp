/*
 * Turns stored counters into two lists of claimable quests and pays their coins. A counter change
 * reaches the list through the subscription made in Awake, and the shared Refresh then redraws
 * each entry from its counter and its claim flag; the derived classes supply the key names, the
 * logging and the place where finished entries go. Claiming sets the flag at once, but the coins
 * wait in `reward` until the popup is closed or the advert finishes. The daily list checks for a
 * new day before it draws, so it never opens on old progress.
 */
#include "modes/UIQuestManager.h"

#include <string>

#include "data/GameParameter.h"
#include "data/Progress.h"
#include "fight/FightServices.h"
#include "platform/core/Clock.h"
#include "platform/render/AnimationPopup.h"
#include "platform/render/UIButton.h"
#include "platform/render/UIText.h"
#include "platform/store/SettingsStore.h"
#include "services/AdManager.h"
#include "services/TrackerController.h"

namespace vorlix {

namespace {

constexpr float kPopupSeconds = 0.25f;
constexpr std::string_view kCompleteDaily = "CountCompleteDailyQuest";

void Show(GameObject* o, bool on) {
  if (o) o->SetActive(on);
}

// Builds the stored claim key: the prefix "SaveClaimQuest" and index 3 give "SaveClaimQuest3".
// Claims are tied to list positions, so reordering the entries would hand saved claims to other
// quests.
std::string Key(std::string_view prefix, int index) {
  return std::string(prefix) + std::to_string(index);
}

}  // namespace

// ---- entries ----

void ItemQuest::Init(bool done, int count, int target, int reward) {
  if (btnClaim) btnClaim->interactable = done;
  if (txtCount) txtCount->SetText("( " + std::to_string(count) + "/" + std::to_string(target) + " )");
  if (txtCoin) txtCoin->SetText(std::to_string(reward));
}

void ItemQuest::Claim() {
  if (list) list->ClaimQuest(number);
}

// ---- both lists ----

void QuestList::Awake() {
  // Counters that no entry uses are filtered out, so they cause no redraw.
  counters_ = Progress::Of(engine()).counterChanged.Subscribe([this](std::string_view key, int) {
    if (WatchesCounter(key)) Recheck();
  });
}

bool QuestList::WatchesCounter(std::string_view key) const {
  for (std::size_t i = 0; i < listQuest.size(); ++i)
    if (CounterKey(static_cast<int>(i)) == key) return true;
  return false;
}

bool QuestList::ClaimFlag(int index) const {
  return Progress::Of(engine()).IsClaimed(Key(ClaimPrefix(), index));
}

// Finished entries are moved one after another to the same place, so the last one ends up first.
// With `doneAt` 0 and entries 1 and 3 of four finished, the order 0, 1, 2, 3 becomes 3, 1, 0, 2.
// Only the display order changes; listQuest and its indices stay as they are.
void QuestList::Refresh(int doneAt) {
  const Progress& progress = Progress::Of(engine());
  // allClaimed starts true and falls at the first unclaimed entry, so an empty list also shows
  // noticeComplete.
  bool claimable = false, allClaimed = true;
  for (std::size_t i = 0; i < listQuest.size(); ++i) {
    ItemQuest& item = *listQuest[i];
    const int index = static_cast<int>(i);
    if (ClaimFlag(index)) {
      item.gameObject().SetActive(false);
      continue;
    }
    allClaimed = false;
    item.gameObject().SetActive(true);
    const int count = progress.Counter(CounterKey(index));
    // An entry without a target gets 0, which a counter at 0 already meets.
    const int target = i < targetQuest.size() ? targetQuest[i] : 0;
    const bool done = count >= target;
    item.Init(done, count, target, i < rewardQuest.size() ? rewardQuest[i] : 0);
    if (!done) continue;
    claimable = true;
    // A finished entry comes up to be seen; the daily list keeps its first entry where it is.
    if (index != 0 || doneAt == 0) item.transform().SetSiblingIndex(doneAt);
  }
  Show(iconNotice, claimable);
  Show(noticeComplete, allClaimed);
}

void QuestList::ClaimQuest(int index) {
  Engine& e = engine();
  // A repeated claim stops at the flag. Whether the target is reached is not tested here: Init
  // keeps the button inactive until then.
  if (index < 0 || static_cast<std::size_t>(index) >= listQuest.size() || ClaimFlag(index)) return;
  LogClaim(index);
  PlaySound(e, "button");
  Progress::Of(e).SetClaimed(Key(ClaimPrefix(), index), true);
  listQuest[static_cast<std::size_t>(index)]->gameObject().SetActive(false);
  // Redrawn once the flag is stored, so the badge and the completion notice take this claim into
  // account.
  Recheck();
  ShowPopupX2Coin(rewardQuest[static_cast<std::size_t>(index)]);
}

void QuestList::ShowPopupX2Coin(int amount) {
  reward = amount;
  if (textCoin) textCoin->SetText(std::to_string(reward));
  if (textX2Coin) textX2Coin->SetText(std::to_string(3 * reward));
  Show(popupX2Coin, true);
  if (contentPopupX2Coin) AnimationPopup::ShowPopup(*contentPopupX2Coin, TypePopup::Scale, kPopupSeconds);
}

void QuestList::Credit(int coins) {
  Progress::Of(engine()).AddCoins(coins);
}

void QuestList::ClosePopupX2Coin() {
  PlaySound(engine(), "button");
  // Credit has to come before HideX2Coin, which clears the amount. With a reward of 50, this pays
  // 50 and the advert pays 150; a later press pays 0.
  Credit(reward);
  HideX2Coin();
}

void QuestList::ButtonX2Coin() {
  PlaySound(engine(), "button");
  AdManager::GetInstance(engine()).ShowRewardVideo(
      [this] {
        Credit(3 * reward);
        HideX2Coin();
      },
      GameParameter::REWARDADS_X2_COIN_QUEST);
}

void QuestList::HideX2Coin() {
  // The reward is paid once: a second press while the popup closes does nothing.
  reward = 0;
  if (contentPopupX2Coin) AnimationPopup::HidePopup(*contentPopupX2Coin, TypePopup::Scale, kPopupSeconds);
  Invoke("hideX2", kPopupSeconds, [this] { Show(popupX2Coin, false); });
}

// ---- achievements ----

UIQuestManager* UIQuestManager::Existing(Engine& engine) {
  return engine.FindObjectOfType<UIQuestManager>(true);
}

std::string_view UIQuestManager::CounterKey(int index) const {
  // The index wraps at the end of the table, so an entry beyond it shares a counter with an
  // earlier one.
  return GameParameter::ACHIEVEMENT[static_cast<std::size_t>(index) % GameParameter::ACHIEVEMENT.size()];
}

void UIQuestManager::LogClaim(int index) {
  Feature_ACHIEVEMENT event;
  event.value = std::to_string(index);
  Tracker::LogEvent(engine(), event);
}

// ---- daily quests ----

UIDailyQuestManager* UIDailyQuestManager::Existing(Engine& engine) {
  return engine.FindObjectOfType<UIDailyQuestManager>(true);
}

void UIDailyQuestManager::OnEnable() {
  CheckNewDay();
  CheckDailyQuest();
}

std::string_view UIDailyQuestManager::CounterKey(int index) const {
  return GameParameter::DAILYQUEST[static_cast<std::size_t>(index) % GameParameter::DAILYQUEST.size()];
}

void UIDailyQuestManager::LogClaim(int index) {
  Feature_QUEST event;
  event.action_name = Feature_QUEST::ActionName::_get_reward;
  event.value = std::to_string(index);
  Tracker::LogEvent(engine(), event);
  // The claim is counted here as well as logged, so ClaimQuest must call LogClaim exactly once for
  // each claim. A claim of entry 0 counts too.
  Progress::Of(engine()).AddToCounter(kCompleteDaily);
}

void UIDailyQuestManager::CheckNewDay() {
  Engine& e = engine();
  SettingsStore& store = e.Get<SettingsStore>();
  const LocalDateTime now = e.clock().Now();
  const std::string last = store.GetString(GameParameter::DAILYQUEST_LAST_DAY_PLAY, "");
  // The first run only records the date and leaves counters and claims as they are.
  if (last.empty()) {
    store.SetString(GameParameter::DAILYQUEST_LAST_DAY_PLAY, now.ToString());
    return;
  }
  // Only the day of the month is compared; a date the game cannot read counts as another day.
  const auto stored = LocalDateTime::Parse(last);
  if (stored && stored->day == now.day) return;
  store.SetString(GameParameter::DAILYQUEST_LAST_DAY_PLAY, now.ToString());
  Progress& progress = Progress::Of(e);
  // Both halves are needed: with the claims left set, the entries would stay hidden, and with the
  // counters left standing, finished quests could be claimed again at once.
  for (std::size_t i = 0; i < listQuest.size(); ++i)
    progress.SetClaimed(Key(saveClaimDailyQuest, static_cast<int>(i)), false);
  for (std::string_view counter : GameParameter::DAILYQUEST) progress.SetCounter(counter, 0);
}

}  // namespace vorlix
