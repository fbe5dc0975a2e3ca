#pragma once
// The developer shortcut that fills the account, offered by the main menu's controller. The
// settings panel's hidden button looks for it in the loaded scenes; without a menu it finds none.
namespace vorlix {

class DeveloperShortcut {
 public:
  virtual ~DeveloperShortcut() = default;
  /// Fills the account (coins, pets) and tells the player.
  virtual void ButtonCheat() = 0;
};

}  // namespace vorlix
