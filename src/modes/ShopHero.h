#pragma once
// The hero shop, a panel of the menu: every character's button, and for the selected one the ways
// to get it (coins, rewarded adverts; the seven-day login, the story ladder and the slot machine's
// prize as notices) or, for an owned one, the upgrade for coins or one advert per rank. Selecting
// an owned character makes it the current hero at once. Prices and routes come from each button.
// All lasting state is in the player's progress, which the shop follows: a character unlocked
// anywhere loses its lock here, and the spin count of the slot machine's prize keeps up.
#include <string_view>
#include <vector>

#include "data/CharacterType.h"
#include "data/Singleton.h"
#include "platform/core/Event.h"

namespace vorlix {

class BtHero;
class GameObject;
class MenuPanels;
class UIImage;
class UIText;
struct HeroDataStore;
class PlayerInfo;

class ShopHero : public Singleton<ShopHero> {
 public:
  static constexpr std::string_view kTypeName = "ShopHero";
  static constexpr std::string_view kNotEnough = "Not enough orbs!";
  static constexpr std::string_view kUnlocked = "New hero unlocked!";
  static constexpr std::string_view kUpgraded = "Upgrade succeeded!";

  GameObject* btCoin = nullptr;
  GameObject* btVideo = nullptr;
  GameObject* btn7Day = nullptr;
  GameObject* btnStory = nullptr;
  GameObject* btnSpin = nullptr;
  GameObject* btUpgrade = nullptr;
  UIText* textCoinPrice = nullptr;
  UIText* textVideoCount = nullptr;
  UIText* textSpinCount = nullptr;
  std::vector<BtHero*> listBtHeroes;
  GameObject* selected = nullptr;  ///< the selection frame
  BtHero* currentBt = nullptr;
  int coinPrice = 0;
  int adsCount = 0;
  int adsUnlock = 0;
  int upgradePrice = 0;  ///< coins a rank costs (the economy's)
  int prizeSpins = 0;    ///< spins that win the slot machine's prize (the economy's)

  // The stats card of the selected character.
  UIImage* cardAvatar = nullptr;
  UIText* cardName = nullptr;
  UIText* cardRank = nullptr;
  UIText* cardStats = nullptr;
  GameObject* cardOwned = nullptr;   ///< "in use" for an owned character
  GameObject* cardMaxed = nullptr;   ///< shown for an owned character at the top rank
  PlayerInfo* playerInfo = nullptr;  ///< the bars, badge and ultimates of the shown hero

  MenuPanels* menu = nullptr;                  ///< the preview of the hero, the free-coin offer
  const HeroDataStore* dataStorage = nullptr;  ///< the roster, for stats and the upgrade check

  /// Starts following the player's progress.
  void Awake() override;
  /// The panel opens: selects the current hero's button and refreshes.
  void OnActive();
  /// A shop button was clicked: selects its character.
  void OnHeroClick(BtHero& button);
  void OnBuyHero();
  void OnWaitchAds();
  void OnUpgradeCoinClick();
  void OnUpgradeAdsClick();
  /// Unlocks a prize character with the shop's feedback and makes it the current hero.
  void SelectHeroLogin7Day(CHARACTER_TYPE type);

 private:
  void CheckBtStatus(BtHero& b);
  void SelectButton(BtHero& b, bool pop);
  void UnlockCurrent();
  void Upgrade();
  void InitHero(CHARACTER_TYPE type);
  void Notice(std::string_view text);
  void OnHeroUnlocked(CHARACTER_TYPE type);
  void ShowSpinCount();
  Subscription unlocked_, counters_;
};

}  // namespace vorlix
