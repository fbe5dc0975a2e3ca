/*
 * Turns a list of finished matches into three text files and a picture. WriteSimReport drives the
 * rest: it writes the raw matches, computes the win matrix once for both the CSV and the heat map,
 * and computes the standings once for both the summary and the heat map's order. Heroes are
 * indices into the options' name list throughout, and a negative winner means a draw worth half a
 * win to either side. The rating is fitted to who met whom, so it can rank heroes differently from
 * their plain win rates.
 */
#include "sim/SimReport.h"

#include <fmt/core.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <numeric>
#include <stdexcept>

#include "sim/HeatMap.h"

namespace vorlix {

namespace {

/// The Wilson score interval at 95% of `wins` out of `games`.
std::pair<double, double> Wilson(double wins, int games) {
  // Without games nothing is known, so the interval is the whole range; this also keeps the
  // division by n away from zero.
  if (games <= 0) return {0, 1};
  // Example: 5 wins of 10 give a centre of 0.5 and a half width of about 0.263, so 0.237 to 0.763.
  const double z = 1.959964, n = games, p = wins / n;
  const double centre = (p + z * z / (2 * n)) / (1 + z * z / n);
  const double half = z * std::sqrt(p * (1 - p) / n + z * z / (4 * n * n)) / (1 + z * z / n);
  // At 0 or n wins one end lies exactly on 0 or 1, and rounding could push it just outside without
  // the clamp.
  return {std::max(0.0, centre - half), std::min(1.0, centre + half)};
}

/// Bradley-Terry strengths by the minorisation-maximisation iteration. Every pair that met gets
/// one virtual draw, so an unbeaten or winless character keeps a finite strength.
std::vector<double> BradleyTerry(int n, const std::vector<SimMatch>& matches) {
  // games is symmetric, while wins[i][j] holds what i scored against j, so wins[i][j] + wins[j][i]
  // equals games[i][j] off the diagonal.
  std::vector<std::vector<double>> games(n, std::vector<double>(n, 0)), wins(n, std::vector<double>(n, 0));
  for (const SimMatch& m : matches) {
    games[m.hero][m.enemy] += 1;
    games[m.enemy][m.hero] += 1;
    if (m.winner < 0) {
      wins[m.hero][m.enemy] += 0.5;
      wins[m.enemy][m.hero] += 0.5;
    } else {
      wins[m.winner][m.winner == m.hero ? m.enemy : m.hero] += 1;
    }
  }
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j)
      if (i != j && games[i][j] > 0) {
        // The loops reach the pair in both orders, so each side gets its half of the draw: 4 to 0
        // becomes 4.5 and 0.5 out of 5.
        games[i][j] += 1;
        wins[i][j] += 0.5;
      }
  std::vector<double> p(n, 1.0), next(n);
  for (int iter = 0; iter < 500; ++iter) {
    // next is filled from the old p alone, so the result does not depend on the order of the
    // heroes. With 4.5 of 5 from equal strengths, the first round gives 1.8 and 0.2, which rescale
    // to 3 and 1/3, the 9 to 1 odds of the score.
    for (int i = 0; i < n; ++i) {
      double w = 0, d = 0;
      for (int j = 0; j < n; ++j) {
        if (i == j || games[i][j] <= 0) continue;
        w += wins[i][j];
        d += games[i][j] / (p[i] + p[j]);
      }
      // A hero who met nobody else has no evidence to move it and enters the rescaling with its
      // present strength.
      next[i] = d > 0 ? w / d : p[i];
    }
    // Only ratios of strengths matter, so each round divides by the geometric mean to stop drift.
    // The logarithm is defined because the virtual draw keeps every fitted strength above zero.
    double logMean = 0;
    for (double v : next) logMean += std::log(v);
    logMean /= n;
    for (int i = 0; i < n; ++i) p[i] = next[i] / std::exp(logMean);
  }
  return p;
}

// Binary mode keeps the line ends as plain \n on Windows too.
std::ofstream OpenOut(const std::filesystem::path& file) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  if (!out) throw std::runtime_error("cannot write " + file.string());
  return out;
}

// Buffered text may reach the disk only on closing, so the check comes after it; an earlier failed
// write also still shows in the stream's state.
void Close(std::ofstream& out, const std::filesystem::path& file) {
  out.close();
  if (!out) throw std::runtime_error("cannot write " + file.string());
}

std::string JsonString(const std::string& s) {
  std::string out = "\"";
  for (char c : s) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

}  // namespace

std::vector<std::vector<double>> WinMatrix(int heroCount, const std::vector<SimMatch>& matches) {
  std::vector<std::vector<double>> wins(heroCount, std::vector<double>(heroCount, 0));
  std::vector<std::vector<int>> games(heroCount, std::vector<int>(heroCount, 0));
  for (const SimMatch& m : matches) {
    // Each match counts from both sides, so opposite cells add up to 1. A mirror match lands twice
    // on the diagonal, one point over two games, and reads 0.5.
    ++games[m.hero][m.enemy];
    ++games[m.enemy][m.hero];
    const double heroScore = m.winner < 0 ? 0.5 : m.winner == m.hero ? 1 : 0;
    wins[m.hero][m.enemy] += heroScore;
    wins[m.enemy][m.hero] += 1 - heroScore;
  }
  for (int i = 0; i < heroCount; ++i)
    for (int j = 0; j < heroCount; ++j) wins[i][j] = games[i][j] ? wins[i][j] / games[i][j] : -1;
  return wins;
}

