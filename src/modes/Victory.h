#pragma once
// The end panel of a fight, on both the victory and the game-over panel: it counts the coin reward
// up on its label, offers to triple it for a rewarded advert, and then reveals the buttons that lead
// on, by mode and by whether the very first run is over. It never pays the base reward itself: the
// match has credited it before the panel appears.
#include <memory>

#include "platform/core/Component.h"

namespace vorlix {

class GameManager;
class GameObject;
class UIText;

class Victory : public Component {
 public:
  /// The placement of the tripling advert.
  static constexpr const char* kX2Placement = "x2_coin";

  GameObject* btnMenu = nullptr;  ///< shown only in QUICK_MODE and VERSUS once the first run is over
  GameObject* btX2 = nullptr;     ///< triples the reward for a watched advert
  GameObject* btNext = nullptr;   ///< the next fight
  GameObject* btnHome = nullptr;  ///< home, instead of next during the very first run
  GameObject* btnQuitTournament = nullptr;  ///< leaves a lost tournament match
  UIText* textCoin = nullptr;               ///< "+" and the number counted so far
  UIText* textX3Coin = nullptr;             ///< "+" and three times the reward
  GameManager* match = nullptr;             ///< the match whose payout this panel shows (may be null)
  int coinReward = 0;                       ///< the reward shown; the match's payout when `match` is set
  int currentCoin = 0;                      ///< the value the counting has shown so far
  bool isGameOver = false;                  ///< false on the victory panel, true on the game-over one

  /// The panel became active for the first time: takes the match's payout and starts the reveal.
  void Awake() override;
  /// Forgets a pending advert reward.
  void OnDestroy() override;

  /// The tripling button: a rewarded video at "x2_coin"; OnAdsDone runs once it was watched.
  void OnX2Click();
  /// The advert was watched: credits twice the reward, triples it, counts on and hides btX2.
  void OnAdsDone();
  /// Does nothing: the panel leaves through the match's own handlers.
  void OnBack() {}
  /// Does nothing, as OnBack.
  void OnNextFight() {}

  /// Whether the coin counting is running.
  bool counting() const;
  /// Whether the reward has been counted up and the buttons are up.
  bool rewardShown() const { return revealed_ && !counting(); }
  /// Escape presses the way home once the buttons are up.
  void Update() override;
  /// The button Escape presses: the menu, else home, else leaving, else the next fight.
  GameObject* WayHome() const;

 private:
  Routine Reveal();
  Routine CountCoin();
  void ShowCoin(int value);
  void LayOutWays();
  bool revealed_ = false;
  int escapeCode_ = -1;
  RoutineHandle counting_;
  // The advert's reward arrives later; a panel gone by then (the player left) must not be reached.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace vorlix
