/*
 * Builds the slot machine popup, the popup for a spin's result and the one for the thirty-spin
 * prize, all around one SlotMachine component. That component is created first, because the
 * builders store in it pointers to the reels, buttons, texts and panels it works with. Clicks go
 * to the component, except the back button, which goes to the hub. The popups end up hidden while
 * the component's own object stays active.
 */
#include "scenes/SlotMachinePanel.h"

#include <string>

#include "data/CharacterType.h"
#include "data/Economy.h"
#include "data/HeroData.h"
#include "data/Manager.h"
#include "data/Strings.h"
#include "data/TextFormat.h"
#include "modes/SlotMachine.h"
#include "platform/core/Engine.h"
#include "platform/render/UIButton.h"
#include "platform/render/UIImage.h"
#include "platform/render/UIMask.h"
#include "platform/render/UIRect.h"
#include "platform/render/UIText.h"
#include "scenes/UiBuild.h"
#include "ui/MenuController.h"

namespace vorlix {

namespace {

constexpr Color kGold = Rgb(255, 214, 90);
constexpr Color kNote = Rgb(170, 185, 230);
constexpr float kReel = 170;  // a reel window's side

/// A popup; its holder goes to `holderOut`.
GameObject& Popup(Scene& s, GameObject& canvas, const char* holder, const char* content, Vector2 size,
                  GameObject*& holderOut) {
  // The modal's content is returned for filling, while its parent, the holder, goes out through
  // `holderOut`. Callers need both, as each is switched on and off separately.
  GameObject& panel = UiModal(s, canvas, holder, content, size);
  holderOut = &panel.transform().parent()->gameObject();
  return panel;
}

// Puts a gold heading at the panel's top centre. The box is 1.3 times the font size high, so a
// size of 44 gets 57.2 units and large letters keep some room.
UIText& Title(Scene& s, GameObject& panel, const std::string& text, float top, float size) {
  UIRect& head = UiBox(s, "title", panel, {0.5f, 1}, {0, top}, {640, size * 1.3f});
  UIText& t = UiLabel(s, head.gameObject(), text, size, kGold);
  t.outlineWidth = 4;
  return t;
}

void Reels(Scene& s, GameObject& machine, SlotMachine& slot) {
  // The frame is 590 wide and 206 high. The three windows stand at x = -190, 0 and 190, so they
  // span -275 to 275 and leave a border of 20 at the sides and 18 above and below.
  UIRect& frame = UiBox(s, "reels", machine, {0.5f, 0.5f}, {0, 45}, {3 * kReel + 80, kReel + 36});
  auto& bg = frame.gameObject().AddComponent<UIImage>();
  bg.shape = ImageShape::RoundedRect;
  bg.cornerRadius = 20;
  bg.color = Rgb(120, 30, 40);
  bg.outlineColor = kGold;
  bg.outlineWidth = 4;
  bg.raycastTarget = false;
  for (int k = 0; k < 3; ++k) {
    // A window one symbol high onto a reel three symbols high: the bottom symbol shows.
    UIRect& window = UiBox(s, "window" + std::to_string(k + 1), frame.gameObject(), {0.5f, 0.5f},
                           {(k - 1) * (kReel + 20.f), 0}, {kReel, kReel});
    // Clips the reel to its window; without it the two other symbols would show above the frame.
    window.gameObject().AddComponent<UIMask>();
    UIRect& reel = UiBox(s, "lineRunning" + std::to_string(k + 1), window.gameObject(), {0.5f, 0}, {0, 0},
                         {kReel, 3 * kReel});
    // Anchor and pivot both at the bottom make an offset of 0 mean "lowest symbol in the window".
    // Each kReel (170) the strip is lowered brings the next symbol up into view.
    reel.pivot = {0.5f, 0};
    auto& img = reel.gameObject().AddComponent<UIImage>();
    img.sprite = "slot_reel";
    img.raycastTarget = false;
    slot.lineRunning[k] = &img;
    // A soft shade at the top and the bottom, so the symbols seem to roll round a drum.
    for (float y : {0.f, 1.f}) {
      // The strip is 28 high and its centre lies 14 inside the edge, so it ends flush with the
      // window at the top and at the bottom.
      UIRect& shade =
          UiBox(s, "shade", window.gameObject(), {0.5f, y}, {0, y > 0 ? -14.f : 14.f}, {kReel, 28});
      auto& sh = shade.gameObject().AddComponent<UIImage>();
      sh.color = {0, 0, 0, 0.22f};
      sh.raycastTarget = false;
    }
  }
}

// Adds the two spin buttons side by side and the free spin's countdown under the coin button. The
// countdown's text starts empty and is reached through `slot.txtTimeCoolDown`.
void Buttons(Scene& s, GameObject& machine, SlotMachine& slot) {
  UIButton& coin =
      UiButton(s, "buttonCoin", machine, {0.5f, 0}, {-150, 118}, {260, 80}, "", Rgb(230, 150, 40), "Return");
  UIRect& coinCaption = UiBox(s, "caption", coin.gameObject(), {0.5f, 0.5f}, {0, 0}, {240, 60});
  // The price is put into the caption once, at build time, so a spin price changed later would not
  // show here.
  UiLabel(s, coinCaption.gameObject(),
          Tr(s.engine(), "slot.spin_coins") + CoinText(s.engine(), Economy::Of(s.engine()).spinPrice), 30);
  coin.onClick.AddListener([&slot] { slot.ButtonCoin(); });
  slot.buttonCoin = &coin;
  // The free spin's badge covers the price while it is ready.
  UIImage& free = UiFill(s, coin.gameObject(), "imageFree", ImageShape::RoundedRect, Rgb(70, 190, 110), 4);
  // The badge is a child of the coin button and gets no handler of its own, so ButtonCoin serves
  // the free spin as well as the paid one.
  UiLabel(s, free.gameObject(), Tr(s.engine(), "slot.free_spin"), 30);
  free.gameObject().SetActive(false);
  slot.imageFree = &free.gameObject();

  UIButton& ads = UiButton(s, "buttonAds", machine, {0.5f, 0}, {150, 118}, {260, 80},
                           Tr(s.engine(), "slot.spin_advert"), Rgb(150, 80, 220), "", 30);
  ads.onClick.AddListener([&slot] { slot.ButtonAds(); });
  slot.buttonAds = &ads;

  UIRect& timer = UiBox(s, "freeIn", machine, {0.5f, 0}, {-150, 46}, {260, 36});
  UIRect& label = UiBox(s, "label", timer.gameObject(), {0, 0.5f}, {0, 0}, {190, 36});
  label.pivot = {0, 0.5f};
  UIText& caption = UiLabel(s, label.gameObject(), Tr(s.engine(), "slot.free_in"), 22, kNote);
  caption.alignment = HAlign::Left;
  caption.outline = false;
  UIRect& time = UiBox(s, "time", timer.gameObject(), {1, 0.5f}, {0, 0}, {110, 36});
  time.pivot = {1, 0.5f};
  slot.txtTimeCoolDown = &UiLabel(s, time.gameObject(), "", 24, kGold, "txtTimeCoolDown");
  slot.txtTimeCoolDown->alignment = HAlign::Right;
}

// Adds the prize button with the portrait of the economy's `prizeHero`. The prize popup and the
// hero shop's spin flag read the same field, so changing that one setting moves the prize
// everywhere here. The text starts empty, and the slot keeps a pointer to it.
void Prize30(Scene& s, GameObject& machine, SlotMachine& slot, Engine& e) {
  UIButton& prize =
      UiButton(s, "btnReward30", machine, {0.5f, 0}, {150, 46}, {260, 56}, "", Rgb(60, 70, 120));
  UIImage& face = UiAvatar(s, prize.gameObject(), {0, 0.5f}, {30, 0}, 46, kGold);
  face.sprite = Manager::Instance(e).GetAvatarSprite(Economy::Of(e).prizeHero).value_or("");
  UIRect& text = UiBox(s, "text", prize.gameObject(), {1, 0.5f}, {-16, 0}, {190, 50});
  text.pivot = {1, 0.5f};
  slot.textReward30 = &UiLabel(s, text.gameObject(), "", 24, kGold, "textReward30");
  slot.textReward30->alignment = HAlign::Right;
  prize.onClick.AddListener([&slot] { slot.GetReward30(); });
  slot.btnReward30 = &prize;
}

// Builds the popup that announces a win. Coins, a character and a pet each have a panel, and the
// three fill the same rectangle, so just one should be active for a given result.
void ResultPopup(Scene& s, GameObject& canvas, SlotMachine& slot) {
  GameObject& panel =
      Popup(s, canvas, "popupRewardParent", "popupReward", {520, 380}, slot.popupRewardParent);
  slot.popupReward = &panel;
  Title(s, panel, Tr(s.engine(), "slot.you_win"), -56, 48);
  // Gives each kind of reward a panel of the same size and place, so the popup keeps its layout
  // whichever one is shown.
  auto layout = [&](const char* name) -> GameObject& {
    UIRect& r = UiBox(s, name, panel, {0.5f, 0.5f}, {0, 10}, {480, 170});
    return r.gameObject();
  };
  GameObject& coin = layout("panelCoinReward");
  UiCoin(s, "coin", coin, {0.5f, 0.5f}, {-110, 0}, 90);
  UIRect& amount = UiBox(s, "amount", coin, {0.5f, 0.5f}, {50, 0}, {220, 90});
  slot.txtCoinReward = &UiLabel(s, amount.gameObject(), "0", 64, kGold, "txtCoinReward");
  slot.panelCoinReward = &coin;

  GameObject& hero = layout("panelCharacterReward");
  slot.imgCharacterReward = &UiAvatar(s, hero, {0.5f, 0.5f}, {-110, 0}, 140, kGold);
  UIRect& heroText = UiBox(s, "text", hero, {0.5f, 0.5f}, {80, 0}, {240, 60});
  UiLabel(s, heroText.gameObject(), Tr(s.engine(), "slot.new_hero"), 32);
  slot.panelCharacterReward = &hero;

  GameObject& pet = layout("panelPetReward");
  UiLabel(s, pet, Tr(s.engine(), "slot.pet"), 44);
  slot.panelPetReward = &pet;
  // With the three hidden at the start, whoever shows the popup has to activate the panel that
  // matches the reward.
  for (GameObject* p : {slot.panelCoinReward, slot.panelCharacterReward, slot.panelPetReward})
    p->SetActive(false);

  UiButton(s, "btnRewardOk", panel, {0.5f, 0}, {0, 60}, {220, 70}, Tr(s.engine(), "common.ok"),
           Rgb(70, 150, 250))
      .onClick.AddListener([&slot] { slot.ClosePopupReward(); });
  panel.SetActive(false);
  slot.popupRewardParent->SetActive(false);
}

// Builds the popup for the thirty-spin prize. Its portrait and text are fixed at build time, as
// the prize is a single character, so the slot keeps only the holder and the content.
void Prize30Popup(Scene& s, GameObject& canvas, SlotMachine& slot, Engine& e) {
  GameObject& panel =
      Popup(s, canvas, "popupReward30Parent", "contentPopupReward30", {520, 380}, slot.popupReward30Parent);
  slot.contentPopupReward30 = &panel;
  Title(s, panel, Tr(s.engine(), "slot.thirty"), -56, 44);
  UIImage& face = UiAvatar(s, panel, {0.5f, 0.5f}, {-110, 10}, 140, kGold);
  face.sprite = Manager::Instance(e).GetAvatarSprite(Economy::Of(e).prizeHero).value_or("");
  UIRect& text = UiBox(s, "text", panel, {0.5f, 0.5f}, {80, 10}, {240, 90});
  // The translated sentence contains a "name" placeholder, which is replaced by the character's
  // display name; this leaves each language free to place the name where it fits.
  UiLabel(s, text.gameObject(),
          Fill(Tr(e, "slot.prize_yours"), {{"name", DisplayName(e, Economy::Of(e).prizeHero)}}), 30);
  UiButton(s, "btnReward30Ok", panel, {0.5f, 0}, {0, 60}, {220, 70}, Tr(s.engine(), "common.ok"),
           Rgb(70, 150, 250))
      .onClick.AddListener([&slot] { slot.CloseReward30(); });
  panel.SetActive(false);
  slot.popupReward30Parent->SetActive(false);
}

}  // namespace

SlotMachine& BuildSlotMachinePanel(Scene& s, GameObject& canvas, MenuController& hub) {
  Engine& e = s.engine();
  // The machine's logic lives on an object that stays active, so a spin always settles and the
  // free spin's countdown runs while the menu shows.
  SlotMachine& slot = s.Create("SlotMachine").AddComponent<SlotMachine>();
  // Set before the popups are built, so the component already knows its menu when the first
  // handlers are attached.
  slot.menu = &hub;
  GameObject& machine =
      Popup(s, canvas, "popupSlotMachineParent", "popupSlotMachine", {760, 560}, slot.popupSlotMachineParent);
  slot.popupSlotMachine = &machine;
  Title(s, machine, Tr(s.engine(), "slot.title"), -56, 44);
  Reels(s, machine, slot);
  Buttons(s, machine, slot);
  Prize30(s, machine, slot, e);
  UIButton& close = UiButton(s, "btnSlotClose", machine, {0, 1}, {72, -44}, {112, 52},
                             Tr(s.engine(), "common.back"), Rgb(90, 110, 170), "Escape", 24);
  // Closing goes through the hub and not through the slot, so the menu can react to it.
  close.onClick.AddListener([&hub] { hub.OnSlotMachineClose(); });
  slot.buttonClose = &close;
  // Content and holder are hidden separately, as with the other two popups, and both must be
  // activated to show the machine.
  machine.SetActive(false);
  slot.popupSlotMachineParent->SetActive(false);
  ResultPopup(s, canvas, slot);
  Prize30Popup(s, canvas, slot, e);
  return slot;
}

}  // namespace vorlix