std::vector<HeroStanding> Standings(int heroCount, const std::vector<SimMatch>& matches) {
  std::vector<HeroStanding> s(heroCount);
  // Sorting moves the entries, so each carries its own index for later lookups of names and
  // strengths.
  for (int i = 0; i < heroCount; ++i) s[i].hero = i;
  for (const SimMatch& m : matches) {
    ++s[m.hero].games;
    ++s[m.enemy].games;
    if (m.winner < 0) {
      s[m.hero].wins += 0.5;
      s[m.enemy].wins += 0.5;
    } else {
      s[m.winner].wins += 1;
    }
  }
  const std::vector<double> p = BradleyTerry(heroCount, matches);
  for (HeroStanding& h : s) {
    h.winRate = h.games ? h.wins / h.games : 0;
    std::tie(h.low, h.high) = Wilson(h.wins, h.games);
    // Strength 1 maps to 1500, strength 3 to about 1690.8 and strength 1/3 to about 1309.2.
    h.rating = 1500 + 400 * std::log10(p[h.hero]);
  }
  std::stable_sort(s.begin(), s.end(), [](const HeroStanding& a, const HeroStanding& b) {
    // Rounded so the order does not hang on the last bits of the iteration.
    const long long ra = std::llround(a.rating * 1000), rb = std::llround(b.rating * 1000);
    return ra != rb ? ra > rb : a.hero < b.hero;
  });
  return s;
}

void WriteSimReport(const SimOptions& options, const std::vector<SimMatch>& matches,
                    const std::filesystem::path& dir) {
  // The error code keeps this call from throwing; the folder check below decides.
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (!std::filesystem::is_directory(dir))
    throw std::runtime_error("cannot create the folder " + dir.string());
  const auto& names = options.heroes;
  const int n = static_cast<int>(names.size());
  auto name = [&](int i) { return i < 0 ? std::string("none") : names[i]; };

  {
    const auto file = dir / "matches.csv";
    auto out = OpenOut(file);
    out << "hero,enemy,seed,winner,game_seconds,hero_hp,enemy_hp\n";
    for (const SimMatch& m : matches)
      out << fmt::format("{},{},{},{},{:.2f},{},{}\n", name(m.hero), name(m.enemy), m.seed, name(m.winner),
                         m.gameSeconds, m.heroHp, m.enemyHp);
    Close(out, file);
  }
  const auto matrix = WinMatrix(n, matches);
  {
    const auto file = dir / "winrates.csv";
    auto out = OpenOut(file);
    out << "hero";
    for (int j = 0; j < n; ++j) out << ',' << names[j];
    out << '\n';
    for (int i = 0; i < n; ++i) {
      out << names[i];
      for (int j = 0; j < n; ++j) {
        out << ',';
        // The -1 of a pair that never met becomes an empty field, so it cannot be read as a rate.
        if (matrix[i][j] >= 0) out << fmt::format("{:.3f}", matrix[i][j]);
      }
      out << '\n';
    }
    Close(out, file);
  }
  const auto standings = Standings(n, matches);
  {
    const auto file = dir / "summary.json";
    auto out = OpenOut(file);
    int draws = 0;
    for (const SimMatch& m : matches) draws += m.winner < 0;
    out << "{\n";
    out << fmt::format("  \"matches\": {},\n  \"draws\": {},\n  \"per_pair\": {},\n  \"difficulty\": {},\n",
                       matches.size(), draws, options.perPair, options.difficulty);
    out << fmt::format("  \"seed\": {},\n  \"max_seconds\": {:.2f},\n", options.seed, options.maxSeconds);
    out << "  \"rating\": \"Bradley-Terry strength on the Elo scale (mean 1500); 400 points = 10 to 1 "
           "odds\",\n";
    out << "  \"heroes\": [\n";
    for (size_t k = 0; k < standings.size(); ++k) {
      const HeroStanding& h = standings[k];
      // Doubled braces are fmt's way to print one brace, and the last entry gets no comma because
      // JSON forbids a trailing one.
      out << fmt::format(
          "    {{\"hero\": {}, \"games\": {}, \"wins\": {:.1f}, \"win_rate\": {:.4f}, \"ci95\": [{:.4f}, "
          "{:.4f}], "
          "\"rating\": {:.1f}}}{}\n",
          JsonString(names[h.hero]), h.games, h.wins, h.winRate, h.low, h.high, h.rating,
          k + 1 < standings.size() ? "," : "");
    }
    out << "  ],\n";
    auto list = [&](bool strong) {
      std::string s;
      for (const HeroStanding& h : standings)
        if (strong ? h.winRate > 0.6 : h.winRate < 0.4)
          s += (s.empty() ? "" : ", ") + JsonString(names[h.hero]);
      return "[" + s + "]";
    };
    out << "  \"outliers\": {\"above_60\": " << list(true) << ", \"below_40\": " << list(false) << "}\n";
    out << "}\n";
    Close(out, file);
  }
  // Rows follow the standings, strongest first, while names and matrix stay in index order.
  std::vector<int> order;
  for (const HeroStanding& h : standings) order.push_back(h.hero);
  if (!DrawHeatMap(names, order, matrix, dir / "winrates.png"))
    throw std::runtime_error("cannot write " + (dir / "winrates.png").string());
}

}  // namespace vorlix
