// The story screen: the ladder as the player's progress shows it, selecting levels (a locked one
// sends the player back to the next), the rewards of every fifth level handed out once each in a
// popup, and what the fight button writes into the match; and the menu's way in.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "ShellGame.h"
#include "data/Constant.h"
#include "data/HeroData.h"
#include "data/Strings.h"
#include "data/TextFormat.h"
#include "fight/MatchParameters.h"
#include "modes/StoryMode.h"
#include "modes/TextCount.h"
#include "platform/anim/StickSkeleton.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/render/Display.h"
#include "platform/render/UIButton.h"
#include "platform/render/UIImage.h"
#include "platform/render/UIRect.h"
#include "platform/render/UIText.h"

namespace vorlix {
namespace {

using testing::ShellGame;
using testing::TempDir;

/// `line` as the intro label shows it: every backslash-n pair a line break.
std::string Typed(std::string line) {
  for (auto at = line.find("\\n"); at != std::string::npos; at = line.find("\\n", at + 1))
    line.replace(at, 2, "\n");
  return line;
}

/// The Chinese half of an authored level line ("English\\nChinese"), as the screen shows it in Chinese.
std::string Chinese(const std::string& line) {
  const auto at = line.find("\\n");
  EXPECT_NE(at, std::string::npos) << line;
  return Typed(line.substr(at + 2));
}

/// The story screen of a player who has already won some levels.
class StoryScreen {
 public:
  /// Stores `won` as the highest level won and `claimed` reward flags, then opens the screen.
  explicit StoryScreen(int won = 0, std::initializer_list<int> claimed = {}) {
    // The story's own lines are written in Chinese: the screen shows them as written.
    SetLanguage(e(), Language::Chinese);
    if (won > 0) g.store().SetInt("currentLevel", won);
    for (int level : claimed) g.store().SetInt("REWARD_STORY_LEVEL" + std::to_string(level), 1);
    display = Display::InstallHeadless(e());  // the interface is laid out and takes keys
    Open();
  }
  void Open() {
    e().LoadSceneNow("StoryMode");
    g.Frames(2);
    story = StoryMode::instance(e());
    if (!story) ADD_FAILURE() << "no story screen";
  }
  Engine& e() { return g.engine(); }
  ButtonLevel& Level(int n) { return *story->listLevel.at(static_cast<std::size_t>(n - 1)); }
  bool Shown(GameObject* o) { return o && o->activeInHierarchy(); }
  void Click(const std::string& name) {
    GameObject* o = e().Find(name);
    ASSERT_NE(o, nullptr) << name;
    ASSERT_TRUE(o->activeInHierarchy()) << name << " is hidden";
    ASSERT_TRUE(o->GetComponent<UIButton>()->Click()) << name;
    g.Frames(1);
  }
  std::string Line() { return story->textCount->textLabel->text; }
  /// Steps until the intro label shows `line` in full.
  bool UntilLine(const std::string& line) {
    return g.Until([&] { return Line() == line; });
  }
  /// Steps until the popup is up showing `level`'s reward, or down when `level` is 0.
  bool UntilPopup(int level) {
    return g.Until([&] {
      return level == 0 ? !story->IsPopupShown()
                        : story->IsPopupShown() &&
                              story->textTiltleReward->text == "奖励关卡 " + std::to_string(level);
    });
  }
  int Coins() { return Constant::GetCurrentCoin(e()); }
  bool Claimed(int level) { return StoryMode::IsRewardClaimed(e(), level); }

  /// Holds `key` down for a frame, then lets it go (a button's hotkey clicks on the release).
  void Key(const char* key) {
    display->input().PressKey(key);
    g.Frames(1);
    display->input().ReleaseKey(key);
    g.Frames(1);
  }

