/*
 * Folds chosen fields of a match into one 64-bit number, byte by byte, in a fixed order: player,
 * enemy, random state. Changing the order or the fields changes every fingerprint.
 */
#include "sim/StateHash.h"

#include <cstring>

#include "fight/GameManager.h"
#include "fight/HeroController.h"
#include "platform/core/Engine.h"
#include "platform/physics/Rigidbody2D.h"

namespace vorlix {

namespace {

// T must be trivially copyable and free of padding, since all its bytes count.
template <typename T>
void Mix(uint64_t& h, const T& v) {
  unsigned char bytes[sizeof(T)];
  std::memcpy(bytes, &v, sizeof(T));
  for (unsigned char b : bytes) {
    h ^= b;
    h *= 1099511628211ull;
  }
}

void MixFighter(uint64_t& h, const HeroController* f) {
  if (!f) return;
  const Vector2 p = f->body ? f->body->position() : f->transform().position().xy();
  Mix(h, p.x);
  Mix(h, p.y);
  Mix(h, f->data.HP);
  Mix(h, f->data.SP);
  Mix(h, static_cast<int>(f->state));
}

}  // namespace

uint64_t MatchStateHash(Engine& engine, const GameManager& match) {
  uint64_t h = 1469598103934665603ull;
  MixFighter(h, match.player);
  MixFighter(h, match.enemy);
  Mix(h, engine.random().State());
  return h;
}

}  // namespace vorlix
