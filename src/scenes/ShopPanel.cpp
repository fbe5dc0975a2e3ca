/*
 * Builds three hidden parts of the menu: the hero shop, the pet shop and the free-coin popup.
 * Prices and coin values come from Economy, while the objects that change later are stored as
 * pointers in ShopHero, BtPet or MenuController, which also receive the button clicks. In the hero
 * shop the order matters: the ShopHero gets its roster and prices first, then the grid buttons,
 * and Card comes last because it reads those fields. Click handlers hold references to the hub or
 * the shop, so both must live as long as the buttons.
 */
#include "scenes/ShopPanel.h"

#include <algorithm>
#include <array>
#include <string>

#include "data/Economy.h"
#include "data/HeroData.h"
#include "data/Strings.h"
#include "data/TextFormat.h"
#include "modes/BtPet.h"
#include "modes/ShopHero.h"
#include "modes/Versus.h"
#include "platform/core/Engine.h"
#include "platform/render/UIButton.h"
#include "platform/render/UIImage.h"
#include "platform/render/UIRect.h"
#include "platform/render/UIText.h"
#include "platform/render/UiFocus.h"
#include "scenes/HeroGrid.h"
#include "scenes/PlayerInfoCard.h"
#include "scenes/UiBuild.h"
#include "ui/MenuController.h"

