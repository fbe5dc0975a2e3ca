#pragma once
// The coin icons that flying coins land on: the main menu's and the tournament screen's. The
// screen that shows one implements the matching interface on its controller; a coin that lands
// finds it in the loaded scenes and bumps it.
namespace vorlix {

class GameObject;

/// Bumps `icon`: its scale goes to `peak` in `upSeconds` and back to 1 in `downSeconds`; a bump
/// still running starts over from scale 1.
void BumpCoinIcon(GameObject& icon, float peak, float upSeconds, float downSeconds);

/// The main menu's coin icon.
class MenuCoinIcon {
 public:
  virtual ~MenuCoinIcon() = default;
  /// The icon's bump when a coin arrives.
  virtual void ScaleIconCoin() = 0;
};

/// The tournament screen's coin icon.
class TournamentCoinIcon {
 public:
  virtual ~TournamentCoinIcon() = default;
  /// The icon's bump when a coin arrives.
  virtual void ScaleIconCoin() = 0;
};

}  // namespace vorlix
