/*
 * Turns the command line into simulation options, runs the matches and writes the report files.
 * The options fill one shared struct while the line is parsed; the callback then copies them,
 * splits and checks the character names, and hands the result to RunBalance with a progress
 * display. Progress and errors go to stderr and the closing summary to stdout, so the two can be
 * redirected apart.
 */
#include "app/CmdSimulate.h"

#include <fmt/core.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <thread>

#include "app/HeadlessMatch.h"
#include "app/OptionChecks.h"
#include "data/CharacterType.h"
#include "sim/BalanceSim.h"
#include "sim/SimReport.h"

namespace vorlix {

namespace {

/// A bar redrawn in place on a terminal, a line every tenth of the run elsewhere.
class ProgressLine {
 public:
  ProgressLine() : terminal_(isatty(STDERR_FILENO) != 0), start_(std::chrono::steady_clock::now()) {}
  void operator()(int done, int total) {
    const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    const double rate = secs > 0 ? done / secs : 0;
    const double left = rate > 0 ? (total - done) / rate : 0;
    if (terminal_) {
      // The filled part is rounded down: 44 of 90 matches give 44 * 30 / 90 = 14 marks and 16
      // dashes. A total of 0 draws a full bar instead of dividing by zero.
      const int width = 30, filled = total ? done * width / total : width;
      std::fprintf(stderr, "\r[%s%s] %d/%d matches  %.0f/s  %.0f s left   ", std::string(filled, '#').c_str(),
                   std::string(width - filled, '-').c_str(), done, total, rate, left);
      if (done == total) std::fputc('\n', stderr);
    } else {
      // With 90 matches, calls 18 to 26 all give 2, so one line is printed for them. lastTenth_
      // starts at -1, which lets even tenth 0 print once.
      const int tenth = total ? done * 10 / total : 10;
      if (tenth == lastTenth_) return;
      lastTenth_ = tenth;
      std::fprintf(stderr, "%d/%d matches, %.0f/s, %.0f s left\n", done, total, rate, left);
    }
    std::fflush(stderr);
  }

 private:
  bool terminal_;
  std::chrono::steady_clock::time_point start_;
  int lastTenth_ = -1;
};

}  // namespace

void AddSimulateCommand(CLI::App& app) {
  struct Args {
    std::string heroes = "all";
    SimOptions sim;
    std::string out = "simulation";
  };
  // The callback runs after this function has returned, so it shares ownership of the values the
  // options write to.
  auto a = std::make_shared<Args>();
  // hardware_concurrency may return 0 when the count is unknown; at least one thread is kept.
  a->sim.threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  CLI::App* cmd = app.add_subcommand(
      "simulate",
      "Play every ordered pair of characters AI against AI and write win rates, ratings and a heat map");
  cmd->add_option("--heroes", a->heroes, "all, or roster names separated by commas (at least two)")
      ->check(NotEmpty("the characters"));
  cmd->add_option("--difficulty", a->sim.difficulty, "AI strength 0 to 10 of both fighters")
      ->check(WholeIn(0, 10));
  cmd->add_option("--per-pair", a->sim.perPair, "Matches of each ordered pair")->check(WholeIn(1, 10000));
  cmd->add_option("--threads", a->sim.threads, "Matches played at once (default: the cores)")
      ->check(WholeIn(1, 256));
  cmd->add_option("--seed", a->sim.seed, "Random seed of the run: the same seed writes the same files")
      ->check(SeedNumber());
  cmd->add_option("--max-seconds", a->sim.maxSeconds, "Game seconds before a match is called a draw")
      ->check(DecimalIn(1, kLongestMatch, "seconds"));
  cmd->add_option("--out", a->out, "Folder for the files (created when missing)")
      ->check(NotEmpty("a folder"));
  cmd->callback([a] {
    SimOptions sim = a->sim;
    if (a->heroes == "all") {
      sim.heroes = AllHeroNames();
    } else {
      std::string name;
      // The loop goes one step past the end so the last name is stored without a trailing comma.
      // Spaces are dropped and empty names skipped: "a, b,,c" gives a, b and c.
      for (size_t i = 0; i <= a->heroes.size(); ++i) {
        if (i == a->heroes.size() || a->heroes[i] == ',') {
          if (!name.empty()) sim.heroes.push_back(name);
          name.clear();
        } else if (a->heroes[i] != ' ') {
          name += a->heroes[i];
        }
      }
    }
    try {
      for (const auto& h : sim.heroes)
        if (!CharacterFromName(h) || *CharacterFromName(h) == MAX)
          throw std::invalid_argument("unknown character \"" + h + "\" (see vorlix roster)");
      for (size_t i = 0; i < sim.heroes.size(); ++i)
        for (size_t j = i + 1; j < sim.heroes.size(); ++j)
          if (sim.heroes[i] == sim.heroes[j])
            throw std::invalid_argument("\"" + sim.heroes[i] + "\" is named twice");
      ProgressLine bar;
      const auto start = std::chrono::steady_clock::now();
      // Passed by reference, so the start time and last printed tenth stay in this one bar.
      const auto matches = RunBalance(sim, std::ref(bar));
      const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      WriteSimReport(sim, matches, a->out);
      std::cout << fmt::format("{} matches in {:.1f} s on {} threads ({:.1f} matches/s); files in {}\n",
                               matches.size(), secs, sim.threads, matches.size() / secs, a->out);
    } catch (const std::invalid_argument& e) {
      std::cerr << "vorlix simulate: " << e.what() << "\n";
      throw CLI::RuntimeError(2);
    } catch (const std::exception& e) {
      std::cerr << "vorlix simulate: " << e.what() << "\n";
      throw CLI::RuntimeError(1);
    }
  });
}

}  // namespace vorlix
