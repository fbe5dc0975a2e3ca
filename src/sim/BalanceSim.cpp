/*
 * Builds the complete match list first, with players, seeds and order fixed, then lets worker
 * threads fill in the results in place. Workers share only an atomic index, a finished count, a
 * failure flag and one stored exception; each match slot is written by the single worker that drew
 * its index. The calling thread plays matches too when no progress callback is given, and
 * otherwise only polls and reports.
 */
#include "sim/BalanceSim.h"

#include <atomic>
#include <chrono>
#include <exception>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "app/HeadlessMatch.h"
#include "data/CharacterType.h"

namespace vorlix {

uint64_t MatchSeed(uint64_t seed, uint64_t index) {
  // splitmix64 of the run's seed and the match's place: a well-spread, never-zero seed per match.
  uint64_t z = seed * 0x9E3779B97F4A7C15ull + index + 1;
  // Each xor-shift and odd multiplication is reversible, so two indices of one run cannot mix to
  // the same value before zero is replaced by 1.
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  z ^= z >> 31;
  return z ? z : 1;
}

std::vector<std::string> AllHeroNames() {
  std::vector<std::string> names;
  for (int i = 0; i < static_cast<int>(MAX); ++i)
    names.emplace_back(CharacterName(static_cast<CHARACTER_TYPE>(i)));
  return names;
}

std::vector<SimMatch> RunBalance(const SimOptions& options, const SimProgress& progress) {
  const int n = static_cast<int>(options.heroes.size());
  if (n < 2) throw std::invalid_argument("the simulator needs at least two characters");
  for (const auto& name : options.heroes) {
    auto c = CharacterFromName(name);
    if (!c || *c == MAX)
      throw std::invalid_argument("unknown character \"" + name + "\" (see vorlix roster)");
  }
  if (options.perPair < 1) throw std::invalid_argument("at least one match per pair");
  if (options.threads < 1) throw std::invalid_argument("at least one thread");

  std::vector<SimMatch> matches;
  matches.reserve(static_cast<size_t>(n) * (n - 1) * options.perPair);
  for (int a = 0; a < n; ++a)
    for (int b = 0; b < n; ++b) {
      if (a == b) continue;
      for (int k = 0; k < options.perPair; ++k) {
        SimMatch m;
        m.hero = a;
        m.enemy = b;
        // The seed depends on the match's place in the list, not on the thread. With 3 characters
        // and 2 matches per pair, the first match of pair (1, 0) has index 4 of 12.
        m.seed = MatchSeed(options.seed, matches.size());
        matches.push_back(m);
      }
    }

  const int total = static_cast<int>(matches.size());
  std::atomic<int> next{0};
  std::atomic<int> done{0};
  std::atomic<bool> failed{false};
  std::exception_ptr error;
  std::mutex errorMutex;
  auto work = [&] {
    while (!failed) {
      // The atomic increment gives every index to one worker. The vector must not grow from here
      // on, as workers hold references into it.
      const int i = next++;
      if (i >= total) return;
      SimMatch& m = matches[i];
      try {
        MatchRequest req;
        req.hero = options.heroes[m.hero];
        req.enemy = options.heroes[m.enemy];
        req.difficulty = options.difficulty;
        req.seed = m.seed;
        req.maxSeconds = options.maxSeconds;
        const MatchResult r = RunHeadlessMatch(req);
        m.winner = r.winner == "player" ? m.hero : r.winner == "enemy" ? m.enemy : -1;
        m.gameSeconds = r.gameSeconds;
        m.heroHp = r.playerHp;
        m.enemyHp = r.enemyHp;
      } catch (...) {
        std::lock_guard lock(errorMutex);
        // Only the first exception is kept; the flag stops other workers once their current match
        // ends.
        if (!error) error = std::current_exception();
        failed = true;
      }
      ++done;
    }
  };
  const int threadCount = std::min(options.threads, total);
  std::vector<std::thread> pool;
  for (int t = 1; t < threadCount; ++t) pool.emplace_back(work);
  if (progress) {
    // The calling thread reports while the others play; with one thread it plays itself.
    if (threadCount == 1) {
      std::thread solo(work);
      while (done < total && !failed) {
        progress(done, total);
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
      }
      solo.join();
    } else {
      pool.emplace_back(work);
      while (done < total && !failed) {
        progress(done, total);
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
      }
    }
  } else {
    work();
  }
  // Joining comes before reading the error or the results, so no worker is still writing either.
  for (auto& t : pool) t.join();
  if (error) std::rethrow_exception(error);
  if (progress) progress(total, total);
  return matches;
}

}  // namespace vorlix
