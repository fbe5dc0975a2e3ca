#pragma once
// The game's fixed parameters: the names of the stored keys shared by several screens, the
// messages shown to the player, the advert placement names, the two quest counter tables and the
// damage coefficient of the player's fighter.
#include <array>
#include <string_view>

namespace vorlix {

class GameParameter {
 public:
  GameParameter() = delete;

  // Stored keys.
  static constexpr std::string_view FirstOpen = "first_open";
  /// 1 once the very first fight has ended (won or lost): a game closed on its end panel starts at
  /// the menu next time instead of playing that fight again.
  static constexpr std::string_view FirstFightDone = "first_fight_done";
  static constexpr std::string_view KeyStar = "is_rate";
  static constexpr std::string_view CountVictory = "count_victory";
  static constexpr std::string_view LOGIN7DAY_COUNT = "count_login";
  static constexpr std::string_view LOGIN7DAY_LAST_DAY_PLAY = "last_day_play";
  static constexpr std::string_view LOGIN7DAY_CLAIMED = "login_7_claimed";
  static constexpr std::string_view FirstSlotMachine = "FirstSlotMachine";
  static constexpr std::string_view showRateSlotMachine = "ShowRateSlotMachine";
  static constexpr std::string_view CountSlotMachine = "CountSlotMachine";
  static constexpr std::string_view Reward30SlotMachine = "Reward30SlotMachine";
  static constexpr std::string_view CountClickAds = "CountClickAds";
  static constexpr std::string_view CountRewardAdsSuccess = "CountRewardAdsSuccess";
  static constexpr std::string_view CountBattle = "CountBattle";
  static constexpr std::string_view CountFreeCoin = "CountFreeCoin";
  /// Followed by the story level number.
  static constexpr std::string_view REWARD_STORY_LEVEL = "REWARD_STORY_LEVEL";
  static constexpr std::string_view DAILYQUEST_LAST_DAY_PLAY = "dailyquest_last_day_play";

  // First-time flags: stored as 1 the first time a screen or mode is used, and sent as the value
  // of the first-use analytics event ("value_open_menu" is only ever an analytics value).
  static constexpr std::string_view VALUE_OPEN_MENU = "value_open_menu";
  static constexpr std::string_view VALUE_OPEN_SLOTMACHINE = "value_open_slotmachine";
  static constexpr std::string_view VALUE_OPEN_RANKING = "value_open_ranking";
  static constexpr std::string_view VALUE_OPEN_SHOP = "value_open_shop";
  static constexpr std::string_view VALUE_OPEN_FREECOIN = "value_open_freecoin";
  static constexpr std::string_view VALUE_OPEN_QUEST = "value_open_quest";
  static constexpr std::string_view VALUE_OPEN_ARCHIEVEMENT = "value_open_archievement";
  static constexpr std::string_view VALUE_OPEN_HERO = "value_open_hero";
  static constexpr std::string_view VALUE_OPEN_PET = "value_open_pet";
  static constexpr std::string_view VALUE_CHANGE_HERO = "value_change_hero";
  static constexpr std::string_view VALUE_CHANGE_PET = "value_change_pet";
  static constexpr std::string_view VALUE_OPEN_TOURNAMENT = "value_open_tournament";
  static constexpr std::string_view VALUE_OPEN_VERSUS = "value_open_versus";
  static constexpr std::string_view VALUE_OPEN_STORY = "value_open_story";
  static constexpr std::string_view VALUE_OPEN_ONLINE = "value_open_online";
  static constexpr std::string_view VALUE_PLAY_TOURNAMENT = "value_play_tournament";
  static constexpr std::string_view VALUE_PLAY_VERSUS = "value_play_versus";
  static constexpr std::string_view VALUE_PLAY_STORY = "value_play_story";
  static constexpr std::string_view VALUE_PLAY_ONLINE = "value_play_online";

  // Messages shown to the player.
  static constexpr std::string_view NOTI_SUCESSFULLY = "Sucessfully!";
  static constexpr std::string_view NOTI_NETWORK_ERROR = "Network Error!";
  static constexpr std::string_view NOTI_NOT_ENOUGH_COIN = "Not enough orbs!";

  // Rewarded advert placements.
  static constexpr std::string_view REWARDADS_OPEN_FREE_SLOTMACHINE = "ra_open_free_slotmachine";
  static constexpr std::string_view REWARDADS_FREE_COIN_MENU = "ra_free_coin_menu";
  static constexpr std::string_view REWARDADS_X2_COIN_QUEST = "ra_x2_coin_quest";
  /// The achievement doubling shares the quest placement.
  static constexpr std::string_view REWARDADS_X2_COIN_ACHIEVEMENT = "ra_x2_coin_quest";

  /// The analytics user property holding the player's social account id.
  static constexpr std::string_view USER_SOCIAL_ID_PROPERTY = "social_id";

  /// The factor applied to every hit the player's fighter takes.
  static constexpr float coefficientDameEnemy = 0.7f;

  /// The counter key of each achievement quest; pairs of quests share a counter with different targets.
  static const std::array<std::string_view, 12> ACHIEVEMENT;
  /// The counter key of each daily quest, reset every new day.
  static const std::array<std::string_view, 10> DAILYQUEST;
};

}  // namespace vorlix
