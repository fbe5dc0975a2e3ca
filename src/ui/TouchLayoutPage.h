#pragma once
// The Touch layout page of Settings: the fight's stick and buttons drawn where the fight puts them
// on a screen of this shape. The player drags one to move it and resizes the chosen one with the
// size slider, its - and + buttons, or a two-finger pinch; "Defaults" puts this shape's layout
// back. Every change is kept as soon as the finger lifts, and a fight behind the pause panel takes
// it at once. From keys: the arrows (or d-pad) pick a control, Enter (A) takes it, then the arrows
// move it and + and - (the shoulder buttons) size it until Enter or Esc lets it go.
#include <array>

#include "fight/TouchLayout.h"
#include "platform/core/Component.h"
#include "platform/render/UiEvent.h"

namespace vorlix {

class Canvas;
class UIButton;
class UIImage;
class UIRect;
class UIText;
class UiFocusGroup;

class TouchLayoutPage : public Component {
 public:
  struct Handle {
    UIRect* rect = nullptr;   ///< the control's box, placed as the fight places it
    UIImage* look = nullptr;  ///< its face, outlined while chosen
    UIButton* key = nullptr;  ///< what the keyboard focus lands on
  };
  std::array<Handle, kTouchControlCount> handles{};
  Canvas* canvas = nullptr;           ///< the canvas the page lies on: its shape picks the layout
  UIText* status = nullptr;           ///< the chosen control and its size
  UIText* message = nullptr;          ///< how to use the page, or what just happened
  UIText* screenName = nullptr;       ///< which shape of screen the layout is for
  UiFocusGroup* focus = nullptr;      ///< the page's keyboard focus
  GameObject* keyMoveMode = nullptr;  ///< shown while a control moves by keys (holds a focus group)
  GameObject* backTo = nullptr;       ///< shown again when the page closes (the settings panel)

  /// Opens the page over `from` (hidden meanwhile).
  void Open(GameObject* from);
  /// Keeps any change, closes the page and shows `backTo`.
  void OnBack();
  /// This shape's layout back to the fight's defaults (stored at once).
  void Defaults();

  /// Chooses control `index` for the size slider.
  void Select(std::size_t index);
  int selected() const { return selected_; }
  /// Puts control `index`'s centre at canvas point `at` (kept on screen).
  void MoveTo(std::size_t index, Vector2 at);
  /// Gives control `index` a width of `size` canvas units (kept within its limits and on screen).
  void Resize(std::size_t index, float size);
  /// The chosen control's width as a fraction 0..1 from its least to its largest.
  float SizeFraction() const;
  void SetSizeFraction(float fraction);
  /// The chosen control a step smaller (`way` -1) or larger (+1), kept at once.
  void StepSize(int way);
  /// Stores the layout if it changed since it was last stored.
  void Commit();

  /// The layout shown now and the shape of screen it is for.
  const TouchLayout& layout() const { return layout_; }
  ScreenClass screenClass() const { return class_; }
  bool pinching() const { return pinch_; }
  bool keyMoving() const { return keyMoving_; }

  // ---- from the controls' handles ----
  void BeginDrag(std::size_t index, long long pointer, Vector2 at);
  void Drag(std::size_t index, long long pointer, Vector2 at);
  void EndDrag(long long pointer);
  /// Enter on a focused control: the arrows move it until Enter or Esc.
  void StartKeyMove(std::size_t index);
  void EndKeyMove();

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  static constexpr long long kNone = -1000000;
  void Load();
  void Show();
  void ShowStatus();
  Vector2 CanvasSize() const;
  Vector2 CentreOnCanvas(std::size_t index) const;
  void UpdatePinch();
  void UpdateKeyMove();
  TouchLayout layout_ = TouchLayout::Defaults();
  ScreenClass class_{};
  Vector2 loadedFor_{};
  int selected_ = 0;
  long long dragPointer_ = kNone;
  Vector2 grab_{};       // from the finger to the control's centre
  bool regrab_ = false;  // a pinch ended under a held finger: take its place anew
  bool pinch_ = false;
  float pinchFrom_ = 0;      // the fingers' first distance
  float pinchSizeFrom_ = 0;  // the control's width then
  bool dirty_ = false;
  bool keyMoving_ = false;
  int keyMoveFrom_ = 0;
  int keyMoveEnded_ = -1;
  int frame_ = 0;
};

/// A control of the page: takes the finger or mouse that drags it.
class TouchLayoutHandle : public Component, public PointerHandler {
 public:
  TouchLayoutPage* page = nullptr;
  std::size_t index = 0;
  void OnPointerDown(const PointerEvent& e) override;
  void OnPointerDrag(const PointerEvent& e) override;
  void OnPointerUp(const PointerEvent& e, bool over) override;
  void OnPointerCancel() override;

 private:
  static constexpr long long kNone = -1000000;
  long long pointer_ = kNone;
};

/// The size slider: a press or drag along the track sets the chosen control's size.
class TouchSizeSlider : public Component, public PointerHandler {
 public:
  TouchLayoutPage* page = nullptr;
  UIImage* fill = nullptr;  ///< a horizontal fill showing the value
  UIRect* knob = nullptr;   ///< moved along the track
  void OnPointerDown(const PointerEvent& e) override;
  void OnPointerDrag(const PointerEvent& e) override;
  void OnPointerUp(const PointerEvent& e, bool over) override;
  void LateUpdate() override;

 private:
  void SetFrom(Vector2 at);
};

}  // namespace vorlix
