/*
 * Builds the versus set-up panel: three full-size pages for fighters, stage and difficulty under
 * one root, with a tab bar, a back button and a fight button. Each page builder fills in the
 * pointers of its page's component (SelectHero, SelectMap or SelectDifficulty) and connects the
 * buttons to it. The Versus component on the root holds the pages and receives the tab changes and
 * the fight press, while the back press goes to the menu. The components must be added before the
 * page builders run, and the whole panel is handed back hidden.
 */
#include "scenes/VersusPanel.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "data/HeroData.h"
#include "data/Manager.h"
#include "data/Progress.h"
#include "data/Stages.h"
#include "data/Strings.h"
#include "fight/FightServices.h"
#include "modes/Versus.h"
#include "platform/core/Engine.h"
#include "platform/render/ToggleGroup.h"
#include "platform/render/UIButton.h"
#include "platform/render/UIImage.h"
#include "platform/render/UIRect.h"
#include "platform/render/UIText.h"
#include "platform/render/UiFocus.h"
#include "scenes/HeroGrid.h"
#include "scenes/StageTemplates.h"
#include "scenes/UiBuild.h"
#include "ui/MenuController.h"

namespace vorlix {

namespace {

constexpr Color kGold = Rgb(255, 214, 90);
constexpr Color kPlayerBlue = Rgb(90, 190, 255);
constexpr Color kCpuRed = Rgb(255, 110, 80);
constexpr Color kSlot = Rgb(52, 58, 92);

constexpr int kDifficultyLevels = 10;  // levels 0 to 9: difficulty 1 to 10

/// A fighter's preview: the side's card, which is also the button that picks the side.
struct Preview {
  // SideCard sets all three pointers. ShowPreview uses them unchecked, so the card must be built
  // before anything is shown on it.
  UIImage* face = nullptr;
  UIText* mystery = nullptr;  // the "?" of a random character
  UIText* name = nullptr;
};

/// Shows `type` on the card; a chosen character introduces itself when `speak`.
void ShowPreview(Engine& e, const Preview& p, CHARACTER_TYPE type, bool speak = true) {
  // MAX is not a character here but the random choice. It has no voice, avatar or name of its own,
  // so each step below treats it apart.
  const bool random = type == MAX;
  if (speak && !random) PlaySound(e, CharacterName(type));
  // The sprite is written on every call, also when no avatar is found, so the previous fighter's
  // face does not stay on the card.
  p.face->sprite = random ? std::string() : Manager::Instance(e).GetAvatarSprite(type).value_or("");
  p.mystery->gameObject().SetActive(random);
  p.name->SetText(random ? Tr(e, "versus.random") : DisplayName(e, type));
}

/// A side's card at `x` from the `anchorX` edge: caption, avatar and name, with the pointer above.
UIButton& SideCard(Scene& s, GameObject& page, const char* name, float anchorX, float x,
                   const std::string& caption, Color color, Preview& preview, GameObject*& hand) {
  // The sign of x mirrors the cards: 130 from the left edge and -130 from the right both leave 25
  // units between the card's side and the page's edge. The button gets no text because the
  // caption, face and name are laid out below.
  UIButton& card = UiButton(s, name, page, {anchorX, 1}, {x, -330}, {210, 290}, "", {1, 1, 1, 0.07f});
  // UiButton returns the button and not its image, so the image is fetched here to replace the
  // default thin white outline with the side's colour.
  auto* bg = card.gameObject().GetComponent<UIImage>();
  bg->outlineColor = color;
  bg->outlineWidth = 3;
  UIRect& head = UiBox(s, "caption", card.gameObject(), {0.5f, 1}, {0, -30}, {200, 44});
  UiLabel(s, head.gameObject(), caption, 30, color);
  preview.face = &UiAvatar(s, card.gameObject(), {0.5f, 0.5f}, {0, 0}, 140, color);
  // The question mark is a child of the face, so it lies over the portrait and can be switched on
  // and off without touching the face itself.
  preview.mystery = &UiLabel(s, preview.face->gameObject(), "?", 80, {0.85f, 0.88f, 1, 1}, "random");
  UIRect& label = UiBox(s, "name", card.gameObject(), {0.5f, 0}, {0, 40}, {200, 44});
  preview.name = &UiLabel(s, label.gameObject(), "", 26);
  UIRect& pointer = UiBox(s, "hand", card.gameObject(), {0.5f, 1}, {0, 30}, {60, 50});
  UiLabel(s, pointer.gameObject(), "▼", 44, color);
  hand = &pointer.gameObject();
  return card;
}

/// A selection marker: a ring around a hero button with the side's tag in one of its corners.
GameObject& HeroMarker(Scene& s, GameObject& parent, const char* name, const std::string& tag, Color color,
                       Vector2 corner) {
  // The ring and its outline stay inside the button's share of the grid; so does the tag, in its
  // own corner (the player's at the top left, the computer's at the bottom right), so neither a
  // neighbour's button nor the other tag covers it.
  GameObject& ring =
      UiFrame(s, name, parent, {hero_grid::kButton + 2, hero_grid::kButton + 2}, color, 4, 14).gameObject();
  // The offset moves the tag inwards from whichever corner is given. For the top left corner {0,
  // 1} it is 22, -11, so the tag of 42 by 22 covers 1 to 43 across and the top 22 units down; for
  // {1, 0} both signs flip.
  UIRect& tagBox = UiBox(s, "tag", ring, corner,
                         {corner.x < 0.5f ? 22.f : -22.f, corner.y < 0.5f ? 11.f : -11.f}, {42, 22});
  auto& tagBg = tagBox.gameObject().AddComponent<UIImage>();
  tagBg.shape = ImageShape::Capsule;
  tagBg.color = color;
  tagBg.raycastTarget = false;
  UiLabel(s, tagBox.gameObject(), tag, 14);
  return ring;
}

void HeroPage(Scene& s, GameObject& page, SelectHero& select) {
  Engine& e = s.engine();
  // The previews are shared pointers because the change callbacks below keep using them after this
  // function has returned. Each callback holds its own pointer by value.
  auto player = std::make_shared<Preview>();
  auto cpu = std::make_shared<Preview>();
  SideCard(s, page, "btnPlayer", 0, 130, Tr(s.engine(), "versus.player"), kPlayerBlue, *player,
           select.selectPlayerHand)
      .onClick.AddListener([&select, &e] {
        select.OnSelectPlayer();
        PlaySound(e, "button");
      });
  SideCard(s, page, "btnCPU", 1, -130, Tr(s.engine(), "versus.cpu"), kCpuRed, *cpu, select.selectCPUHand)
      .onClick.AddListener([&select, &e] {
        select.OnSelectCPU();
        PlaySound(e, "button");
      });
  // The first showing is silent, so building the panel does not play the current hero's voice.
  // Later changes come through the callbacks below, which leave speak at its default and do
  // introduce the fighter.
  ShowPreview(e, *player, Progress::Of(e).CurrentHero(), false);
  ShowPreview(e, *cpu, MAX);
  select.onChangeHero = [&e, player](CHARACTER_TYPE type) { ShowPreview(e, *player, type); };
  select.onChangeHero1 = [&e, cpu](CHARACTER_TYPE type) { ShowPreview(e, *cpu, type); };

  // The grid must exist before the markers, which become children of its first button. The list
  // must not be empty, since front() on an empty vector is undefined.
  select.listHeroes = BuildHeroGrid(s, page, "listHeroes", {0, -124}, true);
  // The markers start on the random button; the tab's first showing moves the player's to the current hero.
  GameObject& random = select.listHeroes.front()->gameObject();
  select.selectPlayer =
      &HeroMarker(s, random, "selectPlayer", Tr(e, "versus.tag_player"), kPlayerBlue, {0, 1});
  select.selectCPU = &HeroMarker(s, random, "selectCPU", Tr(e, "versus.tag_cpu"), kCpuRed, {1, 0});
}

void MapPage(Scene& s, GameObject& page, SelectMap& select) {
  UIRect& title = UiBox(s, "title", page, {0.5f, 1}, {0, -150}, {800, 50});
  UiLabel(s, title.gameObject(), Tr(s.engine(), "versus.stage"), 36, kGold);
  // Random first, then the stages in the authored order.
  struct StageButton {
    // Zero means random. Any other value is the stage's own id, not its place in the row.
    int mapIndex;
    // A string key, turned into the shown text by Tr when the label is made.
    std::string name;
  };
  std::vector<StageButton> buttons{{0, "versus.stage.random"}};
  for (const StageEntry& entry : StageList::Of(s.engine()).stages) buttons.push_back({entry.id, entry.name});
  const float width = 220, gap = 20;
  // Centres the row on the page. Four buttons start at -3 * 240 / 2 = -360 and stand at -360,
  // -120, 120 and 360. The random entry is always in the list, so the unsigned size() - 1 cannot
  // wrap around.
  const float left = -static_cast<float>(buttons.size() - 1) * (width + gap) / 2;
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    const StageButton& stage = buttons[i];
    UIButton& b =
        UiButton(s, "BtMap_" + std::to_string(stage.mapIndex), page, {0.5f, 0.5f},
                 {left + static_cast<float>(i) * (width + gap), 10}, {width, 250}, "", Rgb(60, 70, 110));
    // A small picture of the stage: sky, far layer, near layer and floor, as bands.
    UIRect& picture = UiBox(s, "picture", b.gameObject(), {0.5f, 1}, {0, -85}, {width - 16, 154});
    // The random entry is no stage and has no colours to look up, so it gets a plain picture with
    // a question mark.
    if (stage.mapIndex == 0) {
      UiFill(s, picture.gameObject(), "sky", ImageShape::RoundedRect, Rgb(40, 46, 80));
      UiLabel(s, picture.gameObject(), "?", 90, kGold);
    } else {
      const StageSwatch look = StageSwatchOf(stage.mapIndex);
      UiFill(s, picture.gameObject(), "sky", ImageShape::RoundedRect, look.skyTop);
      // Takes the band's lower and upper edge as fractions of the picture's height of 154, counted
      // from the bottom. The near layer, 0.18 to 0.36, becomes a box about 27.7 high with its
      // middle about 41.6 up.
      auto band = [&](const char* name, float from, float to, Color c) {
        UIRect& r = UiBox(s, name, picture.gameObject(), {0.5f, 0}, {0, (from + to) / 2 * 154},
                          {width - 16, (to - from) * 154});
        auto& img = r.gameObject().AddComponent<UIImage>();
        img.color = c;
        img.raycastTarget = false;
      };
      // The bands are built from back to front and overlap a little: far reaches up to 0.55 while
      // the horizon starts at 0.45. Later bands cover earlier ones, so changing the order changes
      // which edges show, and the overlap keeps the sky from showing between them.
      band("horizon", 0.45f, 0.7f, look.skyBottom);
      band("far", 0.3f, 0.55f, look.far);
      band("near", 0.18f, 0.36f, look.near);
      band("floor", 0, 0.2f, look.floor);
    }
    UIRect& label = UiBox(s, "name", b.gameObject(), {0.5f, 0}, {0, 40}, {width - 10, 40});
    UiLabel(s, label.gameObject(), Tr(s.engine(), stage.name), 22);
    // The component sits on the button's own object, so the reference held by the click handler
    // lasts as long as the button. The controller pointer gives it the way back to the page's
    // SelectMap.
    BtMap& map = b.gameObject().AddComponent<BtMap>();
    map.mapIndex = stage.mapIndex;
    map.controller = &select;
    b.onClick.AddListener([&map] { map.OnMapClick(); });
    // There is a single frame for the whole row, and it starts on the random button. It stands 6
    // units out on each side, within the gap of 20 between buttons.
    if (i == 0)
      select.select = &UiFrame(s, "select", b.gameObject(), {width + 12, 262}, kGold, 5, 20).gameObject();
  }
}

void DifficultyPage(Scene& s, GameObject& page, SelectDifficulty& select) {
  UIRect& title = UiBox(s, "title", page, {0.5f, 1}, {0, -150}, {800, 50});
  UiLabel(s, title.gameObject(), Tr(s.engine(), "versus.difficulty"), 36, kGold);
  const float pitch = 84, size = 68;
  // Ten places 84 apart run from -378 to 378, centred on the page. The captions for the two ends
  // reuse left and -left, so they stay under the first and last button when the pitch changes.
  const float left = -(kDifficultyLevels - 1) * pitch / 2;
  auto end = [&](const char* name, float x, const std::string& text) {
    UIRect& box = UiBox(s, name, page, {0.5f, 0.5f}, {x, -72}, {200, 40});
    UiLabel(s, box.gameObject(), text, 26, {0.75f, 0.8f, 0.95f, 1});
  };
  end("easy", left, Tr(s.engine(), "versus.easy"));
  end("hard", -left, Tr(s.engine(), "versus.hard"));
  for (int level = 0; level < kDifficultyLevels; ++level) {
    const Vector2 at{left + level * pitch, 0};
    // The slot shows where an unlit button stands; the number stays readable on both.
    UIRect& slot = UiBox(s, "slot", page, {0.5f, 0.5f}, at, {size, size});
    auto& slotImg = slot.gameObject().AddComponent<UIImage>();
    slotImg.shape = ImageShape::RoundedRect;
    slotImg.color = kSlot;
    slotImg.raycastTarget = false;
    // Made after the slot at the same place, so it lies on top. It is a sibling and not a child,
    // which lets the slot remain visible when the button does not.
    UIButton& b = UiButton(s, "BtDifficuilty_" + std::to_string(level), page, {0.5f, 0.5f}, at, {size, size},
                           "", {1, 1, 1, 1});
    // The label is added here because the one UiButton makes is always white and named "text".
    UiLabel(s, b.gameObject(), std::to_string(level + 1), 34, kGold, "level");
    BtDifficuilty& diff = b.gameObject().AddComponent<BtDifficuilty>();
    // Levels are stored from 0 and shown from 1: level 4 carries the number 5.
    diff.level = level;
    diff.controller = &select;
    b.onClick.AddListener([&diff] { diff.OnClickDiff(); });
    // Added in rising order of level, which code that indexes this list by level relies on.
    select.listDiff.push_back(&diff);
  }
  // The marker starts over the level already held in select.diff, which must be 0 to 9 to meet a
  // button. Level 2 gives -378 + 168 = -210.
  const Vector2 start{left + select.diff * pitch, SelectDifficulty::kMarkerRaise};
  // The marker's foot sits at its place, so it stands just clear of the button's top.
  UIRect& marker = UiBox(s, "select", page, {0.5f, 0.5f}, start, {60, 44});
  marker.pivot = {0.5f, 0};
  UiLabel(s, marker.gameObject(), "▼", 40, kGold);
  select.select = &marker.gameObject();
}

/// A tab of the bar: lit while on.
UIToggle& Tab(Scene& s, GameObject& bar, const char* name, float x, const std::string& caption,
              ToggleGroup& group, bool on) {
  UIRect& tab = UiBox(s, name, bar, {0.5f, 0.5f}, {x, 0}, {210, 62});
  auto& bg = tab.gameObject().AddComponent<UIImage>();
  bg.shape = ImageShape::RoundedRect;
  bg.cornerRadius = 16;
  bg.color = {1, 1, 1, 0.12f};
  UIImage& lit = UiFill(s, tab.gameObject(), "on", ImageShape::RoundedRect, Rgb(230, 120, 50), 3);
  lit.cornerRadius = 14;
  UiLabel(s, tab.gameObject(), caption, 28);
  auto& toggle = tab.gameObject().AddComponent<UIToggle>();
  toggle.graphic = &lit.gameObject();
  // The state is set before the tab joins the group and before the caller adds its listener, so
  // the starting state does not reach Versus. The pages have to be shown and hidden to match it by
  // hand, as BuildVersusPanel does.
  toggle.SetIsOn(on, false);
  toggle.SetGroup(&group);
  return toggle;
}

}  // namespace

