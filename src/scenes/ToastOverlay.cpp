/*
 * Puts a single toast strip into the engine's persistent scene and registers it as the DeviceToast
 * service, so a message sent through the service appears on that strip.
 */
#include "scenes/ToastOverlay.h"

#include <memory>

#include "platform/core/Engine.h"
#include "platform/render/Canvas.h"
#include "platform/render/Toast.h"
#include "platform/sdk/DeviceToast.h"

namespace vorlix {

namespace {

/// Hands each message to the strip on the overlay, which outlives every scene.
class OverlayToast final : public DeviceToast {
 public:
  explicit OverlayToast(Toast& strip) : strip_(strip) {}
  void Show(std::string_view message) override { strip_.Show(message); }

 private:
  Toast& strip_;
};

}  // namespace

Toast& InstallToastOverlay(Engine& engine) {
  Scene& scene = engine.persistentScene();
  if (Toast* existing = scene.FindObjectOfType<Toast>(true)) return *existing;
  engine.BeginBuild();
  Canvas& canvas = CreateCanvas(scene, "ToastOverlay", kToastSortingOrder);
  Toast& toast = Toast::Create(canvas.gameObject());
  engine.EndBuild();
  // Provided last, because the adapter binds to the strip by reference and needs it to exist.
  engine.Provide<DeviceToast>(std::make_shared<OverlayToast>(toast));
  return toast;
}

}  // namespace vorlix
