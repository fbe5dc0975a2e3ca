#pragma once
// This game's own pictures in the world: the stick figures with their skins, the glowing shapes of
// the fight (energy, auras, shield bubbles, dazed stars), the pets and the stages' skies and
// skylines. Installed in front of the engine's world renderer, it claims those components and
// hands everything else (particles, the view) to the world renderer behind it.
#include "platform/render/WorldDrawable.h"

namespace vorlix {

class Engine;
class WorldRenderer;

class WorldArt : public WorldPainter {
 public:
  /// Sorting orders of what has no order of its own.
  static constexpr int kStageOrder = -100;
  static constexpr int kFigureOrder = 10;

  explicit WorldArt(WorldRenderer& world) : world_(world) {}

  /// Installs the engine's world renderer (a display must be installed), puts this game's art in
  /// front of it as the Renderer's painter and keeps it as an engine service; returns it.
  /// Installing twice returns the first one.
  static WorldArt& Install(Engine& engine);

  void BeginWorld(Renderer& renderer) override;
  bool CoversScreen(const Component& c) const override;
  bool Claims(const Component& c, int& order) const override;
  void Paint(const Component& c, WorldDrawContext& ctx) override;
  const char* FillSource(const Component& c) const override;

 private:
  WorldRenderer& world_;
};

}  // namespace vorlix
