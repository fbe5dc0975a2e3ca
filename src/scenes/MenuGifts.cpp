/*
 * Builds the menu's gift windows as object trees and wires them to the logic that runs them: the
 * menu controller, the login calendar and the quest lists. Each popup starts from the content
 * panel that UiModal returns, and the panel's parent serves as the popup's holder. The builders
 * hand the logic pointers to the parts it changes later, then leave the holder turned off. Button
 * listeners capture the logic objects by reference, so those objects must outlive the buttons. Day
 * slots and quest rows are tied to their data by index, so the order in which they are built
 * matters.
 */
#include "scenes/MenuGifts.h"

#include <string>
#include <vector>

#include "data/CharacterType.h"
#include "data/Economy.h"
#include "data/HeroData.h"
#include "data/Manager.h"
#include "data/Strings.h"
#include "data/TextFormat.h"
#include "modes/UILogin7Day.h"
#include "modes/UIQuestManager.h"
#include "platform/core/Engine.h"
#include "platform/render/UIButton.h"
#include "platform/render/UIImage.h"
#include "platform/render/UILayoutList.h"
#include "platform/render/UIRect.h"
#include "platform/render/UIScrollView.h"
#include "platform/render/UIText.h"
#include "scenes/UiBuild.h"
#include "ui/MenuController.h"

