#pragma once
// The loading scene passed through before every fight: both fighters jump onto their stands, the
// versus sign comes up and the fight scene "GamePlay" loads in the background. In the online mode a
// search panel with the player's card stays up for a random four to six seconds first, and the
// opponent's stand slides in only when it closes.
#include <functional>
#include <memory>
#include <string>

#include "platform/core/Component.h"

namespace vorlix {

class Animator;
class GameObject;
class StickSkeleton;
class UIImage;
class UIText;
struct AsyncLoad;

class LoadingController : public Component {
 public:
  static constexpr const char* online_animStart = "StartLoading";
  static constexpr const char* online_animEnd = "EndLoading";
  /// Where the opponent's stand waits, off screen, during the online search.
  static constexpr float kOffScreenX = 12;
  static constexpr float kStandY = -1.5f;
  /// Where the opponent's stand comes to rest.
  static constexpr float kOpponentX = 4;

  /// Asks the opponent service for a random opponent (online mode); it only starts the request.
  /// Unset, the search runs its course without one.
  std::function<void()> services;
  Animator* hero0 = nullptr;  ///< the player's stand (left): its "Change" plays the change-in effect
  Animator* hero1 = nullptr;  ///< the opponent's stand (right)
  StickSkeleton* heroModel0 = nullptr;
  StickSkeleton* heroModel1 = nullptr;
  GameObject* vs = nullptr;
  GameObject* online_Loading = nullptr;
  Animator* online_loadingAnim = nullptr;
  UIImage* avatarPlayer1 = nullptr;
  UIImage* flagPlayer1 = nullptr;
  UIText* namePlayer1 = nullptr;
  GameObject* btnMenu = nullptr;
  Animator* anim = nullptr;   ///< the animator of heroModel0, looked up when the stands appear
  Animator* anim1 = nullptr;  ///< the animator of heroModel1

  /// Starts the loading sequence.
  void Start() override;

  /// Opens the opponent search (online mode only).
  void CallStartLoadingOnline();
  /// Closes the search after `seconds` of game time and goes on into the fight.
  Routine CallLoadingSuccessOnline(float seconds);
  /// Loads `sceneName` in the background, checking each frame until it is done.
  Routine LoadYourAsyncScene(std::string sceneName);
  /// The search panel's back button: stops everything and goes to the menu.
  void ButtonBackMenu();

  /// The search time drawn for this scene (0 outside the online mode).
  float searchSeconds() const { return searchSeconds_; }
  /// The background load of the fight, once begun.
  const std::shared_ptr<AsyncLoad>& load() const { return load_; }

 private:
  Routine Run();
  void ShowPlayerCard();
  std::shared_ptr<AsyncLoad> load_;
  float searchSeconds_ = 0;
};

}  // namespace vorlix
