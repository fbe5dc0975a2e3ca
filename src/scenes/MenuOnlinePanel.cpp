/*
 * Builds the online side of the menu: the sign-in button with the profile that takes its place,
 * the leaderboard popup and the no-connection notice. BuildMenuOnline creates the MenuOnline
 * component first, and the helpers then store pointers to their parts in it and route clicks back
 * to its methods. Leaderboard rows are not built here apart from the player's own;
 * UIRankingManager receives a function that makes one whenever it needs it. The listeners hold
 * MenuOnline by reference, so it must outlive the buttons.
 */
#include "scenes/MenuOnlinePanel.h"

#include <string>

#include "data/Strings.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/UIButton.h"
#include "platform/render/UIImage.h"
#include "platform/render/UILayoutList.h"
#include "platform/render/UIRect.h"
#include "platform/render/UIScrollView.h"
#include "platform/render/UIText.h"
#include "scenes/GameContent.h"
#include "scenes/UiBuild.h"
#include "ui/MenuController.h"
#include "ui/MenuOnline.h"
#include "ui/UIRankingManager.h"

namespace vorlix {

namespace {

constexpr Color kGold = Rgb(255, 214, 90);
constexpr Color kNote = Rgb(190, 200, 230);

// Creates the box and its text in one step and turns the outline off, so that small text in the
// tables and the profile is drawn plain.
UIText& Label(Scene& s, GameObject& parent, const char* name, Vector2 anchor, Vector2 pos, Vector2 size,
              const std::string& text, float textSize, Color color = {1, 1, 1, 1}) {
  UIRect& box = UiBox(s, name, parent, anchor, pos, size);
  UIText& t = UiLabel(s, box.gameObject(), text, textSize, color);
  t.outline = false;
  return t;
}

// Starts with the neutral flag, so the picture is valid before a country is known. It ignores the
// pointer, as it is only decoration.
UIImage& Flag(Scene& s, GameObject& parent, Vector2 anchor, Vector2 pos, Vector2 size) {
  UIRect& box = UiBox(s, "imgFlag", parent, anchor, pos, size);
  auto& flag = box.gameObject().AddComponent<UIImage>();
  flag.shape = ImageShape::RoundedRect;
  flag.cornerRadius = 3;
  flag.color = {1, 1, 1, 1};
  flag.sprite = "flag_neutral";
  flag.raycastTarget = false;
  return flag;
}

/// One leaderboard row; the own row is the same with a brighter back.
UIRankingItem& Row(Scene& s, GameObject& parent, const std::string& name, bool own) {
  // List rows and the player's own row come from this one function with the same 900 width, which
  // keeps their columns in line with each other and with the headings.
  UIRect& row = UiBox(s, name, parent, {0.5f, 0.5f}, {}, {900, 72});
  auto& bg = row.gameObject().AddComponent<UIImage>();
  bg.shape = ImageShape::RoundedRect;
  bg.cornerRadius = 14;
  bg.color = own ? Color{0.95f, 0.75f, 0.2f, 0.22f} : Color{1, 1, 1, 0.07f};
  GameObject& r = row.gameObject();
  auto& item = r.AddComponent<UIRankingItem>();
  // Rank: a medal for the first three, the number after.
  const Color medals[] = {Rgb(255, 206, 60), Rgb(200, 206, 220), Rgb(205, 127, 50)};
  // The three medals lie on the same spot as the rank number created after them and start hidden,
  // so at most one medal or the number should be visible in a row.
  for (int i = 0; i < 3; ++i) {
    UIRect& m = UiBox(s, "medal" + std::to_string(i + 1), r, {0, 0.5f}, {44, 0}, {50, 50});
    auto& disc = m.gameObject().AddComponent<UIImage>();
    disc.shape = ImageShape::Circle;
    disc.color = medals[i];
    disc.outlineColor = Rgb(90, 60, 20);
    disc.outlineWidth = 3;
    UiLabel(s, m.gameObject(), std::to_string(i + 1), 28, Rgb(70, 40, 10)).outline = false;
    m.gameObject().SetActive(false);
    // Appended in rank order, so indexRanking[0] is the medal for first place and indexRanking[2]
    // the one for third.
    item.indexRanking.push_back(&m.gameObject());
  }
  item.textIndexRanking = &Label(s, r, "textIndexRanking", {0, 0.5f}, {44, 0}, {70, 50}, "", 30, kGold);
  item.imgAvatar = &UiAvatar(s, r, {0, 0.5f}, {120, 0}, 58, kGold);
  item.imgAvatar->sprite = "char_default";
  item.textName = &Label(s, r, "textName", {0, 0.5f}, {290, 0}, {250, 50}, "", 26);
  item.textName->alignment = HAlign::Left;
  item.imgFlag = &Flag(s, r, {0, 0.5f}, {455, 0}, {48, 32});
  item.textTotal = &Label(s, r, "textTotal", {0, 0.5f}, {570, 0}, {120, 50}, "", 26);
  item.textWinrate = &Label(s, r, "textWinrate", {0, 0.5f}, {690, 0}, {120, 50}, "", 26, Rgb(120, 230, 140));
  UIRect& top = UiBox(s, "imgTopCharacter", r, {0, 0.5f}, {820, 0}, {60, 60});
  item.imgTopCharacter = &top.gameObject().AddComponent<UIImage>();
  item.imgTopCharacter->raycastTarget = false;
  return item;
}

void BuildRankingPopup(Scene& s, GameObject& canvas, MenuOnline& online) {
  GameObject& panel = UiModal(s, canvas, "popupRanking", "contentPopupRanking", {1000, 660});
  GameObject& holder = panel.transform().parent()->gameObject();
  online.popupRanking = &holder;
  Label(s, panel, "title", {0.5f, 1}, {0, -44}, {800, 60}, Tr(s.engine(), "online.ranking"), 44, kGold);
  const std::string heads[] = {"#",
                               "",
                               Tr(s.engine(), "online.col.name"),
                               "",
                               Tr(s.engine(), "online.col.fights"),
                               Tr(s.engine(), "online.col.win"),
                               Tr(s.engine(), "online.col.top")};
  // These are the column middles used in Row, measured from a row's left edge. A 900 wide row
  // centred in the 1000 wide panel starts 50 units in, hence the + 50 below: the name heading goes
  // to 290 + 50 = 340. Moving a column means changing both places.
  const float xs[] = {44, 120, 290, 455, 570, 690, 820};
  for (int i = 0; i < 7; ++i)
    Label(s, panel, "head", {0, 1}, {xs[i] + 50, -96}, {150, 30}, heads[i], 20, kNote);
  UIRect& area = UiBox(s, "list", panel, {0.5f, 1}, {0, -310}, {920, 400});
  auto& scroll = area.gameObject().AddComponent<UIScrollView>();
  UIRect& rows = UiBox(s, "contentOnline", area.gameObject(), {0.5f, 1}, {0, 0}, {900, 10});
  // Pinned by its top edge, so the list grows downward as rows are added and fitContent enlarges
  // the box.
  rows.pivot = {0.5f, 1};
  auto& layout = rows.gameObject().AddComponent<UILayoutList>();
  layout.fitContent = true;
  layout.stretchAcross = true;
  layout.spacing = 6;
  scroll.content = &rows;

  auto& manager = panel.AddComponent<UIRankingManager>();
  manager.contentOnline = &rows.gameObject();
  Engine* engine = &s.engine();
  // Called later by the ranking manager, after this function has returned. It therefore copies the
  // engine pointer and takes the scene from the parent it is given, instead of capturing the local
  // reference.
  manager.itemTemplate = [engine](GameObject& parent) -> UIRankingItem& {
    Scene& scene = parent.scene();
    // Each row made on demand is wrapped in its own BeginBuild and EndBuild pair, which must stay
    // balanced around Row.
    engine->BeginBuild();
    UIRankingItem& item = Row(scene, parent, "ItemRanking", false);
    engine->EndBuild();
    return item;
  };
  UIRankingItem& own = Row(s, panel, "userOnline", true);
  // Row leaves the position at zero, so it is set here: 275 below the panel's middle, under the
  // scrolling list. The row stays in view there while the list scrolls, because it is a child of
  // the panel and not of the list.
  own.gameObject().GetComponent<UIRect>()->anchoredPosition = {0, -275};
  own.gameObject().SetActive(false);
  manager.userOnline = &own;
  online.ranking = &manager;
  UIButton& close =
      UiButton(s, "btnClose", panel, {1, 1}, {-50, -44}, {64, 64}, "×", Rgb(150, 70, 80), "Escape");
  close.onClick.AddListener([&online] { online.ClosePopupRanking(); });
  holder.SetActive(false);
}

void BuildNoInternetPopup(Scene& s, GameObject& canvas, MenuOnline& online) {
  GameObject& panel = UiModal(s, canvas, "popupNoInternet", "contentPopupInternet", {700, 340});
  GameObject& holder = panel.transform().parent()->gameObject();
  online.popupNoInternet = &holder;
  Label(s, panel, "title", {0.5f, 1}, {0, -60}, {640, 60}, Tr(s.engine(), "online.no_internet"), 44, kGold);
  Label(s, panel, "text", {0.5f, 0.5f}, {0, 10}, {640, 80}, Tr(s.engine(), "online.no_internet_hint"), 26);
  UIButton& ok = UiButton(s, "btnOk", panel, {0.5f, 0}, {0, 60}, {200, 66}, Tr(s.engine(), "common.ok"),
                          Rgb(70, 120, 210), "Return");
  ok.onClick.AddListener([&online] { online.ClosePopupNoInternet(); });
  holder.SetActive(false);
}

// The sign-in button and the profile panel occupy nearly the same place in the column, so they are
// alternatives. The button starts visible and the panel hidden, and MenuOnline gets both objects
// to swap them.
void BuildProfile(Scene& s, GameObject& column, MenuOnline& online) {
  UIButton& login = UiButton(s, "btnLoginFacebook", column, {0, 1}, {165, -290}, {300, 62},
                             Tr(s.engine(), "online.sign_in_bonus"), Rgb(59, 89, 152), "", 24);
  login.onClick.AddListener([&online] { online.OnFbClick(); });
  online.btnLoginFacebook = &login.gameObject();
  UIRect& panel = UiBox(s, "panelProfileFacebook", column, {0, 1}, {165, -288}, {300, 70});
  auto& bg = panel.gameObject().AddComponent<UIPanel>();
  bg.cornerRadius = 16;
  bg.color = {0.1f, 0.12f, 0.25f, 0.9f};
  bg.outlineColor = kGold;
  bg.outlineWidth = 2;
  online.fbAvatar = &UiAvatar(s, panel.gameObject(), {0, 0.5f}, {38, 0}, 56, kGold);
  // The default face and the name "Player" are placeholders; MenuOnline holds pointers to the
  // picture, the name and the flag so it can replace them.
  online.fbAvatar->sprite = "char_default";
  online.fbName = &Label(s, panel.gameObject(), "fbName", {0, 0.5f}, {180, 12}, {190, 34}, "Player", 24);
  online.imgFlag = &Flag(s, panel.gameObject(), {0, 0.5f}, {110, -16}, {33, 22});
  online.panelProfileFacebook = &panel.gameObject();
  panel.gameObject().SetActive(false);
}

}  // namespace

// The component sits on a scene object of its own and not in a popup, so it stays active while the
// popups are hidden.
MenuOnline& BuildMenuOnline(Scene& s, GameObject& canvas, GameObject& column, MenuController& hub) {
  auto& online = s.Create("MenuOnline").AddComponent<MenuOnline>();
  online.hub = &hub;
  // Points at the roster inside the engine's GameContent without owning or copying it, so that
  // content must remain alive as long as this component uses it.
  online.dataStorage = &GameContent::Of(s.engine()).roster;
  UiButton(s, "btnRanking", column, {1, 1}, {-130, -240}, {200, 62}, Tr(s.engine(), "online.ranking_btn"),
           Rgb(190, 140, 40), "", 24)
      .onClick.AddListener([&online] { online.ShowPopupRanking(); });
  BuildProfile(s, column, online);
  BuildRankingPopup(s, canvas, online);
  BuildNoInternetPopup(s, canvas, online);
  return online;
}

}  // namespace vorlix
