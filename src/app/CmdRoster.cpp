/*
 * Loads the character roster and prints it as an aligned text table, ordered by character. The
 * command's callback runs PrintRoster on the default file with the standard streams, while another
 * caller can pass its own file and streams. A content error becomes a message and a nonzero code,
 * which the callback turns into the program's exit code.
 */
#include "app/CmdRoster.h"

#include <fmt/core.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <iostream>

#include "data/RosterLoader.h"
#include "platform/core/ContentReader.h"

namespace vorlix {

int PrintRoster(const std::filesystem::path& file, std::ostream& out, std::ostream& err) {
  HeroDataStore roster;
  try {
    roster = LoadRoster(file);
  } catch (const ContentError& e) {
    err << e.what() << '\n';
    return 1;
  }
  std::vector<HeroDataBase> rows = roster.listHero;
  // The sort is stable, so rows of the same character keep their loaded order.
  std::stable_sort(rows.begin(), rows.end(),
                   [](const HeroDataBase& a, const HeroDataBase& b) { return a.heroType < b.heroType; });

  // The header and the rows share this format, so a width changed here moves both.
  constexpr auto kLine =
      "{:>5}  {:<12} {:>4} {:>5} {:>4} {:>6}  {:<11} {:>4} {:>4}  {:<10} {:>4} {:>4}  {}\n";
  out << fmt::format(kLine, "value", "name", "rank", "hp", "sp", "damage", "ultimate1", "dmg", "cost",
                     "ultimate2", "dmg", "cost", "effect");
  for (const HeroDataBase& h : rows) {
    if (h.heroType == MAX) continue;  // the default row is no character
    out << fmt::format(kLine, static_cast<int>(h.heroType), CharacterName(h.heroType), h.rank, h.baseHp,
                       h.baseSp, h.baseDamage, Ultimate1Name(h.ultimate1Index), h.ultimate1Damage,
                       h.ultimate1Sp, Ultimate2Name(h.ultimate2Index), h.ultimate2Damage, h.ultimate2Sp,
                       EffectStyleName(h.effectStyle));
  }
  return 0;
}

void AddRosterCommand(CLI::App& app) {
  CLI::App* cmd = app.add_subcommand("roster", "Print the authored character roster as a table");
  cmd->callback([] {
    const int code = PrintRoster(DefaultRosterPath(), std::cout, std::cerr);
    if (code != 0) throw CLI::RuntimeError(code);
  });
}

}  // namespace vorlix
