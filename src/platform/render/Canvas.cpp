/*
 * Derives a canvas's scale and size from the screen's pixels, and maps points between the two
 * spaces. Resize stores the screen, scale and size that the conversions read, so it must run after
 * a screen change before they are used.
 */
#include "platform/render/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"

namespace vorlix {

void Canvas::Resize(PixelSize screen) {
  // At least one pixel per side keeps the logarithms finite and the scale above zero.
  screen_ = {std::max(screen.w, 1), std::max(screen.h, 1)};
  const float sw = static_cast<float>(screen_.w), sh = static_cast<float>(screen_.h);
  const float byWidth = std::log2(sw / std::max(referenceResolution.x, 1.f));
  const float byHeight = std::log2(sh / std::max(referenceResolution.y, 1.f));
  scale_ = std::exp2(Lerp(byWidth, byHeight, Clamp01(matchWidthOrHeight)));
  // A screen narrower than the reference (4:3, say) never crops it: the canvas keeps at least the
  // reference width and grows taller instead.
  if (expandToReference) scale_ = std::min(scale_, sw / std::max(referenceResolution.x, 1.f));
  // At 1024x768 with the defaults, height asks for 1.067 but width caps the scale at 0.8, giving a
  // 1280x960 canvas.
  size_ = {sw / scale_, sh / scale_};
  Transform& t = transform();
  t.localPosition = {size_.x * 0.5f, size_.y * 0.5f, 0};
  t.localRotation = {};
  t.localScale = {1, 1, 1};
}

Vector2 Canvas::ScreenToCanvas(Vector2 pixel) const {
  return {pixel.x / scale_, (static_cast<float>(screen_.h) - pixel.y) / scale_};
}

Vector2 Canvas::CanvasToScreen(Vector2 canvas) const {
  return {canvas.x * scale_, static_cast<float>(screen_.h) - canvas.y * scale_};
}

// Gives the same result as CanvasToScreen; the negative d flips y.
Affine2 Canvas::CanvasToPixels() const {
  Affine2 m;
  m.a = scale_;
  m.d = -scale_;
  m.ty = static_cast<float>(screen_.h);
  return m;
}

Canvas& CreateCanvas(Scene& scene, std::string name, int sortingOrder) {
  Canvas& c = scene.Create(std::move(name)).AddComponent<Canvas>();
  c.sortingOrder = sortingOrder;
  return c;
}

}  // namespace vorlix
