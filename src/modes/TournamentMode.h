#pragma once
// The tournament screen: the sixteen-fighter knock-out bracket of the global manager's record, with
// the player's current hero in the first slot. It shows who won each played match (the loser
// knocked out, the winner's picture moved up, the winner's bracket line lit), where the player
// stands now, and on a finished tournament the champion or knocked-out banner with the prize. The
// fight button starts the player's next match; the reset button collects the prize with a count-up
// and a coin shower and draws a new tournament. Everything lasting is the manager's record.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "data/ManagerRecords.h"
#include "data/Singleton.h"
#include "modes/CoinIcon.h"

namespace vorlix {

class EffectCoin;
class GameObject;
class Transform;
class UIImage;
class UIText;

class TournamentMode : public Singleton<TournamentMode>, public TournamentCoinIcon {
 public:
  static constexpr std::string_view kTypeName = "TournamentMode";
  static constexpr int kLines = 2 * DataTournament::kMatches;  ///< two per match before the final
  static constexpr int kPrizeWin = 5000;                       ///< for winning the final
  static constexpr int kPrizeLose = 300;                       ///< for a lost (or quit) tournament
  static constexpr std::string_view kPrizeWinText = "5.000";
  static constexpr std::string_view kPrizeLoseText = "300";
  static constexpr float kFightDelay = 1;        ///< seconds from the fight button to the loading scene
  static constexpr float kCoinInterval = 0.05f;  ///< seconds between two coins of the shower
  static constexpr float kCoinSpread = 1.5f;     ///< the shower's middle points lie this far from the origin
  /// The opponent's strength in each round: the bracket gets harder as the player climbs it.
  static constexpr std::array<int, 4> kRoundDifficulty = {4, 5, 7, 9};
  /// Every tournament match is fought in the arena under the blue sky.

  /// One picture per bracket slot, indexed like the record's listPlayer; child 0 of each is its
  /// knocked-out mark, child 1 the highlight of the player's current position.
  std::array<UIImage*, DataTournament::kSlots> listAvatar{};
  /// The bracket lines: 2m and 2m+1 lead from the two slots of match m and light up for its winner.
  std::array<GameObject*, kLines> imageWin{};
  std::string defaultAvatar;  ///< the empty-slot picture of slots 16 to 29
  GameObject* btnFight = nullptr;
  GameObject* btnReset = nullptr;           ///< collects the prize and starts a new tournament
  GameObject* imgWin = nullptr;             ///< the champion banner
  GameObject* imgLose = nullptr;            ///< the knocked-out banner
  GameObject* noticeReward = nullptr;       ///< the prizes, shown while the tournament runs
  UIText* coinText = nullptr;               ///< the coin total (its CoinCounter follows the coins)
  UIText* txtCoinShow = nullptr;            ///< the prize to collect
  std::vector<EffectCoin*> listEffectCoin;  ///< the coin shower
  Transform* posEndCoin = nullptr;          ///< the coin icon the shower flies to (and that pulses)
  int coinReward = 0;                       ///< what the reset button pays; 0 until the record is finished

  /// The coin total, the bracket and the menu music.
  void Start() override;

  /// Draws the manager's record: buttons, banners and prize, the current position, the pictures
  /// and the played matches.
  void Setup();

  // ---- button handlers ----
  /// The fight button: writes the player's next match and loads it a second later.
  void ButtonPlayTournamentMode();
  /// Loads the scene before the fight.
  void LoadSceneBattle();
  /// The reset button, on a finished record only: pays the prize with the count-up and the coin
  /// shower, then draws a new tournament.
  void Reset();
  /// The back button: to the menu.
  void BackMenu();

  /// The coin icon's pulse when a coin of the shower lands.
  void ScaleIconCoin() override;

  /// The slot the player fights from in `round` (0, 16, 24, 28) and the opponent's (1, 17, 25, 29).
  static int PlayerSlot(int round);
  static int OpponentSlot(int round) { return PlayerSlot(round) + 1; }

 private:
  Routine CoinShower();
};

}  // namespace vorlix
