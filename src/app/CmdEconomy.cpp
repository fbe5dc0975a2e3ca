/*
 * Registers the "economy" subcommand, which simulates a player's days, writes the report files and
 * prints a one-line summary. CLI11 checks the options and stores them in a shared struct; the
 * callback then hands them to RunEconomy and its result to WriteEconomyReport. Failures go to
 * stderr and end the program through CLI::RuntimeError.
 */
#include "app/CmdEconomy.h"

#include <fmt/core.h>

#include <CLI/CLI.hpp>
#include <iostream>

#include "app/OptionChecks.h"
#include "sim/EconomySim.h"

namespace vorlix {

void AddEconomyCommand(CLI::App& app) {
  struct Args {
    EconomyOptions o;
    std::string out = "economy";
  };
  // Shared because the options write into it and the callback reads it after this function has
  // returned.
  auto a = std::make_shared<Args>();
  CLI::App* cmd = app.add_subcommand(
      "economy", "Play a simulated player's days through the game's rules and chart coins and unlocks");
  cmd->add_option("--days", a->o.days, "Days to play")->check(WholeIn(1, 3650));
  cmd->add_option("--fights-per-day", a->o.fightsPerDay, "Fights a day")->check(WholeIn(0, 200));
  cmd->add_option("--win-rate", a->o.winRate, "Share of fights won, 0 to 1")
      ->check(DecimalIn(0, 1, "a share"));
  cmd->add_option("--adverts-per-day", a->o.advertsPerDay, "Rewarded adverts watched for free coins a day")
      ->check(WholeIn(0, 100));
  cmd->add_option("--seed", a->o.seed, "Random seed: the same seed plays the same days")->check(SeedNumber());
  cmd->add_option("--out", a->out, "Folder for economy.csv, unlocks.csv and economy.png")
      ->check(NotEmpty("a folder"));
  cmd->callback([a] {
    try {
      const EconomyRun run = RunEconomy(a->o);
      WriteEconomyReport(a->o, run, a->out);
      int total = 0;
      for (const auto& d : run.days)
        for (int v : d.earned) total += v;
      // The last day's figure is the final one; with no days there is no last element to read.
      const int unlocked = run.days.empty() ? 0 : run.days.back().unlocked;
      std::cout << fmt::format("{} days, {} coins earned; {} of {} characters unlocked", run.days.size(),
                               total, unlocked, run.rosterSize);
      if (run.allUnlockedDay > 0)
        std::cout << fmt::format(", the whole roster on day {}", run.allUnlockedDay);
      std::cout << "; files in " << a->out << "\n";
    } catch (const std::invalid_argument& e) {
      // This handler must stand before the one for std::exception, its base class, or bad
      // arguments would exit with 1 instead of 2.
      std::cerr << "vorlix economy: " << e.what() << "\n";
      throw CLI::RuntimeError(2);
    } catch (const std::exception& e) {
      std::cerr << "vorlix economy: " << e.what() << "\n";
      throw CLI::RuntimeError(1);
    }
  });
}

}  // namespace vorlix
