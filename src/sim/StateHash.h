#pragma once
// A fingerprint of a running match: both fighters' places, hit points, energy and states, and the
// random source. Two runs that agree on it frame by frame played the same fight.
#include <cstdint>

namespace vorlix {

class Engine;
class GameManager;

/// The match's fingerprint now (FNV-1a over the fighters and the random state).
uint64_t MatchStateHash(Engine& engine, const GameManager& match);

}  // namespace vorlix
