#pragma once
// The economy simulator: a simulated player's days through the game's own rules, in a game
// context of its own. Fights are real matches of the gameplay scene whose outcome is drawn at the
// chosen win rate and whose payout, counters and quest checks are the match's own code; the login
// calendar, quests, free coins, shop prices and story rewards come from the authored tables.
//
// The buying strategy: every coin goes to the cheapest locked character (by its roster rank's
// price) first; once all are unlocked, to upgrades of the selected character. The slot machine is
// never played (a spin costs coins the strategy keeps for characters).
#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace vorlix {

struct EconomyOptions {
  int days = 60;
  int fightsPerDay = 8;
  double winRate = 0.55;
  int advertsPerDay = 3;  ///< rewarded adverts watched on the free-coin button
  uint64_t seed = 1;
};

/// Where the coins of a day came from.
enum class CoinSource { Fights, Story, Calendar, Quests, Adverts, Count };

struct EconomyDay {
  int day = 1;
  std::array<int, static_cast<int>(CoinSource::Count)> earned{};
  int spent = 0;
  int balance = 0;   ///< at the end of the day
  int unlocked = 0;  ///< characters unlocked at the end of the day
  int wins = 0, fights = 0;
  std::vector<std::string> newHeroes;  ///< unlocked that day
};

struct EconomyRun {
  std::vector<EconomyDay> days;
  /// The day each character was unlocked (0: from the start, -1: not within the run), by roster value.
  std::vector<int> unlockDay;
  int rosterSize = 0;
  /// The first day with the whole roster unlocked, or -1.
  int allUnlockedDay = -1;
};

/// Plays the days; throws std::invalid_argument on a number out of range.
EconomyRun RunEconomy(const EconomyOptions& options);

/// Writes economy.csv, unlocks.csv and economy.png into `dir`; throws std::runtime_error.
void WriteEconomyReport(const EconomyOptions& options, const EconomyRun& run,
                        const std::filesystem::path& dir);

}  // namespace vorlix
