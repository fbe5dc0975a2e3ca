/*
 * Shows a short message on a strip near the edge of a canvas, fading it in and out. Create builds
 * the objects and leaves the strip hidden; Show sets the text and the clock; Update then counts
 * down, fits the strip's width and sets the opacity until it hides the strip again.
 */
#include "platform/render/Toast.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/render/Canvas.h"
#include "platform/render/TextCache.h"
#include "platform/render/UIImage.h"
#include "platform/render/UIRect.h"
#include "platform/render/UIText.h"

namespace vorlix {

Toast& Toast::Create(GameObject& canvasObject) {
  Scene& scene = canvasObject.scene();
  UIRect& root = CreateUiObject(scene, "Toast", canvasObject);
  root.Stretch();
  Toast& toast = root.gameObject().AddComponent<Toast>();
  UIRect& strip = CreateUiObject(scene, "strip", root.gameObject());
  strip.Place({0.5f, 0}, {0, 110}, {720, 64});
  toast.panel_ = &strip.gameObject().AddComponent<UIPanel>();
  toast.panel_->shape = ImageShape::Capsule;
  toast.panel_->raycastTarget = false;  // a message never blocks the controls under it
  UIRect& label = CreateUiObject(scene, "text", strip.gameObject());
  label.Stretch(12);
  toast.label_ = &label.gameObject().AddComponent<UIText>();
  toast.label_->fontSize = 28;
  toast.strip_ = &strip.gameObject();
  toast.strip_->SetActive(false);
  return toast;
}

void Toast::Show(std::string_view text, float seconds) {
  text_.assign(text);
  // The time is at least two fades long, so fading in ends before fading out begins. A new message
  // replaces the current one and restarts the clock.
  total_ = left_ = std::max(seconds, 2 * fadeSeconds);
  if (label_) label_->SetText(text);
  if (strip_) strip_->SetActive(true);
  Apply(0);
}

void Toast::FitText() {
  TextCache* cache = engine().Find<TextCache>();
  const Canvas* canvas = gameObject().GetComponentInParent<Canvas>();
  UIRect* box = strip_ ? strip_->GetComponent<UIRect>() : nullptr;
  if (!cache || !canvas || !box || !label_) return;
  const float width = label_->PreferredSize(*cache, canvas->scaleFactor()).x;
  // The inner max keeps the upper limit from falling below 240: a canvas 250 wide would otherwise
  // give 210.
  box->sizeDelta.x = Clamp(width + 72, 240, std::max(240.f, canvas->size().x - 40));
}

bool Toast::isShowing() const {
  return strip_ && strip_->activeSelf();
}

void Toast::Apply(float alpha) {
  if (panel_) panel_->color.a = 0.88f * alpha;
  if (label_) label_->color.a = alpha;
}

void Toast::Update() {
  if (!isShowing()) return;
  // Unscaled time lets the message run out even while game time is slowed or stopped.
  left_ -= time().unscaledDeltaTime;
  if (left_ <= 0) {
    strip_->SetActive(false);
    return;
  }
  FitText();
  const float shown = total_ - left_;
  Apply(std::min({1.f, shown / fadeSeconds, left_ / fadeSeconds}));
}

}  // namespace vorlix
