#pragma once
// How the fight's on-screen controls look as the player plays: while a keyboard or a controller is
// used they fade to a faint layout and each button shows its key (or controller button) beside
// it; a touch or the mouse brings them back whole. The darkening of an ultimate dims them with the
// world, so the close-up is not lit by bright buttons.
#include <array>
#include <string>

#include "platform/core/Component.h"

namespace vorlix {

class GameObject;
class Tintable;
class UIGroupTint;
class UIRect;
class UIText;

enum class InputDevice { Pointer, Keyboard, Pad };

class ControlsLook : public Component {
 public:
  static constexpr float kFaint = 0.22f;  ///< the controls' opacity while keys or a pad drive them
  static constexpr float kFadeSeconds = 0.3f;

  GameObject* shade = nullptr;  ///< the world's darkening overlay (its colour's alpha is the dark)

  InputDevice device() const { return device_; }
  /// The opacity the controls are drawn with now.
  float opacity() const { return opacity_; }
  /// The hint shown beside the button of `action` ("" when hidden or unknown).
  std::string HintOf(std::string_view action) const;

  void Start() override;
  void Update() override;

 private:
  struct Control {
    std::string_view action;
    UIGroupTint* tint = nullptr;
    UIText* hint = nullptr;
    const UIRect* box = nullptr;  // the button's box
    UIRect* hintBox = nullptr;
  };
  void Attach();
  static void PlaceHint(Control& c);
  void RefreshHints();
  static constexpr std::size_t kMax = 16;
  std::array<Control, kMax> controls_{};
  std::size_t count_ = 0;
  UIGroupTint* stick_ = nullptr;
  Tintable* shadeColor_ = nullptr;
  InputDevice device_ = InputDevice::Pointer;
  InputDevice hintsFor_ = InputDevice::Pointer;
  int hintsVersion_ = -1;
  float opacity_ = 1;
};

/// A short label of a controller button name ("a" -> "A", "leftshoulder" -> "LB").
std::string PadLabel(std::string_view pad);

}  // namespace vorlix
