#pragma once
// What a world object looks like when it is a glowing shape rather than a stick figure: the
// projectiles, beams, blasts, auras and effects of the fight, the pets' bodies, the stage props.
// The world art (WorldArt) draws every active WorldShape at its object's transform, ordered by `order`.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Graphic.h"
#include "platform/core/Math.h"
#include "platform/core/Time.h"

namespace vorlix {

enum class ShapeKind {
  Bolt,      ///< an elongated energy bolt along +x (size: length x thickness)
  Beam,      ///< a long beam from the origin along +x (size: length x thickness)
  Ball,      ///< a glowing sphere (size: diameter)
  Disc,      ///< a flat spinning disc (size: width x thickness)
  Blast,     ///< an expanding ring of fire (size: diameter)
  Flash,     ///< a blinding star burst (size: diameter)
  Aura,      ///< a flickering flame around a fighter (size: width x height)
  Effect,    ///< a short spark (size: diameter)
  Rect,      ///< a plain rectangle (props, floors)
  Circle,    ///< a plain disc
  Creature,  ///< a pet: drawn by `creature` name
  Cloud,     ///< a soft drifting cloud (size: width x height)
  Bubble,    ///< a shield bubble around a fighter (size: width x height)
  Stars      ///< stars circling a dazed head on a flat orbit (size: width x height)
};

class WorldShape : public Component, public Tintable {
 public:
  ShapeKind kind = ShapeKind::Ball;
  Color color{1, 1, 1, 1};
  Vector2 size{1, 1};
  int order = 10;        ///< draw order: lower first (stage layers are below 0)
  float glow = 1;        ///< 0 flat, 1 full glow
  std::string creature;  ///< for ShapeKind::Creature: the pet's name ("OoLong", "Puar", ...)
  float age = 0;         ///< seconds since the object was last enabled (animates the shape)

  Color GetColor() const override { return color; }
  void SetColor(Color c) override { color = c; }
  void OnEnable() override { age = 0; }
  void Update() override { age += time().unscaledDeltaTime; }
};

}  // namespace vorlix
