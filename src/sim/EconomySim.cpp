/*
 * Plays a simulated player through a number of days in a headless game and records the coins
 * earned, the coins spent and the characters unlocked. Fights load the real gameplay scene and
 * force a randomly drawn outcome, so the game's own code pays them, while calendar, quest, advert
 * and story rewards are applied here to the same progress store. Each day's income comes before
 * its shopping, and progress carries over to the next day. The resulting run is then written
 * separately as two CSV tables and a chart.
 */
#include "sim/EconomySim.h"

#include <fmt/core.h>

#include <algorithm>
#include <fstream>
#include <random>
#include <stdexcept>

#include "app/GameSetup.h"
#include "data/Economy.h"
#include "data/GameParameter.h"
#include "data/HeroData.h"
#include "data/Progress.h"
#include "fight/GameManager.h"
#include "fight/HeroController.h"
#include "fight/MatchParameters.h"
#include "modes/StoryLadder.h"
#include "platform/core/Engine.h"
#include "platform/store/SettingsStore.h"
#include "scenes/GameContent.h"
#include "sim/ChartCanvas.h"

namespace vorlix {

namespace {

// A uniquely named folder that lives as long as the object.
struct TempFolder {
  std::filesystem::path path;
  TempFolder() {
    path =
        std::filesystem::temp_directory_path() / ("vorlix-economy-" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(path);
  }
  ~TempFolder() {
    // The error code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
};

// Indexed by CoinSource, for both the CSV columns and the chart legend, so the order must follow
// that enumeration.
constexpr const char* kSourceNames[] = {"fights", "story", "calendar", "quests", "adverts"};
// The quests' claim keys, as the quest lists store them.
constexpr const char* kAchievementClaim = "SaveClaimQuest";
constexpr const char* kDailyClaim = "SaveClaimDailyQuest";

// Keeps references to the options and the game, so both must outlive it. The random engine and the
// advert position persist between days, which means days have to be played in order on one
// instance.
class Player {
 public:
  Player(const EconomyOptions& o, Game& game)
      : o_(o),
        e_(game.engine()),
        game_(game),
        progress_(Progress::Of(e_)),
        economy_(Economy::Of(e_)),
        content_(GameContent::Of(e_)),
        random_(o.seed) {}

  // The order matters: quests are claimed after the fights and adverts, and the shop comes last so
  // that everything earned today can be spent today.
  EconomyDay PlayDay(int day) {
    EconomyDay d;
    d.day = day;
    const int before = progress_.Coins();
    Login(day, d);
    NewDayQuests();
    for (int k = 0; k < o_.fightsPerDay; ++k) Fight(d);
    for (int k = 0; k < o_.advertsPerDay; ++k) {
      const auto& row = economy_.freeCoins;
      if (row.empty()) break;
      // The position carries over between days. With three rewards and two adverts a day, day 1
      // takes rows 0 and 1, and day 2 takes rows 2 and 0.
      Earn(d, CoinSource::Adverts, row[static_cast<size_t>(adverts_++) % row.size()]);
    }
    ClaimQuests(d);
    Shop(d);
    d.balance = progress_.Coins();
    // Spending is derived rather than tracked: starting with 100 coins, earning 250 and ending
    // with 50 gives 300 spent. Income that is added to the store but not to the day's tally would
    // therefore distort this figure.
    d.spent = before + Total(d) - d.balance;
    for (int h = 0; h < MAX; ++h) d.unlocked += progress_.IsHeroUnlocked(static_cast<CHARACTER_TYPE>(h));
    return d;
  }

  static int Total(const EconomyDay& d) {
    int t = 0;
    for (int v : d.earned) t += v;
    return t;
  }

 private:
  // Changes the stored coins and the day's tally together, which keeps the spent figure right.
  // Fight income bypasses this because the match has already paid it.
  void Earn(EconomyDay& d, CoinSource s, int coins) {
    progress_.AddCoins(coins);
    d.earned[static_cast<int>(s)] += coins;
  }

  void Unlocked(EconomyDay& d, CHARACTER_TYPE h) { d.newHeroes.emplace_back(CharacterName(h)); }

  void Login(int day, EconomyDay& d) {
    progress_.AddToCounter("count_login");
    // Wraps the running day into 1 to kCalendarDays: the last calendar day maps to itself and the
    // next one to 1 again.
    const int calendarDay = (day - 1) % Economy::kCalendarDays + 1;
    // MAX means the day gives coins instead of a character. A character day whose character is
    // already unlocked gives nothing.
    if (const CHARACTER_TYPE h = economy_.HeroOfDay(calendarDay); h != MAX) {
      if (!progress_.IsHeroUnlocked(h)) {
        progress_.GiveHero(h);
        Unlocked(d, h);
      }
    } else {
      Earn(d, CoinSource::Calendar, economy_.CoinsOfDay(calendarDay));
    }
  }

  // Clears the progress and claim marks of the daily quests so they can be earned again.
  // Achievement claim marks stay, so ClaimQuests does not pay the same achievement on a later day.
  void NewDayQuests() {
    for (size_t i = 0; i < economy_.dailyQuests.size(); ++i) {
      progress_.SetCounter(economy_.dailyQuests[i].counter, 0);
      progress_.SetClaimed(std::string(kDailyClaim) + std::to_string(i), false);
    }
  }

  void ClaimQuests(EconomyDay& d) {
    auto claim = [&](const std::vector<QuestEntry>& list, const char* prefix) {
      for (size_t i = 0; i < list.size(); ++i) {
        const std::string key = prefix + std::to_string(i);
        // The list position is part of the claim key, so reordering a quest list would attach
        // stored claims to different quests.
        if (progress_.IsClaimed(key) || progress_.Counter(list[i].counter) < list[i].target) continue;
        progress_.SetClaimed(key, true);
        Earn(d, CoinSource::Quests, list[i].reward);
        // Comparing pointers is enough here, because the daily call below passes this very
        // constant.
        if (prefix == kDailyClaim) progress_.AddToCounter("CountCompleteDailyQuest");
      }
    };
    // Daily quests go first, so an achievement that counts completed daily quests already sees
    // today's.
    claim(economy_.dailyQuests, kDailyClaim);
    claim(economy_.achievements, kAchievementClaim);
  }

  /// One real match of the gameplay scene, ended by the drawn outcome: the match's own code pays.
  void Fight(EconomyDay& d) {
    const auto& ladder = content_.story.listLevel;
    // The stored level is the last one won, so the next is one higher; a lost level is tried
    // again. Once the ladder is used up, fights turn into versus matches.
    const int level = progress_.StoryLevel() + 1;
    const bool story = level <= static_cast<int>(ladder.size());
    // The match parameters are filled in before the scene loads, since the match is set up from
    // them.
    MatchParameters& p = MatchParameters::Of(e_);
    p.gameMode = story ? GAME_MODE::STORY_MODE : GAME_MODE::VERSUS;
    p.heroType = progress_.CurrentHero();
    p.mapID = 1;
    if (story) {
      const StoryLevel& l = ladder[static_cast<size_t>(level - 1)];
      p.enemyType = l.heroType;
      p.difficultyLevel = l.difficultyLevel;
      p.coinBase = l.coinBase;
      p.storyLevel = level;
    } else {
      // The distribution includes both ends, hence MAX - 1. The player's own character can be
      // drawn as the opponent.
      p.enemyType = static_cast<CHARACTER_TYPE>(std::uniform_int_distribution<int>(0, MAX - 1)(random_));
      p.difficultyLevel = 5;
    }
    e_.LoadSceneNow("GamePlay");
    GameManager* m = GameManager::Instance(e_);
    if (!m || !m->player) throw std::runtime_error("the simulated fight did not start");
    game_.Step(0.02f);
    // The draw is from 0 up to but not including 1, so a win rate of 0 never wins and a rate of 1
    // always does.
    const bool win = std::uniform_real_distribution<double>(0, 1)(random_) < o_.winRate;
    // Read before the outcome is forced, so that the difference afterwards is what the match
    // itself paid.
    const int before = progress_.Coins();
    if (win) {
      // The winner's hit points left: the bigger part of the payout follows them.
      m->player->data.HP = std::max(
          1,
          static_cast<int>(m->player->data.HP_MAX * std::uniform_real_distribution<double>(0.1, 1)(random_)));
      m->OnVictoryStart();
      ++d.wins;
    } else {
      m->OnGameoverStart();
      if (m->popupRevive && m->popupRevive->activeSelf()) m->OnReviveCancel();  // no advert for a revive
    }
    ++d.fights;
    d.earned[static_cast<int>(CoinSource::Fights)] += progress_.Coins() - before;
    // The match's own code has stored the level as won; the story screen hands out its reward.
    if (story && win && progress_.StoryLevel() >= level) StoryReward(level, d);
  }

  /// Every fifth level: coins on the odd multiples of 5, the level's opponent on multiples of 10.
  void StoryReward(int level, EconomyDay& d) {
    if (!IsRewardLevel(level)) return;
    const auto& ladder = content_.story;
    // Level 5 takes coin reward 0, level 15 reward 1 and level 25 reward 2; levels past the end of
    // the list pay nothing.
    if (level % 10 == 5) {
      const size_t i = static_cast<size_t>(level / 10);
      if (i < ladder.listCoinReward.size()) Earn(d, CoinSource::Story, ladder.listCoinReward[i]);
    } else {
      // Levels count from 1 and the list from 0, so level 10 unlocks the opponent at index 9,
      // unless that character is already owned.
      const CHARACTER_TYPE h = ladder.listLevel[static_cast<size_t>(level - 1)].heroType;
      if (!progress_.IsHeroUnlocked(h)) {
        progress_.UnlockHero(h);
        Unlocked(d, h);
      }
    }
  }

  // Buys the cheapest locked character again and again, searching afresh after each purchase.
  // Upgrades start only when no locked character is left on the roster.
  void Shop(EconomyDay& d) {
    while (true) {
      CHARACTER_TYPE cheapest = MAX;
      int price = 0;
      for (const auto& row : content_.roster.listHero) {
        if (row.heroType == MAX || progress_.IsHeroUnlocked(row.heroType)) continue;
        const int p = economy_.CoinPriceOfRank(row.rank);
        // Equal prices go to the lower character number, so the choice does not depend on the
        // roster's row order.
        if (cheapest == MAX || p < price || (p == price && row.heroType < cheapest)) {
          cheapest = row.heroType;
          price = p;
        }
      }
      if (cheapest == MAX) break;
      // Returning, rather than leaving the loop, saves the remaining coins for the next character
      // instead of spending them on upgrades.
      if (progress_.Coins() < price) return;
      progress_.AddCoins(-price);
      progress_.UnlockHero(cheapest);
      Unlocked(d, cheapest);
    }
    // Everyone unlocked: upgrades of the selected character.
    const CHARACTER_TYPE mine = progress_.CurrentHero();
    // The upgrade price must be above zero for this loop to end.
    while (progress_.Coins() >= economy_.upgradePrice) {
      progress_.AddCoins(-economy_.upgradePrice);
      HeroData::SetUpgradeRank(e_, mine, HeroData::GetUpgradeRank(e_, mine) + 1);
    }
  }

  const EconomyOptions& o_;
  Engine& e_;
  Game& game_;
  Progress& progress_;
  const Economy& economy_;
  const GameContent& content_;
  std::mt19937_64 random_;
  int adverts_ = 0;
};

}  // namespace

// Checks the options, then plays all days in one fresh game, so a run does not touch a real
// player's progress. Throws std::invalid_argument for options out of range and std::runtime_error
// when a fight does not start.
EconomyRun RunEconomy(const EconomyOptions& o) {
  if (o.days < 1 || o.days > 3650) throw std::invalid_argument("days must be 1 to 3650");
  if (o.fightsPerDay < 0 || o.fightsPerDay > 200)
    throw std::invalid_argument("fights per day must be 0 to 200");
  // Written as a negated range check so that NaN is rejected too.
  if (!(o.winRate >= 0 && o.winRate <= 1)) throw std::invalid_argument("the win rate must be 0 to 1");
  if (o.advertsPerDay < 0 || o.advertsPerDay > 100)
    throw std::invalid_argument("adverts per day must be 0 to 100");
  // Declared before the game so that it is destroyed after it; the folder must exist as long as
  // the game uses it.
  TempFolder temp;
  GameOptions go;
  go.dataDir = temp.path.string();
  go.headless = true;
  go.sound = false;
  go.seed = o.seed;
  go.quietLog = true;
  go.memoryStore = true;
  go.recordReplays = false;
  auto game = Game::Create(go);
  Engine& e = game->engine();
  // A player past the first launch's softened first fight.
  e.Get<SettingsStore>().SetInt(GameParameter::FirstOpen, 1);
  Progress& progress = Progress::Of(e);

  EconomyRun run;
  run.rosterSize = MAX;
  run.unlockDay.assign(MAX, -1);
  // Day 0 marks characters owned from the start, and -1 those not unlocked during the run.
  for (int h = 0; h < MAX; ++h)
    if (progress.IsHeroUnlocked(static_cast<CHARACTER_TYPE>(h))) run.unlockDay[static_cast<size_t>(h)] = 0;
  Player player(o, *game);
  for (int day = 1; day <= o.days; ++day) {
    run.days.push_back(player.PlayDay(day));
    for (const auto& name : run.days.back().newHeroes)
      if (auto c = CharacterFromName(name); c && run.unlockDay[static_cast<size_t>(*c)] < 0)
        run.unlockDay[static_cast<size_t>(*c)] = day;
    // Records the first such day only, as later days also have the full roster.
    if (run.allUnlockedDay < 0 && run.days.back().unlocked == MAX) run.allUnlockedDay = day;
  }
  return run;
}

// Writes into the given folder, replacing earlier files of the same names, and throws
// std::runtime_error when a file cannot be opened or the chart cannot be drawn or saved.
void WriteEconomyReport(const EconomyOptions& o, const EconomyRun& run, const std::filesystem::path& dir) {
  std::error_code ec;
  // The error is not checked here: if the folder is missing afterwards, opening the first file
  // throws.
  std::filesystem::create_directories(dir, ec);
  auto open = [&](const char* name) {
    std::ofstream out(dir / name, std::ios::binary | std::ios::trunc);
    if (!out) throw std::runtime_error("cannot write " + (dir / name).string());
    return out;
  };
  {
    auto out = open("economy.csv");
    out << "day";
    for (const char* s : kSourceNames) out << ",coins_" << s;
    out << ",spent,balance,fights,wins,unlocked,unlocked_today\n";
    for (const auto& d : run.days) {
      out << d.day;
      for (int v : d.earned) out << ',' << v;
      std::string today;
      // Names are joined with spaces so that they stay within one CSV column.
      for (const auto& h : d.newHeroes) today += (today.empty() ? "" : " ") + h;
      out << fmt::format(",{},{},{},{},{},{}\n", d.spent, d.balance, d.fights, d.wins, d.unlocked, today);
    }
    if (!out) throw std::runtime_error("cannot write economy.csv");
  }
  {
    auto out = open("unlocks.csv");
    out << "hero,day\n";
    for (int h = 0; h < run.rosterSize; ++h) {
      // A character never unlocked gets an empty cell, which keeps it apart from day 0.
      const int day = run.unlockDay[static_cast<size_t>(h)];
      out << CharacterName(static_cast<CHARACTER_TYPE>(h)) << ','
          << (day < 0 ? std::string("") : std::to_string(day)) << '\n';
    }
    if (!out) throw std::runtime_error("cannot write unlocks.csv");
  }
  // The chart: characters unlocked (line, left scale) over the coins earned each day by source
  // (stacked bars, right scale).
  const int w = 1000, h = 600, left = 70, right = 90, top = 100, bottom = 60;
  ChartCanvas c({w, h});
  if (!c.ready()) throw std::runtime_error("cannot draw economy.png");
  const Color ink{0.1f, 0.1f, 0.1f, 1};
  // One colour per coin source, in the order of kSourceNames.
  const Color colours[] = {{0.85f, 0.33f, 0.10f, 0.85f},
                           {0.47f, 0.25f, 0.65f, 0.85f},
                           {0.10f, 0.55f, 0.35f, 0.85f},
                           {0.95f, 0.70f, 0.10f, 0.85f},
                           {0.20f, 0.45f, 0.80f, 0.85f}};
  // The plot area is 840 by 440 pixels.
  const float pw = static_cast<float>(w - left - right), ph = static_cast<float>(h - top - bottom);
  // Starting at 1 avoids dividing by zero when no day earned anything.
  int maxEarned = 1;
  for (const auto& d : run.days) maxEarned = std::max(maxEarned, Player::Total(d));
  const int n = static_cast<int>(run.days.size());
  const float bw = pw / std::max(n, 1);
  c.Text(left, 24,
         fmt::format("A player's {} days: {} fights a day, {:.0f}% won, {} adverts a day", o.days,
                     o.fightsPerDay, o.winRate * 100, o.advertsPerDay),
         15, ink);
  for (int k = 0; k <= 4; ++k) {
    // y grows downwards, so k = 0 lies on the bottom axis at 540 and k = 4 at the top, 100. The
    // labels use integer division: a roster of 54 reads 0, 13, 27, 40, 54.
    const float y = top + ph * (1 - k / 4.0f);
    c.Text(left - 6, y, std::to_string(run.rosterSize * k / 4), 12, ink, true);
    c.Text(left + pw + 6, y, std::to_string(maxEarned * k / 4), 12, ink);
    c.Line({static_cast<float>(left), y}, {left + pw, y}, 1, {0, 0, 0, 0.12f});
  }
  for (int i = 0; i < n; ++i) {
    // Bars stack upwards from the bottom axis, each source starting where the previous one ended.
    float y = top + ph;
    for (int s = 0; s < static_cast<int>(CoinSource::Count); ++s) {
      const float bh = ph * run.days[static_cast<size_t>(i)].earned[static_cast<size_t>(s)] / maxEarned;
      c.Fill({left + i * bw + bw * 0.1f, y - bh, bw * 0.8f, bh}, colours[s]);
      y -= bh;
    }
  }
  c.Line({static_cast<float>(left), top + ph}, {left + pw, top + ph}, 1.5f, ink);
  c.Line({static_cast<float>(left), static_cast<float>(top)}, {static_cast<float>(left), top + ph}, 1.5f,
         ink);
  c.Line({left + pw, static_cast<float>(top)}, {left + pw, top + ph}, 1.5f, ink);
  // Thins out the day labels: 30 days give a step of 2, and the lower bound of 1 keeps the loop
  // advancing for runs under 12 days.
  for (int i = 0; i < n; i += std::max(1, n / 12))
    c.Text(left + i * bw + bw / 2 - 6, top + ph + 14, std::to_string(i + 1), 12, ink);
  c.Text(left + pw / 2 - 14, top + ph + 36, "day", 13, ink);
  c.Text(8, top - 14, "characters unlocked", 12, ink);
  c.Text(w - 8, top - 14, "coins earned that day", 12, ink, true);
  // The line starts at the left axis with the characters owned on day 0.
  Vector2 prev{static_cast<float>(left),
               top + ph * (1 - static_cast<float>(std::count_if(run.unlockDay.begin(), run.unlockDay.end(),
                                                                [](int d) { return d == 0; })) /
                                   run.rosterSize)};
  for (int i = 0; i < n; ++i) {
    // Each point sits at the right edge of its day's band, because the count is taken at the end
    // of the day.
    const Vector2 p{
        left + (i + 1) * bw,
        top + ph * (1 - static_cast<float>(run.days[static_cast<size_t>(i)].unlocked) / run.rosterSize)};
    c.Line(prev, p, 3, ink);
    prev = p;
  }
  float lx = static_cast<float>(left + 10);
  for (int s = 0; s < static_cast<int>(CoinSource::Count); ++s) {
    c.Fill({lx, 52.0f, 12, 12}, colours[s]);
    c.Text(lx + 16, 58.0f, kSourceNames[s], 12, ink);
    lx += 90;
  }
  c.Line({lx, 58.0f}, {lx + 20, 58.0f}, 3, ink);
  c.Text(lx + 26, 58.0f, "characters unlocked", 12, ink);
  // The drawing calls above are only queued; saving renders them and writes the picture.
  if (!c.Save(dir / "economy.png")) throw std::runtime_error("cannot write economy.png");
}

}  // namespace vorlix
