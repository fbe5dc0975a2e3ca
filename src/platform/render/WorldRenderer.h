#pragma once
// The world as the player sees it: installed on the display's renderer, it points the view at the
// scene's camera (its centre with the shake, its half-height, the screen's aspect) and draws the
// particle effects of the world as batched anti-aliased triangles. A game puts its own painter in
// front of it for the components only it knows how to draw, and hands the rest back here. Nothing
// it draws allocates once the frame's buffers are warm.
#include "platform/render/WorldDrawable.h"

namespace vorlix {

class Camera;
class Engine;

class WorldRenderer : public WorldPainter {
 public:
  /// Sorting order of particle effects.
  static constexpr int kParticleOrder = 30;

  explicit WorldRenderer(Engine& engine) : engine_(engine) {}

  /// Makes a world renderer the painter of the engine's Renderer (a display must be installed) and
  /// keeps it as an engine service; returns it. Installing twice returns the first one.
  static WorldRenderer& Install(Engine& engine);

  /// The camera the view follows this frame (the first active one of the loaded scenes), or null.
  Camera* camera() const { return camera_; }
  /// Real seconds at the start of this frame, for flicker and twinkle.
  float clock() const { return clock_; }

  void BeginWorld(Renderer& renderer) override;
  bool Claims(const Component& c, int& order) const override;
  void Paint(const Component& c, WorldDrawContext& ctx) override;
  const char* FillSource(const Component& c) const override;

 private:
  Engine& engine_;
  Camera* camera_ = nullptr;
  float clock_ = 0;  // real seconds, for flicker and twinkle
};

}  // namespace vorlix
