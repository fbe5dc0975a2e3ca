#include "scenes/MenuGifts.h"

#include <string>

#include "data/CharacterType.h"
#include "data/Manager.h"
#include "modes/UILogin7Day.h"
#include "platform/core/Engine.h"
#include "platform/render/UIButton.h"
#include "platform/render/UIImage.h"
#include "platform/render/UIRect.h"
#include "platform/render/UIText.h"
#include "scenes/UiBuild.h"
#include "ui/MenuHub.h"

namespace vorlix {

namespace {

constexpr Color kGold = Rgb(255, 214, 90);
constexpr Color kNote = Rgb(170, 185, 230);
constexpr CHARACTER_TYPE kDayHero[UILogin7Day::kDays] = {MAX, Vegeta, MAX, Buu, MAX, MAX, Goku_SS3};

void Title(Scene& s, GameObject& panel, const std::string& text) {
  UIRect& head = UiBox(s, "title", panel, {0.5f, 1}, {0, -52}, {700, 60});
  UiLabel(s, head.gameObject(), text, 42, kGold).outlineWidth = 4;
}

/// One day of the calendar: today's highlight first (child 0), the day, its gift, the claimed mark.
void DaySlot(Scene& s, GameObject& row, UILogin7Day& calendar, int day, Engine& e) {
  const float x = (day - 4) * 118.f;
  UIRect& slot = UiBox(s, "day" + std::to_string(day), row, {0.5f, 0.5f}, {x, 0}, {108, 160});
  UiFrame(s, "today", slot.gameObject(), {116, 168}, kGold, 5, 18).gameObject().SetActive(false);
  auto& bg = slot.gameObject().AddComponent<UIImage>();
  bg.shape = ImageShape::RoundedRect;
  bg.cornerRadius = 16;
  bg.color = kDayHero[day - 1] == MAX ? Rgb(48, 56, 96) : Rgb(90, 50, 110);
  bg.raycastTarget = false;
  UIRect& label = UiBox(s, "label", slot.gameObject(), {0.5f, 1}, {0, -20}, {100, 30});
  UiLabel(s, label.gameObject(), "Day " + std::to_string(day), 22);
  if (const CHARACTER_TYPE hero = kDayHero[day - 1]; hero != MAX) {
    UIImage& face = UiAvatar(s, slot.gameObject(), {0.5f, 0.5f}, {0, -4}, 74, kGold);
    face.sprite = Manager::Instance(e).GetAvatarSprite(hero).value_or("");
    UIRect& name = UiBox(s, "gift", slot.gameObject(), {0.5f, 0}, {0, 20}, {104, 28});
    UiLabel(s, name.gameObject(), std::string(CharacterName(hero)), 18, kGold);
  } else {
    UIImage& coin = UiFill(s, slot.gameObject(), "coin", ImageShape::Circle, kGold);
    coin.outlineColor = Rgb(200, 140, 30);
    coin.outlineWidth = 4;
    coin.gameObject().GetComponent<UIRect>()->Place({0.5f, 0.5f}, {0, -4}, {58, 58});
    UIRect& amount = UiBox(s, "gift", slot.gameObject(), {0.5f, 0}, {0, 20}, {104, 28});
    UiLabel(s, amount.gameObject(), std::to_string(UILogin7Day::CoinsOfDay(day)), 22, kGold);
  }
  UIImage& claimed =
      UiFill(s, slot.gameObject(), "Claimed", ImageShape::RoundedRect, {0.02f, 0.03f, 0.08f, 0.7f});
  claimed.cornerRadius = 16;
  UiLabel(s, claimed.gameObject(), "已领", 30, Rgb(120, 230, 140));
  claimed.gameObject().SetActive(false);
  calendar.listUIReward[day - 1] = &slot.gameObject();
  calendar.Claimed[day - 1] = &claimed.gameObject();
}

}  // namespace

void BuildLogin7DayPanel(Scene& s, GameObject& canvas, MenuHub& hub) {
  Engine& e = s.engine();
  GameObject& panel = UiModal(s, canvas, "uiLogin7Day", "content", {900, 470});
  GameObject& root = panel.transform().parent()->gameObject();
  auto& calendar = root.AddComponent<UILogin7Day>();
  calendar.menu = &hub;
  hub.uiLogin7Day = &root;
  calendar.content = &panel;
  Title(s, panel, "7-DAY LOGIN  七日登录");
  UIRect& hint = UiBox(s, "hint", panel, {0.5f, 1}, {0, -102}, {800, 32});
  UIText& hintText =
      UiLabel(s, hint.gameObject(), "Come back every day for a gift  每天登录领取奖励", 22, kNote);
  hintText.outline = false;
  UIRect& row = UiBox(s, "days", panel, {0.5f, 0.5f}, {0, 20}, {840, 170});
  for (int day = 1; day <= UILogin7Day::kDays; ++day) DaySlot(s, row.gameObject(), calendar, day, e);

  UIButton& claim =
      UiButton(s, "btnActiveClaim", panel, {0.5f, 0}, {0, 70}, {240, 70}, "Claim  领取", Rgb(70, 190, 110));
  claim.onClick.AddListener([&calendar] { calendar.ButtonClaim(1); });
  calendar.btnActiveClaim = &claim.gameObject();
  UIRect& coinDay = UiBox(s, "btnActiveClaimX2", panel, {0.5f, 0}, {0, 70}, {560, 70});
  UiButton(s, "btnClaim", coinDay.gameObject(), {0.5f, 0.5f}, {-140, 0}, {240, 70}, "Claim  领取",
           Rgb(70, 190, 110))
      .onClick.AddListener([&calendar] { calendar.ButtonClaim(1); });
  UIButton& triple = UiButton(s, "btnClaimX3", coinDay.gameObject(), {0.5f, 0.5f}, {140, 0}, {240, 70}, "",
                              Rgb(150, 80, 220));
  UIRect& play = UiBox(s, "caption", triple.gameObject(), {0, 0.5f}, {20, 0}, {70, 50});
  play.pivot = {0, 0.5f};
  UiLabel(s, play.gameObject(), "▶ x3", 26).alignment = HAlign::Left;
  UIRect& amount = UiBox(s, "amount", triple.gameObject(), {1, 0.5f}, {-18, 0}, {130, 50});
  amount.pivot = {1, 0.5f};
  calendar.textRewardX3 = &UiLabel(s, amount.gameObject(), "", 28, kGold, "textRewardX3");
  calendar.textRewardX3->alignment = HAlign::Right;
  triple.onClick.AddListener([&calendar] { calendar.ButtonClaimX2Ads(); });
  calendar.btnActiveClaimX2 = &coinDay.gameObject();
  UiButton(s, "btnLoginClose", panel, {1, 1}, {-70, -44}, {110, 52}, "Close", Rgb(90, 110, 170), "Escape", 22)
      .onClick.AddListener([&calendar] { calendar.CloseLogin(); });
  panel.SetActive(false);
  root.SetActive(false);
}

void BuildGiftPopup(Scene& s, GameObject& canvas, MenuHub& hub) {
  GameObject& panel = UiModal(s, canvas, "popupFirstGift", "content", {560, 420});
  GameObject& root = panel.transform().parent()->gameObject();
  hub.popupFirstGift = &root;
  Title(s, panel, "A GIFT FOR YOU  礼物");
  hub.iconRewardLoginPopup = &UiAvatar(s, panel, {0.5f, 0.5f}, {0, 20}, 170, kGold);
  UIRect& name = UiBox(s, "name", panel, {0.5f, 0}, {0, 130}, {480, 44});
  hub.textRewardLoginPopup = &UiLabel(s, name.gameObject(), "", 34);
  UiButton(s, "btnGiftOk", panel, {0.5f, 0}, {0, 60}, {240, 70}, "Take it  收下", Rgb(70, 190, 110))
      .onClick.AddListener([&hub] { hub.ClosePanelFistGift(); });
  root.SetActive(false);
}

}  // namespace vorlix
