#include "data/GameParameter.h"

namespace vorlix {

// Constant-initialised: ready before any other code of the game runs, and never changed.
constinit const std::array<std::string_view, 12> GameParameter::ACHIEVEMENT = {
    "CountWinBattle",       "CountWinBattle",        // fights won in any mode
    "CountUnlockCharacter", "CountUnlockCharacter",  // characters unlocked
    "CountUnlockCharaterS", "CountUnlockCharaterS",  // rare characters unlocked, top-rank upgrades
    "CountWinTournament",   "CountWinTournament",    // tournaments won
    "CountWinStory",        "CountWinStory",         // holds the story level reached
    "CountSlotMachine",                              // spins
    "count_login",                                   // days of the seven-day login
};

constinit const std::array<std::string_view, 10> GameParameter::DAILYQUEST = {
    "CountCompleteDailyQuest",    // 0
    "CountBattleOnlineMode",      // 1
    "CountBattleOnlineMode",      // 2
    "CountBattleStoryMode",       // 3
    "CountBattleVersusMode",      // 4
    "CountBattleTournamentMode",  // 5
    "CountWinOnlineMode",         // 6
    "CountFirstUpgrade",          // 7
    "CountFirstRewardAds",        // 8
    "CountUseCoin",               // 9
};

}  // namespace vorlix
