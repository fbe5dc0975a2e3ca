#pragma once
// The menu's online corner: the social profile panel (the login button, or the avatar, flag and name of
// a player who logged in), the online battle button, the ranking popup's opening and closing and the
// no-internet popup. While the menu is active it listens to the login client: each completed login pays
// the player 2000 coins with the coin effect and saves the avatar to "avatarfb.png".
#include "platform/core/Component.h"

namespace vorlix {

class GameObject;
class MenuController;
class UIImage;
class UIText;
class UIRankingManager;
struct HeroDataStore;
struct Image;

class MenuOnline : public Component {
 public:
  static constexpr int kLoginCoins = 2000;
  static constexpr const char* kPlayerAvatarSprite = "fb_avatar";

  MenuController* hub = nullptr;
  const HeroDataStore* dataStorage = nullptr;  ///< the roster, for the weak opponents                    ///<
                                               ///< the menu (coin effect); may be unset
  GameObject* btnLoginFacebook = nullptr;      ///< the login button
  GameObject* panelProfileFacebook = nullptr;  ///< the profile panel
  UIImage* fbAvatar = nullptr;
  UIImage* imgFlag = nullptr;
  UIText* fbName = nullptr;
  GameObject* popupNoInternet = nullptr;
  GameObject* popupRanking = nullptr;
  UIRankingManager* ranking = nullptr;  ///< started the first time the popup shows
  int loginsPaid = 0;                   ///< logins paid in this menu visit

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Start() override;

  /// Shows the login button or the profile panel from the stored "auto_login".
  void InitFacebook();
  /// The login button: without a network the no-internet popup; else a login and the country code.
  void OnFbClick();
  /// The online battle button (the first time, the analytics "value_open_online").
  void OnQuitckBattleClick();
  /// Opens the ranking popup when the device reports a network; else the no-internet popup.
  void ShowPopupRanking();
  void ClosePopupRanking();
  void ShowPopupNoInternet();
  void ClosePopupNoInternet();
  /// Counts one more online fight under "quick_bt" and draws its opponent: the first three of an install a
  /// weak hero at difficulty 0, later any hero at difficulty 2 to 10.
  static void DrawOnlineOpponent(Engine& engine, const HeroDataStore& roster);
  /// Runs each time a login completes while the menu is active.
  void FacebookManager_onLoggedIn();

 private:
  void ShowAvatar(const Image& image);
  Routine CountryCode();
  int listener_ = -1;
};

}  // namespace vorlix
