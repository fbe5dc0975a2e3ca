/*
 * Drives the story ladder: choosing a level, starting its fight and handing out rewards. Start
 * reads the stored progress and has each ButtonLevel set itself up; the button of the next level
 * calls back into OnButtonClick, the common path for selection, which sets the preview, the intro
 * routine and the glide that Update carries out. OnFightClick copies the selected level into
 * MatchParameters before loading the next scene. Rewards run in a loop, from CheckReward to the
 * popup and, once that is hidden, back to CheckReward until none is due.
 */
#include "modes/StoryMode.h"

#include <cmath>
#include <string>

#include "data/GameParameter.h"
#include "data/HeroData.h"
#include "data/Manager.h"
#include "data/Progress.h"
#include "data/Strings.h"
#include "data/TextFormat.h"
#include "fight/FightServices.h"
#include "fight/MatchParameters.h"
#include "modes/StoryLadder.h"
#include "modes/TextCount.h"
#include "platform/anim/Animator.h"
#include "platform/anim/StickSkeleton.h"
#include "platform/core/Engine.h"
#include "platform/render/AnimationPopup.h"
#include "platform/render/UIImage.h"
#include "platform/render/UIRect.h"
#include "platform/render/UIText.h"
#include "platform/store/SettingsStore.h"
#include "services/SingleInstance.h"

