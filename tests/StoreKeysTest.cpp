// The typing rule of the stored keys: which type the game reads each key with.
#include <gtest/gtest.h>

#include "data/StoreKeys.h"

namespace vorlix {
namespace {

TEST(StoreKeys, EachKeyHasTheTypeTheGameReadsItWith) {
  struct Case {
    std::string_view key;
    StoreKeyType type;
  };
  constexpr StoreKeyType kInt = StoreKeyType::Int, kFloat = StoreKeyType::Float, kText = StoreKeyType::String,
                         kUnknown = StoreKeyType::Unknown;
  const Case cases[] = {
      // Exact keys of each type, including counters shared by achievements and screens.
      {"CurrentVang", kInt},
      {"currentLevel", kInt},
      {"first_open", kInt},
      {"quick_bt", kInt},
      {"CountUnlockCharaterS", kInt},
      {"CountUseCoin", kInt},
      {"count_login", kInt},
      {"CountSlotMachine", kInt},
      {"value_open_archievement", kInt},
      {"value_play_online", kInt},
      {"remove_ads_count", kInt},
      {"music", kInt},
      {"HighScore", kFloat},
      {"last_day_play", kText},
      {"dailyquest_last_day_play", kText},
      {"DateTimeSpin", kText},
      {"fb_name", kText},
      {"fb_userID", kText},
      {"country_code", kText},
      {"data_tournamentmode", kText},
      {"data_tracking", kText},
      {"notification_data", kText},
      // Families: a prefix and a name or a number.
      {"UnlockHero_Vegeta", kInt},
      {"AdsCount_Goku_Blue", kInt},
      {"UnlockPet_Puar", kInt},
      {"AdsCountPet_OoLong", kInt},
      {"rank_GOKU0", kInt},
      {"REWARD_STORY_LEVEL15", kInt},
      {"SaveClaimQuest11", kInt},
      {"SaveClaimDailyQuest0", kInt},
      // Near misses stay unknown, so a typo is never stored under a guessed type.
      {"value_open_menu", kUnknown},  // an analytics value, not a key
      {"currentvang", kUnknown},
      {"CurrentVang ", kUnknown},
      {"", kUnknown},
      {"UnlockHero_", kUnknown},
      {"UnlockHero_Vegeta;1", kUnknown},
      {"REWARD_STORY_LEVEL", kUnknown},
      {"REWARD_STORY_LEVEL1a", kUnknown},
      {"SaveClaimQuestA", kUnknown},
      {"SaveClaimDailyQuest", kUnknown},
      {"HighScore_2", kUnknown},
  };
  for (const auto& c : cases) EXPECT_EQ(KeyType(c.key), c.type) << "key \"" << c.key << "\"";
}

}  // namespace
}  // namespace vorlix