// The click handlers keep references to the menu and to the Versus component, so the menu must
// outlive the panel.
Versus& BuildVersusPanel(Scene& s, GameObject& canvas, MenuController& hub) {
  UIRect& root = CreateUiObject(s, "versusView", canvas);
  root.Stretch();
  // This backdrop keeps its default raycastTarget, unlike the decorative fills, so that presses
  // between the buttons do not go through to the menu behind.
  auto& shade = root.gameObject().AddComponent<UIImage>();
  shade.color = Rgb(14, 16, 32);
  auto& versus = root.gameObject().AddComponent<Versus>();
  GameObject& r = root.gameObject();
  r.AddComponent<UiFocusGroup>();

  auto page = [&](const char* name) -> GameObject& {
    UIRect& p = CreateUiObject(s, name, r);
    p.Stretch();
    return p.gameObject();
  };
  // All three pages cover the same area, so only one should be active at a time.
  GameObject& heroView = page("heroView");
  GameObject& mapView = page("mapView");
  GameObject& diffView = page("diffView");
  versus.heroView = &heroView;
  versus.mapView = &mapView;
  versus.diffView = &diffView;
  versus.selectHero = &heroView.AddComponent<SelectHero>();
  versus.selectMap = &mapView.AddComponent<SelectMap>();
  versus.selectDiff = &diffView.AddComponent<SelectDifficulty>();
  HeroPage(s, heroView, *versus.selectHero);
  MapPage(s, mapView, *versus.selectMap);
  DifficultyPage(s, diffView, *versus.selectDiff);
  // Leaves only the fighters' page showing, in step with the one tab that is created lit below.
  // Starting on another tab means changing both places.
  mapView.SetActive(false);
  diffView.SetActive(false);

  UIRect& bar = UiBox(s, "tabs", r, {0.5f, 1}, {0, -52}, {700, 62});
  // The group is shared by the three tabs so that lighting one puts out the others. Each listener
  // passes on the new state, so Versus hears of a tab going off as well as on.
  auto& group = bar.gameObject().AddComponent<ToggleGroup>();
  Tab(s, bar.gameObject(), "tabHero", -265, Tr(s.engine(), "versus.fighters"), group, true)
      .onValueChanged.AddListener([&versus](bool on) { versus.OnHeroValueChange(on); });
  Tab(s, bar.gameObject(), "tabMap", -40, Tr(s.engine(), "versus.stage"), group, false)
      .onValueChanged.AddListener([&versus](bool on) { versus.OnMapValueChange(on); });
  Tab(s, bar.gameObject(), "tabDifficulty", 185, Tr(s.engine(), "versus.difficulty"), group, false)
      .onValueChanged.AddListener([&versus](bool on) { versus.OnDifficultyValueChange(on); });

  UiButton(s, "btnVersusBack", r, {0, 1}, {95, -52}, {160, 62}, Tr(s.engine(), "common.back"),
           Rgb(90, 110, 170), "Escape", 26)
      .onClick.AddListener([&hub] { hub.OnVersusBack(); });
  UiButton(s, "btnFight", r, {0.5f, 0}, {0, 62}, {380, 92}, Tr(s.engine(), "common.fight"), Rgb(230, 120, 50),
           "Return", 44)
      .onClick.AddListener([&versus] { versus.OnClickFight(); });
  // Hidden only after everything is built and connected; the caller shows the panel through the
  // returned component's object.
  r.SetActive(false);
  return versus;
}

}  // namespace vorlix
