/*
 * Places a list's children by writing their anchors and anchored positions, not their Transforms.
 * Each child's own UIRect layout has to run afterwards to turn these into a place on screen.
 * Lengths along the list are read from sizeDelta, and a running cursor adds up padding, sizes and
 * gaps.
 */
#include "platform/render/UILayoutList.h"

#include "platform/core/GameObject.h"
#include "platform/render/UIRect.h"

namespace vorlix {

float UILayoutList::Arrange(UIRect& self) {
  const bool vertical = direction == Direction::Vertical;
  float cursor = vertical ? padding.top : padding.left;
  int placed = 0;
  for (Transform* ct : transform().children()) {
    GameObject& child = ct->gameObject();
    if (!child.activeSelf()) continue;
    UIRect* r = child.GetComponent<UIRect>();
    if (!r) continue;
    // The gap is added before each placed child but the first, so inactive children and those
    // without a UIRect leave no double gap.
    if (placed++ > 0) cursor += spacing;
    if (vertical) {
      const float h = r->sizeDelta.y;
      float ax = 0.5f, x = (padding.left - padding.right) * 0.5f;
      if (stretchAcross) {
        r->anchorMin.x = 0;
        r->anchorMax.x = 1;
        // With both side anchors stretched, sizeDelta is what the padding takes away. For padding
        // 10 left and 20 right in a 200 wide list, the child is 170 wide; with a centred pivot x
        // is -5, which puts its left edge at 10.
        r->sizeDelta.x = -(padding.left + padding.right);
        x = padding.left - r->pivot.x * (padding.left + padding.right);
      } else {
        const float w = r->sizeDelta.x;
        if (crossAlignH == HAlign::Left) ax = 0, x = padding.left + r->pivot.x * w;
        if (crossAlignH == HAlign::Center) x += (r->pivot.x - 0.5f) * w;
        if (crossAlignH == HAlign::Right) ax = 1, x = -padding.right - (1 - r->pivot.x) * w;
        r->anchorMin.x = r->anchorMax.x = ax;
      }
      r->anchorMin.y = r->anchorMax.y = 1;
      // Positions hang from the list's top edge, so y is negative. With top padding 10, spacing 8,
      // centred pivots and heights 40 and 30, the children land at -30 and -73.
      r->anchoredPosition = {x, -(cursor + (1 - r->pivot.y) * h)};
      cursor += h;
    } else {
      const float w = r->sizeDelta.x;
      float ay = 0.5f, y = (padding.bottom - padding.top) * 0.5f;
      if (stretchAcross) {
        r->anchorMin.y = 0;
        r->anchorMax.y = 1;
        r->sizeDelta.y = -(padding.top + padding.bottom);
        y = padding.bottom - r->pivot.y * (padding.top + padding.bottom);
      } else {
        const float h = r->sizeDelta.y;
        if (crossAlignV == VAlign::Bottom) ay = 0, y = padding.bottom + r->pivot.y * h;
        if (crossAlignV == VAlign::Middle) y += (r->pivot.y - 0.5f) * h;
        if (crossAlignV == VAlign::Top) ay = 1, y = -padding.top - (1 - r->pivot.y) * h;
        r->anchorMin.y = r->anchorMax.y = ay;
      }
      r->anchorMin.x = r->anchorMax.x = 0;
      r->anchoredPosition = {cursor + r->pivot.x * w, y};
      cursor += w;
    }
  }
  // A list with nothing placed still returns its two paddings.
  cursor += vertical ? padding.bottom : padding.right;
  contentLength_ = cursor;
  if (fitContent) {
    // Only a list whose anchors meet along its direction can take a length of its own.
    if (vertical && self.anchorMin.y == self.anchorMax.y) self.sizeDelta.y = cursor;
    if (!vertical && self.anchorMin.x == self.anchorMax.x) self.sizeDelta.x = cursor;
  }
  return cursor;
}

}  // namespace vorlix
