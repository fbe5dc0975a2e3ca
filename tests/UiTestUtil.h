#pragma once
// A headless engine with a display, a canvas and helpers to press controls by their place on screen.
#include <memory>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/render/Canvas.h"
#include "platform/render/Display.h"
#include "platform/render/UIButton.h"
#include "platform/render/UIImage.h"
#include "platform/render/UIRect.h"
#include "platform/render/UiSystem.h"

namespace vorlix::testing {

struct UiWorld {
  explicit UiWorld(PixelSize screen = {1280, 720}) : engine(EngineConfig::Headless()) {
    display = Display::InstallHeadless(engine, screen);
    engine.RegisterScene("Test", [](Scene&) {});
    engine.LoadSceneNow("Test");
    canvas = &CreateCanvas(scene());
  }
  Scene& scene() { return *engine.activeScene(); }
  Input& input() { return display->input(); }
  GameObject& root() { return canvas->gameObject(); }

  /// A box with an image at `pos` from the canvas centre.
  UIRect& Box(const std::string& name, Vector2 pos, Vector2 size, GameObject* parent = nullptr) {
    UIRect& r = CreateUiObject(scene(), name, parent ? *parent : root());
    r.Place({0.5f, 0.5f}, pos, size);
    r.gameObject().AddComponent<UIImage>();
    return r;
  }
  UIButton& Button(const std::string& name, Vector2 pos, Vector2 size = {200, 80},
                   GameObject* parent = nullptr) {
    return Box(name, pos, size, parent).gameObject().AddComponent<UIButton>();
  }
  /// The pixel at the middle of `obj`'s box as laid out now.
  Vector2 ScreenCenter(GameObject& obj) {
    display->ui().LayoutAll();
    return canvas->CanvasToScreen(obj.GetComponent<UIRect>()->CanvasBounds().center());
  }

  Engine engine;
  std::shared_ptr<Display> display;
  Canvas* canvas = nullptr;
};

}  // namespace vorlix::testing