namespace vorlix {

namespace {

std::string RewardKey(int level) {
  return std::string(GameParameter::REWARD_STORY_LEVEL) + std::to_string(level);
}

void Show(GameObject* o, bool on) {
  if (o) o->SetActive(on);
}

/// The coin reward of the odd multiple of 5 `level`, or 0 when the list has none.
int CoinReward(const std::vector<int>& list, int level) {
  // Integer division maps 5 to element 0, 15 to 1 and 35 to 3.
  const auto at = static_cast<std::size_t>(level / 10);
  return at < list.size() ? list[at] : 0;
}

/// The picture of the character reward of the multiple of 10 `level`, or nothing.
std::string ImageReward(const std::vector<std::string>& list, int level) {
  // Level 10 gives element 0 and 40 gives 3. Below 10 the result is -1, which becomes a huge
  // unsigned index, fails the size test and yields an empty name.
  const auto at = static_cast<std::size_t>(level / 10 - 1);
  return at < list.size() ? list[at] : std::string();
}

/// The part of an authored level line in `language`: the lines are written "English\\nChinese".
std::string LineInLanguage(const std::string& line, Language language) {
  // Searches for the two characters backslash and n, not a line break. The first pair separates
  // the languages; later pairs stay in the Chinese part for WithLineBreaks to convert.
  const std::size_t at = line.find("\\n");
  if (at == std::string::npos) return line;
  return language == Language::Chinese ? line.substr(at + 2) : line.substr(0, at);
}

/// `line` with every backslash-n pair turned into a line break.
std::string WithLineBreaks(std::string line) {
  for (std::size_t at = line.find("\\n"); at != std::string::npos; at = line.find("\\n", at + 1))
    line.replace(at, 2, "\n");
  return line;
}

}  // namespace

// ---- a level's button ----

void ButtonLevel::ShowPicture(const std::string& sprite, bool native) {
  if (!levelImg) return;
  levelImg->sprite = sprite;
  // A boss picture without a bossSize falls back to pictureSize, and a size of 0 leaves the box as
  // it was laid out.
  const float size = native && bossSize > 0 ? bossSize : pictureSize;
  if (size > 0)
    if (UIRect* box = levelImg->gameObject().GetComponent<UIRect>()) box->sizeDelta = {size, size};
}

void ButtonLevel::Init(int currentLevel) {
  StoryMode* screen = StoryMode::instance(engine());
  // With currentLevel 3, level 4 is next and gets selected, 5 and up are locked, and 1 to 3 show
  // as won.
  if (levelIndex == currentLevel + 1) {
    ShowPicture(isBoss ? bossSpr : activeSpr, isBoss);
    if (screen) screen->OnButtonClick(*this);
    Show(selected, true);
    isLock = false;
  } else if (levelIndex > currentLevel + 1) {
    ShowPicture(isBoss ? bossSpr : lockSpr, isBoss);
    isLock = true;
  } else {
    ShowPicture(normalSpr, false);
    isLock = false;
  }
  Show(wonMark, levelIndex <= currentLevel);

  if (!IsRewardLevel(levelIndex) || !screen) return;
  if (levelIndex % 10 != 0) {
    if (textCoinReward)
      textCoinReward->SetText("+" + std::to_string(CoinReward(screen->listCoinReward, levelIndex)));
  } else if (imageHeroReward) {
    imageHeroReward->sprite = ImageReward(screen->listImageReward, levelIndex);
  }
  Show(claimedReward, StoryMode::IsRewardClaimed(engine(), levelIndex));
}

void ButtonLevel::Deselect() {
  Show(selected, false);
}

void ButtonLevel::OnLevelClick() {
  if (StoryMode* screen = StoryMode::instance(engine())) screen->OnButtonClick(*this);
  Show(selected, true);
  PlaySound(engine(), "button");
}

// ---- the screen ----

StoryMode* StoryMode::instance(const Engine& engine) {
  return CurrentInstance<StoryMode>(engine);
}

bool StoryMode::IsRewardClaimed(Engine& engine, int level) {
  return Progress::Of(engine).IsClaimed(RewardKey(level));
}

void StoryMode::Start() {
  Engine& e = engine();
  // The buttons' Init finds the screen through this instance, and OnButtonClick compares levels
  // with currentLevel, so both must be set before the loop below.
  ClaimInstance(e, this);
  SetTimeScale(e, 1);
  currentLevel = Progress::Of(e).StoryLevel();
  for (ButtonLevel* button : listLevel) button->Init(currentLevel);
  // With the whole ladder won there is no next level: the last one stands ready for a replay.
  if (!currentButton && !listLevel.empty()) {
    OnButtonClick(*listLevel.back());
    if (listLevel.back()->selected) listLevel.back()->selected->SetActive(true);
  }
  PlayMusic(e, "menu");
  CheckReward();
}

void StoryMode::OnDestroy() {
  ReleaseInstance(engine(), this);
}

float StoryMode::RestX() const {
  const UIRect* box = viewport;
  // Without a viewport the box of the ladder's parent is used; with neither, the resting point is
  // x = 0.
  if (!box && content && content->transform().parent())
    box = content->transform().parent()->gameObject().GetComponent<UIRect>();
  return box ? box->CanvasBounds().center().x : 0.f;
}

void StoryMode::Update() {
  if (!isMove || !content) return;
  // The share is capped, so a long frame ends the glide rather than overshooting it.
  const float next = Lerp(range, 0.f, Clamp01(kScrollRate * time().deltaTime));
  Vector3 at = content->transform().position();
  // Moves the ladder by the part just covered: with 100 units left and a frame of 0.016 seconds
  // the share is 0.08, so it shifts 8 to the left and 92 remain.
  at.x -= range - next;
  content->transform().SetPosition(at);
  range = next;
  if (std::fabs(range) < 0.05f) isMove = false;
}

void StoryMode::OnButtonClick(ButtonLevel& button) {
  Engine& e = engine();
  if (currentButton && currentButton != &button) {
    currentButton->Deselect();
    StopSound(e, CharacterName(currentButton->heroType));
  }
  currentButton = &button;
  if (skeleton) {
    skeleton->SetSkin(HeroData::GetSkinName(button.heroType));
    skeleton->SetToSetupPose();
  }
  if (stand) stand->Play("Change");
  if (textName) textName->SetText(DisplayName(engine(), button.heroType));
  if (textLevel)
    textLevel->SetText(
        Fill(Tr(engine(), "story.level"), {{"level", std::to_string(button.levelIndex)},
                                           {"difficulty", std::to_string(button.difficultyLevel)}}) +
        (button.isBoss ? Tr(engine(), "story.boss") : std::string()));

  std::string line;
  // An earlier intro may still be in its delay and would otherwise type the previous opponent's
  // line over this one.
  StopRoutine(crHeroIntro);
  // A locked level can be selected and previewed, but gets the stock line. The fight button is
  // left as it is, since OnFightClick handles the lock itself.
  if (button.levelIndex > currentLevel + 1) {
    line = Tr(engine(), "story.locked_line");
  } else {
    if (button.levelIndex == currentLevel + 1) playButton = &button;
    Show(btFight, true);
    line = LineInLanguage(button.textDes, CurrentLanguage(engine()));
  }
  crHeroIntro = StartRoutine(HeroIntro(std::move(line)));
  PlaySound(e, CharacterName(button.heroType));

  // Measured from where the button stands now, so a selection made during a glide simply replaces
  // the remaining distance. Positive means the button lies to the right of the resting point.
  range = button.transform().position().x - RestX();
  isMove = true;
}

Routine StoryMode::HeroIntro(std::string line) {
  line = WithLineBreaks(std::move(line));
  if (textCount) textCount->Clear();
  if (anim) anim->Play("intro", -1, 0);
  co_await Wait(kIntroDelay);
  if (textCount) textCount->Init(line);
}

// Stays true through the closing animation, until HidePopupReward runs, so the fight and home
// buttons are ignored for that time too.
bool StoryMode::IsPopupShown() const {
  return popupGetReward && popupGetReward->activeSelf();
}

void StoryMode::OnFightClick() {
  if (IsPopupShown() || !currentButton) return;
  Engine& e = engine();
  if (currentButton->isLock) {
    if (playButton) playButton->OnLevelClick();
    return;
  }
  MatchParameters& p = MatchParameters::Of(e);
  p.heroType = Progress::Of(e).CurrentHero();
  p.enemyType = currentButton->heroType;
  p.difficultyLevel = currentButton->difficultyLevel;
  p.storyLevel = currentButton->levelIndex;
  p.coinBase = currentButton->coinBase;
  p.gameMode = GAME_MODE::STORY_MODE;
  Manager::Instance(e).LoadScene(TypeScene::Loading);
  PlaySound(e, "button");
}

void StoryMode::OnHomeClick() {
  if (IsPopupShown()) return;
  PlaySound(engine(), "button");
  Manager::Instance(engine()).LoadScene(TypeScene::Menu);
}

// Opens one reward at a time, lowest level first. With progress at 12 and nothing claimed, level 5
// shows, then 10 after closing, and 15 is not yet reached.
void StoryMode::CheckReward() {
  currentLevel = Progress::Of(engine()).StoryLevel();
  for (int level = 5; level <= StoryLadder::kMaxLevels; level += 5) {
    if (currentLevel >= level && !IsRewardClaimed(engine(), level)) {
      ShowPopupReward(level);
      return;
    }
  }
}

void StoryMode::ShowPopupReward(int levelReward) {
  Engine& e = engine();
  currentLevelReward = levelReward;
  Show(popupGetReward, true);
  if (textTiltleReward) textTiltleReward->SetText(Tr(e, "story.reward_level") + std::to_string(levelReward));
  if (levelReward % 10 != 0) {
    const int coins = CoinReward(listCoinReward, levelReward);
    Show(rewardHero, false);
    Show(rewardCoin, true);
    if (textCoinReward) textCoinReward->SetText("+" + CoinText(e, coins));
    Progress::Of(e).AddCoins(coins);
    PlaySound(e, "Coin");
  } else {
    Show(rewardHero, true);
    if (imageReward) imageReward->sprite = ImageReward(listImageReward, levelReward);
    Show(rewardCoin, false);
    // The ladder is in level order from 1, so level 10 is element 9.
    const auto at = static_cast<std::size_t>(levelReward - 1);
    if (at < listLevel.size()) {
      Progress::Of(e).UnlockHero(listLevel[at]->heroType);
      if (textHeroReward) textHeroReward->SetText(CharacterName(listLevel[at]->heroType));
    }
  }
  // The reward is given when the popup opens, not when it closes. Without this flag, the
  // CheckReward after closing would find the same level and pay it again.
  Progress::Of(e).SetClaimed(RewardKey(levelReward), true);
  if (contentPopupGetReward)
    AnimationPopup::ShowPopup(*contentPopupGetReward, TypePopup::Scale, kPopupSeconds);
}

void StoryMode::ClosePopupReward() {
  if (IsInvoking("HidePopupReward")) return;  // already closing
  const auto at = static_cast<std::size_t>(currentLevelReward - 1);
  // The claimed flag is set by now, so this shows the reward as taken. The level is already won,
  // so Init does not select it.
  if (at < listLevel.size()) listLevel[at]->Init(currentLevel);
  if (contentPopupGetReward)
    AnimationPopup::HidePopup(*contentPopupGetReward, TypePopup::Scale, kPopupSeconds);
  Invoke("HidePopupReward", kPopupSeconds, [this] { HidePopupReward(); });
}

void StoryMode::HidePopupReward() {
  // Hiding comes first because CheckReward may open the same popup for the next reward; in the
  // other order that one would vanish at once.
  Show(popupGetReward, false);
  CheckReward();
}

}  // namespace vorlix
