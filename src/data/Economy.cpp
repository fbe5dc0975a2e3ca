/*
 * Turns the economy's JSON into a checked Economy and gives each engine a handle on one. Load and
 * Parse both end in Read, which runs the section readers in turn; a reader that meets a wrong
 * shape, name or amount fails through its ContentNode, so the message can point at the place.
 * Shared keeps one read-only copy per file for the whole process, and Of installs that copy the
 * first time an engine without tables asks. The day and rank lookups take any integer and answer
 * out-of-range ones with a neutral value or the nearest rank.
 */
#include "data/Economy.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <optional>
#include <span>

#include "data/GameParameter.h"
#include "platform/core/ContentReader.h"
#include "platform/core/Engine.h"
#include "platform/core/Paths.h"

namespace vorlix {
namespace {

// Far above anything the game pays or asks, far below where sums of prices could overflow.
constexpr int kMaxCoins = 10'000'000;
constexpr int kMaxAdverts = 50;

// "MAX" is a name CharacterFromName accepts, so it is refused separately: in these tables it means
// "no character". The dereference after the check relies on FailAt not returning.
CHARACTER_TYPE ReadHero(const ContentNode& node, std::string_view key) {
  const std::string name = node.String(key);
  const std::optional<CHARACTER_TYPE> hero = CharacterFromName(name);
  if (!hero || *hero == MAX) node.FailAt(key, "unknown character \"" + name + "\"");
  return *hero;
}

// The same check as ReadHero for a bare array element, where the fault is reported on the node
// itself because there is no key to name.
CHARACTER_TYPE HeroAt(const ContentNode& node) {
  const std::string name = node.AsString();
  const std::optional<CHARACTER_TYPE> hero = CharacterFromName(name);
  if (!hero || *hero == MAX) node.Fail("unknown character \"" + name + "\"");
  return *hero;
}

// A `size` of 0 means any length but empty; any other value demands exactly that many entries.
ContentNode ArrayOf(const ContentNode& parent, std::string_view key, std::size_t size) {
  const ContentNode list = parent.Child(key);
  if (!list.IsArray()) list.Fail("expected an array");
  if (size && list.Size() != size)
    list.Fail("expected " + std::to_string(size) + " entries, found " + std::to_string(list.Size()));
  if (!size && list.Size() == 0) list.Fail("expected at least one entry");
  return list;
}

// Both bounds are allowed values.
int AmountAt(const ContentNode& node, int lo, int hi) {
  const int v = node.AsInt();
  if (v < lo || v > hi)
    node.Fail(std::to_string(v) + " is outside " + std::to_string(lo) + " to " + std::to_string(hi));
  return v;
}

template <std::size_t N>
std::array<int, N> Amounts(const ContentNode& parent, std::string_view key, int lo, int hi) {
  // N fixes both the length demanded from the file and the size of the result, so the loop can't
  // run past either.
  const ContentNode list = ArrayOf(parent, key, N);
  std::array<int, N> out{};
  for (std::size_t i = 0; i < N; ++i) out[i] = AmountAt(list.At(i), lo, hi);
  return out;
}

void ReadCalendar(const ContentNode& root, Economy& e) {
  const ContentNode days = ArrayOf(root, "calendar", Economy::kCalendarDays);
  for (std::size_t i = 0; i < days.Size(); ++i) {
    const ContentNode day = days.At(i);
    day.AllowOnly({"coins", "hero"});
    const bool coins = day.Has("coins"), hero = day.Has("hero");
    // Equal flags mean both keys or neither. The side left out keeps its default (0 coins or MAX),
    // and that default is how the lookups tell a coin day from a character day.
    if (coins == hero) day.Fail("expected exactly one of \"coins\" and \"hero\"");
    if (coins) e.calendar[i].coins = day.IntIn("coins", 1, kMaxCoins);
    if (hero) e.calendar[i].hero = ReadHero(day, "hero");
  }
}

/// A quest list; entry i keeps the counter the game's saves know it by (its claim is stored by index).
std::vector<QuestEntry> ReadQuests(const ContentNode& root, std::string_view key,
                                   std::span<const std::string_view> counters) {
  // The file must have one entry per counter key: 12 achievements and 10 daily quests.
  const ContentNode list = ArrayOf(root, key, counters.size());
  std::vector<QuestEntry> out;
  for (std::size_t i = 0; i < list.Size(); ++i) {
    const ContentNode q = list.At(i);
    q.AllowOnly({"text", "counter", "target", "reward"});
    QuestEntry entry;
    entry.text = q.String("text");
    if (entry.text.empty()) q.FailAt("text", "expected a text");
    entry.counter = q.String("counter");
    // Text, target and reward are free to change in the file, but the counter must match the table
    // at the same index. Daily entry 9, for example, has to name "CountUseCoin"; otherwise a claim
    // saved by index would belong to another quest.
    if (entry.counter != counters[i])
      q.FailAt("counter", "entry " + std::to_string(i) + " counts \"" + std::string(counters[i]) +
                              "\", not \"" + entry.counter + "\"");
    entry.target = q.IntIn("target", 1, kMaxCoins);
    entry.reward = q.IntIn("reward", 1, kMaxCoins);
    out.push_back(std::move(entry));
  }
  return out;
}

void ReadShop(const ContentNode& root, Economy& e) {
  const ContentNode shop = root.Child("heroShop");
  shop.AllowOnly({"coinPriceByRank", "advertsByRank", "upgradePrice"});
  // Position 0 in both lists is rank 1, as CoinPriceOfRank and AdvertsOfRank expect.
  e.heroCoinPrice = Amounts<Economy::kRosterRanks>(shop, "coinPriceByRank", 1, kMaxCoins);
  e.heroAdverts = Amounts<Economy::kRosterRanks>(shop, "advertsByRank", 1, kMaxAdverts);
  e.upgradePrice = shop.IntIn("upgradePrice", 1, kMaxCoins);
}

void ReadSlotMachine(const ContentNode& root, Economy& e) {
  const ContentNode slot = root.Child("slotMachine");
  slot.AllowOnly({"spinPrice", "prizeSpins", "prizeHero"});
  e.spinPrice = slot.IntIn("spinPrice", 1, kMaxCoins);
  // This counts spins, not coins, so it has its own, much lower ceiling.
  e.prizeSpins = slot.IntIn("prizeSpins", 1, 10'000);
  e.prizeHero = ReadHero(slot, "prizeHero");
}

void ReadPets(const ContentNode& root, Economy& e) {
  const ContentNode pets = root.Child("petAdverts");
  if (!pets.IsObject()) pets.Fail("expected an object");
  std::vector<std::string> names;
  // The list starts at OoLong, so pet p has its name at p - 1: Puar (2) reads names[1] and fills
  // petAdverts[2]. NoPet is not an allowed key, and its slot stays 0.
  for (int p = OoLong; p < Max; ++p) names.emplace_back(PetName(static_cast<PET_TYPE>(p)));
  pets.AllowOnly(names);
  for (int p = OoLong; p < Max; ++p)
    e.petAdverts[static_cast<std::size_t>(p)] =
        pets.IntIn(names[static_cast<std::size_t>(p - OoLong)], 1, kMaxAdverts);
}

void ReadPool(const ContentNode& root, Economy& e) {
  const ContentNode pool = ArrayOf(root, "tournamentPool", 0);
  // The bracket's draw seats three fighters from the head of the pool and thirteen more from past
  // its tenth entry, each a different one: it takes 26 characters.
  constexpr std::size_t kDraw = 26;
  if (pool.Size() < kDraw) pool.Fail("expected at least 26 characters, found " + std::to_string(pool.Size()));
  for (std::size_t i = 0; i < pool.Size(); ++i) {
    const CHARACTER_TYPE hero = HeroAt(pool.At(i));
    // Refusing duplicates keeps the pool at 54 entries at most, so this linear search stays cheap.
    // The order of the file is kept, since the draw depends on it.
    if (std::find(e.tournamentPool.begin(), e.tournamentPool.end(), hero) != e.tournamentPool.end())
      pool.At(i).Fail("\"" + std::string(CharacterName(hero)) + "\" is already in the pool");
    e.tournamentPool.push_back(hero);
  }
}

Economy Read(const ContentNode& root) {
  root.AllowOnly({"calendar", "achievements", "dailyQuests", "heroShop", "slotMachine", "petAdverts",
                  "freeCoins", "tournamentPool"});
  // Filled as a local and returned only when each section has passed, so a fault never leaves a
  // caller with half-read tables.
  Economy e;
  ReadCalendar(root, e);
  e.achievements = ReadQuests(root, "achievements", GameParameter::ACHIEVEMENT);
  e.dailyQuests = ReadQuests(root, "dailyQuests", GameParameter::DAILYQUEST);
  ReadShop(root, e);
  ReadSlotMachine(root, e);
  ReadPets(root, e);
  const ContentNode free = ArrayOf(root, "freeCoins", 0);
  for (std::size_t i = 0; i < free.Size(); ++i) e.freeCoins.push_back(AmountAt(free.At(i), 1, kMaxCoins));
  ReadPool(root, e);
  return e;
}

/// The engine's handle on its tables (a service holds no const type).
struct EconomyRef {
  std::shared_ptr<const Economy> tables;
};

}  // namespace

std::shared_ptr<const Economy> Economy::Shared(const std::filesystem::path& file) {
  static std::mutex mutex;
  static std::map<std::filesystem::path, std::shared_ptr<const Economy>> cache;
  // Different spellings of one path, such as one with "..", reduce to the same key and share one
  // copy.
  const std::filesystem::path key = std::filesystem::weakly_canonical(file);
  std::lock_guard lock(mutex);
  auto& slot = cache[key];
  // Loading happens under the lock, so a second thread waits instead of reading the file again. If
  // Load throws, the slot stays null and the next call tries again; once filled, it is kept, and
  // later edits to the file are not seen.
  if (!slot) slot = std::make_shared<const Economy>(Load(file));
  return slot;
}

const Economy& Economy::Of(Engine& engine) {
  // A handle holding a null pointer counts as no tables, so installing null brings back the game's
  // own file. The returned reference is borrowed and must not outlive the installed tables.
  if (const EconomyRef* ref = engine.Find<EconomyRef>(); ref && ref->tables) return *ref->tables;
  Install(engine, Shared(ContentDir() / "economy.json"));
  return *engine.Get<EconomyRef>().tables;
}

void Economy::Install(Engine& engine, std::shared_ptr<const Economy> tables) {
  engine.Provide<EconomyRef>(std::make_shared<EconomyRef>(EconomyRef{std::move(tables)}));
}

int Economy::CoinsOfDay(int day) const {
  // Days count from 1, so day 1 reads calendar[0] and day 7 calendar[6]; day 0 or 8 gives 0.
  return day >= 1 && day <= kCalendarDays ? calendar[static_cast<std::size_t>(day - 1)].coins : 0;
}

CHARACTER_TYPE Economy::HeroOfDay(int day) const {
  return day >= 1 && day <= kCalendarDays ? calendar[static_cast<std::size_t>(day - 1)].hero : MAX;
}

bool Economy::IsCalendarHero(CHARACTER_TYPE hero) const {
  // Coin days store MAX as their hero, so without the first test MAX would match one of them.
  return hero != MAX && std::any_of(calendar.begin(), calendar.end(),
                                    [hero](const CalendarDay& d) { return d.hero == hero; });
}

int Economy::CoinPriceOfRank(int rank) const {
  // Rank 0 is treated as 1 and reads index 0; rank 9 is treated as 5 and reads index 4.
  return heroCoinPrice[static_cast<std::size_t>(std::clamp(rank, 1, kRosterRanks) - 1)];
}

int Economy::AdvertsOfRank(int rank) const {
  return heroAdverts[static_cast<std::size_t>(std::clamp(rank, 1, kRosterRanks) - 1)];
}

Economy Economy::Load(const std::filesystem::path& file) {
  return Read(ContentNode::Load(file));
}

Economy Economy::Parse(std::string_view text, std::string fileName) {
  return Read(ContentNode::Parse(text, std::move(fileName)));
}

}  // namespace vorlix
