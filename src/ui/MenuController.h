#pragma once
// The main menu "Menu": the player's hero on its lit stand in the middle with the pet wandering
// beside it, two button columns that slide out of the way when a shop or the versus setup takes the
// screen, the menu camera that moves and zooms to make room, the play button's mode panel, the coin
// counter with its coin shower, and the popups (gift, quests, achievements, calendar, free coins,
// hero offer, rating). Its first start marks the end of the first-launch path ("first_open"). Its
// coin counter and offer button follow the player's progress by themselves (Progress events); its
// panels reach it through MenuPanels. The change sequences and the coin effect are in
// MenuControllerStands.cpp.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "data/CharacterType.h"
#include "modes/CoinIcon.h"
#include "modes/MenuPanels.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Routine.h"
#include "platform/core/Scheduler.h"
#include "ui/DeveloperShortcut.h"

namespace vorlix {

class Animator;
class GameObject;
class BtPet;
class EffectCoin;
class EffectUpScore;
class StickSkeleton;
class Transform;
class ShopHero;
class UIImage;
class UIButton;
class MenuOnline;
class Setting;
class UIText;

class MenuController : public Component, public DeveloperShortcut, public MenuCoinIcon, public MenuPanels {
 public:
  static constexpr const char* kCheatMessage = "Cheat xong roi ! Test thoi ae.";
  /// How long the coming-soon note stays up, seconds.
  static constexpr float kCommingSoonSeconds = 2;

  /// The menu of the loaded scenes, or none.
  static MenuController* Existing(Engine& engine);

  // ---- the stands ----
  StickSkeleton* heroModel = nullptr;   ///< the player's hero on the centre stand
  Animator* heroAnim = nullptr;         ///< the centre stand ("Change" plays its change-in light)
  StickSkeleton* heroModel1 = nullptr;  ///< the opponent chosen in the versus setup
  Animator* heroAnim1 = nullptr;        ///< the second stand
  RoutineHandle changeCR;               ///< the centre stand's running change, if any
  RoutineHandle changeCR1;              ///< the second stand's
  RoutineHandle versusCR;               ///< the versus setup's running transition in or out, if any
  CHARACTER_TYPE currentType = GOKU0;   ///< the hero on the centre stand
  GameObject* petModel = nullptr;       ///< the pet beside the hero (its animator has "<pet>_Attack")
  GameObject* effLevelup = nullptr;     ///< the burst on the stand after an upgrade
  // ---- camera, columns, panels ----
  Animator* cameraAnim = nullptr;  ///< "camera_normal", "camera_shop", "camera_shopback", "camera_versus"
  Animator* leftAnim = nullptr;    ///< the left button column: "start" slides in, "end" out
  Animator* rightAnim = nullptr;   ///< the right button column
  GameObject* btnPlay = nullptr;
  GameObject* btMoreGame = nullptr;  ///< at the foot of the right column, which slides it out with it
  GameObject* logo = nullptr;        ///< the game's name over the hero, out of the way of the panels' titles
  Animator* SelectMode = nullptr;    ///< the mode panel: "SelectModeAnimation", "CloseSelectModeAnimation"
  GameObject* notiCommingSoon = nullptr;
  Animator* notiAnim = nullptr;  ///< the toast strip: "noti"
  UIText* notiText = nullptr;
  GameObject* playerInfo = nullptr;  ///< the hero stats card shown beside the hero shop
  /// The scene to open for the Training button; empty or unregistered shows the coming-soon note.
  std::string trainingScene = "Training";
  MenuOnline* online = nullptr;  ///< the online corner: profile panel, online start, ranking
  // ---- coins ----
  UIText* coinText = nullptr;               ///< the coin counter (its CoinCounter keeps it current)
  EffectUpScore* coinEffect = nullptr;      ///< its count-up
  std::vector<EffectCoin*> listEffectCoin;  ///< the coins of the shower
  Transform* posEndCoin = nullptr;          ///< where they fly to
  GameObject* coinIcon = nullptr;           ///< bumps when a flying coin lands
  Setting* setting = nullptr;               ///< the settings popup
  GameObject* versusView = nullptr;         ///< the versus setup panel
  GameObject* shopView = nullptr;           ///< the hero shop panel
  ShopHero* shop = nullptr;                 ///< its logic, reachable while the panel is hidden
  GameObject* popupRate = nullptr;          ///< the rating prompt
  GameObject* popupFreeCoin = nullptr;      ///< the free-coin popup
  GameObject* contentFreeCoin = nullptr;    ///< its animated content
  std::vector<UIButton*> listBtnFreeCoin;   ///< the free-coin buttons; one is clickable at a time
  std::vector<int> listValueFreeCoin;       ///< what each button pays
  // The pet shop.
  GameObject* shopPet = nullptr;
  std::vector<BtPet*> listBtnPet;
  GameObject* btVideoPet = nullptr;  ///< watch an advert toward the selected pet
  UIText* textVideoCountPet = nullptr;
  BtPet* currentBtPet = nullptr;  ///< the pet button last clicked while the shop is open
  int adsCountPet = 0;
  int adsUnlockPet = 0;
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
  /// Opens the versus setup: the columns slide out, the camera frames both stands and the chosen
  /// opponent jumps onto the second one (the first time, the analytics "value_open_versus").
  void OnVersusClick();
  /// The setup's back button: the opponent teleports away and the menu comes back.
  void OnVersusBack();
  /// The play button: the mode panel.
  void OpenSelectMode();
  void CloseSelectMode();
  /// The mode panel's online battle (the online corner's start).
  void OnQuitckBattleClick();
  /// The mode panel's training room, while there is one; the coming-soon note otherwise.
  void OnTrainingClick();
  /// The mode panel's challenges: not there yet.
  void OnClickChallenges();
  /// The coming-soon note for 2 s; pressing again while it shows does not extend it.
  void ShowCommingSoon();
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
  /// Shows `type` beside the hero, playing its "<pet>_Attack" (none for NoPet and Max).
  void OnChangePet(PET_TYPE type);
  /// Shows the stored current pet.
  void StartPet();
  /// Unlocks every pet.
  void UnlockAllPet();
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

  /// Changes the centre stand to `type` with the change animation and the hero's voice; a change
  /// still running is dropped, so quick clicks show only the last hero. MAX is ignored. Nothing is stored.
  void OnChangeHero(CHARACTER_TYPE type) override;
  /// The same on the second stand.
  void OnChangeHero1(CHARACTER_TYPE type);
  /// Shows the stored current hero on the centre stand at once, without animation or sound.
  void SetCurrentHero();
  /// Plays the level-up burst on the stand.
  void PlayLevelUp() override;
  /// A short notice over the menu (the toast strip).
  void ShowMessage(std::string_view text);
  /// Counts the coin text up from the total before a gain of `coin` (already added) and sends the
  /// coin shower to the coin icon.
  void CallStartEffectCoin(int coin);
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
  void SetupFreeCoin();
  Routine Change(StickSkeleton* model, Animator* stand, CHARACTER_TYPE type);
  Routine Startup();
  Routine VersusClick();
  Routine VersusBack();
  Routine CoinShower();
  /// The columns and the play and more-games buttons: in (true) or out of the way.
  void ShowColumns(bool in);
  /// Slides a shop panel out and hides it once it is gone.
  void HideShop(GameObject* panel);
  void CheckPetStatus(BtPet& pet);
  /// Shows the gift popup with `hero` for the gift `reward`.
  void ShowGift(int reward, CHARACTER_TYPE hero);
  Subscription unlocked_;
};

}  // namespace vorlix
