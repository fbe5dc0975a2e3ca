/*
 * Simulates a fixed pool of particles. Play and Update both feed Emit, which revives dead slots,
 * and Update then ages, moves and retires the living ones. alive_ must match the number of slots
 * flagged alive, because Update skips its walk when it is 0; code that changes a flag has to
 * adjust the count too.
 */
#include "platform/render/ParticleEffect.h"

#include <cmath>

#include "platform/core/Engine.h"

namespace vorlix {

void ParticleEffect::Setup(const ParticleSettings& s, int capacity) {
  settings = s;
  // At least one slot is made, so the empty check in Play means that Setup has not run yet.
  particles_.assign(static_cast<std::size_t>(std::max(capacity, 1)), Particle{});
  alive_ = 0;
}

void ParticleEffect::Play(bool withChildren) {
  if (particles_.empty()) Setup(settings);
  playing_ = true;
  playedFor_ = 0;
  emitCarry_ = 0;
  Emit(settings.burstCount);
  if (settings.ratePerSecond <= 0) playing_ = false;  // a burst is over once emitted
  if (!withChildren) return;
  for (Transform* c : transform().children())
    if (auto* p = c->gameObject().GetComponent<ParticleEffect>(); p && c->gameObject().activeInHierarchy())
      p->Play(true);
}

void ParticleEffect::Stop(bool withChildren, bool clear) {
  playing_ = false;
  if (clear) {
    for (auto& p : particles_) p.alive = false;
    alive_ = 0;
  }
  if (!withChildren) return;
  for (Transform* c : transform().children())
    if (auto* p = c->gameObject().GetComponent<ParticleEffect>()) p->Stop(true, clear);
}

int ParticleEffect::AliveCount() const {
  return alive_;
}

void ParticleEffect::Emit(int n) {
  const Vector2 origin = transform().position().xy();
  Random& rng = random();
  // Dead slots are reused in place; once the pool is full, the rest of `n` is dropped.
  for (auto& p : particles_) {
    if (n <= 0) break;
    if (p.alive) continue;
    // With a direction of 90 and a spread of 360, angles run from -90 to 270 degrees, a full
    // circle.
    const float angle =
        (settings.directionDegrees + rng.Range(-0.5f, 0.5f) * settings.spreadDegrees) * kDeg2Rad;
    const float speed = settings.speed * (1 + rng.Range(-settings.speedJitter, settings.speedJitter));
    p.position = origin;
    p.velocity = {std::cos(angle) * speed, std::sin(angle) * speed};
    p.age = 0;
    p.life = settings.lifetime * rng.Range(0.7f, 1.f);
    p.alive = true;
    ++alive_;
    --n;
  }
}

void ParticleEffect::Update() {
  const float dt = settings.realTime ? time().unscaledDeltaTime : time().deltaTime;
  if (playing_ && settings.ratePerSecond > 0) {
    playedFor_ += dt;
    // The fraction left over is carried, so slow rates still emit: 30 per second at 0.02 s adds
    // 0.6 a frame, which emits 0, then 1 with 0.2 kept.
    emitCarry_ += settings.ratePerSecond * dt;
    const int n = static_cast<int>(emitCarry_);
    emitCarry_ -= static_cast<float>(n);
    Emit(n);
    if (settings.duration > 0 && playedFor_ >= settings.duration) playing_ = false;
  }
  if (alive_ == 0) return;
  for (auto& p : particles_) {
    if (!p.alive) continue;
    p.age += dt;
    if (p.age >= p.life) {
      p.alive = false;
      --alive_;
      continue;
    }
    p.velocity.y -= settings.gravity * dt;
    p.position += p.velocity * dt;
  }
}

void ParticleEffect::OnDisable() {
  Stop(false, true);
}

}  // namespace vorlix
