#pragma once
// The one seeded random source of a game: every draw of the logic comes from here, so the
// same seed and the same inputs replay the same match.
#include <cstdint>

namespace vorlix {

class Random {
 public:
  explicit Random(uint64_t seed = 1) { Seed(seed); }
  /// Restarts the sequence from `seed`.
  void Seed(uint64_t seed);
  /// A uniform integer in [min, maxExclusive); `min` when the range is empty.
  int Range(int min, int maxExclusive);
  /// A uniform float in [min, maxInclusive].
  float Range(float min, float maxInclusive);
  /// A uniform float in [0, 1].
  float Value() { return Range(0.f, 1.f); }
  /// The raw 32-bit draw.
  uint32_t Next();
  /// The generator's whole state, to carry on the same sequence elsewhere (replays).
  struct Snapshot {
    uint64_t words[4];
  };
  Snapshot Save() const { return {{s_[0], s_[1], s_[2], s_[3]}}; }
  void Restore(const Snapshot& s) {
    for (int i = 0; i < 4; ++i) s_[i] = s.words[i];
  }
  /// The generator's state, for determinism checks.
  uint64_t State() const { return s_[0] ^ (s_[1] << 1) ^ (s_[2] << 2) ^ (s_[3] << 3); }

 private:
  uint64_t s_[4];
};

}  // namespace vorlix