namespace vorlix {

namespace {

constexpr Color kGold = Rgb(255, 214, 90);
constexpr Color kCard = Rgb(24, 28, 52);
constexpr Color kNote = Rgb(170, 185, 230);

/// The shop's prices (by the character's roster rank) and routes for one character.
void AuthorButton(BtHero& b, const HeroDataStore& roster, const Economy& economy) {
  // The character's LEVEL in the roster serves as its rank, and both the coin price and the advert
  // count are looked up by it. Two characters of equal rank therefore cost the same.
  const int rank = HeroData::InitHeroFromData(b.heroType, roster).LEVEL;
  // The coin and advert routes are opened for each character passed in; the rank sets only how
  // much they cost.
  b.isUnlockCoin = true;
  b.isUnlockAds = true;
  b.numberCoinUnlock = economy.CoinPriceOfRank(rank);
  b.numberAdsUnlock = economy.AdvertsOfRank(rank);
  // The login calendar's characters and the slot machine's prize say so, besides the price.
  b.isUnlock7Day = economy.IsCalendarHero(b.heroType);
  // Assigned from a comparison, so the flag is also cleared for a character that is not the prize.
  b.isUnlockSpin = b.heroType == economy.prizeHero;
}

/// A one-line notice of the card, hidden until the selected character calls for it.
GameObject& NoteLine(Scene& s, GameObject& card, const char* name, const std::string& text,
                     UIText** count = nullptr) {
  // The notes made by Card share this one spot near the card's bottom edge, so two of them shown
  // together would overlap. The row is what gets switched on and off, and the text and the
  // optional count go with it.
  UIRect& row = UiBox(s, name, card, {0.5f, 0}, {0, 36}, {420, 40});
  UiLabel(s, row.gameObject(), text, 22, kNote).outline = false;
  if (count) {
    UIRect& box = UiBox(s, "count", row.gameObject(), {1, 0.5f}, {-4, 0}, {90, 40});
    // With the pivot on its right edge, the count box ends 4 units inside the row's right end, and
    // the right-aligned text keeps that edge however many digits it has.
    box.pivot = {1, 0.5f};
    *count = &UiLabel(s, box.gameObject(), "", 22, kGold, "textSpinCount");
    (*count)->alignment = HAlign::Right;
  }
  row.gameObject().SetActive(false);
  return row.gameObject();
}

/// A coin badge and `caption` on a button (the price is the caption's text).
UIText& CoinCaption(Scene& s, GameObject& button, const std::string& caption, const char* name) {
  UiCoin(s, "coin", button, {0, 0.5f}, {30, 0}, 30);
  UIRect& text = UiBox(s, "caption", button, {0, 0.5f}, {54, 0}, {140, 50});
  // The pivot on the left edge makes the offset the place where the text starts. On the card's
  // 200-wide buttons it runs from 54 to 54 + 140 = 194, clear of the coin and still inside the
  // button.
  text.pivot = {0, 0.5f};
  UIText& t = UiLabel(s, text.gameObject(), caption, 26, {1, 1, 1, 1}, name);
  t.alignment = HAlign::Left;
  return t;
}

// Lays out the card of the selected character and stores in `shop` the parts that change with the
// selection. `shop.dataStorage` must already be set, because it is dereferenced here, and so must
// `shop.upgradePrice`, because its text is written here. Name, rank, stats and coin price start
// empty. The lower part holds alternatives for a locked, an owned and a top-rank character in
// overlapping places.
void Card(Scene& s, GameObject& root, ShopHero& shop) {
  UIRect& card = UiBox(s, "playerInfo", root, {1, 1}, {-250, -375}, {450, 500});
  auto& bg = card.gameObject().AddComponent<UIPanel>();
  bg.cornerRadius = 24;
  bg.color = kCard;
  bg.outlineColor = Rgb(120, 170, 255);
  bg.outlineWidth = 3;
  GameObject& c = card.gameObject();

  shop.cardAvatar = &UiAvatar(s, c, {0.5f, 1}, {0, -95}, 150, kGold);
  UIRect& name = UiBox(s, "name", c, {0.5f, 1}, {0, -200}, {420, 48});
  shop.cardName = &UiLabel(s, name.gameObject(), "", 36);
  UIRect& rank = UiBox(s, "rank", c, {0.5f, 1}, {0, -244}, {300, 40});
  shop.cardRank = &UiLabel(s, rank.gameObject(), "", 32, kGold);
  UIRect& stats = UiBox(s, "stats", c, {0.5f, 1}, {0, -284}, {430, 36});
  shop.cardStats = &UiLabel(s, stats.gameObject(), "", 22, kNote);
  shop.cardStats->outline = false;
  shop.playerInfo = &BuildPlayerInfoCard(s, c, {0, -466}, *shop.dataStorage);

  // Locked: the two prices, and below them where else the character can be won.
  UIButton& coin = UiButton(s, "btCoin", c, {0.5f, 0}, {-108, 100}, {200, 70}, "", Rgb(230, 150, 40));
  // The price depends on which character is selected, so the caption starts empty and ShopHero
  // keeps a pointer to it.
  shop.textCoinPrice = &CoinCaption(s, coin.gameObject(), "", "textCoinPrice");
  coin.onClick.AddListener([&shop] { shop.OnBuyHero(); });
  shop.btCoin = &coin.gameObject();
  UIButton& video = UiAdvertButton(s, "btVideo", c, {0.5f, 0}, {108, 100}, {200, 70},
                                   Tr(s.engine(), "shop.advert"), 24, shop.textVideoCount, "textVideoCount");
  video.onClick.AddListener([&shop] { shop.OnWaitchAds(); });
  shop.btVideo = &video.gameObject();
  shop.btn7Day = &NoteLine(s, c, "btn7Day", Tr(s.engine(), "shop.note_7day"));
  shop.btnStory = &NoteLine(s, c, "btnStory", Tr(s.engine(), "shop.note_story"));
  // The one note with a count beside its text; the address of `shop.textSpinCount` is passed so
  // that NoteLine can fill it in.
  shop.btnSpin = &NoteLine(s, c, "btnSpin", Tr(s.engine(), "shop.note_spin"), &shop.textSpinCount);

  // Owned: in use, and the upgrade while the rank can still rise.
  UIRect& owned = UiBox(s, "inUse", c, {0.5f, 0}, {0, 165}, {420, 44});
  UiLabel(s, owned.gameObject(), Tr(s.engine(), "shop.in_use"), 30, Rgb(120, 230, 140));
  shop.cardOwned = &owned.gameObject();
  // An invisible box around both upgrade buttons, so switching this one object shows or hides the
  // pair. The buttons sit at -108 and 108 and are 200 wide, which leaves a gap of 16 between them.
  UIRect& upgrade = UiBox(s, "btUpgrade", c, {0.5f, 0}, {0, 100}, {440, 80});
  shop.btUpgrade = &upgrade.gameObject();
  UIButton& byCoin = UiButton(s, "btnUpgradeCoin", upgrade.gameObject(), {0.5f, 0.5f}, {-108, 0}, {200, 70},
                              "", Rgb(70, 160, 90));
  // The upgrade costs the same for each character, so its price is written once at build time and
  // no pointer to the text is kept. A later change of `upgradePrice` would not reach this caption.
  CoinCaption(s, byCoin.gameObject(), "▲ " + std::to_string(shop.upgradePrice), "price");
  byCoin.onClick.AddListener([&shop] { shop.OnUpgradeCoinClick(); });
  UiButton(s, "btnUpgradeAds", upgrade.gameObject(), {0.5f, 0.5f}, {108, 0}, {200, 70},
           Tr(s.engine(), "shop.upgrade_advert"), Rgb(150, 80, 220), "", 26)
      .onClick.AddListener([&shop] { shop.OnUpgradeAdsClick(); });
  // Takes the same place as the upgrade buttons, so only one of the two should be active at a
  // time.
  UIRect& maxed = UiBox(s, "maxed", c, {0.5f, 0}, {0, 100}, {420, 44});
  UiLabel(s, maxed.gameObject(), Tr(s.engine(), "shop.top_rank"), 30, kGold);
  shop.cardMaxed = &maxed.gameObject();
  // The states overlap, so the card starts with none of them visible; the notes were already
  // hidden by NoteLine.
  for (GameObject* o : {shop.btCoin, shop.btVideo, shop.cardOwned, shop.btUpgrade, shop.cardMaxed})
    o->SetActive(false);
}

}  // namespace

// Builds the pet shop and gives `hub` the parts it switches: the panel, the pet's name, the
// equipped label, the advert button and the list of cards. Cards are added in PET_TYPE order, so
// an index in `hub.listBtnPet` equals the pet's enum value as long as the list was empty before.
void BuildPetShopPanel(Scene& s, GameObject& canvas, MenuController& hub) {
  const Economy& economy = Economy::Of(s.engine());
  UIRect& root = CreateUiObject(s, "shopPet", canvas);
  root.Stretch();
  root.gameObject().AddComponent<UIImage>().color = Rgb(14, 16, 32);
  GameObject& r = root.gameObject();
  r.AddComponent<UiFocusGroup>();
  hub.shopPet = &r;
  UIRect& title = UiBox(s, "title", r, {0.5f, 1}, {0, -52}, {500, 60});
  UiLabel(s, title.gameObject(), Tr(s.engine(), "shop.pets"), 44, kGold).outlineWidth = 4;
  UiButton(s, "btnPetShopBack", r, {0, 1}, {95, -52}, {160, 62}, Tr(s.engine(), "common.back"),
           Rgb(90, 110, 170), "Escape", 26)
      .onClick.AddListener([&hub] { hub.CloseShopPet(); });

  // The pet on show is the one beside the hero on the stand; here is what it takes.
  UIRect& name = UiBox(s, "name", r, {0.5f, 1}, {0, -396}, {400, 48});
  hub.petName = &UiLabel(s, name.gameObject(), "", 36);
  UIRect& equipped = UiBox(s, "equipped", r, {0.5f, 1}, {0, -446}, {400, 44});
  UiLabel(s, equipped.gameObject(), Tr(s.engine(), "shop.equipped"), 28, Rgb(120, 230, 140));
  hub.petEquipped = &equipped.gameObject();
  // Lies almost exactly over the equipped label (y -450 against -446), so the two are meant as
  // alternatives. The button starts hidden.
  UIButton& video =
      UiAdvertButton(s, "btVideoPet", r, {0.5f, 1}, {0, -450}, {240, 64}, Tr(s.engine(), "shop.advert"), 26,
                     hub.textVideoCountPet, "textVideoCountPet");
  video.onClick.AddListener([&hub] { hub.OnWaitchAdsUnlockPet(); });
  hub.btVideoPet = &video.gameObject();
  video.gameObject().SetActive(false);

  // One card a pet, "no pet" first.
  for (int i = 0; i < Max; ++i) {
    // The loop relies on PET_TYPE running without gaps from 0 up to Max.
    const auto type = static_cast<PET_TYPE>(i);
    // The text key and the sprite name are both derived from PetName, so a new pet needs a "pet."
    // string and a "pet_" sprite that match its name. "No pet" has a key of its own and shows a
    // dash in place of an icon.
    const std::string petName =
        type == NoPet ? Tr(s.engine(), "shop.no_pet") : Tr(s.engine(), "pet." + std::string(PetName(type)));
    // The 2 centres a row of five: i = 0 gives x = -400, i = 2 gives 0 and i = 4 gives 400. With
    // another number of pets the row would sit off centre unless this changes too.
    UIButton& card = UiButton(s, "BtPet_" + std::string(PetName(type)), r, {0.5f, 0}, {(i - 2.f) * 200, 130},
                              {170, 180}, "", Rgb(40, 46, 80));
    if (type == NoPet) {
      UIRect& none = UiBox(s, "none", card.gameObject(), {0.5f, 1}, {0, -62}, {110, 110});
      UiLabel(s, none.gameObject(), "—", 60, kNote);
    } else {
      UIRect& icon = UiBox(s, "icon", card.gameObject(), {0.5f, 1}, {0, -62}, {110, 110});
      auto& img = icon.gameObject().AddComponent<UIImage>();
      img.sprite = "pet_" + std::string(PetName(type));
      // The icon must not catch the pointer, or a click on the picture would miss the card beneath
      // it.
      img.raycastTarget = false;
    }
    UIRect& label = UiBox(s, "name", card.gameObject(), {0.5f, 0}, {0, 30}, {160, 36});
    UiLabel(s, label.gameObject(), petName, 24);
    UIImage& lock =
        UiFill(s, card.gameObject(), "lockImg", ImageShape::RoundedRect, {0.02f, 0.03f, 0.08f, 0.6f});
    // A child of the shade, so hiding `lockImg` removes the padlock along with it.
    UIRect& padlock = UiBox(s, "padlock", lock.gameObject(), {1, 1}, {-28, -28}, {40, 40});
    auto& padlockImg = padlock.gameObject().AddComponent<UIImage>();
    padlockImg.sprite = "icon_padlock";
    padlockImg.raycastTarget = false;
    BtPet& pet = card.gameObject().AddComponent<BtPet>();
    pet.petType = type;
    // Indexed by the enum value, so the economy's list needs an entry for each pet, "no pet"
    // included.
    pet.adsUnlock = economy.petAdverts[static_cast<std::size_t>(i)];
    pet.menu = &hub;
    pet.lockImg = &lock.gameObject();
    // The frame is 12 units larger than the 170 by 180 card in both directions, which lets it
    // stand 6 units out on each side.
    pet.selected = &UiFrame(s, "selected", card.gameObject(), {182, 192}, kGold, 5, 20).gameObject();
    // The handler refers to a component of the card itself, so the two share one lifetime.
    card.onClick.AddListener([&pet] { pet.OnClick(); });
    hub.listBtnPet.push_back(&pet);
  }
  r.SetActive(false);
}

void BuildFreeCoinPopup(Scene& s, GameObject& canvas, MenuController& hub) {
  // What the buttons pay, in turn; the row starts over after the last.
  const std::vector<int>& values = Economy::Of(s.engine()).freeCoins;
  // UiModal returns the content panel, and its parent is the holder around it. The hub gets both,
  // and both are switched off at the end, so showing the popup means activating the two of them.
  GameObject& p = UiModal(s, canvas, "popupFreeCoin", "contentFreeCoin", {760, 440});
  GameObject& root = p.transform().parent()->gameObject();
  hub.popupFreeCoin = &root;
  hub.contentFreeCoin = &p;
  UIRect& title = UiBox(s, "title", p, {0.5f, 1}, {0, -56}, {640, 60});
  UiLabel(s, title.gameObject(), Tr(s.engine(), "shop.free_coins"), 44, kGold).outlineWidth = 4;
  UIRect& hint = UiBox(s, "hint", p, {0.5f, 1}, {0, -108}, {640, 36});
  UIText& hintText = UiLabel(s, hint.gameObject(), Tr(s.engine(), "shop.free_coins_hint"), 22, kNote);
  hintText.outline = false;
  for (std::size_t i = 0; i < values.size(); ++i) {
    // Centres the row for whatever number of values there is: four give x = -255, -85, 85 and 255.
    // Four buttons of 150 reach 330 from the middle and fit the 760-wide panel; a fifth would
    // reach 415, past its half width of 380.
    const float x = (static_cast<float>(i) - static_cast<float>(values.size() - 1) / 2) * 170;
    UIButton& b = UiButton(s, "btnFreeCoin" + std::to_string(i + 1), p, {0.5f, 0.5f}, {x, -10}, {150, 150},
                           "", Rgb(230, 150, 40));
    UiCoin(s, "coin", b.gameObject(), {0.5f, 1}, {0, -52}, 60);
    UIRect& value = UiBox(s, "value", b.gameObject(), {0.5f, 0}, {0, 36}, {140, 44});
    UiLabel(s, value.gameObject(), "+" + CoinText(s.engine(), values[i]), 32);
    // The handler does not say which button was clicked, so the amount paid is decided by the hub
    // and not by the button's position.
    b.onClick.AddListener([&hub] { hub.ClickButtonFreeCoin(); });
    // Button and value are appended in the same step, which keeps the hub's two lists parallel:
    // one index names both.
    hub.listBtnFreeCoin.push_back(&b);
    hub.listValueFreeCoin.push_back(values[i]);
  }
  UiButton(s, "btnFreeCoinClose", p, {0.5f, 0}, {0, 56}, {220, 64}, Tr(s.engine(), "common.close"),
           Rgb(90, 110, 170), "Escape", 26)
      .onClick.AddListener([&hub] { hub.ClosePopupFreeCoin(); });
  p.SetActive(false);
  root.SetActive(false);
}

// Creates the panel and its ShopHero, sets up each character's button and finishes with the card.
// The ShopHero lives on the panel's own object, so the two are destroyed together.
GameObject& BuildHeroShopPanel(Scene& s, GameObject& canvas, MenuController& hub,
                               const HeroDataStore& roster) {
  UIRect& root = CreateUiObject(s, "shopView", canvas);
  root.Stretch();
  auto& shade = root.gameObject().AddComponent<UIImage>();
  shade.color = Rgb(14, 16, 32);
  GameObject& r = root.gameObject();
  r.AddComponent<UiFocusGroup>();
  auto& shop = r.AddComponent<ShopHero>();
  shop.menu = &hub;
  hub.shop = &shop;
  shop.dataStorage = &roster;
  const Economy& economy = Economy::Of(s.engine());
  // Has to come before Card, which turns this price into the upgrade button's text.
  shop.upgradePrice = economy.upgradePrice;
  shop.prizeSpins = economy.prizeSpins;

  UIRect& title = UiBox(s, "title", r, {0.5f, 1}, {-240, -52}, {500, 60});
  UiLabel(s, title.gameObject(), Tr(s.engine(), "shop.heroes"), 44, kGold).outlineWidth = 4;
  UiButton(s, "btnShopBack", r, {0, 1}, {95, -52}, {160, 62}, Tr(s.engine(), "common.back"),
           Rgb(90, 110, 170), "Escape", 26)
      .onClick.AddListener([&hub] { hub.OnHeroShopClose(); });

  shop.listBtHeroes = BuildHeroGrid(s, r, "listBtHeroes", {-240, -112}, false);
  // Each button gets its routes and prices and a way back to the shop.
  for (BtHero* b : shop.listBtHeroes) {
    AuthorButton(*b, roster, economy);
    b->shop = &shop;
  }
  // The selection frame starts on the first character's button, so the grid must not be empty:
  // front() on an empty list is undefined. The frame is a child of that button, and a new
  // selection has to move it.
  shop.selected = &UiFrame(s, "selected", shop.listBtHeroes.front()->gameObject(),
                           {hero_grid::kButton + 2, hero_grid::kButton + 2}, kGold, 4, 14)
                       .gameObject();
  Card(s, r, shop);
  r.SetActive(false);
  return r;
}

}  // namespace vorlix
