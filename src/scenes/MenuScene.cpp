// The main menu "Menu": the world with the hero's lit stand, the versus stand and the pet, the two
// sliding button columns, the play button and its mode panel, the toast strip and the panels.
#include <string>

#include "art/WorldShape.h"
#include "data/Strings.h"
#include "modes/BtPet.h"
#include "modes/CoinCounter.h"
#include "modes/EffectCoin.h"
#include "modes/EffectUpScore.h"
#include "modes/UIQuestManager.h"
#include "modes/Versus.h"
#include "platform/anim/Animator.h"
#include "platform/anim/StickSkeleton.h"
#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/Canvas.h"
#include "platform/render/UIButton.h"
#include "platform/render/UIImage.h"
#include "platform/render/UIRect.h"
#include "platform/render/UIText.h"
#include "platform/render/UiFocus.h"
#include "scenes/GameContent.h"
#include "scenes/MenuGifts.h"
#include "scenes/MenuOnlinePanel.h"
#include "scenes/ShellPanels.h"
#include "scenes/ShellParts.h"
#include "scenes/ShellScenes.h"
#include "scenes/ShopPanel.h"
#include "scenes/SlotMachinePanel.h"
#include "scenes/UiBuild.h"
#include "scenes/VersusPanel.h"
#include "services/GameConfig.h"
#include "services/MoreGame.h"
#include "services/PromoCatalog.h"
#include "services/PromoVideoPlayer.h"
#include "skills/PetMove.h"
#include "ui/MenuCameraZoom.h"
#include "ui/MenuController.h"
#include "ui/MenuOnline.h"
#include "ui/Setting.h"

