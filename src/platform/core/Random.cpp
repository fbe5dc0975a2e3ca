/*
 * Expands one 64-bit seed into four state words, then advances them with integer operations for
 * each draw. Both Range overloads scale a single draw from Next, so the number and order of calls
 * determine the sequence.
 */
#include "platform/core/Random.h"

namespace vorlix {
namespace {
// Advances x through the reference, so Seed's four calls produce different words even from seed 0.
uint64_t SplitMix(uint64_t& x) {
  uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}
uint64_t Rotl(uint64_t x, int k) {
  return (x << k) | (x >> (64 - k));
}
}  // namespace

void Random::Seed(uint64_t seed) {
  for (auto& s : s_) s = SplitMix(seed);
}

uint32_t Random::Next() {
  // xoshiro256**: fast, portable, and the same on every compiler (unlike <random>'s distributions).
  const uint64_t result = Rotl(s_[1] * 5, 7) * 9;
  const uint64_t t = s_[1] << 17;
  s_[2] ^= s_[0];
  s_[3] ^= s_[1];
  s_[1] ^= s_[2];
  s_[0] ^= s_[3];
  s_[2] ^= t;
  s_[3] = Rotl(s_[3], 45);
  return static_cast<uint32_t>(result >> 32);
}

int Random::Range(int min, int maxExclusive) {
  // An empty range consumes no draw.
  if (maxExclusive <= min) return min;
  const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - min);
  // Scales the draw by multiplying and keeping the high half: with span 6, a draw of 0x80000000
  // gives offset 3.
  return static_cast<int>(min + static_cast<int64_t>((static_cast<uint64_t>(Next()) * span) >> 32));
}

float Random::Range(float min, float maxInclusive) {
  const float unit = static_cast<float>(Next()) / 4294967295.0f;  // both ends reachable
  return min + (maxInclusive - min) * unit;
}

}  // namespace vorlix
