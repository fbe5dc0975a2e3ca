#pragma once
// The hub scene "Menu" until the full main menu lands: the coin counter, the current hero, the
// story, the versus setup and the tournament, the two shops, the slot machine, free coins, the
// seven-day login, the settings popup and a quit button. Its first start marks the end of the
// first-launch path ("first_open") as the main menu does. It also offers the developer shortcut
// and carries the coin icon that flying coins land on. Its coin counter and offer button follow the
// player's progress by themselves (Progress events); its panels reach it through MenuPanels.
#include <string_view>
#include <vector>

#include "data/CharacterType.h"
#include "modes/CoinIcon.h"
#include "modes/MenuPanels.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "ui/DeveloperShortcut.h"

namespace vorlix {

class GameObject;
class BtPet;
class ShopHero;
class UIImage;
class UIButton;
class Setting;
class UIText;

class MenuHub : public Component, public DeveloperShortcut, public MenuCoinIcon, public MenuPanels {
 public:
  static constexpr const char* kCheatMessage = "Cheat xong roi ! Test thoi ae.";

  UIText* coinText = nullptr;              ///< the coin counter (its CoinCounter keeps it current)
  UIText* heroText = nullptr;              ///< the current hero's name
  GameObject* coinIcon = nullptr;          ///< bumps when a flying coin lands
  Setting* setting = nullptr;              ///< the settings popup
  GameObject* versusView = nullptr;        ///< the versus setup panel
  GameObject* modeButtons = nullptr;       ///< the menu's own buttons, hidden while a panel covers them
  GameObject* shopView = nullptr;          ///< the hero shop panel
  ShopHero* shop = nullptr;                ///< its logic, reachable while the panel is hidden
  GameObject* popupRate = nullptr;         ///< the rating prompt
  GameObject* popupFreeCoin = nullptr;     ///< the free-coin popup
  GameObject* contentFreeCoin = nullptr;   ///< its animated content
  std::vector<UIButton*> listBtnFreeCoin;  ///< the free-coin buttons; one is clickable at a time
  std::vector<int> listValueFreeCoin;      ///< what each button pays
  // The pet shop.
  GameObject* shopPet = nullptr;
  std::vector<BtPet*> listBtnPet;
  GameObject* btVideoPet = nullptr;  ///< watch an advert toward the selected pet
  UIText* textVideoCountPet = nullptr;
  BtPet* currentBtPet = nullptr;  ///< the pet button last clicked while the shop is open
  int adsCountPet = 0;
  int adsUnlockPet = 0;
  UIImage* petModel = nullptr;  ///< the pet shown in the shop
  UIText* petName = nullptr;
  GameObject* petEquipped = nullptr;  ///< "equipped" under an owned pet
  // The seven-day login and the gift popup.
  GameObject* uiLogin7Day = nullptr;  ///< the calendar (its UILogin7Day)
  GameObject* button7Day = nullptr;   ///< opens the calendar; gone after the seventh day
  GameObject* popupFirstGift = nullptr;
  UIImage* iconRewardLoginPopup = nullptr;  ///< the gift's picture
  UIText* textRewardLoginPopup = nullptr;   ///< the gift's name
  GameObject* popupQuest = nullptr;         ///< the daily quests
  GameObject* contentPopupQuest = nullptr;
  GameObject* popupAchievement = nullptr;
  GameObject* contentPopupAchievement = nullptr;
  GameObject* ButtonPopupSaleTruck = nullptr;  ///< the offer of Trunks_SS2 for an advert
  GameObject* popupSaleTruck = nullptr;
  GameObject* popupUnlockSuccess = nullptr;
  int currentRewardLogin = 0;  ///< the gift on show: 0 the first-launch gift, else the login day 2, 4 or 7

  /// The very first menu unlocks Kirrilin; the offer follows the unlocks from then on.
  void Awake() override;
  /// Time at normal speed, the menu music, and the first-open mark.
  void Start() override;

  // ---- button handlers ----
  /// Opens the story screen (the first time, the analytics "value_open_story").
  void OnStoryClick();
  /// Opens the versus setup (the first time, the analytics "value_open_versus").
  void OnVersusClick();
  /// The setup's back button: closes it.
  void OnVersusBack();
  /// Opens the hero shop (the first time, the analytics "value_open_hero").
  void OnHeroShopClick();
  /// The shop's back button: closes it and shows the stored current hero again.
  void OnHeroShopClose();
  /// Opens the slot machine over the menu; OnSlotMachineClose closes it.
  void OnSlotMachineClick();
  void OnSlotMachineClose();
  /// The pet shop: owned pets are equipped by a click, locked ones unlock by adverts.
  void OpenShopPet();
  void CloseShopPet();
  void OnPetClick(BtPet& pet) override;
  void OnWaitchAdsUnlockPet();
  /// The equipped pet's button reports itself here when it refreshes.
  void SetCurrentBtnPet(BtPet& pet) override { currentBtPet = &pet; }
  /// Shows `type` as the pet of the shop (none for NoPet).
  void OnChangePet(PET_TYPE type);
  /// Shows the gift popup of a character day of the login calendar.
  void ShowPopupRewardDay(int day) override;
  /// The gift popup's close button: the gift's character becomes the hero.
  void ClosePanelFistGift();
  /// The daily quests and the achievements: refreshed and shown, or closed.
  void OpenQuest();
  void CloseQuest();
  void OpenAchievement();
  void CloseAchievement();
  /// The hero offered for one advert, and its popups.
  static constexpr CHARACTER_TYPE kOfferHero = Trunks_SS2;
  /// The offer's button shows while the hero is still locked.
  void CheckButtonSaleTruck();
  void ShowPopupSaleTruck();
  void ClosePopupSaleTruck();
  void WatchAdsGetTruck();
  void ClosePopupUnlockSuccess();
  /// The calendar button.
  void OpenLogin7Day();
  /// Opens the calendar when today's gift waits; hides its button after the seventh day.
  void CheckLogin7Day();
  /// Goes to the tournament screen (the first time, the analytics "value_open_tournament").
  void OnTournamentClick();
  /// Opens the settings popup.
  void OnSettingClick();
  /// Asks the game to end.
  void OnQuitClick();

  /// Shows `type` as the menu's hero.
  void OnChangeHero(CHARACTER_TYPE type) override;
  /// A short notice over the menu.
  void ShowMessage(std::string_view text);
  /// Shows the rating prompt.
  void ShowPopupRate() override;
  /// The free-coin popup: each button pays once an advert is watched, in turn.
  void OpenPopupFreeCoin() override;
  void ClosePopupFreeCoin();
  void ClickButtonFreeCoin();

  /// Adds 100000 coins, unlocks every pet and says so.
  void ButtonCheat() override;
  /// The coin icon's bump.
  void ScaleIconCoin() override;
  Component& Host() override { return *this; }

 private:
  /// Shows a panel over the menu, hiding the menu's own buttons; ClosePanel brings them back.
  void OpenPanel(GameObject* panel);
  void ClosePanel(GameObject* panel);
  void SetupFreeCoin();
  void CheckPetStatus(BtPet& pet);
  /// Shows the gift popup with `hero` for the gift `reward`.
  void ShowGift(int reward, CHARACTER_TYPE hero);
  Subscription unlocked_;
};

}  // namespace vorlix
