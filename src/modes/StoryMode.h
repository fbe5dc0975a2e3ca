#pragma once
// The story screen: a horizontal ladder of levels, each an opponent to beat in order. Selecting a
// level puts the opponent's model on the stand, plays its voice and types out its intro line; the
// fight button starts the level's fight. Every fifth level carries a reward (coins, or at every
// tenth level the opponent as a playable character), handed out in a popup once the level is won.
// Levels already won can be fought again; only the levels beyond the next one are locked.
#include <string>
#include <string_view>
#include <vector>

#include "data/CharacterType.h"
#include "platform/core/Component.h"

namespace vorlix {

class Animator;
class Engine;
class GameObject;
class StickSkeleton;
class StoryMode;
class TextCount;
class UIImage;
class UIRect;
class UIText;

/// One level's button on the ladder.
class ButtonLevel : public Component {
 public:
  int levelIndex = 1;  ///< 1 for the first level; button k of the ladder has k + 1
  CHARACTER_TYPE heroType = GOKU0;
  int difficultyLevel = 1;
  int coinBase = 0;
  // The pictures, sprite names: a locked level, a level won, a boss level (locked or next), the next level.
  std::string lockSpr;
  std::string normalSpr;
  std::string bossSpr;
  std::string activeSpr;
  UIImage* levelImg = nullptr;     ///< where the picture is shown
  std::string textDes;             ///< the intro line; a backslash followed by n breaks the line
  GameObject* selected = nullptr;  ///< the selection frame
  bool isLock = false;             ///< set by Init: the level is beyond the next one
  bool isBoss = false;
  UIImage* imageHeroReward = nullptr;   ///< the reward character's picture (levels 10, 20, ...)
  UIText* textCoinReward = nullptr;     ///< the coin reward (levels 5, 15, ...)
  GameObject* claimedReward = nullptr;  ///< shown once the reward has been taken
  GameObject* wonMark = nullptr;        ///< shown on a level already won
  /// The picture's size, canvas units; a boss's picture shows at `bossSize`.
  float pictureSize = 0;
  float bossSize = 0;

  /// Shows the level as the player's progress `currentLevel` (the highest level won) has it: the
  /// next level is selected through the screen, the ones beyond it are locked; a reward level shows
  /// its reward and whether it was taken.
  void Init(int currentLevel);
  /// Hides the selection frame.
  void Deselect();
  /// The button's handler: selects the level, shows its frame and plays "button".
  void OnLevelClick();

 private:
  void ShowPicture(const std::string& sprite, bool native);
};

class StoryMode : public Component {
 public:
  /// The pictures of a locked level and of a boss level in the sprite atlas.
  static constexpr std::string_view kLockSprite = "story_lock";
  static constexpr std::string_view kBossSprite = "story_boss";
  /// What a locked level's opponent says.
  static constexpr std::string_view kLockedLine = "打我太早了！\n\n你得先和我的朋友们打一架。";
  /// The reward popup's transition, seconds.
  static constexpr float kPopupSeconds = 0.25f;
  /// From the intro panel's entrance to the first letter of the line, seconds.
  static constexpr float kIntroDelay = 0.6f;
  /// The share of the remaining scroll covered per second of game time.
  static constexpr float kScrollRate = 5;

  /// The screen of `engine` while its scene lives, else nullptr.
  static StoryMode* instance(const Engine& engine);

  Animator* anim = nullptr;           ///< the intro panel; plays "intro"
  StickSkeleton* skeleton = nullptr;  ///< the opponent's preview model
  Animator* stand = nullptr;          ///< the model's stand; its "Change" flashes as the opponent changes
  GameObject* btFight = nullptr;
  ButtonLevel* currentButton = nullptr;  ///< the selected level
  ButtonLevel* playButton = nullptr;     ///< the next level to play, once selected
  std::vector<ButtonLevel*> listLevel;   ///< the ladder in level order
  TextCount* textCount = nullptr;        ///< the intro line's letter-by-letter label
  UIRect* content = nullptr;             ///< the scrolling ladder
  int currentLevel = 0;                  ///< the highest level won
  bool isMove = false;                   ///< the ladder glides toward the selected level
  float range = 0;                       ///< what is left of the glide, canvas units
  GameObject* popupGetReward = nullptr;
  GameObject* contentPopupGetReward = nullptr;
  GameObject* rewardHero = nullptr;
  GameObject* rewardCoin = nullptr;
  UIImage* imageReward = nullptr;
  std::vector<std::string> listImageReward;  ///< element 0 for level 10, 1 for 20, ...
  std::vector<int> listCoinReward;           ///< element 0 for level 5, 1 for 15, ...
  UIText* textTiltleReward = nullptr;
  UIText* textCoinReward = nullptr;
  int currentLevelReward = 0;  ///< the reward level the popup shows
  RoutineHandle crHeroIntro;   ///< the intro line's sequence
  // The intro panel's header and the popup's character name.
  UIText* textName = nullptr;
  UIText* textLevel = nullptr;
  UIText* textHeroReward = nullptr;
  /// Where a selected level comes to rest: this box's middle (the ladder's when unset).
  UIRect* viewport = nullptr;

  /// Set-up: the screen becomes the instance, time runs at normal speed, the ladder shows the
  /// stored progress with the next level selected (the last level once all are won), the menu
  /// music plays, and a due reward opens.
  void Start() override;
  /// The ladder's glide.
  void Update() override;
  void OnDestroy() override;

  /// Selects `button`: the model, the voice and the intro line (a locked level's opponent sends
  /// the player back to the next level); the ladder glides it to the middle.
  void OnButtonClick(ButtonLevel& button);
  /// Fights the selected level; on a locked level it selects the next level instead. Ignored
  /// while the reward popup is up.
  void OnFightClick();
  /// Back to the menu. Ignored while the reward popup is up.
  void OnHomeClick();
  /// The reward popup's close button: the level's mark refreshes and the popup closes.
  void ClosePopupReward();
  /// Hides the popup and shows the next due reward, if any.
  void HidePopupReward();
  /// Shows the lowest reward level won whose reward has not been handed out.
  void CheckReward();
  /// Hands out the reward of `levelReward` (its flag is set first) and shows it in the popup.
  void ShowPopupReward(int levelReward);

  /// Whether the reward popup is up.
  bool IsPopupShown() const;
  /// The value of the reward flag of `level`.
  static bool IsRewardClaimed(Engine& engine, int level);

 private:
  Routine HeroIntro(std::string line);
  float RestX() const;
};

}  // namespace vorlix
