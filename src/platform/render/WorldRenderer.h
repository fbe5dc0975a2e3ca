#pragma once
// The world as the player sees it: installed on the display's renderer, it points the view at the
// scene's camera (its centre with the shake, its half-height, the screen's aspect) and draws the
// components that carry no drawing code of their own: stages, stick figures with their skins and
// afterimages, every world shape (energy, effects, props, pets) and particle effects, each as
// batched anti-aliased triangles. Nothing it draws allocates once the frame's buffers are warm.
#include "platform/render/WorldDrawable.h"

namespace vorlix {

class Camera;
class Engine;

class WorldRenderer : public WorldPainter {
 public:
  /// Sorting orders of what has no order of its own.
  static constexpr int kStageOrder = -100;
  static constexpr int kFigureOrder = 10;
  static constexpr int kParticleOrder = 30;

  explicit WorldRenderer(Engine& engine) : engine_(engine) {}

  /// Makes a world renderer the painter of the engine's Renderer (a display must be installed) and
  /// keeps it as an engine service; returns it. Installing twice returns the first one.
  static WorldRenderer& Install(Engine& engine);

  /// The camera the view follows this frame (the first active one of the loaded scenes), or null.
  Camera* camera() const { return camera_; }

  void BeginWorld(Renderer& renderer) override;
  bool CoversScreen(const Component& c) const override;
  bool Claims(const Component& c, int& order) const override;
  void Paint(const Component& c, WorldDrawContext& ctx) override;

 private:
  Engine& engine_;
  Camera* camera_ = nullptr;
  float clock_ = 0;  // real seconds, for flicker and twinkle
};

}  // namespace vorlix
