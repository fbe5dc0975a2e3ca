/*
 * Counts login days in the settings store and pays one calendar gift for each of the first seven.
 * The static day check starts a new day only after the current gift is claimed, so the count moves
 * by one step however long the player stays away. Drawing the calendar arms a single pending claim
 * through isReady; closing the panel and finishing the advert both end in ButtonClaim, which
 * disarms it, so a gift is paid once. On closing, the panel hides on a timer while the menu object
 * carries the claim through.
 */
#include "modes/UILogin7Day.h"

#include <algorithm>
#include <string>

#include "data/Economy.h"
#include "data/GameParameter.h"
#include "data/Progress.h"
#include "data/Strings.h"
#include "data/TextFormat.h"
#include "fight/FightServices.h"
#include "modes/MenuPanels.h"
#include "platform/core/Clock.h"
#include "platform/render/AnimationPopup.h"
#include "platform/render/UIText.h"
#include "platform/store/SettingsStore.h"
#include "services/AdManager.h"

namespace vorlix {

namespace {

constexpr float kPopupSeconds = 0.25f;
// Longer than the popup animation, so ClaimOnClose makes its claim at 0.25 s while the panel is
// still active.
constexpr float kHideAfter = 0.35f;

/// "6.000" for 6000: thousands grouped with dots, as the calendar shows them.

void Show(GameObject* o, bool on) {
  if (o) o->SetActive(on);
}

}  // namespace

int UILogin7Day::GetCountDayLogin(Engine& engine) {
  return engine.Get<SettingsStore>().GetInt(GameParameter::LOGIN7DAY_COUNT, 0);
}

bool UILogin7Day::CheckClaimedLogin(Engine& engine) {
  SettingsStore& store = engine.Get<SettingsStore>();
  Progress& progress = Progress::Of(engine);
  const LocalDateTime now = engine.clock().Now();
  const std::string last = store.GetString(kLastDay, "");
  if (last.empty()) {
    store.SetString(kLastDay, now.ToString());
    progress.SetCounter(GameParameter::LOGIN7DAY_COUNT, 1);
    progress.SetClaimed(kClaimed, false);
    return false;
  }
  // An unclaimed gift ends the check before the date is looked at, so the count cannot move past
  // it.
  if (!progress.IsClaimed(kClaimed)) return false;
  // Only the day of the month is compared: a new day has begun when it differs. A stored date the
  // game cannot read counts as another day, so the calendar never sticks.
  const auto stored = LocalDateTime::Parse(last);
  if (stored && stored->day == now.day) return true;
  progress.SetClaimed(kClaimed, false);
  store.SetString(kLastDay, now.ToString());
  // The achievement list follows the day count itself.
  const int count = progress.Counter(GameParameter::LOGIN7DAY_COUNT) + 1;
  // For the calendar, counts above 7 all mean that it is finished. They cycle from 8 to 13, since
  // 13 + 1 = 14 goes back to 8; a return to 1 would reopen the gifts.
  progress.SetCounter(GameParameter::LOGIN7DAY_COUNT, count == 14 ? 8 : count);
  return false;
}

void UILogin7Day::OnEnable() {
  if (drawn_) return;
  drawn_ = true;
  SetUIStart();
}

void UILogin7Day::SetUIStart() {
  Engine& e = engine();
  // Read before CheckClaimedLogin below can advance the stored count, so a new day is drawn only
  // if an earlier call has already counted it.
  countLogin = std::max(GetCountDayLogin(e), 1);
  // Past the seventh day every slot stays claimed and there is nothing left to claim.
  const int today = std::min(countLogin, kDays + 1);
  // With a count of 3, slots 1 and 2 are marked claimed and slot 3 is decided below; with 9, today
  // is 8 and all seven are marked.
  for (int d = 1; d <= kDays; ++d) {
    Show(Claimed[d - 1], d < today);
    if (listUIReward[d - 1] && listUIReward[d - 1]->transform().childCount() > 0)
      listUIReward[d - 1]->transform().GetChild(0)->gameObject().SetActive(false);
  }
  // The first test also keeps a finished calendar from calling CheckClaimedLogin here, and today -
  // 1 would be outside the slot arrays.
  if (today > kDays || CheckClaimedLogin(e)) {
    if (today <= kDays) Show(Claimed[today - 1], true);
    Show(btnActiveClaim, false);
    Show(btnActiveClaimX2, false);
    isReady = false;
    return;
  }
  if (GameObject* slot = listUIReward[today - 1]; slot && slot->transform().childCount() > 0)
    slot->transform().GetChild(0)->gameObject().SetActive(true);
  isReady = true;
  const Economy& economy = Economy::Of(e);
  if (textRewardX3) textRewardX3->SetText(CoinText(engine(), 3 * economy.CoinsOfDay(today)));
  const bool characterDay = economy.HeroOfDay(today) != MAX;
  Show(btnActiveClaim, characterDay);
  Show(btnActiveClaimX2, !characterDay);
}

// A character day ignores `mul`. A coin day worth 100 pays 100 on closing and 300 after the
// advert.
void UILogin7Day::ButtonClaim(int mul) {
  if (!isReady) return;
  Engine& e = engine();
  PlaySound(e, "button");
  const int day = std::clamp(countLogin, 1, kDays);
  const Economy& economy = Economy::Of(e);
  if (const CHARACTER_TYPE hero = economy.HeroOfDay(day); hero != MAX) {
    Progress::Of(e).UnlockHero(hero);
    // Claiming opens no popup itself; the day is kept until ClaimOnClose shows the gift.
    giftDay = day;
  } else {
    Progress::Of(e).AddCoins(mul * economy.CoinsOfDay(day));
  }
  Show(btnActiveClaimX2, false);
  Show(btnActiveClaim, false);
  isReady = false;
  Show(Claimed[day - 1], true);
  if (GameObject* slot = listUIReward[day - 1]; slot && slot->transform().childCount() > 0)
    slot->transform().GetChild(0)->gameObject().SetActive(false);
  Progress::Of(e).SetClaimed(kClaimed, true);
}

void UILogin7Day::ButtonClaimX2Ads() {
  PlaySound(engine(), "button");
  AdManager::GetInstance(engine()).ShowRewardVideo(
      [this] {
        ButtonClaim(3);
        if (content) AnimationPopup::HidePopup(*content, TypePopup::Scale, kPopupSeconds);
        Invoke("hide", kHideAfter, [this] { Hide(); });
      },
      "X2_Login7Day");
}

void UILogin7Day::CloseLogin() {
  PlaySound(engine(), "button");
  if (content) AnimationPopup::HidePopup(*content, TypePopup::Scale, kPopupSeconds);
  // The menu object runs the claim: this panel is switched off before it ends.
  if (menu) menu->Host().StartRoutine(ClaimOnClose());
  Invoke("hide", kHideAfter, [this] { Hide(); });
}

Routine UILogin7Day::ClaimOnClose() {
  co_await Wait(kPopupSeconds);
  // Tested after the wait, so a gift claimed in the meantime is not paid again, but its popup
  // still follows.
  if (isReady) ButtonClaim(1);
  ShowGiftPopup();
}

void UILogin7Day::ShowGiftPopup() {
  const int day = giftDay;
  giftDay = 0;
  if (menu && day != 0) menu->ShowPopupRewardDay(day);
}

void UILogin7Day::Hide() {
  gameObject().SetActive(false);
}

}  // namespace vorlix
