/*
 * Slides a content box behind a fixed view box and keeps its edges from leaving the view's edges.
 * Both boxes are first measured in the scroll area's own space; drags, wheel turns, coasting and
 * jumps to a position then go through one shared move that skips switched-off axes and clamps the
 * result. A drag leaves a velocity behind, which the late update spends once the pointer is up.
 */
#include "platform/render/UIScrollView.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/UIRect.h"

namespace vorlix {
namespace {

struct Spans {
  Rect view, content;  // in the scroll area's own space
};

// Offsets the content's box by its local position alone, so the result fits a direct child that is
// neither turned nor scaled. On false, `out` is not fully set and must not be read.
bool Measure(const UIScrollView& sv, const UIRect* content, Spans& out) {
  const UIRect* self = sv.gameObject().GetComponent<UIRect>();
  if (!self || !content) return false;
  out.view = self->LocalRect();
  const Rect c = content->LocalRect();
  const Vector3 at = content->transform().localPosition;
  out.content = {at.x + c.x, at.y + c.y, c.w, c.h};
  return true;
}

}  // namespace

Vector2 UIScrollView::ScrollRange() const {
  Spans s;
  if (!Measure(*this, content, s)) return {};
  return {std::max(0.f, s.content.w - s.view.w), std::max(0.f, s.content.h - s.view.h)};
}

float UIScrollView::NormalizedPosition() const {
  Spans s;
  if (!Measure(*this, content, s)) return 0;
  const Vector2 range = ScrollRange();
  // With a view 100 high and content 300 high the range is 200, so a content top 50 above the
  // view's top gives 0.25. Content that fits has no range and reads as 0.
  if (vertical) return range.y > 0 ? Clamp01((s.content.yMax() - s.view.yMax()) / range.y) : 0.f;
  return range.x > 0 ? Clamp01((s.view.x - s.content.x) / range.x) : 0.f;
}

void UIScrollView::SetNormalizedPosition(float t) {
  Spans s;
  if (!Measure(*this, content, s)) return;
  t = Clamp01(t);
  const Vector2 range = ScrollRange();
  if (vertical)
    MoveContent({0, s.view.yMax() + t * range.y - s.content.yMax()});
  else
    MoveContent({s.view.x - t * range.x - s.content.x, 0});
  velocity_ = {};
}

void UIScrollView::ShowChild(const UIRect& child) {
  const UIRect* self = gameObject().GetComponent<UIRect>();
  if (!self || !content) return;
  const Rect view = self->CanvasBounds(), box = child.CanvasBounds();
  const Rect local = self->LocalRect();
  if (local.w <= 0 || local.h <= 0) return;
  // Canvas units to the area's own (a scaled panel has fewer canvas units per own unit).
  const Vector2 perUnit{view.w / local.w, view.h / local.h};
  // The top edge is tested before the bottom, so a child taller than the view shows its top.
  Vector2 shift;
  if (box.yMax() > view.yMax())
    shift.y = view.yMax() - box.yMax();
  else if (box.y < view.y)
    shift.y = view.y - box.y;
  if (box.xMax() > view.xMax())
    shift.x = view.xMax() - box.xMax();
  else if (box.x < view.x)
    shift.x = view.x - box.x;
  // At half scale `perUnit` is 0.5, so a child 20 canvas units outside needs a move of 40 own
  // units.
  MoveContent({shift.x / perUnit.x, shift.y / perUnit.y});
  velocity_ = {};
}

void UIScrollView::MoveContent(Vector2 delta) {
  if (!content) return;
  Vector3& p = content->transform().localPosition;
  if (horizontal) p.x += delta.x;
  if (vertical) p.y += delta.y;
  ClampContent();
}

void UIScrollView::ClampContent() {
  Spans s;
  if (!Measure(*this, content, s)) return;
  Vector3& p = content->transform().localPosition;
  if (vertical) {
    float shift = 0;
    // Content shorter than the view is pinned to its top, so a short list does not float or rest
    // at the bottom.
    if (s.content.h <= s.view.h || s.content.yMax() < s.view.yMax())
      shift = s.view.yMax() - s.content.yMax();
    else if (s.content.y > s.view.y)
      shift = s.view.y - s.content.y;
    if (shift != 0) {
      p.y += shift;
      // Reaching an end stops the coasting on this axis only; the other axis keeps its speed.
      velocity_.y = 0;
    }
  }
  if (horizontal) {
    float shift = 0;
    if (s.content.w <= s.view.w || s.content.x > s.view.x)
      shift = s.view.x - s.content.x;
    else if (s.content.xMax() < s.view.xMax())
      shift = s.view.xMax() - s.content.xMax();
    if (shift != 0) {
      p.x += shift;
      velocity_.x = 0;
    }
  }
}

void UIScrollView::OnPointerDown(const PointerEvent&) {
  dragging_ = true;
  velocity_ = {};
}

void UIScrollView::OnPointerDrag(const PointerEvent& e) {
  if (!dragging_) return;
  MoveContent(e.delta);
  const float dt = time().unscaledDeltaTime;
  if (dt > 0) velocity_ = {horizontal ? e.delta.x / dt : 0.f, vertical ? e.delta.y / dt : 0.f};
}

void UIScrollView::OnPointerUp(const PointerEvent&, bool) {
  dragging_ = false;
  if (!inertia) velocity_ = {};
}

void UIScrollView::OnScroll(float notches) {
  velocity_ = {};
  if (vertical)
    MoveContent({0, -notches * wheelStep});
  else
    MoveContent({notches * wheelStep, 0});
}

void UIScrollView::LateUpdate() {
  const float dt = time().unscaledDeltaTime;
  if (!dragging_ && velocity_.SqrLength() > 0 && dt > 0) {
    MoveContent(velocity_ * dt);
    // The power of `dt` makes the slowdown independent of frame rate: two steps of half a second
    // keep the same share as one of a full second.
    velocity_ *= std::pow(decelerationRate, dt);
    if (velocity_.Length() < 1.f) velocity_ = {};
  } else {
    ClampContent();  // the content may have grown or shrunk
  }
}

}  // namespace vorlix
