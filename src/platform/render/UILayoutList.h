#pragma once
// A list that places its active children one after another, top to bottom or left to right, in
// sibling order with a gap between them. Moving a child in the sibling order (SetAsFirstSibling)
// moves it in the list at the next layout.
#include "platform/core/Component.h"
#include "platform/render/RenderTypes.h"

namespace vorlix {

class UIRect;

class UILayoutList : public Component {
 public:
  enum class Direction { Vertical, Horizontal };
  struct Padding {
    float left = 0, right = 0, top = 0, bottom = 0;
  };

  Direction direction = Direction::Vertical;
  float spacing = 8;
  Padding padding;
  /// Where children sit across the list: Left/Center/Right for a vertical list (Top/Middle/Bottom
  /// read from crossAlignV for a horizontal one).
  HAlign crossAlignH = HAlign::Center;
  VAlign crossAlignV = VAlign::Middle;
  /// Children fill the list's width (vertical) or height (horizontal), less the padding.
  bool stretchAcross = false;
  /// The list's own length along its direction grows to hold its children (scrolling content).
  bool fitContent = false;

  /// Places the children inside `self` (the list's own box, already laid out); returns the length
  /// the children take along the direction, padding included.
  float Arrange(UIRect& self);
  /// The length taken at the last layout.
  float contentLength() const { return contentLength_; }

 private:
  float contentLength_ = 0;
};

}  // namespace vorlix
