#pragma once
// The economy's authored tables (content/economy.json): the login calendar, the achievement and
// daily quests, the hero shop's prices, the slot machine's price and prize, the pets' advert
// counts, the free-coin row and the tournament pool. Read once at start and checked; a fault stops
// start-up with the file, the path inside it and what is wrong.
#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "data/CharacterType.h"

namespace vorlix {

class Engine;

/// One day of the seven-day login: coins, or a character when `hero` is not MAX.
struct CalendarDay {
  int coins = 0;
  CHARACTER_TYPE hero = MAX;
};

/// One quest entry: what it says, the counter it watches, the count that completes it, its coins.
struct QuestEntry {
  std::string text;
  std::string counter;
  int target = 0;
  int reward = 0;
};

struct Economy {
  static constexpr int kCalendarDays = 7;
  static constexpr int kRosterRanks = 5;

  std::array<CalendarDay, kCalendarDays> calendar{};
  std::vector<QuestEntry> achievements;
  std::vector<QuestEntry> dailyQuests;
  std::array<int, kRosterRanks> heroCoinPrice{};  ///< by the roster rank, 1 the weakest
  std::array<int, kRosterRanks> heroAdverts{};    ///< adverts that unlock a hero, by rank
  int upgradePrice = 0;                           ///< coins a rank costs
  int spinPrice = 0;                              ///< coins a slot-machine spin costs
  int prizeSpins = 0;                             ///< spins that win the slot machine's prize
  CHARACTER_TYPE prizeHero = MAX;                 ///< that prize
  std::array<int, Max> petAdverts{};              ///< by pet; NoPet needs none
  std::vector<int> freeCoins;                     ///< what the free-coin buttons pay, in turn
  std::vector<CHARACTER_TYPE> tournamentPool;     ///< in draw order; the slot machine draws from it too

  /// The coins of calendar day `day` (1 to 7); 0 for a character day or another day.
  int CoinsOfDay(int day) const;
  /// The character of calendar day `day`; MAX for a coin day or another day.
  CHARACTER_TYPE HeroOfDay(int day) const;
  /// Whether `hero` is one of the calendar's characters.
  bool IsCalendarHero(CHARACTER_TYPE hero) const;
  /// The coin price and advert count of a hero of roster rank `rank` (clamped to 1..5).
  int CoinPriceOfRank(int rank) const;
  int AdvertsOfRank(int rank) const;

  /// Reads and checks `file`; throws ContentError.
  static Economy Load(const std::filesystem::path& file);
  /// The tables of `file`, read once per process and shared read-only by every game context
  /// (thread-safe); throws ContentError.
  static std::shared_ptr<const Economy> Shared(const std::filesystem::path& file);
  /// The tables of `engine`'s game context: those installed with Install, else the game's own
  /// content/economy.json (read once per process).
  static const Economy& Of(Engine& engine);
  /// Makes `tables` the tables of `engine`'s game context.
  static void Install(Engine& engine, std::shared_ptr<const Economy> tables);
  /// Checks `text`, named `fileName` in messages; throws ContentError.
  static Economy Parse(std::string_view text, std::string fileName);
};

}  // namespace vorlix
