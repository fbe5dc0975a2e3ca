#pragma once
// Puts the fight's on-screen stick and buttons where the player's touch layout for this shape of
// screen says, clamped on screen: when the fight is built, and again at once when the layout is
// changed (from the pause panel) or the window changes shape.
#include <array>

#include "fight/TouchLayout.h"
#include "platform/core/Component.h"

namespace vorlix {

class Canvas;
class UIRect;

class TouchControlsPlacer : public Component {
 public:
  Canvas* canvas = nullptr;  ///< the fight's interface canvas
  /// The controls in TouchControls() order; a null one is left alone.
  std::array<UIRect*, kTouchControlCount> controls{};

  /// Places every control now for the canvas's present size.
  void Apply();
  /// The screen class the controls were last placed for.
  ScreenClass applied() const { return appliedClass_; }

  void Update() override;

 private:
  TouchLayouts* layouts_ = nullptr;
  int appliedVersion_ = -1;
  Vector2 appliedCanvas_{};
  ScreenClass appliedClass_{};
};

/// Places `rect` (a control's box) at `place` as control `index` of TouchControls(): anchored at
/// the control's anchor with its pivot centred, its default box scaled to the place's width.
void PlaceTouchControl(UIRect& rect, std::size_t index, const TouchPlace& place);

}  // namespace vorlix