namespace vorlix {

namespace {

constexpr Color kGold = Rgb(255, 214, 90);
constexpr Color kNight = Rgb(14, 16, 32);
/// Where the hero's stand stands, world units (the camera looks at (0, 1)).
constexpr Vector2 kStand{0, -2.05f};
/// The versus stand, where the versus camera shows it in the right-hand corner below the CPU card.
constexpr Vector2 kStand1{18.6f, -2.05f};
/// The fighter model's scale on the stand: about a third of the screen's height.
constexpr float kModelScale = 1.9f;
constexpr float kColumnButtonHeight = 62;
constexpr float kColumnStep = 74;
constexpr float kColumnTextSize = 26;

/// A soft light over a stand and the floor it stands on.
void StandLight(Scene& s, Vector2 at, Color glow) {
  GameObject& light = s.Create("StandLight");
  light.transform().localPosition = {at.x, at.y + 2.4f, 0};
  auto& halo = light.AddComponent<WorldShape>();
  halo.kind = ShapeKind::Circle;
  halo.color = {glow.r, glow.g, glow.b, 0.13f};
  halo.size = {6.5f, 6.5f};
  halo.order = 1;
  GameObject& floor = s.Create("StandFloor");
  floor.transform().localPosition = {at.x, at.y - 0.1f, 0};
  auto& shade = floor.AddComponent<WorldShape>();
  shade.kind = ShapeKind::Circle;
  shade.color = {glow.r, glow.g, glow.b, 0.22f};
  shade.size = {5.2f, 1.1f};
  shade.order = 1;
}

/// The world camera with its clips and zoom.
Animator& MenuCamera(Scene& s, const GameContent& content) {
  MakeCamera(s, kNight);
  Camera* camera = s.FindObjectOfType<Camera>();
  GameObject& o = camera->gameObject();
  o.AddComponent<MenuCameraZoom>().baseSize = camera->orthographicSize;
  return AnimatorWith(o, content, "menu_camera");
}

/// The pet that wanders beside the hero, hidden until one is equipped.
GameObject& MenuPet(Scene& s, const GameContent& content, GameObject& stand) {
  GameObject& anchor = s.Create("petAnchor", &stand);
  anchor.transform().localPosition = {0, 2.2f, 0};
  GameObject& pet = s.Create("petModel", &anchor);
  GameObject& body = s.Create("Body", &pet);
  auto& look = body.AddComponent<WorldShape>();
  look.kind = ShapeKind::Creature;
  look.size = {1.1f, 1.1f};
  look.order = 12;
  pet.AddComponent<Animator>().SetController(content.anims.Controller("pet"));
  pet.AddComponent<PetMenuMove>();
  pet.SetActive(false);
  return pet;
}

/// The burst on the stand after an upgrade (hidden until played).
GameObject& LevelUpEffect(Scene& s, const GameContent& content, GameObject& stand) {
  GameObject& burst = s.Create("effLevelup", &stand);
  burst.transform().localPosition = {0, 1.6f, 0};
  auto& ring = burst.AddComponent<WorldShape>();
  ring.kind = ShapeKind::Blast;
  ring.color = kGold;
  ring.size = {1.6f, 1.6f};
  ring.order = 14;
  AnimatorWith(burst, content, "menu_levelup");
  burst.SetActive(false);
  return burst;
}

/// A column holder over the whole canvas: its clips slide it sideways.
GameObject& Column(Scene& s, GameObject& root, const GameContent& content, const char* name,
                   const char* controller, Animator*& anim) {
  UIRect& r = CreateUiObject(s, name, root);
  r.Stretch();
  anim = &AnimatorWith(r.gameObject(), content, controller);
  return r.gameObject();
}

/// A column button, `row` rows below the column's top; `side` 0 for the left column, 1 for the right.
UIButton& ColumnButton(Scene& s, GameObject& column, const std::string& name, int row, float side,
                       const std::string& text, Color color) {
  const float x = side < 0.5f ? 130.f : -130.f;
  return UiButton(s, name, column, {side, 0.5f}, {x, 175 - row * kColumnStep}, {220, kColumnButtonHeight},
                  text, color, "", kColumnTextSize);
}

/// The more-games button at the foot of the right column: it hides itself at the first start and
/// when every promoted game is installed.
void MoreGamesButton(Scene& s, GameObject& column, MenuController& menu) {
  Engine& e = s.engine();
  const PromoCatalog* catalog = e.Find<PromoCatalog>();
  if (!catalog) return;
  UIButton& b = ColumnButton(s, column, "btMoreGame", 5, 1, Tr(e, "menu.more_games"), Rgb(60, 120, 110));
  auto& surface = s.Create("Video", &b.gameObject()).AddComponent<PromoVideoPlayer>();
  auto& more = b.gameObject().AddComponent<MoreGame>();
  more.Configure(GameConfig::Of(e), *catalog);
  more.videoSurface = &surface;
  b.onClick.AddListener([&more] { more.OnClickBt(); });
  menu.btMoreGame = &b.gameObject();
}

/// Moves an object another builder made into `parent` at `pos` from `anchor`, `size` canvas units.
void Place(GameObject* o, GameObject& parent, Vector2 anchor, Vector2 pos, Vector2 size) {
  if (!o) return;
  o->transform().SetParent(&parent.transform(), false);
  if (UIRect* r = o->GetComponent<UIRect>()) {
    r->anchorMin = r->anchorMax = anchor;
    r->pivot = {0.5f, 0.5f};
    r->anchoredPosition = pos;
    r->sizeDelta = size;
  }
}

GameObject* Badge(Scene& s, UIButton& b) {
  UIRect& dot = UiBox(s, "iconNotice", b.gameObject(), {1, 1}, {-8, -8}, {22, 22});
  auto& img = dot.gameObject().AddComponent<UIImage>();
  img.shape = ImageShape::Circle;
  img.color = Rgb(240, 60, 60);
  img.outlineColor = {1, 1, 1, 1};
  img.outlineWidth = 2;
  img.raycastTarget = false;
  dot.gameObject().SetActive(false);
  return &dot.gameObject();
}

/// The play button's panel: the ways to fight.
void ModePanel(Scene& s, GameObject& root, const GameContent& content, MenuController& menu) {
  Engine& e = s.engine();
  UIRect& holder = CreateUiObject(s, "SelectMode", root);
  holder.Stretch();
  auto& dim = holder.gameObject().AddComponent<UIImage>();
  dim.color = {0, 0, 0, 0.45f};
  menu.SelectMode = &AnimatorWith(holder.gameObject(), content, "menu_select_mode");
  holder.gameObject().AddComponent<UiFocusGroup>();
  UIRect& panel = UiBox(s, "content", holder.gameObject(), {0.5f, 0.5f}, {0, -10}, {700, 440});
  auto& bg = panel.gameObject().AddComponent<UIPanel>();
  bg.cornerRadius = 28;
  bg.color = {0.06f, 0.07f, 0.14f, 0.96f};
  bg.outlineColor = kGold;
  bg.outlineWidth = 3;
  GameObject& p = panel.gameObject();
  UIRect& title = UiBox(s, "title", p, {0.5f, 1}, {0, -48}, {640, 56});
  UiLabel(s, title.gameObject(), Tr(e, "menu.select_mode"), 40, kGold).outlineWidth = 3;
  struct Mode {
    const char* name;
    const char* key;
    Color color;
    void (MenuController::*handler)();
  };
  const Mode modes[] = {
      {"btnStory", "menu.story", Rgb(70, 120, 210), &MenuController::OnStoryClick},
      {"btnVersus", "menu.versus", Rgb(230, 120, 50), &MenuController::OnVersusClick},
      {"btnTournament", "menu.tournament", Rgb(200, 70, 60), &MenuController::OnTournamentClick},
      {"btnOnline", "menu.online", Rgb(60, 170, 120), &MenuController::OnQuitckBattleClick},
      {"btnChallenges", "menu.challenges", Rgb(110, 100, 150), &MenuController::OnClickChallenges},
      {"btnTraining", "menu.training", Rgb(80, 140, 160), &MenuController::OnTrainingClick}};
  for (int i = 0; i < 6; ++i) {
    const float x = (static_cast<float>(i % 3) - 1) * 215;
    const float y = i < 3 ? 50.f : -70.f;
    UiButton(s, modes[i].name, p, {0.5f, 0.5f}, {x, y}, {200, 100}, Tr(e, modes[i].key), modes[i].color, "",
             30)
        .onClick.AddListener([&menu, h = modes[i].handler] { (menu.*h)(); });
  }
  UiButton(s, "btnCloseSelectMode", p, {0.5f, 0}, {0, 52}, {220, 62}, Tr(e, "common.close"),
           Rgb(90, 110, 170), "Escape", 28)
      .onClick.AddListener([&menu] { menu.CloseSelectMode(); });
  // The coming-soon note sits over the panel's buttons.
  UIRect& note = UiBox(s, "notiCommingSoon", root, {0.5f, 0.5f}, {0, -190}, {440, 64});
  auto& noteBg = note.gameObject().AddComponent<UIPanel>();
  noteBg.shape = ImageShape::Capsule;
  noteBg.color = {0.1f, 0.1f, 0.2f, 0.95f};
  noteBg.outlineColor = kGold;
  noteBg.outlineWidth = 2;
  UiLabel(s, note.gameObject(), Tr(e, "common.coming_soon"), 30, kGold);
  menu.notiCommingSoon = &note.gameObject();
  note.gameObject().SetActive(false);
  holder.gameObject().SetActive(false);
}

/// The toast strip under the top edge.
void Toast(Scene& s, GameObject& root, const GameContent& content, MenuController& menu) {
  UIRect& holder = CreateUiObject(s, "noti", root);
  holder.Stretch();
  menu.notiAnim = &AnimatorWith(holder.gameObject(), content, "menu_noti");
  UIRect& strip = UiBox(s, "strip", holder.gameObject(), {0.5f, 1}, {0, -130}, {700, 60});
  auto& bg = strip.gameObject().AddComponent<UIPanel>();
  bg.shape = ImageShape::Capsule;
  bg.color = {0.05f, 0.06f, 0.12f, 0.92f};
  menu.notiText = &UiLabel(s, strip.gameObject(), "", 28);
  holder.gameObject().SetActive(false);
}

/// The coin counter at the top right, its free-coin button and the coins of the shower.
void Coins(Scene& s, GameObject& root, MenuController& menu) {
  const CoinCounterParts coins = BuildCoinCounter(s, root);
  menu.coinIcon = coins.icon;
  menu.coinText = coins.text;
  menu.posEndCoin = &coins.icon->transform();
  auto& counter = coins.text->gameObject().AddComponent<CoinCounter>();
  counter.text = coins.text;
  counter.effect = &coins.text->gameObject().AddComponent<EffectUpScore>();
  menu.coinEffect = counter.effect;
  counter.icon = coins.icon;
  GameObject& capsule = coins.icon->transform().parent()->gameObject();
  UIButton& more =
      UiButton(s, "btnFreeCoin", capsule, {1, 0.5f}, {-36, 0}, {52, 52}, "+", Rgb(70, 190, 110), "", 40);
  more.gameObject().GetComponent<UIImage>()->shape = ImageShape::Circle;
  more.onClick.AddListener([&menu] { menu.OpenPopupFreeCoin(); });
  UIRect& shower = CreateUiObject(s, "listEffectCoin", root);
  shower.Stretch();
  for (int i = 0; i < 10; ++i) {
    UIImage& coin =
        UiCoin(s, "effectCoin_" + std::to_string(i), shower.gameObject(), {0.5f, 0.5f}, {0, 0}, 40);
    menu.listEffectCoin.push_back(&coin.gameObject().AddComponent<EffectCoin>());
  }
}

/// The world: the camera, the hero's stand with its light and pet, the versus stand.
void MenuWorld(Scene& s, const GameContent& content, MenuController& menu) {
  menu.cameraAnim = &MenuCamera(s, content);
  StandLight(s, kStand, Rgb(90, 190, 255));
  menu.heroAnim =
      &Stand(s, content, "heroStand", kStand, false, Rgb(90, 190, 255), menu.heroModel, kModelScale);
  GameObject& stand = menu.heroAnim->gameObject();
  stand.SetActive(true);
  menu.petModel = &MenuPet(s, content, stand);
  menu.effLevelup = &LevelUpEffect(s, content, stand);
  menu.heroAnim1 =
      &Stand(s, content, "heroStand1", kStand1, true, Rgb(255, 110, 80), menu.heroModel1, kModelScale);
}

/// Sets `o`'s box: its `pivot` at `pos` from `anchor`, drawn at `scale`.
void Reanchor(GameObject* o, Vector2 anchor, Vector2 pivot, Vector2 pos, float scale = 1) {
  if (!o) return;
  if (UIRect* r = o->GetComponent<UIRect>()) {
    r->anchorMin = r->anchorMax = anchor;
    r->pivot = pivot;
    r->anchoredPosition = pos;
  }
  o->transform().localScale = {scale, scale, 1};
}

/// The shops leave the middle of the screen to the hero on the stand: the hero grid goes to the
/// left, the stats card to the right, the pet cards along the bottom, and the world shows through.
void ShopsAroundTheStand(MenuController& menu) {
  GameObject& heroes = *menu.shopView;
  if (auto* shade = heroes.GetComponent<UIImage>()) shade->color = {0.03f, 0.04f, 0.09f, 0.35f};
  Transform& h = heroes.transform();
  if (Transform* grid = h.Find("listBtHeroes"))
    Reanchor(&grid->gameObject(), {0, 1}, {0, 1}, {20, -124}, 0.75f);
  if (Transform* card = h.Find("playerInfo")) {
    Reanchor(&card->gameObject(), {1, 1}, {1, 1}, {-24, -124}, 0.75f);
    menu.playerInfo = &card->gameObject();
  }
  if (Transform* title = h.Find("title")) Reanchor(&title->gameObject(), {0, 1}, {0, 0.5f}, {200, -52});

  GameObject& pets = *menu.shopPet;
  if (auto* shade = pets.GetComponent<UIImage>()) shade->color = {0.03f, 0.04f, 0.09f, 0.35f};
  for (std::size_t i = 0; i < menu.listBtnPet.size(); ++i)
    Reanchor(&menu.listBtnPet[i]->gameObject(), {0.5f, 0}, {0.5f, 0.5f},
             {(static_cast<float>(i) - 2) * 182, 130}, 0.92f);
  GameObject* name = menu.petName ? &menu.petName->transform().parent()->gameObject() : nullptr;
  Reanchor(name, {0, 1}, {0, 0.5f}, {60, -210});
  Reanchor(menu.petEquipped, {0, 1}, {0, 0.5f}, {60, -262});
  Reanchor(menu.btVideoPet, {0, 1}, {0, 0.5f}, {60, -262});
  if (menu.petName) menu.petName->alignment = HAlign::Left;
  for (GameObject* o : {name, menu.petEquipped})
    if (UIRect* r = o ? o->GetComponent<UIRect>() : nullptr) r->sizeDelta = {340, r->sizeDelta.y};
  if (UIText* t = menu.petEquipped ? menu.petEquipped->GetComponentInChildren<UIText>() : nullptr)
    t->alignment = HAlign::Left;
}

}  // namespace

void BuildMenu(Scene& s) {
  Engine& e = s.engine();
  const GameContent& content = GameContent::Of(e);
  auto& menu = s.Create("MenuController").AddComponent<MenuController>();
  MenuWorld(s, content, menu);

  Canvas& canvas = CreateCanvas(s, "Canvas", 0);
  GameObject& root = canvas.gameObject();
  UIText& logo = Logo(s, root, {0, 308}, 58);
  GameObject& logoBox = logo.gameObject().transform().parent()->gameObject();
  logoBox.GetComponent<UIRect>()->sizeDelta = {230, 76};
  menu.logo = &logoBox;

  GameObject& left = Column(s, root, content, "leftColumn", "menu_left", menu.leftAnim);
  GameObject& right = Column(s, root, content, "rightColumn", "menu_right", menu.rightAnim);
  ColumnButton(s, left, "btnShop", 0, 0, Tr(e, "menu.heroes"), Rgb(150, 90, 200))
      .onClick.AddListener([&menu] { menu.OnHeroShopClick(); });
  ColumnButton(s, left, "btnPetShop", 1, 0, Tr(e, "menu.pets"), Rgb(60, 150, 160))
      .onClick.AddListener([&menu] { menu.OpenShopPet(); });
  UIButton& quest = ColumnButton(s, left, "btnQuest", 2, 0, Tr(e, "menu.quests"), Rgb(60, 150, 110));
  quest.onClick.AddListener([&menu] { menu.OpenQuest(); });
  UIButton& trophies =
      ColumnButton(s, left, "btnAchievement", 3, 0, Tr(e, "menu.trophies"), Rgb(120, 100, 190));
  trophies.onClick.AddListener([&menu] { menu.OpenAchievement(); });
  UIButton& login = ColumnButton(s, left, "btn7Day", 4, 0, Tr(e, "menu.login7"), Rgb(200, 120, 40));
  login.onClick.AddListener([&menu] { menu.OpenLogin7Day(); });
  menu.button7Day = &login.gameObject();

  ColumnButton(s, right, "btnSlotMachine", 0, 1, Tr(e, "menu.spin"), Rgb(200, 80, 110))
      .onClick.AddListener([&menu] { menu.OnSlotMachineClick(); });
  ColumnButton(s, right, "btnSetting", 3, 1, Tr(e, "menu.settings"), Rgb(70, 110, 180))
      .onClick.AddListener([&menu] { menu.OnSettingClick(); });
  UIButton& quit = ColumnButton(s, right, "btnQuit", 4, 1, Tr(e, "menu.quit"), Rgb(150, 70, 80));
  quit.onClick.AddListener([&menu] { menu.OnQuitClick(); });
  MoreGamesButton(s, right, menu);

  UIButton& play = UiButton(s, "btnPlay", root, {0.5f, 0}, {0, 62}, {300, 90}, Tr(e, "menu.play"),
                            Rgb(230, 120, 50), "Return", 46);
  play.onClick.AddListener([&menu] { menu.OpenSelectMode(); });
  menu.btnPlay = &play.gameObject();

  menu.versusView = &BuildVersusPanel(s, root, menu).gameObject();
  // Both stands show through the setup, in its lower corners.
  if (auto* shade = menu.versusView->GetComponent<UIImage>()) shade->color = {0.03f, 0.04f, 0.09f, 0.3f};
  menu.shopView = &BuildHeroShopPanel(s, root, menu, content.roster);
  AnimatorWith(*menu.shopView, content, "menu_shop");
  BuildPetShopPanel(s, root, menu);
  AnimatorWith(*menu.shopPet, content, "menu_shop");
  ShopsAroundTheStand(menu);
  BuildSlotMachinePanel(s, root, menu);
  ModePanel(s, root, content, menu);
  BuildFreeCoinPopup(s, root, menu);
  Coins(s, root, menu);
  menu.popupRate = &BuildRatePopup(s, root);
  BuildLogin7DayPanel(s, root, menu);
  BuildGiftPopup(s, root, menu);
  BuildQuestPopups(s, root, menu);
  BuildHeroOffer(s, root, right, menu);
  Place(menu.ButtonPopupSaleTruck, right, {1, 0.5f}, {-130, 175 - 2 * kColumnStep},
        {220, kColumnButtonHeight});
  if (auto* daily = s.FindObjectOfType<UIDailyQuestManager>()) daily->iconNotice = Badge(s, quest);
  if (auto* quests = s.FindObjectOfType<UIQuestManager>()) quests->iconNotice = Badge(s, trophies);

  menu.setting = &BuildSettingPanel(s, root, true);
  menu.online = &BuildMenuOnline(s, root, left, menu);
  // The profile corner at the top left, across from the coins.
  for (GameObject* profile : {menu.online->btnLoginFacebook, menu.online->panelProfileFacebook})
    Place(profile, left, {0, 1}, {175, -50}, {300, 66});
  Place(s.Find("btnRanking"), right, {1, 0.5f}, {-130, 175 - 1 * kColumnStep}, {220, kColumnButtonHeight});
  Toast(s, root, content, menu);
  // The keys and a controller work the menu; each panel over it takes them in turn. Escape here
  // only shows the quit button: quitting takes a press of it.
  auto& focus = root.AddComponent<UiFocusGroup>();
  focus.onBack.AddListener([&focus, &quit] { focus.Focus(&quit); });
}

}  // namespace vorlix
