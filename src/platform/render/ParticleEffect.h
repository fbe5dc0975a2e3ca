#pragma once
// A particle effect: bursts and loops of small glowing dots with colour, count, speed, spread and
// lifetime (sparks, trails, bursts). It simulates in game time; the renderer draws what it
// holds. Capacity is fixed when the effect is set up, so playing never allocates.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace vorlix {

struct ParticleSettings {
  Color color{1, 1, 1, 1};
  Color endColor{1, 1, 1, 0};
  int burstCount = 12;          ///< particles per Play
  float ratePerSecond = 0;      ///< > 0: a loop that emits continuously while playing
  float speed = 3;              ///< units per second at emission
  float speedJitter = 0.5f;     ///< +- fraction of speed
  float spreadDegrees = 360;    ///< cone around `directionDegrees`
  float directionDegrees = 90;  ///< 0 = +x, 90 = up
  float lifetime = 0.4f;        ///< seconds
  float size = 0.12f;           ///< world units (radius) at birth
  float endSize = 0.02f;
  float gravity = 0;      ///< units / s^2 downwards
  float duration = 0;     ///< loops: stop emitting after this long (0 = until stopped)
  bool realTime = false;  ///< simulate in real time (effects of a paused screen)
};

class ParticleEffect : public Component {
 public:
  struct Particle {
    Vector2 position;  ///< world
    Vector2 velocity;
    float age = 0, life = 1;
    bool alive = false;
  };

  ParticleSettings settings;

  /// Sets the settings and the capacity (call once when built).
  void Setup(const ParticleSettings& s, int capacity = 64);
  /// Emits a burst (and starts a loop); with `withChildren`, child effects play too.
  void Play(bool withChildren = true);
  /// Stops emitting; living particles fade out unless `clear`.
  void Stop(bool withChildren = true, bool clear = false);
  bool isPlaying() const { return playing_; }
  int AliveCount() const;
  const std::vector<Particle>& particles() const { return particles_; }

  void Update() override;
  void OnDisable() override;

 private:
  void Emit(int n);
  std::vector<Particle> particles_;
  int alive_ = 0;  // particles alive: an effect with none left skips its walk over them
  bool playing_ = false;
  float emitCarry_ = 0;
  float playedFor_ = 0;
};

}  // namespace vorlix
