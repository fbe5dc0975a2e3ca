#include "scenes/ShellScenes.h"

#include "data/HeroData.h"

#include "data/Strings.h"

#include <iterator>
#include <string>

#include "data/CharacterType.h"
#include "data/Constant.h"
#include "fight/MatchParameters.h"
#include "modes/CoinCounter.h"
#include "modes/EffectUpScore.h"
#include "modes/UIQuestManager.h"
#include "modes/Versus.h"
#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/render/Canvas.h"
#include "platform/render/UIButton.h"
#include "platform/render/UIImage.h"
#include "platform/render/UIRect.h"
#include "platform/render/UIText.h"
#include "scenes/GameContent.h"
#include "scenes/MenuGifts.h"
#include "scenes/MenuOnlinePanel.h"
#include "scenes/ShellPanels.h"
#include "scenes/ShellParts.h"
#include "scenes/ShopPanel.h"
#include "scenes/SlotMachinePanel.h"
#include "scenes/StoryScene.h"
#include "scenes/TournamentScene.h"
#include "scenes/TrainingScene.h"
#include "scenes/UiBuild.h"
#include "scenes/VersusPanel.h"
#include "services/RemoteConfigControl.h"
#include "services/ServicesManager.h"
#include "ui/LoadingController.h"
#include "ui/MenuHub.h"
#include "ui/Setting.h"
#include "ui/Splash.h"