  TempDir dir;
  ShellGame g{dir.path()};
  std::shared_ptr<Display> display;
  StoryMode* story = nullptr;
};

TEST(StoryMode, AFreshPlayerFacesLevelOneWithEveryOtherLevelLocked) {
  StoryScreen s;
  ASSERT_NE(s.story, nullptr);
  ButtonLevel& first = s.Level(1);
  EXPECT_EQ(s.story->currentButton, &first);
  EXPECT_EQ(s.story->playButton, &first);
  EXPECT_FALSE(first.isLock);
  EXPECT_EQ(first.levelImg->sprite, first.activeSpr);
  EXPECT_EQ(first.activeSpr, CharacterName(first.heroType)) << "the next level shows its opponent";
  EXPECT_TRUE(s.Shown(first.selected));
  EXPECT_TRUE(s.Shown(s.story->btFight));
  EXPECT_EQ(s.story->skeleton->skin()->name, HeroData::GetSkinName(first.heroType));
  EXPECT_EQ(s.g.sound().Count(AudioCall::Kind::Play, CharacterName(first.heroType)), 1)
      << "the opponent's voice";
  EXPECT_EQ(s.g.sound().Music(), "menu");
  for (ButtonLevel* b : s.story->listLevel) {
    if (b == &first) continue;
    SCOPED_TRACE("level " + std::to_string(b->levelIndex));
    EXPECT_TRUE(b->isLock);
    EXPECT_EQ(b->levelImg->sprite, b->isBoss ? StoryMode::kBossSprite : StoryMode::kLockSprite);
    EXPECT_FALSE(s.Shown(b->selected));
    EXPECT_FALSE(s.Shown(b->wonMark));
  }
  // The rewards are shown on their levels, none taken yet.
  EXPECT_EQ(s.Level(5).textCoinReward->text, "+" + std::to_string(s.story->listCoinReward[0]));
  EXPECT_EQ(s.Level(10).imageHeroReward->sprite, s.story->listImageReward[0]);
  EXPECT_FALSE(s.Shown(s.Level(5).claimedReward));
  EXPECT_FALSE(s.story->IsPopupShown());

  EXPECT_TRUE(s.UntilLine(Chinese(first.textDes))) << s.Line();
  // The selected level comes to rest in the middle of the ladder.
  ASSERT_TRUE(s.g.Until([&] { return !s.story->isMove; }));
  const float middle = s.story->viewport->CanvasBounds().center().x;
  EXPECT_NEAR(first.transform().position().x, middle, 1.f);
}

TEST(StoryMode, ALockedLevelSendsThePlayerBackAndFightSelectsTheNextLevelInstead) {
  StoryScreen s(2);
  ASSERT_NE(s.story, nullptr);
  ButtonLevel& next = s.Level(3);
  ButtonLevel& locked = s.Level(5);
  EXPECT_EQ(s.story->currentButton, &next);
  EXPECT_EQ(s.Level(2).levelImg->sprite, s.Level(2).normalSpr);
  EXPECT_TRUE(s.Shown(s.Level(2).wonMark));
  MatchParameters& p = MatchParameters::Of(s.e());
  p.storyLevel = 99;

  s.Click("ButtonLevel_5");
  EXPECT_EQ(s.story->currentButton, &locked);
  EXPECT_TRUE(s.Shown(locked.selected));
  EXPECT_FALSE(s.Shown(next.selected));
  EXPECT_EQ(s.g.sound().Count(AudioCall::Kind::Stop, CharacterName(next.heroType)), 1)
      << "the last voice stops";
  EXPECT_EQ(s.g.sound().Count(AudioCall::Kind::Play, CharacterName(locked.heroType)), 1);
  EXPECT_EQ(s.story->skeleton->skin()->name, HeroData::GetSkinName(locked.heroType));
  EXPECT_TRUE(s.UntilLine(std::string(StoryMode::kLockedLine))) << s.Line();
  // The ladder glides the pressed level, two places along, to the middle.
  ASSERT_TRUE(s.g.Until([&] { return !s.story->isMove; }));
  EXPECT_NEAR(locked.transform().position().x, s.story->viewport->CanvasBounds().center().x, 1.f);
  EXPECT_TRUE(s.Shown(s.story->btFight)) << "the fight button stays up";

  s.Click("btFight");
  s.g.Frames(5);
  EXPECT_EQ(s.g.SceneName(), "StoryMode") << "no fight on a locked level";
  EXPECT_EQ(p.storyLevel, 99);
  EXPECT_EQ(s.story->currentButton, &next);
  EXPECT_TRUE(s.Shown(next.selected));
  EXPECT_FALSE(s.Shown(locked.selected));
  EXPECT_TRUE(s.UntilLine(Chinese(next.textDes))) << s.Line();

  s.Click("btFight");
  EXPECT_TRUE(s.g.UntilScene("Loading", 5));
  EXPECT_EQ(p.storyLevel, 3);
}

TEST(StoryMode, TheFightButtonWritesTheSelectedLevelIntoTheMatch) {
  struct Case {
    int won;
    int clicked;  ///< 0: the level selected on arrival
    int fought;
  };
  for (const Case c : {Case{0, 0, 1}, Case{12, 0, 13}, Case{3, 1, 1}, Case{40, 0, 40}, Case{40, 25, 25}}) {
    SCOPED_TRACE("won " + std::to_string(c.won) + ", clicked " + std::to_string(c.clicked));
    StoryScreen s(c.won, {5, 10, 15, 20, 25, 30, 35, 40});
    ASSERT_NE(s.story, nullptr);
    Constant::UnlockHero(s.e(), Vegeta);
    Constant::SetCurrentHero(s.e(), Vegeta);
    if (c.clicked) s.Click("ButtonLevel_" + std::to_string(c.clicked));
    // The buttons go with the scene: what the level holds is read before the fight loads.
    const ButtonLevel& button = s.Level(c.fought);
    const struct {
      CHARACTER_TYPE heroType;
      int difficultyLevel, coinBase;
    } level{button.heroType, button.difficultyLevel, button.coinBase};
    EXPECT_EQ(s.story->currentButton, &button);
    s.Click("btFight");
    EXPECT_TRUE(s.g.UntilScene("Loading", 5));
    const MatchParameters& p = MatchParameters::Of(s.e());
    EXPECT_EQ(p.gameMode, GAME_MODE::STORY_MODE);
    EXPECT_EQ(p.heroType, Vegeta);
    EXPECT_EQ(p.enemyType, level.heroType);
    EXPECT_EQ(p.difficultyLevel, level.difficultyLevel);
    EXPECT_EQ(p.storyLevel, c.fought);
    EXPECT_EQ(p.coinBase, level.coinBase);
    EXPECT_EQ(Constant::GetCurrentLevel(s.e()), c.won) << "replaying a level keeps the progress";
  }
}

TEST(StoryMode, WinningLevelFivePaysItsCoinsOnceWhenThePopupOpens) {
  StoryScreen s(5);
  ASSERT_NE(s.story, nullptr);
  const int reward = s.story->listCoinReward[0];
  ASSERT_TRUE(s.UntilPopup(5));
  EXPECT_EQ(s.Coins(), reward) << "paid as the popup opens";
  EXPECT_TRUE(s.Claimed(5));
  EXPECT_TRUE(s.Shown(s.story->rewardCoin));
  EXPECT_FALSE(s.Shown(s.story->rewardHero));
  EXPECT_EQ(s.story->textCoinReward->text, "+" + Grouped(reward, ","));
  EXPECT_EQ(s.g.sound().Count(AudioCall::Kind::Play, "Coin"), 1);
  EXPECT_FALSE(s.Shown(s.Level(5).claimedReward)) << "the mark comes with the close";

  s.Click("btnCloseReward");
  ASSERT_TRUE(s.UntilPopup(0));
  EXPECT_TRUE(s.Shown(s.Level(5).claimedReward));
  EXPECT_EQ(s.Coins(), reward);

  s.Open();  // back from the next fight
  s.g.Frames(30);
  EXPECT_FALSE(s.story->IsPopupShown());
  EXPECT_EQ(s.Coins(), reward);
  EXPECT_TRUE(s.Shown(s.Level(5).claimedReward));
}

TEST(StoryMode, TwoDueRewardsComeOneAfterAnotherLowestFirst) {
  StoryScreen s(10);
  ASSERT_NE(s.story, nullptr);
  const CHARACTER_TYPE prize = s.Level(10).heroType;
  ASSERT_FALSE(Constant::IsUnlockHero(s.e(), prize));
  ASSERT_TRUE(s.UntilPopup(5));
  EXPECT_FALSE(s.Claimed(10));
  EXPECT_FALSE(Constant::IsUnlockHero(s.e(), prize));

  // A second press while it closes does not skip the next popup.
  s.Click("btnCloseReward");
  s.Click("btnCloseReward");
  ASSERT_TRUE(s.UntilPopup(10));
  s.g.Frames(30);
  ASSERT_TRUE(s.UntilPopup(10)) << "level 10's popup stays until it is closed";
  EXPECT_TRUE(s.Shown(s.story->rewardHero));
  EXPECT_FALSE(s.Shown(s.story->rewardCoin));
  EXPECT_EQ(s.story->imageReward->sprite, s.story->listImageReward[0]);
  EXPECT_EQ(s.story->textHeroReward->text, CharacterName(prize));
  EXPECT_TRUE(Constant::IsUnlockHero(s.e(), prize)) << "the level's opponent is playable";
  EXPECT_TRUE(s.Shown(s.Level(5).claimedReward));
  EXPECT_FALSE(s.Shown(s.Level(10).claimedReward));

  s.Click("btnCloseReward");
  ASSERT_TRUE(s.UntilPopup(0));
  EXPECT_TRUE(s.Shown(s.Level(10).claimedReward));
  s.g.Frames(30);
  EXPECT_FALSE(s.story->IsPopupShown()) << "nothing else is due";
  EXPECT_EQ(s.Coins(), s.story->listCoinReward[0]);
  EXPECT_EQ(s.g.store().GetInt("CountUnlockCharacter", 0), 1) << "the character came once";

  s.Open();
  s.g.Frames(30);
  EXPECT_FALSE(s.story->IsPopupShown());
  EXPECT_EQ(s.Coins(), s.story->listCoinReward[0]);
}

TEST(StoryMode, OnlyTheRewardsNotYetTakenAreHandedOut) {
  StoryScreen s(27, {5, 10, 20});
  ASSERT_NE(s.story, nullptr);
  ASSERT_TRUE(s.UntilPopup(15));
  s.Click("btnCloseReward");
  ASSERT_TRUE(s.UntilPopup(25));
  s.Click("btnCloseReward");
  ASSERT_TRUE(s.UntilPopup(0));
  EXPECT_EQ(s.Coins(), s.story->listCoinReward[1] + s.story->listCoinReward[2]);
  EXPECT_FALSE(s.Claimed(30)) << "level 30 is not won yet";
}

TEST(StoryMode, UnderTheRewardPopupEnterOnlyClosesItAndEscapeWaits) {
  StoryScreen s(5);
  ASSERT_NE(s.story, nullptr);
  ASSERT_TRUE(s.UntilPopup(5));
  s.Key("Escape");
  ASSERT_EQ(s.g.SceneName(), "StoryMode");
  s.g.Frames(5);
  ASSERT_EQ(s.g.SceneName(), "StoryMode");
  EXPECT_TRUE(s.story->IsPopupShown());
  // Enter is the fight button's key too: it closes the popup and starts nothing.
  s.Key("Return");
  ASSERT_EQ(s.g.SceneName(), "StoryMode");
  ASSERT_TRUE(s.UntilPopup(0));
  s.g.Frames(5);
  EXPECT_EQ(s.g.SceneName(), "StoryMode");
  s.Key("Escape");
  EXPECT_TRUE(s.g.UntilScene("Menu", 5));
}

TEST(StoryMode, TheMenuOpensTheStoryAndReportsTheFirstVisitOnly) {
  TempDir dir;
  ShellGame g{dir.path()};
  g.engine().LoadSceneNow("Menu");
  g.Frames(2);
  for (int visit = 0; visit < 2; ++visit) {
    ASSERT_TRUE(g.engine().Find("btnPlay")->GetComponent<UIButton>()->Click());
    g.Frames(2);
    ASSERT_NE(g.engine().Find("btnVersus"), nullptr) << "versus keeps its button";
    ASSERT_TRUE(g.engine().Find("btnStory")->GetComponent<UIButton>()->Click());
    ASSERT_TRUE(g.UntilScene("StoryMode", 5));
    g.Frames(2);
    ASSERT_TRUE(g.engine().Find("btnHome")->GetComponent<UIButton>()->Click());
    ASSERT_TRUE(g.UntilScene("Menu", 5));
    g.Frames(2);
  }
  EXPECT_EQ(g.store().GetInt("value_open_story", 0), 1);
  EXPECT_EQ(g.LevelUserEvents("value_open_story"), 1);
}

}  // namespace
}  // namespace vorlix
