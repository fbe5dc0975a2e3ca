#pragma once
// Tiny self-contained components of stages and effects: drifting clouds, timed hiding, pool
// recycling, full-screen scaling, a fixed camera size and a spinning decoration.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace vorlix {

class Camera;

/// Drifts right and wraps from `end` back to `start`.
class Cloud : public Component {
 public:
  float speed = 0.5f;
  float start = -19;
  float end = 19;
  void Start() override;
  void Update() override;
};

/// Hides its object `time` seconds after each activation.
class AutoDestroy : public Component {
 public:
  float time = 3;
  void OnEnable() override;
};

/// Gives its object back to pool `poolName` `timeDeactive` seconds after each activation.
class AutoRecycle : public Component {
 public:
  std::string poolName = "Goku";
  float timeDeactive = 1;
  void OnEnable() override;
};

/// Scales a full-screen effect to the visible width, and hides it after 5 seconds.
class AutoResize : public Component {
 public:
  Camera* aCamera = nullptr;
  void OnEnable() override;
};

/// Sets its camera's half-height for a reference resolution.
class PerfectPixelCamera2D : public Component {
 public:
  enum Behaviour { MatchOnWidth = 0, MatchOnHeight = 1 };
  float baseWidth = 1280;
  float baseHeight = 720;
  float pixelPerUnit = 100;
  Behaviour behaviour = MatchOnWidth;
  void Awake() override;
};

/// Spins about the y axis at 100 degrees per second.
class Rotate : public Component {
 public:
  Vector3 angle{};
  void Start() override;
  void Update() override;
};

}  // namespace vorlix
