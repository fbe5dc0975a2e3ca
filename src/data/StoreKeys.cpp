/*
 * Answers which value type belongs to a store key, from tables fixed at compile time. KeyType
 * first compares the key with the exact names, then tries each prefix family, with Fits checking
 * what follows the prefix, and gives Unknown when neither matches. KeyTypeName turns the answer
 * into a word. Nothing here opens the store or holds changing state, so the order of calls does
 * not matter.
 */
#include "data/StoreKeys.h"

#include <algorithm>
#include <array>
#include <utility>

namespace vorlix {
namespace {

using Key = std::pair<std::string_view, StoreKeyType>;
constexpr StoreKeyType kInt = StoreKeyType::Int;
constexpr StoreKeyType kText = StoreKeyType::String;

// Keys are compared letter for letter, so odd spellings such as CountUnlockCharaterS must stay: a
// respelt row would leave the stored key Unknown. Each row is written as Key{...} because the
// array's element type and length are deduced from the rows.
constexpr std::array kExactKeys = {
    // Progress and selection.
    Key{"CurrentVang", kInt},
    Key{"CurrentHero", kInt},
    Key{"CurrentPet", kInt},
    Key{"currentLevel", kInt},
    Key{"first_open", kInt},
    Key{"first_fight_done", kInt},
    Key{"count_victory", kInt},
    Key{"is_rate", kInt},
    Key{"CountBattle", kInt},
    Key{"quick_bt", kInt},
    // First-time flags ("value_open_menu" is only an analytics value, never stored).
    Key{"value_open_slotmachine", kInt},
    Key{"value_open_ranking", kInt},
    Key{"value_open_shop", kInt},
    Key{"value_open_freecoin", kInt},
    Key{"value_open_quest", kInt},
    Key{"value_open_archievement", kInt},
    Key{"value_open_hero", kInt},
    Key{"value_open_pet", kInt},
    Key{"value_change_hero", kInt},
    Key{"value_change_pet", kInt},
    Key{"value_open_tournament", kInt},
    Key{"value_open_versus", kInt},
    Key{"value_open_story", kInt},
    Key{"value_open_online", kInt},
    Key{"value_play_tournament", kInt},
    Key{"value_play_versus", kInt},
    Key{"value_play_story", kInt},
    Key{"value_play_online", kInt},
    // Seven-day login.
    Key{"count_login", kInt},
    Key{"last_day_play", kText},
    Key{"login_7_claimed", kInt},
    Key{"dailyquest_last_day_play", kText},
    // Daily-quest counters.
    Key{"CountCompleteDailyQuest", kInt},
    Key{"CountBattleOnlineMode", kInt},
    Key{"CountBattleStoryMode", kInt},
    Key{"CountBattleVersusMode", kInt},
    Key{"CountBattleTournamentMode", kInt},
    Key{"CountWinOnlineMode", kInt},
    Key{"CountFirstUpgrade", kInt},
    Key{"CountFirstRewardAds", kInt},
    Key{"CountUseCoin", kInt},
    // Achievement counters ("CountSlotMachine" and "count_login" are listed with their screens).
    Key{"CountWinBattle", kInt},
    Key{"CountUnlockCharacter", kInt},
    Key{"CountUnlockCharaterS", kInt},
    Key{"CountWinTournament", kInt},
    Key{"CountWinStory", kInt},
    // Slot machine and free coins.
    Key{"FirstSlotMachine", kInt},
    Key{"CountSlotMachine", kInt},
    Key{"ShowRateSlotMachine", kInt},
    Key{"Reward30SlotMachine", kInt},
    Key{"DateTimeSpin", kText},
    Key{"CountFreeCoin", kInt},
    // Adverts, social account, leaderboard.
    Key{"CountClickAds", kInt},
    Key{"CountRewardAdsSuccess", kInt},
    Key{"auto_login", kInt},
    Key{"fb_name", kText},
    Key{"fb_userID", kText},
    Key{"country_code", kText},
    Key{"HighScore", StoreKeyType::Float},
    // Records kept as JSON text, remote configuration, settings, notifications.
    Key{"data_tournamentmode", kText},
    Key{"data_tracking", kText},
    Key{"data_tournamentmode_damaged", kText},  // an unreadable record, set aside
    Key{"data_tracking_damaged", kText},
    Key{"ios", kInt},
    Key{"remote_force_ads", kInt},
    Key{"remove_ads_count", kInt},
    Key{"moregame", kInt},
    Key{"sound", kInt},
    Key{"music", kInt},
    Key{"screen_shake", kInt},
    Key{"notification_data", kText},
};

enum class Suffix { Name, Number };
struct Family {
  std::string_view prefix;
  Suffix suffix;
};

// Every family holds integers. Names are enumeration names of characters and pets.
constexpr std::array kFamilies = {
    Family{"UnlockHero_", Suffix::Name},
    Family{"AdsCount_", Suffix::Name},
    Family{"UnlockPet_", Suffix::Name},
    Family{"AdsCountPet_", Suffix::Name},
    Family{"rank_", Suffix::Name},
    Family{"REWARD_STORY_LEVEL", Suffix::Number},
    Family{"SaveClaimQuest", Suffix::Number},
    Family{"SaveClaimDailyQuest", Suffix::Number},
};

// Plain comparisons keep the test to ASCII whatever the locale, and accept negative char values,
// which std::isdigit does not.
bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}
bool IsNameChar(char c) {
  return IsDigit(c) || c == '_' || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// The rest must not be empty: all_of is true for an empty range, so a bare "rank_" would otherwise
// pass. A name is checked only for its characters, not against the enumerations, so "rank_Nobody"
// fits too.
bool Fits(std::string_view rest, Suffix suffix) {
  if (rest.empty()) return false;
  if (suffix == Suffix::Number) return std::all_of(rest.begin(), rest.end(), IsDigit);
  return std::all_of(rest.begin(), rest.end(), IsNameChar);
}

}  // namespace

StoreKeyType KeyType(std::string_view key) {
  for (const auto& [name, type] : kExactKeys)
    if (name == key) return type;
  // "REWARD_STORY_LEVEL12" leaves "12" and is an int, while "REWARD_STORY_LEVEL1a" is Unknown. No
  // prefix in the table begins another ("AdsCountPet_" does not start with "AdsCount_"), so the
  // order of the families does not change the answer.
  for (const auto& family : kFamilies)
    if (key.starts_with(family.prefix) && Fits(key.substr(family.prefix.size()), family.suffix)) return kInt;
  return StoreKeyType::Unknown;
}

std::string_view KeyTypeName(StoreKeyType type) {
  // There is no default case: Unknown and values outside the enumeration both reach the last
  // return.
  switch (type) {
    case StoreKeyType::Int:
      return "int";
    case StoreKeyType::Float:
      return "float";
    case StoreKeyType::String:
      return "text";
    case StoreKeyType::Unknown:
      break;
  }
  return "unknown";
}

}  // namespace vorlix
