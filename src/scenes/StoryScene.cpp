/*
 * Builds the story screen from the authored ladder: the opponent's stand in the world, and a
 * canvas with the intro panel, the scrolling row of levels and the reward popup. BuildStoryMode
 * creates the StoryMode component first, because the helpers store pointers to their widgets in
 * its fields. Control later runs the other way: the buttons' listeners hold references to
 * StoryMode or a ButtonLevel and call them on a press. Within the canvas the build order is also
 * the drawing order, so the popup is built last and lies over the rest.
 */
#include "scenes/StoryScene.h"

#include <string>

#include "art/WorldShape.h"
#include "data/CharacterType.h"
#include "data/Strings.h"
#include "modes/StoryLadder.h"
#include "modes/StoryMode.h"
#include "modes/TextCount.h"
#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/render/Canvas.h"
#include "platform/render/UIButton.h"
#include "platform/render/UIImage.h"
#include "platform/render/UIRect.h"
#include "platform/render/UIScrollView.h"
#include "platform/render/UIText.h"
#include "platform/render/UiFocus.h"
#include "scenes/GameContent.h"
#include "scenes/ShellParts.h"
#include "scenes/UiBuild.h"

namespace vorlix {

namespace {

constexpr Color kGold = Rgb(255, 214, 90);
constexpr Color kNight = Rgb(14, 16, 32);
constexpr Color kPale = Rgb(205, 212, 240);
constexpr Color kWon = Rgb(80, 190, 110);

// The ladder: one button every kPitch canvas units, the selected one resting mid-screen.
constexpr float kPitch = 150;
// Diameters of a level's picture. LevelButton derives the socket, the selection ring and the place
// of the won mark from them and also hands both to ButtonLevel, so a change here keeps those in
// step.
constexpr float kPicture = 104;
constexpr float kBossPicture = 128;
// How far a picture's centre lies above the middle of its slot. The track uses the same value, so
// the line runs through the centres of the discs.
constexpr float kDiscY = 4;

/// A round image of `size` at `pos` in `parent`, drawing `sprite` (its shape when unset).
UIImage& Disc(Scene& s, GameObject& parent, const std::string& name, Vector2 pos, float size, Color color) {
  UIRect& r = UiBox(s, name, parent, {0.5f, 0.5f}, pos, {size, size});
  UIImage& img = r.gameObject().AddComponent<UIImage>();
  img.shape = ImageShape::Circle;
  img.color = color;
  // Discs lie over buttons as pictures and marks; as raycast targets they would take the press
  // meant for the button under them.
  img.raycastTarget = false;
  return img;
}

/// A capsule tag of `size` at `pos` with a label.
UIText& Tag(Scene& s, GameObject& parent, const std::string& name, Vector2 pos, Vector2 size, Color back,
            const std::string& text, float textSize, Color ink) {
  UIRect& r = UiBox(s, name, parent, {0.5f, 0.5f}, pos, size);
  UIImage& bg = r.gameObject().AddComponent<UIImage>();
  bg.shape = ImageShape::Capsule;
  bg.color = back;
  bg.raycastTarget = false;
  // Returns the label, not the capsule behind it, so that a caller can change the text later.
  return UiLabel(s, r.gameObject(), text, textSize, ink);
}

/// A tick in a green disc: a level won, a reward taken.
GameObject& Tick(Scene& s, GameObject& parent, const std::string& name, Vector2 pos, float size) {
  UIImage& disc = Disc(s, parent, name, pos, size, kWon);
  disc.outlineColor = {1, 1, 1, 0.9f};
  disc.outlineWidth = 2;
  UiLabel(s, disc.gameObject(), "✓", size * 0.7f);
  return disc.gameObject();
}

/// The reward shown above a reward level: the coins, or the character's face.
void RewardBadge(Scene& s, GameObject& button, ButtonLevel& level) {
  // Multiples of ten show a character's face and the other reward levels a coin tag: level 20 gets
  // the face, level 25 the coins. LevelButton calls this for reward levels only, so no third case
  // is needed here.
  if (level.levelIndex % 10 != 0) {
    level.textCoinReward = &Tag(s, button, "reward", {16, 86}, {118, 34}, Rgb(60, 48, 20), "+0", 24, kGold);
    level.textCoinReward->gameObject().name = "textCoinReward";
    UIImage& coin = Disc(s, button, "coin", {-52, 86}, 30, kGold);
    coin.outlineColor = Rgb(200, 140, 30);
    coin.outlineWidth = 3;
  } else {
    UIImage& ring = Disc(s, button, "reward", {0, 86}, 46, Rgb(60, 48, 20));
    ring.outlineColor = kGold;
    ring.outlineWidth = 3;
    level.imageHeroReward = &Disc(s, ring.gameObject(), "imageHeroReward", {0, 0}, 40, {1, 1, 1, 1});
  }
  // The mark covers the coin, or sits beside the face.
  const bool coins = level.levelIndex % 10 != 0;
  // With coins the tick has exactly the coin's place and size (30 at {-52, 86}) and is created
  // after it, so that it hides the coin.
  level.claimedReward = &Tick(s, button, "claimedReward", coins ? Vector2{-52, 86} : Vector2{36, 80}, 30);
}

// Builds one slot of the ladder and registers it with StoryMode. Its place comes from levelIndex,
// not from the row's position in the list, so the levels must be numbered 1 to `count`; a repeated
// number would stack two buttons. With 5 levels, level 1 stands at (0 - 2) * 150 = -300 from the
// content's middle, level 3 at 0 and level 5 at 300.
ButtonLevel& LevelButton(Scene& s, GameObject& content, StoryMode& story, const StoryLevel& row, int count) {
  const float x = (static_cast<float>(row.levelIndex - 1) - static_cast<float>(count - 1) / 2) * kPitch;
  UIRect& box = UiBox(s, "ButtonLevel_" + std::to_string(row.levelIndex), content, {0.5f, 0.5f}, {x, 0},
                      {kPitch - 12, 200});
  GameObject& o = box.gameObject();
  o.AddComponent<UIImage>().color = {0, 0, 0, 0};  // takes the presses over the whole slot
  auto& button = o.AddComponent<UIButton>();
  ButtonLevel& level = o.AddComponent<ButtonLevel>();
  level.levelIndex = row.levelIndex;
  level.heroType = row.heroType;
  level.difficultyLevel = row.difficultyLevel;
  level.coinBase = row.coinBase;
  level.isBoss = row.isBoss;
  level.textDes = row.textDes;
  level.lockSpr = StoryMode::kLockSprite;
  level.bossSpr = StoryMode::kBossSprite;
  // Both states use the picture named after the character, so the two names must change together
  // if the picture's naming does.
  level.normalSpr = level.activeSpr = std::string(CharacterName(row.heroType));
  level.pictureSize = kPicture;
  level.bossSize = kBossPicture;

  // The parts around the picture are sized from this: 104 + 14 = 118 for a normal level and 128 +
  // 14 = 142 for a boss. The socket is 6 smaller (112 or 136) and the selection ring 6 larger (124
  // or 148), so the ring stays outside the socket.
  const float frame = (row.isBoss ? kBossPicture : kPicture) + 14;
  UIImage& socket = Disc(s, o, "socket", {0, kDiscY}, frame - 6, Rgb(34, 38, 64));
  socket.outlineColor = row.isBoss ? Rgb(235, 80, 80) : Rgb(110, 120, 170);
  socket.outlineWidth = 3;
  level.levelImg = &Disc(s, o, "levelImg", {0, kDiscY}, kPicture, {1, 1, 1, 1});
  // A corner radius of half the side turns the square frame into a ring. It is moved onto the
  // disc's centre afterwards and starts hidden.
  level.selected = &UiFrame(s, "selected", o, {frame + 6, frame + 6}, kGold, 5, (frame + 6) / 2).gameObject();
  level.selected->GetComponent<UIRect>()->anchoredPosition = {0, kDiscY};
  level.selected->SetActive(false);
  // Sits on the lower right of the picture: {45, -41} for a normal level, {57, -53} for a boss.
  level.wonMark = &Tick(s, o, "wonMark", {frame / 2 - 14, kDiscY - frame / 2 + 14}, 30);
  Tag(s, o, "number", {0, -74}, {64, 30}, row.isBoss ? Rgb(170, 50, 60) : Rgb(52, 58, 92),
      std::to_string(row.levelIndex), 22, {1, 1, 1, 1});
  if (IsRewardLevel(row.levelIndex)) RewardBadge(s, o, level);

  // The listener keeps a reference to the component itself, so the component has to live as long
  // as its button does.
  button.onClick.AddListener([&level] { level.OnLevelClick(); });
  story.listLevel.push_back(&level);
  return level;
}

// Builds the strip along the bottom edge: a view as wide as the canvas, a wider content that
// slides sideways in it, the track and one button per ladder row. StoryMode gets both the content
// and the view, which together are what it takes to work out a scroll position.
void Ladder(Scene& s, GameObject& canvas, StoryMode& story, const StoryLadder& ladder) {
  UIRect& view = CreateUiObject(s, "ladder", canvas);
  view.anchorMin = {0, 0};
  view.anchorMax = {1, 0};
  view.pivot = {0.5f, 0};
  view.anchoredPosition = {0, 10};
  view.sizeDelta = {0, 230};
  auto& strip = view.gameObject().AddComponent<UIImage>();
  strip.color = {1, 1, 1, 0.05f};
  auto& scroll = view.gameObject().AddComponent<UIScrollView>();
  scroll.horizontal = true;
  scroll.vertical = false;

  // Half a view of room at each end, so the first and the last level can rest mid-screen too.
  const int count = static_cast<int>(ladder.listLevel.size());
  const float span = static_cast<float>(count - 1) * kPitch;
  UIRect& content = CreateUiObject(s, "content", view.gameObject());
  content.anchorMin = {0, 0};
  content.anchorMax = {1, 1};
  // The left edge is the fixed point, so the extra width all goes to the right. Unscrolled, level
  // 1 is mid-screen, and each further level needs the content 150 units more to the left.
  content.pivot = {0, 0.5f};
  // The anchors already give the content the view's width, so this is only the extra. With 5
  // levels it is 600, which leaves exactly half a view before the first centre and after the last.
  content.sizeDelta = {span, 0};
  scroll.content = &content;
  story.content = &content;
  story.viewport = &view;

  // Reaches from the first level's centre to the last one's. It is created before the buttons so
  // that they are drawn over it.
  UIRect& track = UiBox(s, "track", content.gameObject(), {0.5f, 0.5f}, {0, kDiscY}, {span, 8});
  auto& line = track.gameObject().AddComponent<UIImage>();
  line.shape = ImageShape::Capsule;
  line.color = Rgb(52, 58, 92);
  line.raycastTarget = false;
  for (const StoryLevel& row : ladder.listLevel) LevelButton(s, content.gameObject(), story, row, count);
}

// Builds the panel that introduces the selected opponent. The texts start empty and the fight
// button hidden; StoryMode receives pointers to them and to the animator.
void IntroPanel(Scene& s, GameObject& canvas, StoryMode& story, const GameContent& content) {
  UIRect& box = UiBox(s, "anim", canvas, {1, 0.5f}, {-470, 88}, {740, 380});
  GameObject& panel = box.gameObject();
  auto& bg = panel.AddComponent<UIPanel>();
  bg.cornerRadius = 26;
  bg.color = {0.06f, 0.07f, 0.14f, 0.9f};
  bg.outlineColor = Rgb(120, 170, 255);
  bg.outlineWidth = 3;

  UIRect& name = UiBox(s, "textName", panel, {0, 1}, {36, -50}, {560, 64});
  // With the pivot on the left edge, x = 36 is where the text starts. The 668-unit boxes then end
  // at 704, which leaves the same margin of 36 on the right of the 740-unit panel.
  name.pivot = {0, 0.5f};
  story.textName = &UiLabel(s, name.gameObject(), "", 50, kGold);
  story.textName->alignment = HAlign::Left;
  story.textName->outlineWidth = 3;
  UIRect& level = UiBox(s, "textLevel", panel, {0, 1}, {36, -100}, {668, 36});
  level.pivot = {0, 0.5f};
  story.textLevel = &UiLabel(s, level.gameObject(), "", 26, kPale);
  story.textLevel->alignment = HAlign::Left;
  UIRect& rule = UiBox(s, "rule", panel, {0.5f, 1}, {0, -128}, {668, 3});
  auto& ruleImg = rule.gameObject().AddComponent<UIImage>();
  ruleImg.color = {1, 1, 1, 0.15f};
  ruleImg.raycastTarget = false;

  UIRect& line = UiBox(s, "textCount", panel, {0, 1}, {36, -146}, {668, 126});
  // Pivoted at its top, so the box hangs down from -146 to -272. The fight button's top edge is at
  // -276, so a taller text box would run into it.
  line.pivot = {0, 1};
  UIText& text = line.gameObject().AddComponent<UIText>();
  text.fontSize = 30;
  text.alignment = HAlign::Left;
  text.verticalAlignment = VAlign::Top;
  text.outline = true;
  story.textCount = &line.gameObject().AddComponent<TextCount>();
  story.textCount->textLabel = &text;

  UIButton& fight = UiButton(s, "btFight", panel, {1, 0}, {-176, 62}, {300, 84},
                             Tr(s.engine(), "common.fight"), Rgb(230, 120, 50), "Return", 40);
  fight.onClick.AddListener([&story] { story.OnFightClick(); });
  story.btFight = &fight.gameObject();
  story.btFight->SetActive(false);

  // Added once the panel's children are all in place, and rebound straight away.
  story.anim = &AnimatorWith(panel, content, "story_intro");
  story.anim->Rebind();
}

// Builds the popup as a full-screen dim with the panel on top. It has a focus group of its own,
// apart from the canvas's group, because its OK button uses the same Return key as the fight
// button underneath.
void RewardPopup(Scene& s, GameObject& canvas, StoryMode& story) {
  UIRect& root = CreateUiObject(s, "popupGetReward", canvas);
  root.Stretch();
  // The dim takes the presses meant for the screen under it.
  root.gameObject().AddComponent<UIImage>().color = {0, 0, 0, 0.62f};
  root.gameObject().AddComponent<UiFocusGroup>();
  story.popupGetReward = &root.gameObject();

  UIRect& box = UiBox(s, "contentPopupGetReward", root.gameObject(), {0.5f, 0.5f}, {0, 10}, {560, 470});
  GameObject& panel = box.gameObject();
  auto& bg = panel.AddComponent<UIPanel>();
  bg.cornerRadius = 28;
  bg.color = {0.06f, 0.07f, 0.14f, 0.96f};
  bg.outlineColor = kGold;
  bg.outlineWidth = 4;
  story.contentPopupGetReward = &panel;
  UIRect& title = UiBox(s, "textTiltleReward", panel, {0.5f, 1}, {0, -58}, {520, 66});
  story.textTiltleReward = &UiLabel(s, title.gameObject(), "", 50, kGold);
  story.textTiltleReward->outlineWidth = 4;

  UIRect& coin = UiBox(s, "rewardCoin", panel, {0.5f, 0.5f}, {0, 10}, {500, 260});
  UIImage& icon = Disc(s, coin.gameObject(), "coin", {0, 40}, 120, kGold);
  icon.outlineColor = Rgb(200, 140, 30);
  icon.outlineWidth = 8;
  UiLabel(s, icon.gameObject(), "$", 64, Rgb(200, 140, 30)).outline = false;
  UIRect& amount = UiBox(s, "textCoinReward", coin.gameObject(), {0.5f, 0.5f}, {0, -70}, {480, 64});
  story.textCoinReward = &UiLabel(s, amount.gameObject(), "", 56, kGold);
  story.rewardCoin = &coin.gameObject();

  // Fills the same area as rewardCoin, so the two must not be shown together. Both are left active
  // here and handed to StoryMode separately.
  UIRect& hero = UiBox(s, "rewardHero", panel, {0.5f, 0.5f}, {0, 10}, {500, 260});
  UIRect& caption = UiBox(s, "caption", hero.gameObject(), {0.5f, 0.5f}, {0, 108}, {480, 34});
  UiLabel(s, caption.gameObject(), Tr(s.engine(), "story.new_fighter"), 26, kPale);
  UIImage& ring = Disc(s, hero.gameObject(), "ring", {0, 12}, 136, Rgb(34, 38, 64));
  ring.outlineColor = kGold;
  ring.outlineWidth = 5;
  story.imageReward = &Disc(s, ring.gameObject(), "imageReward", {0, 0}, 122, {1, 1, 1, 1});
  UIRect& name = UiBox(s, "textHeroReward", hero.gameObject(), {0.5f, 0.5f}, {0, -92}, {480, 48});
  story.textHeroReward = &UiLabel(s, name.gameObject(), "", 40, {1, 1, 1, 1});
  story.rewardHero = &hero.gameObject();

  UiButton(s, "btnCloseReward", panel, {0.5f, 0}, {0, 60}, {260, 76}, Tr(s.engine(), "common.ok"),
           Rgb(80, 160, 90), "Return", 34)
      .onClick.AddListener([&story] { story.ClosePopupReward(); });
  // Hides the dim and the panel in one go; the children keep their own active state.
  root.gameObject().SetActive(false);
}

}  // namespace

// Builds the whole scene. StoryMode has to exist before Stand and the canvas helpers run, since
// they are given it or its fields.
void BuildStoryMode(Scene& s) {
  const GameContent& content = GameContent::Of(s.engine());
  const StoryLadder& ladder = content.story;
  MakeCamera(s, kNight);
  auto& story = s.Create("StoryMode").AddComponent<StoryMode>();
  story.listCoinReward = ladder.listCoinReward;
  story.listImageReward = ladder.listImageReward;

  // The menus' slanted band, drawn in the world so the opponent's model stands in front of it.
  GameObject& band = s.Create("band");
  band.transform().localPosition = {0, 0.45f, 0};
  band.transform().localRotation = {0, 0, -8};
  auto& bandShape = band.AddComponent<WorldShape>();
  bandShape.kind = ShapeKind::Rect;
  bandShape.color = Rgb(62, 30, 72);
  bandShape.size = {44, 3.6f};
  bandShape.order = 0;

  // The opponent's stand, left of the intro panel, facing it.
  Animator& stand = Stand(s, content, "stand", {-5.3f, -0.15f}, false, Rgb(255, 110, 80), story.skeleton);
  // A change of opponent flashes the stand's ring; the beam of the loading scene stays off here.
  stand.SetController(content.anims.Controller("story_stand"));
  stand.Rebind();
  story.stand = &stand;
  stand.transform().localScale = {1.3f, 1.3f, 1};
  stand.gameObject().SetActive(true);

  Canvas& canvas = CreateCanvas(s, "Canvas", 0);
  GameObject& root = canvas.gameObject();
  root.AddComponent<UiFocusGroup>();
  UIRect& title = UiBox(s, "title", root, {0.5f, 1}, {0, -46}, {600, 64});
  UiLabel(s, title.gameObject(), Tr(s.engine(), "story.title"), 48, kGold).outlineWidth = 4;
  UiButton(s, "btnHome", root, {0, 1}, {95, -46}, {160, 62}, Tr(s.engine(), "common.home"), Rgb(90, 110, 170),
           "Escape", 26)
      .onClick.AddListener([&story] { story.OnHomeClick(); });

  // The popup must stay the last of these three: its dim has to cover the panel and the ladder to
  // take their presses.
  IntroPanel(s, root, story, content);
  Ladder(s, root, story, ladder);
  RewardPopup(s, root, story);
}

}  // namespace vorlix
