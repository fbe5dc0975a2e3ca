#pragma once
// Everything that shows the game and reads the player, owned together in the right order: the
// device, input, text, sprites, the interface system and the renderer. Installing a display
// provides each of them as an engine service (Find<Input>(), Find<Renderer>(), ...) and adds the
// frame systems in the order a frame needs: input, then the interface, then drawing.
#include <memory>

#include "platform/render/RenderDevice.h"

namespace vorlix {

class Engine;
class Input;
class Renderer;
class ShapeStamps;
class SpriteAtlas;
class TextCache;
class UiSystem;

class Display {
 public:
  /// A display without a window: the headless device of `size`, input driven by code.
  /// `filtersTextures`: the device passes for one that filters, so the frame is built as a
  /// window's would be (stamped shapes).
  static std::shared_ptr<Display> InstallHeadless(Engine& engine, PixelSize size = {1280, 720},
                                                  bool filtersTextures = false);
  /// A display on a software surface of `size`: real pixels with no screen (tests, offscreen).
  /// Null (with a log line) when it cannot be made.
  static std::shared_ptr<Display> InstallOffscreen(Engine& engine, PixelSize size = {1280, 720});
  /// The game window with SDL input. Null (with a log line) when no window can be opened.
  static std::shared_ptr<Display> InstallWindow(Engine& engine, const WindowOptions& options = {});
  /// The same with the window's `device` made beforehand by MakeSdlWindowDevice with `options`
  /// (it may be made while the engine is being set up). Null when `device` is.
  static std::shared_ptr<Display> InstallWindow(Engine& engine, const WindowOptions& options,
                                                std::unique_ptr<RenderDevice> device);
  /// The same with the renderer's shape stamps painted beforehand, alongside the device (see
  /// ShapeStamps::Painting); null stamps are painted here.
  static std::shared_ptr<Display> InstallWindow(Engine& engine, const WindowOptions& options,
                                                std::unique_ptr<RenderDevice> device,
                                                std::unique_ptr<ShapeStamps> stamps);

  ~Display();
  Display(const Display&) = delete;
  Display& operator=(const Display&) = delete;

  RenderDevice& device() { return *device_; }
  Input& input() { return *input_; }
  TextCache& text() { return *text_; }
  SpriteAtlas& atlas() { return *atlas_; }
  UiSystem& ui() { return *ui_; }
  Renderer& renderer() { return *renderer_; }
  /// Whether this display has a real window (false: headless or offscreen).
  bool windowed() const { return windowed_; }
  /// The headless device, or null when the pixels are real.
  HeadlessRenderDevice* headlessDevice() { return headless_; }

 private:
  Display(Engine& engine, std::unique_ptr<RenderDevice> device, std::unique_ptr<Input> input, bool windowed,
          std::unique_ptr<ShapeStamps> stamps);
  static std::shared_ptr<Display> Install(Engine& engine, std::unique_ptr<RenderDevice> device,
                                          std::unique_ptr<Input> input, bool windowed,
                                          std::unique_ptr<ShapeStamps> stamps = nullptr);

  Engine& engine_;
  // Declared in construction order: later members use earlier ones and go first.
  std::unique_ptr<RenderDevice> device_;
  std::unique_ptr<Input> input_;
  std::unique_ptr<TextCache> text_;
  std::unique_ptr<SpriteAtlas> atlas_;
  std::unique_ptr<UiSystem> ui_;
  std::unique_ptr<Renderer> renderer_;
  HeadlessRenderDevice* headless_ = nullptr;
  bool windowed_ = false;
};

}  // namespace vorlix
