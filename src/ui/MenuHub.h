#pragma once
// The hub scene "Menu" until the full main menu lands: the coin counter, the current hero, the
// versus setup, the hero shop, the way to the tournament, the settings popup and a quit button. Its
// first start marks the end of the first-launch path ("first_open") as the main menu does. It also
// offers the developer shortcut and carries the coin icon that flying coins land on.
#include <string_view>

#include "data/CharacterType.h"
#include "modes/CoinIcon.h"
#include "platform/core/Component.h"
#include "ui/DeveloperShortcut.h"

namespace vorlix {

class GameObject;
class Setting;
class UIText;

class MenuHub : public Component, public DeveloperShortcut, public MenuCoinIcon {
 public:
  static constexpr const char* kCheatMessage = "Cheat xong roi ! Test thoi ae.";

  UIText* coinText = nullptr;         ///< the coin counter
  UIText* heroText = nullptr;         ///< the current hero's name
  GameObject* coinIcon = nullptr;     ///< bumps when a flying coin lands
  Setting* setting = nullptr;         ///< the settings popup
  GameObject* versusView = nullptr;   ///< the versus setup panel
  GameObject* modeButtons = nullptr;  ///< the menu's own buttons, hidden while a panel covers them
  GameObject* shopView = nullptr;     ///< the hero shop panel

  /// The very first menu unlocks Kirrilin.
  void Awake() override;
  /// Time at normal speed, the coin counter, the menu music, and the first-open mark.
  void Start() override;

  // ---- button handlers ----
  /// Opens the versus setup (the first time, the analytics "value_open_versus").
  void OnVersusClick();
  /// The setup's back button: closes it.
  void OnVersusBack();
  /// Opens the hero shop (the first time, the analytics "value_open_hero").
  void OnHeroShopClick();
  /// The shop's back button: closes it and shows the stored current hero again.
  void OnHeroShopClose();
  /// Goes to the tournament screen (the first time, the analytics "value_open_tournament").
  void OnTournamentClick();
  /// Opens the settings popup.
  void OnSettingClick();
  /// Asks the game to end.
  void OnQuitClick();

  /// Shows the stored coin count.
  void UpdateCurrentCoin();
  /// Shows `type` as the menu's hero.
  void OnChangeHero(CHARACTER_TYPE type);
  /// A short notice over the menu.
  void ShowMessage(std::string_view text);

  /// Adds 100000 coins, unlocks every pet and says so.
  void ButtonCheat() override;
  /// The coin icon's bump.
  void ScaleIconCoin() override;

 private:
  /// Stores a first-use flag and reports it the first time only.
  void FirstTime(std::string_view flag);
  /// Shows a panel over the menu, hiding the menu's own buttons; ClosePanel brings them back.
  void OpenPanel(GameObject* panel);
  void ClosePanel(GameObject* panel);
};

}  // namespace vorlix
