#pragma once
// The versus setup: a panel of the menu where the player sets up a free fight on three tabs (the
// two fighters, the stage, the difficulty) and starts it. The hero buttons (BtHero) are also the
// hero shop's buttons; on this screen they belong to the hero tab (SelectHero), which keeps the
// player's and the computer's choices apart. The choices live on the screen only: the player's
// current hero in the store is not changed.
#include <functional>
#include <string_view>
#include <vector>

#include "data/CharacterType.h"
#include "platform/core/Component.h"

namespace vorlix {

class GameObject;
class SelectHero;
class ShopHero;

/// One character's button; `heroType` MAX stands for a random character.
class BtHero : public Component {
 public:
  CHARACTER_TYPE heroType = MAX;
  GameObject* lockImg = nullptr;  ///< shown while the character is locked
  bool isUnlockAds = false;       ///< the shop unlocks it by adverts
  bool isUnlockCoin = false;      ///< the shop unlocks it for coins
  bool isUnlock7Day = false;      ///< a prize of the seven-day login
  bool isUnlockStory = false;     ///< a story-mode reward
  bool isUnlockSpin = false;      ///< a slot-machine prize
  int numberAdsUnlock = 0;
  int numberCoinUnlock = 0;
  SelectHero* selectController = nullptr;  ///< the versus list that owns it; none on the shop's buttons
  ShopHero* shop = nullptr;                ///< the hero shop that owns it; none on the versus lists

  /// The lock overlay follows the store when the button is made and whenever it is shown.
  void Awake() override;
  void OnEnable() override;
  /// Links the button to `list` and refreshes its lock.
  void Init(SelectHero& list);
  /// Shows the lock exactly when `isUnlock` is false.
  void Init(bool isUnlock);
  /// Hands the button to its list (without one, to the hero shop), then plays "button".
  void OnClick();

 private:
  void RefreshLock();
};

/// The hero tab: the buttons, whose side is being chosen and the two choices.
class SelectHero : public Component {
 public:
  static constexpr std::string_view kLockedMessage = "You need unlock this hero first!";
  /// How far above its button's middle a selection marker sits, canvas units.
  static constexpr float kMarkerRaise = 2.5f;

  std::vector<BtHero*> listHeroes;
  bool isPlayerSelect = true;
  GameObject* selectPlayer = nullptr;  ///< the player's marker
  GameObject* selectCPU = nullptr;     ///< the computer's marker
  CHARACTER_TYPE playerHeroType = GOKU0;
  CHARACTER_TYPE cpuHeroType = MAX;        ///< MAX: a random character
  GameObject* selectPlayerHand = nullptr;  ///< points at the side being chosen
  GameObject* selectCPUHand = nullptr;

  /// The menu's change of the player's and of the computer's preview (the setup passes MAX too).
  std::function<void(CHARACTER_TYPE)> onChangeHero;
  std::function<void(CHARACTER_TYPE)> onChangeHero1;

  /// The first time the tab is shown: the player's current hero, marked; then the side pointers.
  void OnEnable() override;
  /// Both side pointers hide with the tab.
  void OnDisable() override;

  // ---- button handlers ----
  void OnSelectPlayer();
  void OnSelectCPU();
  /// A hero button of the list for the side being chosen (the player's side only takes unlocked ones).
  void OnChangeHero(BtHero& button);

  /// Puts `marker` on `button` and plays its pop.
  static void MoveMarker(GameObject& marker, GameObject& button);

 private:
  void SetUp();
  void ShowHands(bool player, bool cpu);
  bool setUp_ = false;
};

class SelectMap;

/// One stage's button; `mapIndex` 0 stands for a random stage.
class BtMap : public Component {
 public:
  int mapIndex = 0;
  SelectMap* controller = nullptr;
  void OnMapClick();
};

class SelectMap : public Component {
 public:
  GameObject* select = nullptr;  ///< the marker
  int mapIndex = 0;
  void OnMapClick(BtMap& button);
};

class SelectDifficulty;

class BtDifficuilty : public Component {
 public:
  SelectDifficulty* controller = nullptr;
  int level = 0;
  void OnClickDiff();
};

/// The difficulty row: the buttons up to the chosen level are lit.
class SelectDifficulty : public Component {
 public:
  /// How far above the chosen button the marker sits, canvas units.
  static constexpr float kMarkerRaise = 40;

  GameObject* select = nullptr;  ///< the marker
  int diff = 5;
  std::vector<BtDifficuilty*> listDiff;

  /// The row starts lit up to `diff`.
  void Start() override;
  void OnDifficultyClick(BtDifficuilty& button);

 private:
  void Paint();
};

/// The whole setup: the three tabs and the fight button.
class Versus : public Component {
 public:
  SelectHero* selectHero = nullptr;
  SelectMap* selectMap = nullptr;
  SelectDifficulty* selectDiff = nullptr;
  GameObject* heroView = nullptr;
  GameObject* mapView = nullptr;
  GameObject* diffView = nullptr;

  // ---- tab toggles: turning one on shows its page only; turning off does nothing ----
  void OnHeroValueChange(bool on);
  void OnMapValueChange(bool on);
  void OnDifficultyValueChange(bool on);
  /// Writes the choices into the match parameters and starts the fight through the loading scene.
  void OnClickFight();

 private:
  void ShowPage(GameObject* page);
};

}  // namespace vorlix
