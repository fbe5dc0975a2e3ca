#pragma once
// The settings panel, which is also the pause panel of a fight. It switches sound effects, music and
// camera shakes, stops game time while it is open and gives it back when it closes, and in a fight
// offers the ways out that suit the mode (replay or menu; quit the tournament; quit the online
// fight), each with its analytics event and a chance for an interstitial advert. A hidden button
// opens the menu's developer shortcut on its eleventh press.
#include <string_view>

#include "platform/core/Component.h"

namespace vorlix {

class GameObject;

class Setting : public Component {
 public:
  /// The stored switch of camera shakes (1 on, 0 off; missing means on).
  static constexpr std::string_view kShakeKey = "screen_shake";

  GameObject* onSoundfx = nullptr;
  GameObject* offSoundfx = nullptr;
  GameObject* onMusic = nullptr;
  GameObject* offMusic = nullptr;
  GameObject* onShake = nullptr;
  GameObject* offShake = nullptr;
  GameObject* btnReplay = nullptr;
  GameObject* btnMenu = nullptr;
  GameObject* btnQuit = nullptr;        ///< quit the tournament
  GameObject* btnQuitOnline = nullptr;  ///< quit the online fight
  bool isMenu = false;                  ///< the menu's settings popup (no ways out chosen by mode)
  int count = 10;                       ///< presses of the hidden button left before it acts
  float currentTime = 1;                ///< the time scale saved when the panel opened

  /// Turns camera shakes on or off as the stored switch says.
  static void ApplyStoredShake(Engine& engine);
  /// Whether the stored switch lets the camera shake.
  static bool IsShake(Engine& engine);

  /// Shows the switches' looks.
  void Awake() override;
  /// The panel is shown: picks the ways out (in a fight) and stops game time.
  void OnEnable() override;
  /// The panel is hidden: gives back the saved time scale (unless the player is leaving).
  void OnDisable() override;

  // ---- button handlers ----
  /// Shows the panel.
  void Active();
  /// Flips the sound effects.
  void OnSoundClick();
  /// Flips the music; switched on, the scene's own track starts again.
  void OnMusicClick();
  /// Flips the stored shake switch and applies it to the camera shaker.
  void OnSceenShakeClick();
  /// Plays the fight again from the same match parameters.
  void OnReplayClick();
  /// Goes to the menu.
  void OnMenuClick();
  /// Counts the tournament as lost and goes back to its screen.
  void OnQuitTournament();
  /// Counts a lost online fight and goes back to the menu.
  void OnQuitOnlineMode();
  /// Closes the panel and gives back the saved time scale.
  void OnBack();
  /// The hidden button: the first ten presses only count down.
  void BtnCheat();

 private:
  enum class Way { Menu, Replay, QuitTournament, QuitOnline };
  void RefreshLooks();
  void Leave(Way way);
  bool leaving_ = false;  // a way out was taken: the scene goes, time stays at 1
};

}  // namespace vorlix
