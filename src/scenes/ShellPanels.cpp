/*
 * Builds the settings or pause panel, the rating prompt and the end panels as object trees under a
 * canvas, each switched off before it is returned. Every builder adds its controller component
 * (Setting, PopupRate or Victory) before the buttons, because the click handlers capture it by
 * reference and the pointers to finished widgets are stored in it. The end panel's handlers also
 * hold the GameManager, which therefore has to outlive the panel. Captions are looked up during
 * building, so a change of language needs a rebuild.
 */
#include "scenes/ShellPanels.h"

#include "data/Strings.h"
#include "fight/GameManager.h"
#include "fight/ReplayHooks.h"
#include "modes/Victory.h"
#include "platform/core/BuildInfo.h"
#include "platform/core/Engine.h"
#include "platform/render/UIButton.h"
#include "platform/render/UIImage.h"
#include "platform/render/UIRect.h"
#include "platform/render/UIText.h"
#include "platform/render/UiFocus.h"
#include "platform/sdk/DeviceToast.h"
#include "scenes/ControlsPanel.h"
#include "scenes/UiBuild.h"
#include "services/PopupRate.h"
#include "ui/Setting.h"

namespace vorlix {

namespace {

constexpr Color kGold = Rgb(255, 214, 90);
constexpr Color kOn = Rgb(70, 190, 110);
constexpr Color kOff = Rgb(95, 95, 110);

/// A dark rounded panel of `size` at the centre of `parent`, with a thin outline of `edge`.
UIRect& CentrePanel(Scene& s, GameObject& parent, const char* name, Vector2 size, Color edge) {
  UIRect& r = UiBox(s, name, parent, {0.5f, 0.5f}, {0, 0}, size);
  auto& bg = r.gameObject().AddComponent<UIPanel>();
  bg.cornerRadius = 28;
  bg.color = {0.06f, 0.07f, 0.14f, 1};  // opaque: nothing of the fight (the countdown) shows through
  bg.outlineColor = edge;
  bg.outlineWidth = 4;
  return r;
}

// `top` is measured from the panel's upper edge, so negative values move the title down. The box
// is a quarter taller than the text: size 52 gives 65 units.
UIText& Title(Scene& s, GameObject& panel, const std::string& text, Color color, float top, float size) {
  UIRect& head = UiBox(s, "title", panel, {0.5f, 1}, {0, top}, {560, size * 1.25f});
  UIText& t = UiLabel(s, head.gameObject(), text, size, color);
  t.outlineWidth = 4;
  return t;
}

/// A row "label ... [ON|OFF]" whose switch shows one of its two looks.
UIButton& SwitchRow(Scene& s, GameObject& panel, const char* name, const std::string& label, float y,
                    GameObject*& on, GameObject*& off) {
  // Both looks are created on the same switch and handed out through `on` and `off`. Choosing
  // which one is visible is left to whoever receives the pointers.
  UIRect& row = UiBox(s, name, panel, {0.5f, 1}, {0, y}, {440, 66});
  UIRect& text = UiBox(s, "label", row.gameObject(), {0, 0.5f}, {0, 0}, {260, 60});
  text.pivot = {0, 0.5f};
  UiLabel(s, text.gameObject(), label, 32).alignment = HAlign::Left;
  // The offset is half the switch's width: a box 160 wide centred 80 in from the right ends
  // exactly on the row's edge. Change the two together.
  UIButton& b = UiButton(s, "switch", row.gameObject(), {1, 0.5f}, {-80, 0}, {160, 60}, "", {0, 0, 0, 0.35f});
  b.gameObject().GetComponent<UIImage>()->shape = ImageShape::Capsule;
  // The caption is created under the coloured capsule, so turning that one object on or off
  // switches colour and text together.
  auto look = [&](const char* n, const std::string& caption, Color c) {
    UIImage& img = UiFill(s, b.gameObject(), n, ImageShape::Capsule, c, 5);
    UiLabel(s, img.gameObject(), caption, 28);
    return &img.gameObject();
  };
  on = look("on", Tr(s.engine(), "settings.on"), kOn);
  off = look("off", Tr(s.engine(), "settings.off"), kOff);
  return b;
}

}  // namespace

// Setting goes on the full-screen root, not on the visible panel, so hiding its object also
// removes the dimming. It has to exist before the rows, which write their looks straight into its
// fields.
Setting& BuildSettingPanel(Scene& s, GameObject& canvas, bool isMenu) {
  // Every scene with the panel starts with the camera shakes as the player left them.
  Setting::ApplyStoredShake(s.engine());
  // The whole screen dims behind the panel and takes the presses meant for what is under it.
  UIRect& root = CreateUiObject(s, "Setting", canvas);
  root.Stretch();
  auto& dim = root.gameObject().AddComponent<UIImage>();
  dim.color = {0, 0, 0, 0.55f};
  auto& setting = root.gameObject().AddComponent<Setting>();
  setting.isMenu = isMenu;

  // Both heights leave 48 units between the last switch row and the button below. In the menu the
  // language row ends 391 from the top and the button starts at 540 - 101 = 439; in a fight the
  // shake row ends at 315 and the button starts at 560 - 197 = 363. Adding a row means moving
  // these numbers too.
  const float height = isMenu ? 540.f : 560.f;
  UIRect& panel = CentrePanel(s, root.gameObject(), "content", {600, height}, Rgb(120, 170, 255));
  GameObject& p = panel.gameObject();

  // The title doubles as the hidden button of the developer shortcut.
  UIText& title =
      Title(s, p, isMenu ? Tr(s.engine(), "settings.title") : Tr(s.engine(), "pause.title"), kGold, -56, 52);
  // The label sits on a child of the title box, so its parent is the box itself. The transparent
  // image gives that box a surface to press, while the unchanged scale and tint and the lack of
  // focus keep the button from showing itself.
  GameObject& secret = title.gameObject().transform().parent()->gameObject();
  secret.AddComponent<UIImage>().color = {0, 0, 0, 0};
  auto& cheat = secret.AddComponent<UIButton>();
  cheat.pressedScale = 1;
  cheat.focusable = false;
  cheat.pressedTint = {1, 1, 1, 1};
  cheat.onClick.AddListener([&setting] { setting.BtnCheat(); });
  // Which build this is, small along the foot: what a player quotes in a bug report.
  UIRect& version = UiBox(s, "version", p, {0.5f, 0}, {0, 13}, {560, 20});
  UiLabel(s, version.gameObject(), std::string("Vorlix ") + BuildVersion() + " (" + BuildCommit() + ")", 16,
          Rgb(150, 165, 210));

  // The two fields are passed as references to pointers, so each call both builds the row and
  // tells Setting which objects to toggle.
  SwitchRow(s, p, "sound", Tr(s.engine(), "settings.sound"), -130, setting.onSoundfx, setting.offSoundfx)
      .onClick.AddListener([&setting] { setting.OnSoundClick(); });
  SwitchRow(s, p, "music", Tr(s.engine(), "settings.music"), -206, setting.onMusic, setting.offMusic)
      .onClick.AddListener([&setting] { setting.OnMusicClick(); });
  SwitchRow(s, p, "shake", Tr(s.engine(), "settings.shake"), -282, setting.onShake, setting.offShake)
      .onClick.AddListener([&setting] { setting.OnSceenShakeClick(); });

  if (isMenu) {
    // The language: a press switches to the other one and builds the screen again in it.
    Engine& e = s.engine();
    UIRect& row = UiBox(s, "language", p, {0.5f, 1}, {0, -358}, {440, 66});
    UIRect& text = UiBox(s, "label", row.gameObject(), {0, 0.5f}, {0, 0}, {220, 60});
    text.pivot = {0, 0.5f};
    UiLabel(s, text.gameObject(), Tr(e, "settings.language"), 32).alignment = HAlign::Left;
    // Captured by value, since the handler runs long after this function has returned. The handler
    // sets the language before reloading because the rebuilt captions are read at that moment.
    const bool chinese = CurrentLanguage(e) == Language::Chinese;
    UiButton(s, "btnLanguage", row.gameObject(), {1, 0.5f}, {-100, 0}, {200, 60},
             Tr(e, chinese ? "settings.language.zh" : "settings.language.en"), Rgb(70, 110, 180), "", 28)
        .onClick.AddListener([&e, chinese] {
          SetLanguage(e, chinese ? Language::English : Language::Chinese);
          e.ReloadScene();
        });
  }

  // In a fight the ways out occupy the foot at 64, so Resume moves up to 160. Its lower edge at
  // 123 then clears their upper edge at 101 by 22 units.
  const float backY = isMenu ? 64.f : 160.f;
  UiButton(s, "btnBack", p, {0.5f, 0}, {0, backY}, {260, 74},
           isMenu ? Tr(s.engine(), "common.close") : Tr(s.engine(), "pause.resume"), Rgb(70, 150, 250),
           "Return")  // the panel's first focus, and what Enter presses
      .onClick.AddListener([&setting] { setting.OnBack(); });
  BuildControlsEntries(s, root.gameObject(), p, setting, backY);
  if (!isMenu) {
    // Takes a pointer to a Setting method, so one lambda can bind each way out; the pointer is
    // copied into the click handler. The returned object is stored in Setting, and in the menu
    // these fields are not filled here.
    auto way = [&](const char* name, Vector2 pos, const std::string& text, Color c,
                   void (Setting::*handler)()) {
      UIButton& b = UiButton(s, name, p, {0.5f, 0}, pos, {240, 74}, text, c);
      b.onClick.AddListener([&setting, handler] { (setting.*handler)(); });
      return &b.gameObject();
    };
    setting.btnReplay = way("btnReplay", {-135, 64}, Tr(s.engine(), "pause.replay"), Rgb(90, 110, 170),
                            &Setting::OnReplayClick);
    setting.btnMenu =
        way("btnMenu", {135, 64}, Tr(s.engine(), "end.menu"), Rgb(80, 160, 90), &Setting::OnMenuClick);
    // Both quit buttons share the centre of the foot and span -120 to 120, which overlaps Replay
    // (-255 to -15) and Menu (15 to 255). They are alternatives to that pair and to each other,
    // never a row of four.
    setting.btnQuit =
        way("btnQuit", {0, 64}, Tr(s.engine(), "pause.quit"), Rgb(220, 90, 70), &Setting::OnQuitTournament);
    setting.btnQuitOnline = way("btnQuitOnline", {0, 64}, Tr(s.engine(), "pause.quit"), Rgb(220, 90, 70),
                                &Setting::OnQuitOnlineMode);
  }
  root.gameObject().SetActive(false);
  return setting;
}

// The caller gets the object, not the PopupRate on it; that component keeps its own pointer to the
// same object in `popup`.
GameObject& BuildRatePopup(Scene& s, GameObject& canvas) {
  UIRect& rate = UiBox(s, "popupRate", canvas, {0.5f, 0.5f}, {0, 0}, {600, 300});
  auto& rateBg = rate.gameObject().AddComponent<UIPanel>();
  rateBg.shape = ImageShape::RoundedRect;
  rateBg.cornerRadius = 26;
  rateBg.color = {0.06f, 0.07f, 0.14f, 0.95f};
  rateBg.outlineColor = kGold;
  rateBg.outlineWidth = 3;
  UIRect& rateTitle = UiBox(s, "title", rate.gameObject(), {0.5f, 1}, {0, -60}, {560, 70});
  UiLabel(s, rateTitle.gameObject(), Tr(s.engine(), "rate.title"), 40, kGold);
  auto& rating = rate.gameObject().AddComponent<PopupRate>();
  rate.gameObject().AddComponent<UiFocusGroup>();
  rating.popup = &rate.gameObject();
  // The third star is the centre: star 1 lands at (1 - 3) * 96 = -192 and star 5 at 192, with 12
  // units between the 84-wide buttons. `star` is captured by value so that each handler keeps its
  // own number.
  for (int star = 1; star <= 5; ++star)
    UiButton(s, "btnStar" + std::to_string(star), rate.gameObject(), {0.5f, 0.5f},
             {static_cast<float>(star - 3) * 96, -10}, {84, 84}, std::to_string(star) + "★",
             Rgb(250, 190, 50), "", 30)
        .onClick.AddListener([&rating, star] { rating.OnRateClick(star); });
  UiButton(s, "btnRateLater", rate.gameObject(), {0.5f, 0}, {0, 50}, {220, 64}, Tr(s.engine(), "rate.later"),
           Rgb(110, 110, 130), "Escape")
      .onClick.AddListener([&rating] { rating.OnBackClick(); });
  rate.gameObject().SetActive(false);
  return rate.gameObject();
}

// One builder serves both outcomes: `isGameOver` picks the object name, edge colour, title and the
// match field that receives the reward text. It is also stored in Victory, along with the match.
Victory& BuildEndPanel(Scene& s, GameObject& canvas, GameManager& match, bool isGameOver) {
  const Color edge = isGameOver ? Rgb(240, 90, 80) : kGold;
  UIRect& r = CentrePanel(s, canvas, isGameOver ? "uiGameOver" : "uiVictory", {680, 470}, edge);
  GameObject& panel = r.gameObject();
  auto& victory = panel.AddComponent<Victory>();
  panel.AddComponent<UiFocusGroup>();  // Escape is the panel's own (Victory)
  victory.isGameOver = isGameOver;
  victory.match = &match;
  Title(s, panel, isGameOver ? Tr(s.engine(), "end.defeat") : Tr(s.engine(), "end.victory"), edge, -66, 68);

  UIRect& coinRow = UiBox(s, "reward", panel, {0.5f, 1}, {0, -168}, {420, 76});
  UiCoin(s, "coin", coinRow.gameObject(), {0, 0.5f}, {50, 0}, 64);
  UIRect& coinLabel = UiBox(s, "count", coinRow.gameObject(), {0, 0.5f}, {110, 0}, {300, 76});
  coinLabel.pivot = {0, 0.5f};
  victory.textCoin = &UiLabel(s, coinLabel.gameObject(), "+0", 62, kGold, "textCoin");
  // The conditional yields one of the two fields itself, so only the field for this outcome is
  // assigned. The match and Victory then share the same label.
  victory.textCoin->alignment = HAlign::Left;
  (isGameOver ? match.gameOverReward : match.victoryReward) = victory.textCoin;

  // The button's own caption stays empty because it carries two texts: a fixed one held to the
  // left and an amount held to the right, which starts blank.
  UIButton& x2 = UiButton(s, "btX2", panel, {0.5f, 0}, {0, 200}, {340, 80}, "", Rgb(150, 80, 220), "X");
  UIRect& x2Caption = UiBox(s, "caption", x2.gameObject(), {0, 0.5f}, {24, 0}, {150, 70});
  x2Caption.pivot = {0, 0.5f};
  UiLabel(s, x2Caption.gameObject(), Tr(s.engine(), "end.advert"), 30).alignment = HAlign::Left;
  UIRect& x3Box = UiBox(s, "x3", x2.gameObject(), {1, 0.5f}, {-24, 0}, {170, 70});
  x3Box.pivot = {1, 0.5f};
  victory.textX3Coin = &UiLabel(s, x3Box.gameObject(), "", 34, kGold, "textX3Coin");
  victory.textX3Coin->alignment = HAlign::Right;
  x2.onClick.AddListener([&victory] { victory.OnX2Click(); });
  victory.btX2 = &x2.gameObject();

  // Shares its place with the advert button above, just as Home shares that of Next below. Only
  // one of each pair can sensibly be shown at a time.
  UIButton& quit = UiButton(s, "btnQuitTournament", panel, {0.5f, 0}, {0, 200}, {340, 80},
                            Tr(s.engine(), "end.leave"), Rgb(220, 90, 70), "Return");
  quit.onClick.AddListener([&match] { match.OnMenuClick(); });
  victory.btnQuitTournament = &quit.gameObject();

  UIButton& menu = UiButton(s, "btnMenu", panel, {0.5f, 0}, {-165, 80}, {290, 80}, Tr(s.engine(), "end.menu"),
                            Rgb(80, 160, 90), "M");
  menu.onClick.AddListener([&match] { match.OnMenuClick(); });
  victory.btnMenu = &menu.gameObject();
  UIButton& next = UiButton(s, "btNext", panel, {0.5f, 0}, {165, 80}, {290, 80},
                            Tr(s.engine(), "common.next"), Rgb(230, 120, 50), "Return");
  next.onClick.AddListener([&match] { match.OnNextFight(); });
  victory.btNext = &next.gameObject();
  UIButton& home = UiButton(s, "btnHome", panel, {0.5f, 0}, {165, 80}, {290, 80},
                            Tr(s.engine(), "common.home"), Rgb(80, 160, 90), "Return");
  home.onClick.AddListener([&match] { match.OnMenuClick(); });
  victory.btnHome = &home.gameObject();

  // Anchored to the panel's top right corner but centred 30 above it, so the button sits outside
  // the frame, from 5 to 55 units over the edge. It is not in the list hidden below and appears
  // whenever the panel does.
  UIButton& watch = UiButton(s, "btnWatchReplay", panel, {1, 1}, {-120, 30}, {210, 50},
                             Tr(s.engine(), "replay.watch"), Rgb(70, 90, 140), "W", 24);
  watch.onClick.AddListener([&engine = s.engine()] {
    // Looked up at the press, not at building. A missing ReplayHooks and a refused replay end in
    // the same message, and without a DeviceToast the press does nothing visible.
    auto* replay = engine.Find<ReplayHooks>();
    if (!replay || !replay->WatchLastFight())
      if (auto* toast = engine.Find<DeviceToast>()) toast->Show(Tr(engine, "replay.none"));
  });
  // These start hidden so that opening the panel does not show overlapping buttons; Victory has
  // the pointers to turn on those that fit the result.
  for (GameObject* b :
       {victory.btX2, victory.btnQuitTournament, victory.btnMenu, victory.btNext, victory.btnHome})
    b->SetActive(false);
  panel.SetActive(false);
  return victory;
}

}  // namespace vorlix
