#pragma once
// The seven-day login calendar of the menu: one gift per login day for seven days, coins (tripled
// by an advert on request) or a character, as the economy's calendar says. A day that is not
// claimed waits: days are never skipped. The day counting is static, so the menu can ask before
// the calendar opens.
#include <string_view>

#include "data/CharacterType.h"
#include "data/Economy.h"
#include "data/Singleton.h"

namespace vorlix {

class GameObject;
class MenuPanels;
class UIText;

class UILogin7Day : public Singleton<UILogin7Day> {
 public:
  static constexpr std::string_view kTypeName = "UILogin7Day";
  static constexpr int kDays = Economy::kCalendarDays;
  static constexpr std::string_view kLastDay = "last_day_play";
  static constexpr std::string_view kClaimed = "login_7_claimed";

  GameObject* content = nullptr;
  GameObject* listUIReward[kDays] = {};  ///< the day slots; child 0 of each is today's highlight
  GameObject* Claimed[kDays] = {};
  GameObject* btnActiveClaim = nullptr;    ///< claim a character day's gift
  GameObject* btnActiveClaimX2 = nullptr;  ///< claim a coin day's gift, or triple it by advert
  int countLogin = 1;
  UIText* textRewardX3 = nullptr;
  bool isReady = false;
  int giftDay = 0;  ///< the character day claimed whose gift popup is still to show (0: none)

  MenuPanels* menu = nullptr;  ///< the gift popups, and the host of the claim on closing

  /// The stored day counter (0 before the first login day).
  static int GetCountDayLogin(Engine& engine);
  /// Whether today's gift is claimed; starts a new login day once the claimed one has passed.
  static bool CheckClaimedLogin(Engine& engine);

  /// The first showing draws the calendar.
  void OnEnable() override;
  /// Shows the days claimed so far and today's gift.
  void SetUIStart();
  /// Claims today's gift, `mul` times for a coin day.
  void ButtonClaim(int mul);
  /// Triples a coin day's gift for an advert.
  void ButtonClaimX2Ads();
  /// The close button: a gift left unclaimed is claimed as the calendar closes.
  void CloseLogin();
  void Hide();

 private:
  Routine ClaimOnClose();
  void ShowGiftPopup();
  bool drawn_ = false;
};

}  // namespace vorlix
