#pragma once
// The engine clock of a context: scaled game time, real time, and the fixed physics step.

namespace vorlix {

struct Time {
  float timeScale = 1;           ///< 1 normal, 0 stopped; every routine in game time follows it
  float deltaTime = 0;           ///< this frame's real time x timeScale, seconds
  float unscaledDeltaTime = 0;   ///< this frame's real time, seconds
  double time = 0;               ///< game time since start, seconds
  double unscaledTime = 0;       ///< real time since start, seconds
  float fixedDeltaTime = 0.02f;  ///< the physics step, in game time
  double fixedTime = 0;          ///< game time of the last physics step
  bool inFixedStep = false;      ///< true while FixedUpdate runs (deltaTime is then the fixed step)
  int targetFrameRate = 50;      ///< frames per second the frame loop aims at
  long long frameCount = 0;      ///< frames completed
  float fixedAccumulator = 0;    ///< game time not yet covered by physics steps
};

}  // namespace vorlix
