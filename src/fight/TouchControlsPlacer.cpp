/*
 * Applies the stored touch layout to the control boxes. Update compares the layout version and
 * canvas size with those last applied, and calls Apply only when either differs; Apply picks the
 * screen class, clamps its layout and places each control.
 */
#include "fight/TouchControlsPlacer.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/Canvas.h"
#include "platform/render/UIRect.h"

namespace vorlix {

void PlaceTouchControl(UIRect& rect, std::size_t index, const TouchPlace& place) {
  if (index >= kTouchControlCount) return;
  const TouchControlDef& control = TouchControls()[index];
  // Equal anchors make sizeDelta the box's actual size and anchoredPosition an offset from a
  // single point.
  rect.anchorMin = rect.anchorMax = control.anchor;
  rect.pivot = {0.5f, 0.5f};
  rect.anchoredPosition = place.centre;
  rect.sizeDelta = control.size;
  // Scaled rather than resized, so the label, the cool-down cover and the knob grow with it.
  const float s = TouchScale(index, place);
  // A stick 375 wide over its default 250 scales by 1.5.
  rect.transform().localScale = {s, s, 1};
}

void TouchControlsPlacer::Apply() {
  if (!canvas) return;
  const Vector2 size = canvas->size();
  TouchLayouts& layouts = FightTouchLayouts(engine());
  appliedClass_ = ScreenClassOf(size);
  appliedVersion_ = layouts.version();
  appliedCanvas_ = size;
  // Stored layouts are not clamped, so this step keeps each box on the present canvas.
  const TouchLayout layout = ClampLayout(layouts.Get(appliedClass_), size);
  for (std::size_t i = 0; i < kTouchControlCount; ++i)
    if (controls[i]) PlaceTouchControl(*controls[i], i, layout.places[i]);
}

void TouchControlsPlacer::Update() {
  if (!canvas) return;
  const Vector2 size = canvas->size();
  if (!layouts_) layouts_ = &FightTouchLayouts(engine());
  // The applied version starts at -1 and real versions at 0, so the first Update with a canvas
  // places the controls even if Apply was not called.
  if (layouts_->version() != appliedVersion_ || !(size == appliedCanvas_)) Apply();
}

}  // namespace vorlix