namespace vorlix {

namespace {

/// The gift popup's caption: the menu writes the character's code name there; the player reads its
/// display name, and the first-launch gift (the character the player starts with) says so.
class GiftCaption : public Component {
 public:
  MenuController* hub = nullptr;
  UIText* label = nullptr;
  // Watches the label instead of being called by the menu: when its text parses as a character's
  // name, the text is replaced. A currentRewardLogin of 0 selects the whole sentence, any other
  // value the bare display name.
  void LateUpdate() override {
    if (!label || !hub) return;
    const auto type = CharacterFromName(label->text);
    // Text that names no character stays as it is, so a finished sentence is not filled in again
    // on the next frame.
    if (!type) return;
    const std::string name = DisplayName(engine(), *type);
    label->SetText(hub->currentRewardLogin == 0 ? Fill(Tr(engine(), "gifts.first_fighter"), {{"name", name}})
                                                : name);
  }
};

constexpr Color kGold = Rgb(255, 214, 90);
constexpr Color kNote = Rgb(170, 185, 230);

// The box hangs from the panel's top middle, so the caption keeps its distance from the top edge
// in panels of different heights.
void Title(Scene& s, GameObject& panel, const std::string& text) {
  UIRect& head = UiBox(s, "title", panel, {0.5f, 1}, {0, -52}, {700, 60});
  UiLabel(s, head.gameObject(), text, 42, kGold).outlineWidth = 4;
}

/// One day of the calendar: today's highlight first (child 0), the day, its gift, the claimed mark.
void DaySlot(Scene& s, GameObject& row, UILogin7Day& calendar, int day, Engine& e) {
  // Day 4 sits in the middle of the row: day 1 lands at -3 * 118 = -354 and day 7 at 354. With
  // slots 108 wide, 10 units stay free between neighbours.
  const float x = (day - 4) * 118.f;
  UIRect& slot = UiBox(s, "day" + std::to_string(day), row, {0.5f, 0.5f}, {x, 0}, {108, 160});
  // Four units larger than the slot on each side, so the frame shows around it, yet at 116 wide it
  // still fits the 118 pitch. It has to be created before the slot's other children to remain
  // child 0.
  UiFrame(s, "today", slot.gameObject(), {116, 168}, kGold, 5, 18).gameObject().SetActive(false);
  auto& bg = slot.gameObject().AddComponent<UIImage>();
  bg.shape = ImageShape::RoundedRect;
  bg.cornerRadius = 16;
  // HeroOfDay returns MAX for a day that gives coins instead of a character. The same test picks
  // the slot's colour here and its contents below, so the two agree.
  bg.color = Economy::Of(e).HeroOfDay(day) == MAX ? Rgb(48, 56, 96) : Rgb(90, 50, 110);
  bg.raycastTarget = false;
  UIRect& label = UiBox(s, "label", slot.gameObject(), {0.5f, 1}, {0, -20}, {100, 30});
  UiLabel(s, label.gameObject(), Fill(Tr(s.engine(), "gifts.day"), {{"n", std::to_string(day)}}), 22);
  if (const CHARACTER_TYPE hero = Economy::Of(e).HeroOfDay(day); hero != MAX) {
    UIImage& face = UiAvatar(s, slot.gameObject(), {0.5f, 0.5f}, {0, -4}, 74, kGold);
    // A character without an avatar sprite gets an empty sprite name instead of failing on the
    // missing value.
    face.sprite = Manager::Instance(e).GetAvatarSprite(hero).value_or("");
    UIRect& name = UiBox(s, "gift", slot.gameObject(), {0.5f, 0}, {0, 20}, {104, 28});
    UiLabel(s, name.gameObject(), DisplayName(s.engine(), hero), 18, kGold);
  } else {
    UiCoin(s, "coin", slot.gameObject(), {0.5f, 0.5f}, {0, -4}, 58);
    UIRect& amount = UiBox(s, "gift", slot.gameObject(), {0.5f, 0}, {0, 20}, {104, 28});
    UiLabel(s, amount.gameObject(), std::to_string(Economy::Of(e).CoinsOfDay(day)), 22, kGold);
  }
  // The cover is 70 percent opaque, so the gift stays faintly visible under the tick once the day
  // is claimed.
  UIImage& claimed =
      UiFill(s, slot.gameObject(), "Claimed", ImageShape::RoundedRect, {0.02f, 0.03f, 0.08f, 0.7f});
  claimed.cornerRadius = 16;
  UIRect& tick = UiBox(s, "tick", claimed.gameObject(), {0.5f, 0.5f}, {0, 0}, {64, 64});
  auto& tickImg = tick.gameObject().AddComponent<UIImage>();
  tickImg.sprite = "icon_claimed";
  tickImg.raycastTarget = false;
  claimed.gameObject().SetActive(false);
  // Days count from 1 and the calendar's lists from 0, so day 1 fills entry 0. The entries are
  // assigned, not appended, so both lists must already have a place for each day that is built.
  calendar.listUIReward[day - 1] = &slot.gameObject();
  calendar.Claimed[day - 1] = &claimed.gameObject();
}

/// A list popup: its scrolling entries, the all-claimed notice and the reward popup of its claims.
GameObject& QuestPopup(Scene& s, GameObject& canvas, const char* holder, const char* content,
                       const std::string& title, const std::vector<QuestEntry>& quests, bool daily,
                       QuestList& list, MenuController& hub, void (MenuController::*close)()) {
  // This is the content panel, not the popup's root. The holder is its parent, which is how the
  // end of this function and BuildQuestPopups reach it.
  GameObject& panel = UiModal(s, canvas, holder, content, {820, 560});
  Title(s, panel, title);
  UIRect& area = UiBox(s, "list", panel, {0.5f, 1}, {0, -286}, {760, 384});
  auto& scroll = area.gameObject().AddComponent<UIScrollView>();
  UIRect& rows = UiBox(s, "content", area.gameObject(), {0.5f, 1}, {0, 0}, {760, 10});
  // Pinned by its top edge: the box starts only 10 high and fitContent sizes it to its rows, so
  // the list grows downward from the top of the scroll area.
  rows.pivot = {0.5f, 1};
  auto& layout = rows.gameObject().AddComponent<UILayoutList>();
  layout.fitContent = true;
  layout.stretchAcross = true;
  layout.spacing = 8;
  scroll.content = &rows;
  for (std::size_t i = 0; i < quests.size(); ++i) {
    UIRect& row = UiBox(s, "ItemQuest" + std::to_string(i), rows.gameObject(), {0.5f, 0.5f}, {}, {740, 64});
    auto& bg = row.gameObject().AddComponent<UIImage>();
    bg.shape = ImageShape::RoundedRect;
    bg.cornerRadius = 14;
    bg.color = {1, 1, 1, 0.07f};
    auto& item = row.gameObject().AddComponent<ItemQuest>();
    // The row's position in the quest data is its identity. It must match the index of the entries
    // appended to the list's three vectors at the end of this loop.
    item.number = static_cast<int>(i);
    item.isItemDailyQuest = daily;
    item.list = &list;
    UIRect& text = UiBox(s, "text", row.gameObject(), {0, 0.5f}, {18, 0}, {400, 50});
    text.pivot = {0, 0.5f};
    // Quest texts come with the economy data and not from the string table, so the language is
    // chosen here through AuthoredPart instead of Tr.
    UIText& label =
        UiLabel(s, text.gameObject(),
                AuthoredPart(quests[i].text, CurrentLanguage(s.engine()) == Language::Chinese), 22);
    label.alignment = HAlign::Left;
    label.outline = false;
    UIRect& count = UiBox(s, "txtCount", row.gameObject(), {1, 0.5f}, {-330, 0}, {110, 40});
    item.txtCount = &UiLabel(s, count.gameObject(), "", 20, kNote);
    item.txtCount->outline = false;
    UiCoin(s, "coin", row.gameObject(), {1, 0.5f}, {-250, 0}, 28);
    UIRect& amount = UiBox(s, "txtCoin", row.gameObject(), {1, 0.5f}, {-190, 0}, {90, 40});
    item.txtCoin = &UiLabel(s, amount.gameObject(), "", 24, kGold);
    UIButton& claim = UiButton(s, "btnClaim", row.gameObject(), {1, 0.5f}, {-72, 0}, {124, 50},
                               Tr(s.engine(), "gifts.claim"), Rgb(70, 190, 110), "", 22);
    // The listener holds this row's own item, so each button claims its own quest.
    claim.onClick.AddListener([&item] { item.Claim(); });
    item.btnClaim = &claim;
    // These three vectors run in parallel and grow together, once per quest: the third quest has
    // item.number 2 and its row, target and reward all at index 2. Skipping a quest in one of them
    // would shift the later ones. The list has to start empty for the numbers to agree.
    list.listQuest.push_back(&item);
    list.targetQuest.push_back(quests[i].target);
    list.rewardQuest.push_back(quests[i].reward);
  }
  UIRect& done = UiBox(s, "noticeComplete", panel, {0.5f, 1}, {0, -290}, {700, 60});
  UiLabel(s, done.gameObject(), Tr(s.engine(), "gifts.all_claimed"), 34, Rgb(120, 230, 140));
  // Placed over the scroll area and kept off here; the list holds the pointer so that it can turn
  // the notice on.
  list.noticeComplete = &done.gameObject();
  done.gameObject().SetActive(false);
  // The close action arrives as a pointer to a MenuController method, which lets one builder serve
  // both popups: CloseAchievement for one, CloseQuest for the other.
  UiButton(s, std::string(holder) + "Close", panel, {0.5f, 0}, {0, 48}, {200, 60},
           Tr(s.engine(), "common.close"), Rgb(90, 110, 170), "Escape", 24)
      .onClick.AddListener([&hub, close] { (hub.*close)(); });

  // The reward of a claim, as it is or tripled by an advert.
  GameObject& reward = UiModal(s, canvas, std::string(holder) + "X2Coin", "content", {520, 340});
  // The reward popup is built as a modal of its own on the canvas, named after the list's holder,
  // for example "popupQuestX2Coin". It is therefore not inside the list's panel, and the list
  // needs pointers to both its holder and its content.
  list.popupX2Coin = &reward.transform().parent()->gameObject();
  list.contentPopupX2Coin = &reward;
  Title(s, reward, Tr(s.engine(), "gifts.reward"));
  UiCoin(s, "coin", reward, {0.5f, 0.5f}, {-80, 16}, 80);
  UIRect& amount = UiBox(s, "textCoin", reward, {0.5f, 0.5f}, {50, 16}, {200, 80});
  list.textCoin = &UiLabel(s, amount.gameObject(), "", 56, kGold);
  UiButton(s, "btnTake", reward, {0.5f, 0}, {-120, 56}, {210, 66}, Tr(s.engine(), "gifts.take"),
           Rgb(70, 150, 250), "Escape", 26)
      .onClick.AddListener([&list] { list.ClosePopupX2Coin(); });
  UiAdvertButton(s, "btnX3", reward, {0.5f, 0}, {120, 56}, {210, 66}, Tr(s.engine(), "end.advert"), 24,
                 list.textX2Coin, "textX2Coin")
      .onClick.AddListener([&list] { list.ButtonX2Coin(); });
  // Content and holder are turned off separately, here and for the list popup below. Showing
  // either popup therefore takes both objects being active again; the holder alone would leave the
  // content hidden.
  reward.SetActive(false);
  list.popupX2Coin->SetActive(false);
  panel.SetActive(false);
  GameObject& root = panel.transform().parent()->gameObject();
  root.SetActive(false);
  return panel;
}

}  // namespace

void BuildQuestPopups(Scene& s, GameObject& canvas, MenuController& hub) {
  const Economy& economy = Economy::Of(s.engine());
  // The lists' logic stays active with the menu, so the badges are right from its first frame.
  auto& achievements = s.Create("UIQuestManager").AddComponent<UIQuestManager>();
  // The lists get scene objects of their own because the popups are built turned off, and logic
  // placed inside them would be off too. The flag after the quest data marks the rows as daily or
  // not.
  GameObject& a = QuestPopup(s, canvas, "popupAchievement", "contentPopupAchievement",
                             Tr(s.engine(), "gifts.achievements"), economy.achievements, false, achievements,
                             hub, &MenuController::CloseAchievement);
  // The controller receives both levels of the popup, the content panel and its holder, since
  // QuestPopup turned both off.
  hub.contentPopupAchievement = &a;
  hub.popupAchievement = &a.transform().parent()->gameObject();
  auto& daily = s.Create("UIDailyQuestManager").AddComponent<UIDailyQuestManager>();
  GameObject& d =
      QuestPopup(s, canvas, "popupQuest", "contentPopupQuest", Tr(s.engine(), "gifts.daily_quests"),
                 economy.dailyQuests, true, daily, hub, &MenuController::CloseQuest);
  hub.contentPopupQuest = &d;
  hub.popupQuest = &d.transform().parent()->gameObject();
}

// The menu button and both popups show the same character, kOfferHero, so its name and avatar are
// looked up once and shared.
void BuildHeroOffer(Scene& s, GameObject& canvas, GameObject& column, MenuController& hub) {
  Engine& e = s.engine();
  const CHARACTER_TYPE hero = MenuController::kOfferHero;
  const std::string name = DisplayName(s.engine(), hero);
  const std::string avatar = Manager::Instance(e).GetAvatarSprite(hero).value_or("");
  // The offer on the menu: the hero's face and a free tag.
  UIButton& offer =
      UiButton(s, "ButtonPopupSaleTruck", column, {1, 1}, {-140, -150}, {200, 62}, "", Rgb(150, 80, 220));
  UiAvatar(s, offer.gameObject(), {0, 0.5f}, {32, 0}, 48, kGold).sprite = avatar;
  UIRect& tag = UiBox(s, "tag", offer.gameObject(), {1, 0.5f}, {-12, 0}, {130, 50});
  // Pinned by its right edge and right-aligned, so the word ends 12 units inside the button and
  // grows toward the face when a translation is longer.
  tag.pivot = {1, 0.5f};
  UiLabel(s, tag.gameObject(), Tr(s.engine(), "gifts.free"), 24, kGold).alignment = HAlign::Right;
  offer.onClick.AddListener([&hub] { hub.ShowPopupSaleTruck(); });
  hub.ButtonPopupSaleTruck = &offer.gameObject();

  // Shared frame of the two popups. It captures this function's locals by reference, so it may be
  // used only while the function runs and must not be stored in a listener.
  auto popup = [&](const char* holder, const std::string& title, const std::string& line) -> GameObject& {
    GameObject& panel = UiModal(s, canvas, holder, "content", {560, 430});
    Title(s, panel, title);
    UiAvatar(s, panel, {0.5f, 0.5f}, {0, 44}, 150, kGold).sprite = avatar;
    UIRect& text = UiBox(s, "text", panel, {0.5f, 0}, {0, 128}, {520, 40});
    UiLabel(s, text.gameObject(), line, 26);
    return panel;
  };
  GameObject& sale = popup("popupSaleTruck", Tr(s.engine(), "gifts.free_hero"),
                           Fill(Tr(s.engine(), "gifts.sale_hint"), {{"name", name}}));
  UiButton(s, "btnWatchTruck", sale, {0.5f, 0}, {-120, 56}, {220, 66}, Tr(s.engine(), "gifts.unlock"),
           Rgb(150, 80, 220), "", 26)
      .onClick.AddListener([&hub] { hub.WatchAdsGetTruck(); });
  UiButton(s, "btnCloseTruck", sale, {0.5f, 0}, {120, 56}, {220, 66}, Tr(s.engine(), "gifts.later"),
           Rgb(90, 110, 170), "Escape", 26)
      .onClick.AddListener([&hub] { hub.ClosePopupSaleTruck(); });
  hub.popupSaleTruck = &sale.transform().parent()->gameObject();
  // Only the holder is turned off and the content stays on, so activating the holder shows the
  // whole popup, unlike the quest lists.
  hub.popupSaleTruck->SetActive(false);
  GameObject& done = popup("popupUnlockSuccess", Tr(s.engine(), "gifts.unlocked"),
                           Fill(Tr(s.engine(), "gifts.joins"), {{"name", name}}));
  UiButton(s, "btnUnlockOk", done, {0.5f, 0}, {0, 56}, {220, 66}, Tr(s.engine(), "common.ok"),
           Rgb(70, 190, 110), "", 28)
      .onClick.AddListener([&hub] { hub.ClosePopupUnlockSuccess(); });
  hub.popupUnlockSuccess = &done.transform().parent()->gameObject();
  hub.popupUnlockSuccess->SetActive(false);
}

void BuildLogin7DayPanel(Scene& s, GameObject& canvas, MenuController& hub) {
  Engine& e = s.engine();
  GameObject& panel = UiModal(s, canvas, "uiLogin7Day", "content", {900, 470});
  GameObject& root = panel.transform().parent()->gameObject();
  // The calendar lives on the holder and not on the content panel, so it can turn the panel on and
  // off without turning itself off.
  auto& calendar = root.AddComponent<UILogin7Day>();
  calendar.menu = &hub;
  hub.uiLogin7Day = &root;
  calendar.content = &panel;
  Title(s, panel, Tr(s.engine(), "gifts.login_title"));
  UIRect& hint = UiBox(s, "hint", panel, {0.5f, 1}, {0, -102}, {800, 32});
  UIText& hintText = UiLabel(s, hint.gameObject(), Tr(s.engine(), "gifts.login_hint"), 22, kNote);
  hintText.outline = false;
  UIRect& row = UiBox(s, "days", panel, {0.5f, 0.5f}, {0, 20}, {840, 170});
  // Runs after calendar has been created, because each slot registers its highlightable box and
  // its claimed cover with it.
  for (int day = 1; day <= UILogin7Day::kDays; ++day) DaySlot(s, row.gameObject(), calendar, day, e);

  UIButton& claim = UiButton(s, "btnActiveClaim", panel, {0.5f, 0}, {0, 70}, {240, 70},
                             Tr(s.engine(), "gifts.claim"), Rgb(70, 190, 110));
  claim.onClick.AddListener([&calendar] { calendar.ButtonClaim(1); });
  calendar.btnActiveClaim = &claim.gameObject();
  // Takes the same place as btnActiveClaim above, 70 units up from the bottom middle. The two
  // would overlap if both were active, so only one of them should be on at a time.
  UIRect& coinDay = UiBox(s, "btnActiveClaimX2", panel, {0.5f, 0}, {0, 70}, {560, 70});
  // The two buttons are 240 wide with their middles at -140 and 140, which leaves 40 units between
  // them and 20 at each end of the 560 box.
  UiButton(s, "btnClaim", coinDay.gameObject(), {0.5f, 0.5f}, {-140, 0}, {240, 70},
           Tr(s.engine(), "gifts.claim"), Rgb(70, 190, 110))
      .onClick.AddListener([&calendar] { calendar.ButtonClaim(1); });
  UiAdvertButton(s, "btnClaimX3", coinDay.gameObject(), {0.5f, 0.5f}, {140, 0}, {240, 70},
                 Tr(s.engine(), "end.advert"), 26, calendar.textRewardX3, "textRewardX3")
      .onClick.AddListener([&calendar] { calendar.ButtonClaimX2Ads(); });
  calendar.btnActiveClaimX2 = &coinDay.gameObject();
  UiButton(s, "btnLoginClose", panel, {1, 1}, {-70, -44}, {110, 52}, Tr(s.engine(), "common.close"),
           Rgb(90, 110, 170), "Escape", 22)
      .onClick.AddListener([&calendar] { calendar.CloseLogin(); });
  // Both levels start off, so the calendar becomes visible only when its holder and its content
  // are both active.
  panel.SetActive(false);
  root.SetActive(false);
}

void BuildGiftPopup(Scene& s, GameObject& canvas, MenuController& hub) {
  GameObject& panel = UiModal(s, canvas, "popupFirstGift", "content", {560, 420});
  GameObject& root = panel.transform().parent()->gameObject();
  hub.popupFirstGift = &root;
  Title(s, panel, Tr(s.engine(), "gifts.gift_title"));
  hub.iconRewardLoginPopup = &UiAvatar(s, panel, {0.5f, 0.5f}, {0, 38}, 160, kGold);
  UIRect& name = UiBox(s, "name", panel, {0.5f, 0}, {0, 120}, {480, 44});
  hub.textRewardLoginPopup = &UiLabel(s, name.gameObject(), "", 34);
  // The caption sits on the label's own object and therefore works only while the popup is active.
  // It needs both pointers below; until they are set its update does nothing.
  auto& caption = name.gameObject().AddComponent<GiftCaption>();
  caption.hub = &hub;
  caption.label = hub.textRewardLoginPopup;
  UiButton(s, "btnGiftOk", panel, {0.5f, 0}, {0, 60}, {240, 70}, Tr(s.engine(), "gifts.take_it"),
           Rgb(70, 190, 110))
      .onClick.AddListener([&hub] { hub.ClosePanelFistGift(); });
  // Turning off the holder is enough, since the content panel below it is hidden along with it.
  root.SetActive(false);
}

}  // namespace vorlix
