/*
 * Turns the story content file into a checked StoryLadder. Load reads the level rows through
 * ReadLevel, then the coin and picture lists, and last compares the lists with the levels, which
 * is why that pass needs all three filled. A failed check is reported on the content node it
 * concerns and ends the load, so a caller gets a complete ladder or none.
 */
#include "modes/StoryLadder.h"

#include "platform/core/ContentReader.h"

namespace vorlix {
namespace {

StoryLevel ReadLevel(const ContentNode& row, int expectedIndex) {
  row.AllowOnly({"levelIndex", "heroType", "difficultyLevel", "coinBase", "isBoss", "textDes"});
  StoryLevel level;
  level.levelIndex = row.Int("levelIndex");
  // The number must match the row's place, so gaps, duplicates and swapped rows are all refused:
  // the fifth row has to say 5.
  if (level.levelIndex != expectedIndex)
    row.FailAt("levelIndex", "expected " + std::to_string(expectedIndex) +
                                 " (the levels are numbered 1, 2, ... in order), not " +
                                 std::to_string(level.levelIndex));
  const std::string hero = row.String("heroType");
  const auto type = CharacterFromName(hero);
  // MAX is refused like an unknown name. The dereference below relies on FailAt not returning.
  if (!type || *type == MAX) row.FailAt("heroType", "unknown character \"" + hero + "\"");
  level.heroType = *type;
  level.difficultyLevel = row.IntIn("difficultyLevel", 0, 10);
  level.coinBase = row.IntIn("coinBase", 0, 1'000'000);
  level.isBoss = row.Bool("isBoss");
  level.textDes = row.String("textDes");
  if (level.textDes.empty()) row.FailAt("textDes", "the intro line is empty");
  return level;
}

}  // namespace

StoryLadder StoryLadder::Load(const std::filesystem::path& file) {
  const ContentNode root = ContentNode::Load(file);
  root.AllowOnly({"listLevel", "listCoinReward", "listImageReward"});
  StoryLadder ladder;

  const ContentNode levels = root.Child("listLevel");
  if (!levels.IsArray()) levels.Fail("expected an array");
  // Checked before the rows are read; the upper bound is the same constant IsRewardLevel stops at.
  if (levels.Size() == 0 || levels.Size() > static_cast<std::size_t>(kMaxLevels))
    levels.Fail("expected 1 to " + std::to_string(kMaxLevels) + " levels, not " +
                std::to_string(levels.Size()));
  for (std::size_t i = 0; i < levels.Size(); ++i)
    ladder.listLevel.push_back(ReadLevel(levels.At(i), static_cast<int>(i) + 1));

  const ContentNode coins = root.Child("listCoinReward");
  if (!coins.IsArray()) coins.Fail("expected an array");
  // Only the amounts are checked here. Whether there are enough of them depends on the levels, so
  // that waits for the last loop.
  for (std::size_t i = 0; i < coins.Size(); ++i) {
    const int amount = coins.At(i).AsInt();
    if (amount <= 0) coins.At(i).Fail("a coin reward must be above 0, not " + std::to_string(amount));
    ladder.listCoinReward.push_back(amount);
  }
  const ContentNode images = root.Child("listImageReward");
  if (!images.IsArray()) images.Fail("expected an array");
  for (std::size_t i = 0; i < images.Size(); ++i) ladder.listImageReward.push_back(images.At(i).AsString());

  // Every reward level has its entry, and a character's picture shows that character.
  for (const StoryLevel& level : ladder.listLevel) {
    const int l = level.levelIndex;
    if (!IsRewardLevel(l)) continue;
    if (l % 10 != 0) {
      // Integer division picks the element: level 25 gives 2, so the list needs at least three
      // entries. Surplus entries pass.
      if (static_cast<std::size_t>(l / 10) >= ladder.listCoinReward.size())
        coins.Fail("no coin reward for level " + std::to_string(l) + " (element " + std::to_string(l / 10) +
                   ")");
      continue;
    }
    // Level 30 gives element 2. A full ladder of 40 levels needs four pictures and four coin
    // amounts.
    const auto at = static_cast<std::size_t>(l / 10 - 1);
    if (at >= ladder.listImageReward.size())
      images.Fail("no picture for the character reward of level " + std::to_string(l) + " (element " +
                  std::to_string(at) + ")");
    const std::string opponent(CharacterName(level.heroType));
    if (ladder.listImageReward[at] != opponent)
      images.At(at).Fail("\"" + ladder.listImageReward[at] + "\" is not the avatar of level " +
                         std::to_string(l) + "'s opponent \"" + opponent + "\"");
  }
  return ladder;
}

}  // namespace vorlix
