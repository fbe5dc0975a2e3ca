#pragma once
// The balance simulator: every ordered pair of the chosen characters fights N AI-against-AI
// matches, each in a game context of its own, spread over threads. Results come back in the order
// of the pairs, whatever thread played them, so the files written from them are the same for any
// thread count.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace vorlix {

struct SimOptions {
  std::vector<std::string> heroes;  ///< roster names, at least two
  int difficulty = 5;               ///< 0 to 10, both fighters
  int perPair = 2;                  ///< matches of each ordered pair
  int threads = 1;                  ///< 1 or more
  uint64_t seed = 1;
  float maxSeconds = 120;  ///< game seconds before a match is called a draw
};

/// One played match.
struct SimMatch {
  int hero = 0, enemy = 0;  ///< indices into SimOptions::heroes
  uint64_t seed = 0;
  int winner = -1;  ///< hero index of the winner, -1 for no knock-out in time
  double gameSeconds = 0;
  int heroHp = 0, enemyHp = 0;  ///< hit points left at the end
};

/// Matches done so far, out of `total`; called from the thread that runs the simulation.
using SimProgress = std::function<void(int done, int total)>;

/// The seed of match `index` of a run seeded `seed` (a mix, so neighbouring matches differ).
uint64_t MatchSeed(uint64_t seed, uint64_t index);

/// The matches of the run in order: pair by pair (hero major, enemy minor, no mirror matches),
/// N per pair. Throws std::invalid_argument on an unknown character or a number out of range.
std::vector<SimMatch> RunBalance(const SimOptions& options, const SimProgress& progress = {});

/// All 54 characters' roster names, in roster order.
std::vector<std::string> AllHeroNames();

}  // namespace vorlix