namespace vorlix {

namespace {

constexpr Color kGold = Rgb(255, 214, 90);
constexpr Color kNight = Rgb(14, 16, 32);

/// A profile card of the search panel: avatar, flag and name.
void Card(Scene& s, GameObject& parent, const char* name, float x, const std::string& avatar,
          const std::string& label, UIImage** avatarOut, UIImage** flagOut, UIText** nameOut) {
  UIRect& card = UiBox(s, name, parent, {0.5f, 0.5f}, {x, -10}, {250, 250});
  auto& bg = card.gameObject().AddComponent<UIPanel>();
  bg.color = {1, 1, 1, 0.07f};
  UIImage& face = UiAvatar(s, card.gameObject(), {0.5f, 1}, {0, -80}, 120, kGold);
  face.sprite = avatar;
  UIRect& flagBox = UiBox(s, "flag", card.gameObject(), {0.5f, 1}, {70, -140}, {46, 30});
  auto& flag = flagBox.gameObject().AddComponent<UIImage>();
  flag.shape = ImageShape::RoundedRect;
  flag.cornerRadius = 4;
  flag.color = Rgb(230, 230, 240);
  UIRect& nameBox = UiBox(s, "name", card.gameObject(), {0.5f, 0}, {0, 36}, {240, 44});
  UIText& text = UiLabel(s, nameBox.gameObject(), label, 30);
  if (!avatarOut) {
    // The opponent is unknown until the opponent service fills the card.
    UIText& mark = UiLabel(s, face.gameObject(), "?", 70, {0.85f, 0.88f, 1, 1});
    flagBox.gameObject().SetActive(false);
    if (auto* services = s.FindObjectOfType<ServicesManager>(true)) {
      services->ava = &face;
      services->flag = &flag;
      services->name = &text;
      services->unknownMark = &mark.gameObject();
    }
  }
  if (avatarOut) *avatarOut = &face;
  if (flagOut) *flagOut = &flag;
  if (nameOut) *nameOut = &text;
}

void SearchPanel(Scene& s, GameObject& canvas, const GameContent& content, LoadingController& loading,
                 CHARACTER_TYPE hero) {
  UIRect& root = CreateUiObject(s, "online_Loading", canvas);
  root.Stretch();
  loading.online_Loading = &root.gameObject();
  loading.online_loadingAnim = &AnimatorWith(root.gameObject(), content, "online_loading");

  UIRect& panel = UiBox(s, "content", root.gameObject(), {0.5f, 0.5f}, {0, 20}, {760, 470});
  auto& bg = panel.gameObject().AddComponent<UIPanel>();
  bg.cornerRadius = 28;
  bg.color = {0.06f, 0.07f, 0.14f, 0.95f};
  bg.outlineColor = Rgb(120, 170, 255);
  bg.outlineWidth = 4;
  GameObject& p = panel.gameObject();
  UIRect& title = UiBox(s, "searching", p, {0.5f, 1}, {0, -50}, {700, 60});
  UiLabel(s, title.gameObject(), Tr(s.engine(), "online.searching"), 40, kGold);

  Card(s, p, "player", -220, std::string(CharacterName(hero)), Tr(s.engine(), "versus.player"), &loading.avatarPlayer1,
       &loading.flagPlayer1, &loading.namePlayer1);
  Card(s, p, "opponent", 220, "", "???", nullptr, nullptr, nullptr);
  UIRect& spin = UiBox(s, "spinner", p, {0.5f, 0.5f}, {0, -10}, {90, 90});
  auto& ring = spin.gameObject().AddComponent<UIImage>();
  ring.shape = ImageShape::Ring;
  ring.ringThickness = 8;
  ring.fillMethod = FillMethod::Radial360;
  ring.SetFillAmount(0.75f);
  ring.color = Rgb(120, 170, 255);
  ring.raycastTarget = false;

  UIButton& back =
      UiButton(s, "btnMenu", p, {0.5f, 0}, {0, 56}, {230, 70}, Tr(s.engine(), "common.back"), Rgb(90, 110, 170), "Escape");
  back.onClick.AddListener([&loading] { loading.ButtonBackMenu(); });
  loading.btnMenu = &back.gameObject();
  root.gameObject().SetActive(false);
}

void VersusSign(Scene& s, GameObject& canvas, const GameContent& content, LoadingController& loading,
                const MatchParameters& p) {
  // The names come up with the sign, so the online opponent is not named before the search ends.
  UIRect& vs = CreateUiObject(s, "vs", canvas);
  vs.Stretch();
  AnimatorWith(vs.gameObject(), content, "vs_sign");
  loading.vs = &vs.gameObject();
  UIRect& sign = UiBox(s, "sign", vs.gameObject(), {0.5f, 0.5f}, {0, 60}, {320, 220});
  UiLabel(s, sign.gameObject(), "VS", 170, Rgb(255, 90, 60)).outlineWidth = 8;
  auto name = [&](const char* n, float x, CHARACTER_TYPE type) {
    UIRect& box = UiBox(s, n, vs.gameObject(), {0.5f, 0}, {x, 80}, {460, 64});
    UiLabel(s, box.gameObject(), DisplayName(s.engine(), type), 44, kGold);
  };
  name("heroName", -320, p.heroType);
  name("enemyName", 320, p.enemyType);
  vs.gameObject().SetActive(false);
}

/// The coin counter at the top right, drawn over the menu's panels so the player always sees it.
void MenuCoinCounter(Scene& s, GameObject& root, MenuHub& hub) {
  const CoinCounterParts coins = BuildCoinCounter(s, root);
  hub.coinIcon = coins.icon;
  hub.coinText = coins.text;
  auto& counter = coins.text->gameObject().AddComponent<CoinCounter>();
  counter.text = coins.text;
  counter.effect = &coins.text->gameObject().AddComponent<EffectUpScore>();
  counter.icon = coins.icon;
  // More coins for an advert.
  GameObject& capsule = coins.icon->transform().parent()->gameObject();
  UIButton& more =
      UiButton(s, "btnFreeCoin", capsule, {1, 0.5f}, {-36, 0}, {52, 52}, "+", Rgb(70, 190, 110), "", 40);
  more.gameObject().GetComponent<UIImage>()->shape = ImageShape::Circle;
  more.onClick.AddListener([&hub] { hub.OpenPopupFreeCoin(); });
}

}  // namespace

void BuildSplash(Scene& s) {
  MakeCamera(s, kNight);
  s.Create("RemoteConfig").AddComponent<RemoteConfigControl>();
  Canvas& canvas = CreateCanvas(s, "Canvas", 0);
  GameObject& root = canvas.gameObject();
  Backdrop(s, root, kNight, Rgb(40, 30, 80, 200));
  Logo(s, root, {0, 60}, 190);
  UIRect& sub = UiBox(s, "subtitle", root, {0.5f, 0.5f}, {0, -80}, {900, 60});
  UiLabel(s, sub.gameObject(), Tr(s.engine(), "loading.subtitle"), 40, {0.85f, 0.88f, 1, 1});
  UIRect& hint = UiBox(s, "hint", root, {0.5f, 0}, {0, 60}, {600, 40});
  UiLabel(s, hint.gameObject(), Tr(s.engine(), "loading.loading"), 28, {0.7f, 0.74f, 0.9f, 1});
  s.Create("Splash").AddComponent<Splash>();
}

void BuildLoading(Scene& s) {
  Engine& engine = s.engine();
  const GameContent& content = GameContent::Of(engine);
  const MatchParameters& p = MatchParameters::Of(engine);
  MakeCamera(s, Rgb(18, 14, 36));
  auto& loading = s.Create("LoadingController").AddComponent<LoadingController>();
  auto& services = s.Create("ServicesManager").AddComponent<ServicesManager>();
  loading.services = [&services] { services.GetRandomOpponent(); };
  constexpr float y = LoadingController::kStandY;
  loading.hero0 = &Stand(s, content, "stand0", {-4, y}, false, Rgb(90, 190, 255), loading.heroModel0);
  loading.hero1 = &Stand(s, content, "stand1", {LoadingController::kOpponentX, y}, true, Rgb(255, 110, 80),
                         loading.heroModel1);

  Canvas& canvas = CreateCanvas(s, "Canvas", 0);
  GameObject& root = canvas.gameObject();
  UIRect& head = UiBox(s, "title", root, {0.5f, 1}, {0, -60}, {900, 70});
  UiLabel(s, head.gameObject(), Tr(s.engine(), "loading.get_ready"), 50, {0.9f, 0.92f, 1, 1});
  VersusSign(s, root, content, loading, p);
  SearchPanel(s, root, content, loading, p.heroType);
}

void BuildMenu(Scene& s) {
  MakeCamera(s, kNight);
  Canvas& canvas = CreateCanvas(s, "Canvas", 0);
  GameObject& root = canvas.gameObject();
  Backdrop(s, root, kNight, Rgb(30, 40, 90, 200));
  Logo(s, root, {0, 230}, 130);
  auto& hub = s.Create("MenuHub").AddComponent<MenuHub>();

  // The menu's own column, hidden while the versus setup covers the menu.
  UIRect& modes = CreateUiObject(s, "modeButtons", root);
  modes.Stretch();
  GameObject& column = modes.gameObject();
  hub.modeButtons = &column;
  UIRect& heroBox = UiBox(s, "hero", column, {0.5f, 0.5f}, {0, 90}, {800, 56});
  hub.heroText = &UiLabel(s, heroBox.gameObject(), "", 40, {0.9f, 0.92f, 1, 1});

  // The three ways to fight, side by side.
  UiButton(s, "btnStory", column, {0.5f, 0.5f}, {-400, -20}, {370, 110}, "STORY  故事", Rgb(70, 120, 210), "",
           44)
      .onClick.AddListener([&hub] { hub.OnStoryClick(); });
  UiButton(s, "btnVersus", column, {0.5f, 0.5f}, {0, -20}, {370, 110}, "VERSUS  对战", Rgb(230, 120, 50),
           "Return", 44)
      .onClick.AddListener([&hub] { hub.OnVersusClick(); });
  UiButton(s, "btnTournament", column, {0.5f, 0.5f}, {400, -20}, {370, 110}, "TOURNAMENT  武道会",
           Rgb(200, 70, 60), "", 32)
      .onClick.AddListener([&hub] { hub.OnTournamentClick(); });
  AddTrainingButton(s, column);
  // The bottom row: the two shops, the slot machine, the settings and the way out.
  struct Small {
    const char* name;
    const char* text;
    Color color;
    void (MenuHub::*handler)();
  };
  const Small row[] = {{"btnShop", "Heroes  英雄", Rgb(150, 90, 200), &MenuHub::OnHeroShopClick},
                       {"btnPetShop", "Pets  宠物", Rgb(60, 150, 160), &MenuHub::OpenShopPet},
                       {"btnSlotMachine", "Spin  老虎机", Rgb(200, 80, 110), &MenuHub::OnSlotMachineClick},
                       {"btnSetting", "Settings  设置", Rgb(70, 110, 180), &MenuHub::OnSettingClick},
                       {"btnQuit", "Quit  退出", Rgb(150, 70, 80), &MenuHub::OnQuitClick}};
  const float middle = (std::size(row) - 1) / 2.f;
  for (std::size_t i = 0; i < std::size(row); ++i)
    UiButton(s, row[i].name, column, {0.5f, 0.5f}, {(static_cast<float>(i) - middle) * 222, -160}, {208, 80},
             row[i].text, row[i].color, "", 26)
        .onClick.AddListener([&hub, handler = row[i].handler] { (hub.*handler)(); });
  UIButton& login =
      UiButton(s, "btn7Day", column, {0, 1}, {130, -75}, {200, 70}, "7-Day  七日", Rgb(200, 120, 40), "", 28);
  login.onClick.AddListener([&hub] { hub.OpenLogin7Day(); });
  hub.button7Day = &login.gameObject();
  // The two quest lists, each with a badge while something waits to be claimed.
  auto questButton = [&](const char* name, float y, const char* text, Color color, void (MenuHub::*open)()) {
    UIButton& b = UiButton(s, name, column, {0, 1}, {130, y}, {200, 62}, text, color, "", 24);
    b.onClick.AddListener([&hub, open] { (hub.*open)(); });
    UIRect& dot = UiBox(s, "iconNotice", b.gameObject(), {1, 1}, {-8, -8}, {22, 22});
    auto& img = dot.gameObject().AddComponent<UIImage>();
    img.shape = ImageShape::Circle;
    img.color = Rgb(240, 60, 60);
    img.outlineColor = {1, 1, 1, 1};
    img.outlineWidth = 2;
    img.raycastTarget = false;
    dot.gameObject().SetActive(false);
    return &dot.gameObject();
  };
  GameObject* questBadge =
      questButton("btnQuest", -150, "Quests  任务", Rgb(60, 150, 110), &MenuHub::OpenQuest);
  GameObject* achievementBadge =
      questButton("btnAchievement", -222, "Trophies  成就", Rgb(120, 100, 190), &MenuHub::OpenAchievement);
  hub.versusView = &BuildVersusPanel(s, root, hub).gameObject();
  hub.shopView = &BuildHeroShopPanel(s, root, hub, GameContent::Of(s.engine()).roster);
  BuildPetShopPanel(s, root, hub);
  BuildSlotMachinePanel(s, root, hub);
  BuildFreeCoinPopup(s, root, hub);
  MenuCoinCounter(s, root, hub);
  hub.popupRate = &BuildRatePopup(s, root);
  BuildLogin7DayPanel(s, root, hub);
  BuildGiftPopup(s, root, hub);
  BuildQuestPopups(s, root, hub);
  BuildHeroOffer(s, root, column, hub);
  if (auto* daily = s.FindObjectOfType<UIDailyQuestManager>()) daily->iconNotice = questBadge;
  if (auto* quests = s.FindObjectOfType<UIQuestManager>()) quests->iconNotice = achievementBadge;

  hub.setting = &BuildSettingPanel(s, root, true);
  BuildMenuOnline(s, root, column, hub);
}

void RegisterShellScenes(Engine& engine) {
  engine.RegisterScene("Splash", BuildSplash);
  engine.RegisterScene("Loading", BuildLoading);
  engine.RegisterScene("Menu", BuildMenu);
  engine.RegisterScene("StoryMode", BuildStoryMode);
  engine.RegisterScene("Tournament", BuildTournament);
}

}  // namespace vorlix
