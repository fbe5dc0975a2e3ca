// The balance simulator: game contexts in parallel threads share nothing a match writes, the run's
// files are the same whatever the thread count, and they hold what the matches gave.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/HeadlessMatch.h"
#include "fight/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/image/Image.h"
#include "sim/BalanceSim.h"
#include "sim/SimReport.h"
#include "sim/StateHash.h"

namespace vorlix {
namespace {

// The outcome of one match with its state frame by frame, so that two runs can be compared up to
// the exact frame where they part.
struct Played {
  std::string json;
  std::vector<uint64_t> hashes;  // one per frame
};

// The frame callback holds a reference to the local p, which works because the match runs to its
// end inside this call. Nothing here is shared between calls, so several threads may be in it at
// once.
Played PlayOne(const std::string& hero, const std::string& enemy, uint64_t seed) {
  Played p;
  MatchRequest r;
  r.hero = hero;
  r.enemy = enemy;
  r.seed = seed;
  r.maxSeconds = 90;
  r.onFrame = [&p](Engine& e, GameManager& m) { p.hashes.push_back(MatchStateHash(e, m)); };
  p.json = RunHeadlessMatch(r).json;
  return p;
}

// Reads in binary so that files compare byte for byte with no newline translation. A file that
// cannot be opened gives an empty string, not an error.
std::string Slurp(const std::filesystem::path& f) {
  std::ifstream in(f, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The random number in the name keeps two folders alive at the same time apart. The folder goes
// with the object, so read its files before the object leaves scope.
struct TempFolder {
  std::filesystem::path path;
  TempFolder() {
    path = std::filesystem::temp_directory_path() / ("vorlix-sim-" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(path);
  }
  ~TempFolder() { std::filesystem::remove_all(path); }
};

TEST(Simulator, EightMatchesInEightThreadsPlayAsTheyDoOneAfterAnother) {
  const std::vector<std::pair<std::string, std::string>> pairs = {
      {"GOKU0", "Frieza"}, {"Piccolo", "Goku_SS4"}, {"Cell", "Whis"},  {"Vegeta", "Buu"},
      {"Bardock", "Baby"}, {"Nappa", "Broly"},      {"A17", "Dabura"}, {"Raditz", "Cell2"}};
  // Both vectors have their full size before a thread starts. Each thread then writes only its own
  // element and nothing reallocates, so no lock is needed.
  std::vector<Played> alone(pairs.size()), together(pairs.size());
  // The reference run, one match at a time with seeds 100 to 107. The threads below must use the
  // same formula for the seed.
  for (size_t i = 0; i < pairs.size(); ++i) alone[i] = PlayOne(pairs[i].first, pairs[i].second, 100 + i);
  std::vector<std::thread> threads;
  // The index is captured by value because the loop changes i while earlier threads are still
  // running.
  for (size_t i = 0; i < pairs.size(); ++i)
    threads.emplace_back([&, i] { together[i] = PlayOne(pairs[i].first, pairs[i].second, 100 + i); });
  // All threads must be joined before together is read, and destroying a thread that is still
  // joinable would end the program.
  for (auto& t : threads) t.join();
  for (size_t i = 0; i < pairs.size(); ++i) {
    SCOPED_TRACE(pairs[i].first + " v " + pairs[i].second);
    // The loop below uses one index for both lists, so unequal lengths must stop the test first.
    ASSERT_EQ(alone[i].hashes.size(), together[i].hashes.size());
    for (size_t f = 0; f < alone[i].hashes.size(); ++f)
      ASSERT_EQ(alone[i].hashes[f], together[i].hashes[f]) << "first difference at frame " << f;
    EXPECT_EQ(alone[i].json, together[i].json);
  }
}

TEST(Simulator, TheFilesAreTheSameWhateverTheThreadCount) {
  SimOptions o;
  // Three heroes make 6 ordered pairs, and at 2 matches a pair that is 12 matches to share among
  // the threads.
  o.heroes = {"GOKU0", "Frieza", "Cell"};
  o.perPair = 2;
  o.seed = 9;
  o.maxSeconds = 60;
  TempFolder one, four;
  // The thread count is the one option that changes between the runs. The options also go to the
  // report, so the count must not show up in any of the files.
  o.threads = 1;
  WriteSimReport(o, RunBalance(o), one.path);
  o.threads = 4;
  WriteSimReport(o, RunBalance(o), four.path);
  for (const char* f : {"matches.csv", "winrates.csv", "summary.json", "winrates.png"}) {
    SCOPED_TRACE(f);
    const std::string a = Slurp(one.path / f);
    // Without this, two missing files would both read as empty and pass as equal.
    EXPECT_FALSE(a.empty());
    EXPECT_EQ(a, Slurp(four.path / f));
  }
}

TEST(Simulator, ATinyRunWritesEveryMatchTheMatrixAndTheSummary) {
  SimOptions o;
  o.heroes = {"GOKU0", "Frieza"};
  o.perPair = 3;
  o.threads = 2;
  o.seed = 5;
  o.maxSeconds = 60;
  const auto matches = RunBalance(o);
  // Two ordered pairs at 3 matches each.
  ASSERT_EQ(matches.size(), 6u);
  TempFolder dir;
  WriteSimReport(o, matches, dir.path);

  std::istringstream csv(Slurp(dir.path / "matches.csv"));
  std::string line;
  std::getline(csv, line);
  EXPECT_EQ(line, "hero,enemy,seed,winner,game_seconds,hero_hp,enemy_hp");
  int rows = 0, goku = 0;
  double gokuWins = 0;
  while (std::getline(csv, line)) {
    ++rows;
    std::vector<std::string> f;
    std::stringstream ls(line);
    // getline yields no last cell for a line that ends in a comma, so an empty final column fails
    // the count of 7.
    for (std::string cell; std::getline(ls, cell, ',');) f.push_back(cell);
    ASSERT_EQ(f.size(), 7u) << line;
    EXPECT_NE(f[0], f[1]);
    EXPECT_TRUE(f[3] == f[0] || f[3] == f[1] || f[3] == "none") << line;
    // The winner still stands; the loser has none left.
    if (f[3] == f[0]) {
      EXPECT_GT(std::stoi(f[5]), 0) << line;
    }
    if (f[3] == f[1]) {
      EXPECT_EQ(std::stoi(f[5]), 0) << line;
    }
    // With two heroes and no mirror match, GOKU0 is in every row, as hero or as enemy. A draw
    // counts half: 2 wins, 1 draw and 3 losses would give 2.5 / 6.
    ++goku;
    gokuWins += f[3] == "GOKU0" ? 1 : f[3] == "none" ? 0.5 : 0;
  }
  EXPECT_EQ(rows, 6);
  // Seeds differ from match to match.
  EXPECT_NE(matches[0].seed, matches[1].seed);

  const auto summary = nlohmann::json::parse(Slurp(dir.path / "summary.json"));
  EXPECT_EQ(summary["matches"], 6);
  ASSERT_EQ(summary["heroes"].size(), 2u);
  for (const auto& h : summary["heroes"]) {
    EXPECT_EQ(h["games"], 6);
    EXPECT_LE(h["ci95"][0].get<double>(), h["win_rate"].get<double>());
    EXPECT_GE(h["ci95"][1].get<double>(), h["win_rate"].get<double>());
    if (h["hero"] == "GOKU0") {
      // The rate worked out from the CSV rows must agree with the one in the summary; the
      // tolerance leaves room for rounding in the written number.
      EXPECT_NEAR(h["win_rate"].get<double>(), gokuWins / goku, 1e-4);
    }
  }
  // The stronger one comes first.
  EXPECT_GE(summary["heroes"][0]["rating"].get<double>(), summary["heroes"][1]["rating"].get<double>());

  std::istringstream rates(Slurp(dir.path / "winrates.csv"));
  std::getline(rates, line);
  EXPECT_EQ(line, "hero,GOKU0,Frieza");
  std::getline(rates, line);
  // A search from the back that starts at 0 can match only at the front, so this tests how the
  // line begins. The two commas enclose the empty GOKU0 cell.
  EXPECT_EQ(line.rfind("GOKU0,,", 0), 0u) << line;  // no mirror match

  Image png;
  std::string error;
  ASSERT_TRUE(DecodeImage(Slurp(dir.path / "winrates.png"), png, error)) << error;
  EXPECT_GT(png.width, 100);
}

TEST(Simulator, StandingsRankTheWinnerFirstWithIntervalsAroundTheRate) {
  // A beats B every time, B beats C every time, A and C draw: A > B > C.
  std::vector<SimMatch> m;
  // Heroes are given by index, and the fourth value is the index of the winner or -1 for a draw.
  for (int k = 0; k < 10; ++k) {
    m.push_back({0, 1, 0, 0, 1, 10, 0});
    m.push_back({1, 2, 0, 1, 1, 10, 0});
    m.push_back({0, 2, 0, -1, 1, 5, 5});
  }
  const auto s = Standings(3, m);
  ASSERT_EQ(s.size(), 3u);
  EXPECT_EQ(s[0].hero, 0);
  EXPECT_EQ(s[1].hero, 1);
  EXPECT_EQ(s[2].hero, 2);
  // Hero 0 has 10 wins and 10 draws, so 10 + 5 points in 20 games; hero 2 has 10 losses and 10
  // draws, so 5.
  EXPECT_DOUBLE_EQ(s[0].winRate, 15.0 / 20);
  EXPECT_DOUBLE_EQ(s[2].winRate, 5.0 / 20);
  for (const auto& h : s) {
    EXPECT_LT(h.low, h.winRate);
    EXPECT_GT(h.high, h.winRate);
  }
  // The ratings of the best and the worst must fall on opposite sides of 1500.
  EXPECT_GT(s[0].rating, 1500);
  EXPECT_LT(s[2].rating, 1500);
  const auto w = WinMatrix(3, m);
  // The row is the hero whose rate it is and the column the opponent. The -1 on the diagonal means
  // no games, which a rate of 0 could not tell from losing them all.
  EXPECT_DOUBLE_EQ(w[0][1], 1.0);
  EXPECT_DOUBLE_EQ(w[1][0], 0.0);
  EXPECT_DOUBLE_EQ(w[0][2], 0.5);
  EXPECT_DOUBLE_EQ(w[1][1], -1);
}

TEST(Simulator, RefusesAnUnknownCharacterAndASingleOne) {
  SimOptions o;
  o.heroes = {"GOKU0", "Nobody"};
  EXPECT_THROW(RunBalance(o), std::invalid_argument);
  o.heroes = {"GOKU0"};
  // One hero alone leaves no pair to play.
  EXPECT_THROW(RunBalance(o), std::invalid_argument);
}

}  // namespace
}  // namespace vorlix
