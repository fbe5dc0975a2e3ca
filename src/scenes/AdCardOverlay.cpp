/*
 * Builds the advert overlay once, as a hidden tree of UI objects with a rewarded card and an
 * interstitial card under one canvas. The builders store pointers to the changing parts in the
 * AdCard component on the canvas root, and the buttons call back into that same component, so the
 * tree holds the layout and AdCard the behaviour. The interstitial's texts and colours are read
 * from the promo catalog during the build. Installing again on the same engine keeps the existing
 * overlay and only gives it the new network.
 */
#include "scenes/AdCardOverlay.h"

#include <string>

#include "data/Strings.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/Canvas.h"
#include "platform/render/UIButton.h"
#include "platform/render/UIImage.h"
#include "platform/render/UIRect.h"
#include "platform/render/UIText.h"
#include "scenes/UiBuild.h"
#include "services/GameConfig.h"
#include "services/PromoCatalog.h"
#include "ui/AdCard.h"
#include "ui/AdCardArt.h"

namespace vorlix {
namespace {

const Color kGold = Rgb(255, 214, 90);
const Color kBadge = Rgb(255, 204, 64);
const Color kInk = Rgb(24, 20, 36);

// What the interstitial advertises.
struct Promo {
  // These values show when there is no catalog or it has no cards; each colour also stands in for
  // a catalog colour that does not parse.
  std::string title = "Vorlix";
  std::string tagline = "Stick-figure duels. Pure energy.";
  Color top = Rgb(20, 16, 52);
  Color bottom = Rgb(150, 44, 96);
};

// Returns -1 for a character that is no hex digit, which ParseColor can tell apart from a real 0.
int HexDigit(char h) {
  if (h >= '0' && h <= '9') return h - '0';
  if (h >= 'a' && h <= 'f') return h - 'a' + 10;
  if (h >= 'A' && h <= 'F') return h - 'A' + 10;
  return -1;
}

// "#rrggbb" (as the catalog checks them); anything else keeps `fallback`.
Color ParseColor(const std::string& text, Color fallback) {
  if (text.size() != 7 || text[0] != '#') return fallback;
  int v[6];
  for (int i = 0; i < 6; ++i)
    if ((v[i] = HexDigit(text[static_cast<std::size_t>(i) + 1])) < 0) return fallback;
  // Each pair of digits makes one channel: "#ff8000" gives 15,15, 8,0 and 0,0, so Rgb(255, 128,
  // 0).
  return Rgb(v[0] * 16 + v[1], v[2] * 16 + v[3], v[4] * 16 + v[5]);
}

// The promoted game whose store page a click opens, as the promo catalog shows it.
Promo FindPromo(const Engine& engine) {
  Promo promo;
  const PromoCatalog* catalog = engine.Find<PromoCatalog>();
  if (!catalog) return promo;
  const GameConfig* config = engine.Find<GameConfig>();
  const PromoCard* card = nullptr;
  // Only the first promoted package is looked up. When it is not in the catalog, or none is
  // configured, the catalog's first card is used instead.
  if (config && !config->promotedPackages.empty())
    card = catalog->FindPackage(config->promotedPackages.front());
  if (!card && !catalog->cards().empty()) card = &catalog->cards().front();
  if (!card) return promo;
  promo.title = card->title;
  promo.tagline = card->tagline;
  promo.top = ParseColor(card->colorTop, promo.top);
  promo.bottom = ParseColor(card->colorBottom, promo.bottom);
  return promo;
}

Color Brighten(Color c, float toWhite) {
  return Color::Lerp(c, {1, 1, 1, 1}, toWhite);
}

// Images let presses through unless asked otherwise, so decoration does not take a press meant for
// a button.
UIImage& AddImage(GameObject& obj, ImageShape shape, Color color, bool catchesPresses = false) {
  UIImage& img = obj.AddComponent<UIImage>();
  img.shape = shape;
  img.color = color;
  img.raycastTarget = catchesPresses;
  return img;
}

// A box spanning its parent's width less `inset` on each side, `height` tall, its bottom `y` above
// the parent's bottom.
UIRect& BottomStrip(Scene& s, const std::string& name, GameObject& parent, float inset, float y,
                    float height) {
  UIRect& r = CreateUiObject(s, name, parent);
  r.anchorMin = {0, 0};
  r.anchorMax = {1, 0};
  r.pivot = {0.5f, 0};
  r.anchoredPosition = {0, y};
  // With the anchors at both sides of the parent, the width here is a difference from the
  // parent's: an inset of 48 in a parent 1000 wide leaves 904. The height is absolute, since both
  // anchors have y = 0.
  r.sizeDelta = {-2 * inset, height};
  return r;
}

UIText& Label(Scene& s, GameObject& parent, Vector2 anchor, Vector2 pos, Vector2 size,
              const std::string& text, float fontSize, Color color = {1, 1, 1, 1}) {
  UIRect& box = UiBox(s, "text", parent, anchor, pos, size);
  UIText& t = UiLabel(s, box.gameObject(), text, fontSize, color);
  // A size of 96 gets an outline of 4 and one of 34 gets 2; a caller that wants another width sets
  // it afterwards, as the rewarded title does.
  t.outlineWidth = fontSize >= 60 ? 4.f : 2.f;
  return t;
}

void Badge(Scene& s, GameObject& parent, Vector2 pos) {
  UIRect& box = UiBox(s, "adBadge", parent, {0, 1}, pos, {62, 36});
  UIImage& img = AddImage(box.gameObject(), ImageShape::RoundedRect, kBadge);
  img.cornerRadius = 9;
  UIText& t = UiLabel(s, box.gameObject(), "Ad", 24, kInk);
  t.outline = false;
}

// A round close button at `pos` from the top-right corner of `parent`, drawing `glyph`.
UIButton& CloseButton(Scene& s, GameObject& parent, Vector2 pos, float size, AdCardCloseGlyph*& glyph) {
  UIRect& box = UiBox(s, "btnAdClose", parent, {1, 1}, pos, {size, size});
  // This circle is what catches the press, so it sits on the same object as the button added
  // below.
  UIImage& face = AddImage(box.gameObject(), ImageShape::Circle, {0, 0, 0, 0.62f}, true);
  face.outlineColor = {1, 1, 1, 0.75f};
  face.outlineWidth = 2;
  UIRect& g = CreateUiObject(s, "glyph", box.gameObject());
  g.Stretch(4);
  // The caller gets a pointer to a component that belongs to the glyph object, so it must not
  // outlive the button's tree.
  glyph = &g.gameObject().AddComponent<AdCardCloseGlyph>();
  return box.gameObject().AddComponent<UIButton>();
}

void BuildRewarded(Scene& s, GameObject& root, AdCard& card) {
  AddImage(root, ImageShape::Rect, {0, 0, 0, 1}, true);  // the backdrop takes every press
  UIRect& artBox = CreateUiObject(s, "adPromo", root);
  artBox.Stretch();
  AdCardArt& art = artBox.gameObject().AddComponent<AdCardArt>();
  art.look = AdCardLook::Duel;
  // The card borrows this pointer, like the others set here; the objects belong to the scene.
  card.rewardedArt = &art;

  Badge(s, root, {52, -40});
  UIText& title = Label(s, root, {0.5f, 1}, {0, -128}, {1000, 150}, "Vorlix", 132, kGold);
  title.outlineWidth = 6;
  Label(s, root, {0.5f, 1}, {0, -222}, {1000, 50}, "Stick-figure duels. Pure energy.", 34);

  UIRect& pill = UiBox(s, "adCountdown", root, {1, 1}, {-236, -42}, {290, 54});
  card.countdownPill = &AddImage(pill.gameObject(), ImageShape::Capsule, {0, 0, 0, 0.6f});
  card.countdownText = &UiLabel(s, pill.gameObject(), AdCard::CountdownText(0), 28);
  AdCardCloseGlyph* glyph = nullptr;
  UIButton& close = CloseButton(s, root, {-50, -42}, 56, glyph);
  // The rewarded button shows its cross from the start, while the interstitial passes its glyph to
  // the card to be switched later.
  glyph->cross = true;
  // Capturing the card by reference works because it sits on the overlay's root, above this button
  // in the same tree.
  close.onClick.AddListener([&card] { card.RequestClose(); });
  card.rewardedCloseButton = &close.transform();

  card.hintText = &Label(s, root, {0.5f, 0}, {0, 66}, {1000, 36}, "", 26, {1, 1, 1, 0.9f});
  // The bar starts 48 in from each side and covers the heights 28 to 40 above the bottom edge.
  UIRect& track = BottomStrip(s, "adProgress", root, 48, 28, 12);
  AddImage(track.gameObject(), ImageShape::Capsule, {1, 1, 1, 0.18f});
  UIImage& fill = UiFill(s, track.gameObject(), "fill", ImageShape::Capsule, art.accent);
  fill.fillMethod = FillMethod::Horizontal;
  // The bar starts empty; the card gets the fill image through progressFill to move it on.
  fill.SetFillAmount(0);
  card.progressFill = &fill;

  // The question before an early close throws the reward away.
  UIRect& confirm = CreateUiObject(s, "adConfirm", root);
  confirm.Stretch();
  // This sheet covers the whole card and catches presses, so one beside the panel lands here.
  AddImage(confirm.gameObject(), ImageShape::Rect, {0, 0, 0, 0.55f}, true);
  UIRect& panel = UiBox(s, "panel", confirm.gameObject(), {0.5f, 0.5f}, {0, 0}, {680, 260});
  UIPanel& face = panel.gameObject().AddComponent<UIPanel>();
  face.outlineColor = {1, 1, 1, 0.25f};
  face.outlineWidth = 2;
  Label(s, panel.gameObject(), {0.5f, 0.5f}, {0, 58}, {640, 60}, Tr(s.engine(), "advert.confirm"), 38);
  // The two buttons are 290 wide and placed 320 apart, which leaves a gap of 30 between them.
  UIButton& keep = UiButton(s, "btnAdKeepWatching", panel.gameObject(), {0.5f, 0.5f}, {-160, -52}, {290, 80},
                            Tr(s.engine(), "advert.keep"), Rgb(52, 168, 92), "", 32);
  keep.onClick.AddListener([&card] { card.KeepWatching(); });
  UIButton& quit = UiButton(s, "btnAdConfirmClose", panel.gameObject(), {0.5f, 0.5f}, {160, -52}, {290, 80},
                            Tr(s.engine(), "common.close"), Rgb(206, 72, 60), "", 32);
  quit.onClick.AddListener([&card] { card.ConfirmClose(); });
  card.confirmStrip = &confirm.gameObject();
  // The question starts hidden, and the card gets its object through confirmStrip to show it.
  confirm.gameObject().SetActive(false);
}

void BuildInterstitial(Scene& s, GameObject& root, AdCard& card, const Promo& promo) {
  AddImage(root, ImageShape::Rect, {0.02f, 0.02f, 0.05f, 0.9f}, true);  // the backdrop takes every press
  UIRect& panel = UiBox(s, "adCardPanel", root, {0.5f, 0.5f}, {0, 0}, {880, 580});
  UIImage& frame = AddImage(panel.gameObject(), ImageShape::RoundedRect, Rgb(12, 12, 24));
  frame.cornerRadius = 26;
  frame.outlineColor = Brighten(promo.bottom, 0.3f);
  frame.outlineWidth = 3;

  // The whole picture is the advert's click area.
  UIRect& artBox = CreateUiObject(s, "adClickArea", panel.gameObject());
  artBox.Stretch(10);
  AdCardArt& art = artBox.gameObject().AddComponent<AdCardArt>();
  art.look = AdCardLook::Orbs;
  art.skyTop = promo.top;
  art.skyBottom = promo.bottom;
  art.accent = Brighten(promo.bottom, 0.35f);
  // The picture is not made through AddImage, so it has to be told to catch presses; the button
  // added next depends on it.
  art.raycastTarget = true;
  artBox.gameObject().AddComponent<UIButton>().onClick.AddListener([&card] { card.ClickThrough(); });
  card.interstitialArt = &art;

  Label(s, panel.gameObject(), {0.5f, 0.5f}, {0, 118}, {820, 120}, promo.title, 96);
  Label(s, panel.gameObject(), {0.5f, 0.5f}, {0, 34}, {820, 50}, promo.tagline, 34);
  // The call to action wears the card's dark colour, so it stands out on the bright end of the picture.
  UIButton& play = UiButton(s, "btnAdClick", panel.gameObject(), {0.5f, 0.5f}, {0, -168}, {340, 90},
                            "Play now", Brighten(promo.top, 0.08f), "", 38);
  // The dereference relies on UiButton putting a UIImage on the button's own object.
  UIImage& playFace = *play.gameObject().GetComponent<UIImage>();
  playFace.outlineColor = Brighten(promo.bottom, 0.5f);
  playFace.outlineWidth = 3;
  play.onClick.AddListener([&card] { card.ClickThrough(); });
  card.callToAction = &play.transform();
  Label(s, panel.gameObject(), {0.5f, 0.5f}, {0, -250}, {820, 34}, "From the makers of Vorlix", 24,
        {1, 1, 1, 0.9f});
  Badge(s, panel.gameObject(), {48, -34});

  AdCardCloseGlyph* glyph = nullptr;
  UIButton& close = CloseButton(s, panel.gameObject(), {-46, -46}, 62, glyph);
  close.onClick.AddListener([&card] { card.RequestClose(); });
  card.interstitialClose = &close;
  card.interstitialGlyph = glyph;
  // The wait text is a child of the close button, beside the glyph, and starts empty. The card
  // holds both, so it can change what the button shows without moving it.
  card.interstitialWaitText = &UiLabel(s, close.gameObject(), "", 28, {1, 1, 1, 1}, "wait");
}

}  // namespace

AdCard& BuildAdCardOverlay(Scene& scene, HouseAdNetwork& network) {
  Engine& engine = scene.engine();
  // Must be paired with the EndBuild below, so no early return may be added between them.
  engine.BeginBuild();
  Canvas& canvas = CreateCanvas(scene, "AdCardOverlay", kAdCardSortingOrder);
  GameObject& root = canvas.gameObject();
  AdCard& card = root.AddComponent<AdCard>();
  // Only the pointer is kept, so the network must stay alive as long as the card uses it or until
  // InstallAdCardOverlay replaces it.
  card.network = &network;

  // This child, and not the root, is what gets hidden: the AdCard sits on the root, whose object
  // stays active while no advert shows.
  UIRect& shown = CreateUiObject(scene, "adCard", root);
  shown.Stretch();
  card.cardRoot = &shown.gameObject();
  UIRect& rewarded = CreateUiObject(scene, "adRewarded", shown.gameObject());
  rewarded.Stretch();
  BuildRewarded(scene, rewarded.gameObject(), card);
  card.rewardedCard = &rewarded.gameObject();
  UIRect& interstitial = CreateUiObject(scene, "adInterstitial", shown.gameObject());
  interstitial.Stretch();
  // The promo is read once, here; a later change in the catalog or the config does not reach a
  // card already built.
  BuildInterstitial(scene, interstitial.gameObject(), card, FindPromo(engine));
  card.interstitialCard = &interstitial.gameObject();

  // Both cards and their common parent are switched off before the build ends. Showing an advert
  // therefore takes two steps: activating the parent and the wanted card.
  rewarded.gameObject().SetActive(false);
  interstitial.gameObject().SetActive(false);
  shown.gameObject().SetActive(false);
  engine.EndBuild();
  return card;
}

void InstallAdCardOverlay(Engine& engine, HouseAdNetwork& network) {
  // A second call finds the overlay already in the persistent scene and swaps its network, so two
  // overlays never stack up there.
  if (AdCard* card = engine.persistentScene().FindObjectOfType<AdCard>(true)) {
    card->network = &network;
    return;
  }
  BuildAdCardOverlay(engine.persistentScene(), network);
}

}  // namespace vorlix
