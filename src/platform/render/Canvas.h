#pragma once
// The root of an interface: a box the size of the screen in canvas units. The canvas scales with
// the screen by matching its height to the reference resolution (1280x720 by default), so one canvas
// unit is one pixel at 720 lines and 1.5 pixels at 1080. Canvas units have their origin at the
// bottom-left corner, y up; the canvas object's Transform is kept so that its children's world
// positions are canvas coordinates.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Transform.h"
#include "platform/render/RenderTypes.h"

namespace vorlix {

class Canvas : public Component {
 public:
  Vector2 referenceResolution{1280, 720};
  /// 0 matches the width, 1 the height (between: a blend on a log scale).
  float matchWidthOrHeight = 1;
  /// Whether the canvas is never narrower (nor lower) than the reference: on a screen of another
  /// shape it scales by the shorter side and grows along the other.
  bool expandToReference = true;
  /// Canvases draw in rising order and take pointers from the highest down.
  int sortingOrder = 0;

  /// Sizes the canvas for a screen of `screen` pixels (the interface system does it every frame).
  void Resize(PixelSize screen);
  /// Pixels per canvas unit.
  float scaleFactor() const { return scale_; }
  /// The canvas box in canvas units.
  Vector2 size() const { return size_; }
  PixelSize screen() const { return screen_; }
  /// A point in pixels (top-left origin, y down) in canvas units.
  Vector2 ScreenToCanvas(Vector2 pixel) const;
  /// A point in canvas units in pixels.
  Vector2 CanvasToScreen(Vector2 canvas) const;
  /// The map from canvas units to pixels.
  Affine2 CanvasToPixels() const;

 private:
  float scale_ = 1;
  Vector2 size_{1280, 720};
  PixelSize screen_{1280, 720};
};

/// Makes a root object `name` holding a Canvas.
Canvas& CreateCanvas(class Scene& scene, std::string name = "Canvas", int sortingOrder = 0);

}  // namespace vorlix
