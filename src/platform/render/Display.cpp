/*
 * Builds the parts of a display, registers them with the engine and takes them out again on
 * destruction. The public factories choose a device and an input, then meet in Install, which
 * constructs the Display and provides its parts as services. Factories whose device can fail check
 * it before Install, so a failure returns null with nothing registered.
 */
#include "platform/render/Display.h"

#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/render/Renderer.h"
#include "platform/render/ShapeStamps.h"
#include "platform/render/SpriteAtlas.h"
#include "platform/render/TextCache.h"
#include "platform/render/UiSystem.h"

namespace vorlix {

Display::Display(Engine& engine, std::unique_ptr<RenderDevice> device, std::unique_ptr<Input> input,
                 bool windowed, std::unique_ptr<ShapeStamps> stamps)
    : engine_(engine), device_(std::move(device)), input_(std::move(input)), windowed_(windowed) {
  // Reads the member, since the device parameter was already moved from. The cast gives null for a
  // device of another kind, which is how headlessDevice() tells them apart.
  headless_ = dynamic_cast<HeadlessRenderDevice*>(device_.get());
  text_ = std::make_unique<TextCache>(*device_, engine.log());
  atlas_ = std::make_unique<SpriteAtlas>(device_.get());
  ui_ = std::make_unique<UiSystem>(engine, input_.get(), device_.get());
  // Comes last because it takes the text, atlas and interface made above. Null stamps are passed
  // on as they are.
  renderer_ =
      std::make_unique<Renderer>(engine, *device_, text_.get(), atlas_.get(), ui_.get(), std::move(stamps));
  engine.AddFrameSystem(input_.get());
  engine.AddFrameSystem(ui_.get());
  engine.AddFrameSystem(renderer_.get());
}

// The engine was given raw pointers, so the systems are removed here, before the members are
// destroyed. The engine must therefore outlive the display.
Display::~Display() {
  engine_.RemoveFrameSystem(renderer_.get());
  engine_.RemoveFrameSystem(ui_.get());
  engine_.RemoveFrameSystem(input_.get());
}

std::shared_ptr<Display> Display::Install(Engine& engine, std::unique_ptr<RenderDevice> device,
                                          std::unique_ptr<Input> input, bool windowed,
                                          std::unique_ptr<ShapeStamps> stamps) {
  // Uses new because the constructor is private and out of std::make_shared's reach.
  std::shared_ptr<Display> d(
      new Display(engine, std::move(device), std::move(input), windowed, std::move(stamps)));
  // Each part is its own service, all sharing the display's lifetime.
  engine.Provide<Display>(d);
  // The aliasing constructor points at the part but shares ownership of the whole display, so
  // holding just one service keeps the device and the other parts alive too.
  engine.Provide<RenderDevice>(std::shared_ptr<RenderDevice>(d, d->device_.get()));
  engine.Provide<Input>(std::shared_ptr<Input>(d, d->input_.get()));
  engine.Provide<TextCache>(std::shared_ptr<TextCache>(d, d->text_.get()));
  engine.Provide<SpriteAtlas>(std::shared_ptr<SpriteAtlas>(d, d->atlas_.get()));
  engine.Provide<UiSystem>(std::shared_ptr<UiSystem>(d, d->ui_.get()));
  engine.Provide<Renderer>(std::shared_ptr<Renderer>(d, d->renderer_.get()));
  return d;
}

std::shared_ptr<Display> Display::InstallHeadless(Engine& engine, PixelSize size, bool filtersTextures) {
  return Install(engine, std::make_unique<HeadlessRenderDevice>(size, filtersTextures),
                 std::make_unique<Input>(size), false);
}

std::shared_ptr<Display> Display::InstallOffscreen(Engine& engine, PixelSize size) {
  auto device = MakeSdlSoftwareDevice(engine.log(), size);
  if (!device) return nullptr;
  return Install(engine, std::move(device), std::make_unique<Input>(size), false);
}

// A device that could not be made travels as null through the overloads to the check in the last
// one.
std::shared_ptr<Display> Display::InstallWindow(Engine& engine, const WindowOptions& options) {
  return InstallWindow(engine, options, MakeSdlWindowDevice(engine.log(), options));
}

std::shared_ptr<Display> Display::InstallWindow(Engine& engine, const WindowOptions& options,
                                                std::unique_ptr<RenderDevice> device) {
  return InstallWindow(engine, options, std::move(device), nullptr);
}

std::shared_ptr<Display> Display::InstallWindow(Engine& engine, const WindowOptions& options,
                                                std::unique_ptr<RenderDevice> device,
                                                std::unique_ptr<ShapeStamps> stamps) {
  if (!device) return nullptr;
  // The input starts from the requested window size, not from one read back from the device.
  auto input = MakeSdlInput(engine.log(), {options.width, options.height});
  return Install(engine, std::move(device), std::move(input), true, std::move(stamps));
}

}  // namespace vorlix
