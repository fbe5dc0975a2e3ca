#pragma once
// The shared popup transition. With `Scale`, showing activates the panel, sets its scale to 0,
// grows it to 1.1 in the given seconds and settles to 1 in `timeExtra`; hiding grows it to 1.1 in
// `timeExtra`, shrinks it to 0 in the given seconds and then deactivates it. `None` shows or hides
// at once. The transition runs in real time, so it plays while the game is paused.
#include "platform/core/Component.h"

namespace vorlix {

class GameObject;

enum class TypePopup { None, Scale };

class AnimationPopup : public Component {
 public:
  /// The settling time after the main part of a transition, seconds.
  static constexpr float timeExtra = 0.1f;

  /// Shows `panel` with the `type` transition over `seconds` (+ timeExtra).
  static void ShowPopup(GameObject& panel, TypePopup type, float seconds);
  /// Hides `panel` with the `type` transition over `seconds` (+ timeExtra), then deactivates it.
  static void HidePopup(GameObject& panel, TypePopup type, float seconds);

  /// Whether a transition is running.
  bool isAnimating() const { return leg_ < legCount_; }
  /// Whether the last transition asked for was a hide.
  bool isHiding() const { return hiding_; }

  void Update() override;

 private:
  struct Leg {
    float from, to, seconds;
  };
  void Begin(bool hiding, TypePopup type, float seconds);
  void SetScale(float s);
  Leg legs_[2]{};
  int legCount_ = 0;
  int leg_ = 0;
  float elapsed_ = 0;
  bool hiding_ = false;
};

}  // namespace vorlix
