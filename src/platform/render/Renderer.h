#pragma once
// Draws a frame at the end of every engine frame: the world through the view the camera sets, then
// every canvas in order, all into one shape batch handed to the device, then presents it.
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/render/RenderTypes.h"
#include "platform/render/ShapeBatch.h"
#include "platform/render/ViewTransform.h"

namespace vorlix {

class Component;
class FillMeter;
class GameObject;
class RenderDevice;
class ShapeStamps;
class SpriteAtlas;
class TextCache;
class UiSystem;
class WorldDrawable;
class WorldPainter;
struct UiDrawContext;

class Renderer : public FrameSystem {
 public:
  /// A renderer drawing to `device`; text, atlas and interface system may be null (then labels,
  /// sprites or canvases are skipped).
  Renderer(Engine& engine, RenderDevice& device, TextCache* text, SpriteAtlas* atlas, UiSystem* ui);
  /// The same with `stamps` painted beforehand (they may still be painting: a window's device can
  /// be made meanwhile); used when the device filters textures, else dropped. Null: painted here.
  Renderer(Engine& engine, RenderDevice& device, TextCache* text, SpriteAtlas* atlas, UiSystem* ui,
           std::unique_ptr<ShapeStamps> stamps);
  ~Renderer() override;
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  ViewTransform view;
  Color clearColor{0.05f, 0.06f, 0.1f, 1};
  /// Runs after drawing and before presenting (screenshots read the frame here).
  std::function<void(RenderDevice&)> beforePresent;
  /// Shows each frame when the next one is sent rather than at once, so a rasteriser working in the
  /// background finishes it while the next frame is updated and prepared. For loops that run frame
  /// after frame without waiting; a loop that waits for its next frame shows it at once.
  bool presentLate = false;

  /// Draws and presents the frame.
  void EndFrame() override;
  /// Draws the frame into the device without presenting it.
  void Draw();

  /// The map from world units to pixels for the current view and screen.
  Affine2 WorldToPixels() const;
  Vector2 WorldToScreen(Vector2 world) const;
  Vector2 ScreenToWorld(Vector2 screen) const;
  /// Draws the components `painter` claims among the world's drawables (null: none). The painter
  /// must outlive the renderer or be removed first.
  void SetWorldPainter(WorldPainter* painter) { painter_ = painter; }
  WorldPainter* worldPainter() const { return painter_; }
  /// World items drawn in the last frame.
  int lastWorldItems() const { return static_cast<int>(world_.size()); }
  /// Geometry submissions of the last frame.
  int lastDrawCalls() const { return lastDrawCalls_; }
  /// Counts every frame drawn from now on into `meter` (null: stop counting). The meter must
  /// outlive the renderer or be removed first.
  void SetFillMeter(FillMeter* meter) { meter_ = meter; }

 private:
  struct WorldItem {
    WorldDrawable* drawable;  ///< null: a component the painter draws
    const Component* painted;
    int order;
    float z;
    int index;
  };
  void CollectWorld();
  void DrawUiNode(GameObject& node, UiDrawContext& ctx);

  Engine& engine_;
  RenderDevice& device_;
  TextCache* text_;
  SpriteAtlas* atlas_;
  UiSystem* ui_;
  WorldPainter* painter_ = nullptr;
  FillMeter* meter_ = nullptr;
  std::unique_ptr<ShapeStamps> stamps_;  ///< only for devices that filter textures
  ShapeBatch batch_;
  std::vector<WorldItem> world_;
  int lastDrawCalls_ = 0;
  bool presentPending_ = false;
};

}  // namespace vorlix
