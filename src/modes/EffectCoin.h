#pragma once
// A coin picture that can be sent flying to the coin counter. It is hidden at rest and shown for
// the flight, which goes by position tweens in world space with the tween facility's default
// easing; the variants differ in their path and in what happens when the coin lands.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace vorlix {

class GameObject;

/// Where the scene's camera shows world point `world` on the canvas that holds `coin` (coins fly in
/// canvas space); `world` itself when there is no canvas or camera.
Vector3 WorldOnCanvas(GameObject& coin, Vector2 world);

class EffectCoin : public Component {
 public:
  /// Hides the coin until it is sent.
  void Awake() override;

  /// Flies straight to `end` in 0.5 s, then hides.
  void SetUp(Vector3 end);
  /// Flies to `middle` in 0.6 s and to `end` in 0.4 s; lands with the sound "Coin" and bumps the
  /// main menu's coin icon.
  void SetUp(Vector3 middle, Vector3 end);
  /// The same path; lands with the sound "Coin" and bumps the tournament screen's coin icon.
  void SetUpTournament(Vector3 middle, Vector3 end);
  /// The same path; lands with the sound "Coin" only.
  void SetUpInGame(Vector3 middle, Vector3 end);

  /// Whether the coin is on its way.
  bool flying() const { return flying_; }

 private:
  enum class Landing { None, Menu, Tournament, InGame };
  void Fly(Vector3 middle, Vector3 end, Landing landing);
  void Land(Landing landing);
  bool flying_ = false;
};

}  // namespace vorlix
