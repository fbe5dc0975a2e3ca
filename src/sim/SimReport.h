#pragma once
// What the balance simulator writes: the matches, the win-rate matrix, a summary with confidence
// intervals and a fitted strength rating, and the matrix as a heat map picture.
#include <filesystem>
#include <string>
#include <vector>

#include "sim/BalanceSim.h"

namespace vorlix {

/// The run's figures for one character.
struct HeroStanding {
  int hero = 0;  ///< index into SimOptions::heroes
  int games = 0;
  double wins = 0;           ///< a draw counts half
  double winRate = 0;        ///< wins / games
  double low = 0, high = 0;  ///< Wilson 95% interval of the win rate
  double rating = 0;         ///< Bradley-Terry strength on the Elo scale, the field's mean at 1500
};

/// The win rate of row against column over both seatings (draws half); -1 where they never met.
std::vector<std::vector<double>> WinMatrix(int heroCount, const std::vector<SimMatch>& matches);

/// Each character's standing, strongest first (rating, then name order).
std::vector<HeroStanding> Standings(int heroCount, const std::vector<SimMatch>& matches);

/// Writes matches.csv, winrates.csv, summary.json and winrates.png into `dir` (created when
/// missing). Throws std::runtime_error when a file cannot be written.
void WriteSimReport(const SimOptions& options, const std::vector<SimMatch>& matches,
                    const std::filesystem::path& dir);

}  // namespace vorlix
