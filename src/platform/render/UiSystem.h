#pragma once
// Runs the interface each frame before Update: sizes every canvas for the screen, lays out the
// boxes, and routes pointers to controls: the topmost raycast target under a press finds the first
// control on it or its parents, which then holds that pointer until it is released. A drag that
// starts on a button inside a scroll area passes to the area once it moves past the threshold.
#include <vector>

#include "platform/core/Engine.h"
#include "platform/render/RenderTypes.h"
#include "platform/render/UiEvent.h"

namespace vorlix {

class Canvas;
class GameObject;
class Input;
class RenderDevice;

class UiSystem : public FrameSystem {
 public:
  /// An interface system reading `input` (may be null) for a screen the size of `device`'s output
  /// (null: `defaultScreen`).
  UiSystem(Engine& engine, Input* input, const RenderDevice* device);

  /// Lays out every canvas and delivers this frame's pointers.
  void BeginFrame() override;
  /// Sizes and lays out every active canvas now (the renderer calls it before drawing).
  void LayoutAll();
  /// The canvases found at the last layout, in drawing order.
  const std::vector<Canvas*>& canvases() const { return canvases_; }
  /// The screen size in pixels.
  PixelSize ScreenSize() const;
  /// The topmost raycast target under the pixel `screen` (top-left origin), or null.
  GameObject* HitTest(Vector2 screen) const;

  /// Pixels a pointer must travel before a scroll area takes it from a button.
  float dragThresholdPixels = 10;
  PixelSize defaultScreen{1280, 720};

 private:
  struct Capture {
    long long pointer;
    PointerHandler* handler;
    GameObject* object;
    Canvas* canvas;
    Vector2 pressPixel;
    Vector2 pressCanvas;
    Vector2 lastCanvas;
  };
  struct Hit {
    GameObject* object = nullptr;
    Canvas* canvas = nullptr;
  };
  void CollectCanvases();
  void LayoutNode(GameObject& node, Vector2 size, Vector2 pivot);
  Hit HitAt(Vector2 screen) const;
  static GameObject* HitNode(GameObject& node, Vector2 canvasPoint);
  static PointerHandler* HandlerOf(GameObject* obj, GameObject** owner, bool dragsOnly);
  bool IsLive(const PointerHandler* h) const;
  void RoutePointers();
  Vector2 ToPixels(Vector2 window) const;

  Engine& engine_;
  Input* input_;
  const RenderDevice* device_;
  std::vector<Canvas*> canvases_;
  std::vector<const PointerHandler*> live_;
  std::vector<Capture> captures_;
};

}  // namespace vorlix
