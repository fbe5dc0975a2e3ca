#pragma once
// The story ladder as authored (content/story.json): one row per level in level order, and the two
// reward lists. Every fifth level carries a reward: the odd multiples of 5 coins from
// `listCoinReward` (5 -> element 0, 15 -> 1, ...), the multiples of 10 the level's opponent as a
// playable character, pictured by `listImageReward` (10 -> element 0, 20 -> 1, ...).
#include <filesystem>
#include <string>
#include <vector>

#include "data/CharacterType.h"

namespace vorlix {

/// One level of the ladder.
struct StoryLevel {
  int levelIndex = 1;  ///< 1 for the first level
  CHARACTER_TYPE heroType = GOKU0;
  int difficultyLevel = 1;  ///< the opponent's strength, 0 to 10
  int coinBase = 0;         ///< the fixed part of the victory payout
  bool isBoss = false;
  std::string textDes;  ///< the opponent's intro line; a backslash followed by n breaks the line
};

struct StoryLadder {
  /// The ladder holds at most this many levels: rewards are handed out up to level 40.
  static constexpr int kMaxLevels = 40;

  std::vector<StoryLevel> listLevel;
  std::vector<int> listCoinReward;
  std::vector<std::string> listImageReward;  ///< sprite names: the reward characters' avatars

  /// Reads and checks the ladder at `file`: 1 to 40 levels numbered 1, 2, ... in order, each a
  /// real character with a difficulty of 0 to 10, a coin base of at least 0 and an intro line, and
  /// a reward entry for every fifth level; a character reward's picture must be the avatar of that
  /// level's opponent. Throws ContentError naming the file, the path inside it and what was wrong.
  static StoryLadder Load(const std::filesystem::path& file);
};

/// Whether `level` carries a reward (5, 10, ..., 40).
constexpr bool IsRewardLevel(int level) {
  return level > 0 && level <= StoryLadder::kMaxLevels && level % 5 == 0;
}

}  // namespace vorlix
