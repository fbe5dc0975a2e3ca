/*
 * Builds the tournament screen: a knockout bracket of 30 slots mirrored around a trophy, with
 * banners, prizes, the fight and reset buttons and a coin counter. A slot's number alone decides
 * its place (SlotPlace) and the slot its winner moves to (Line), so pictures and lines need no
 * layout tables of their own. The TournamentMode component is created first and collects pointers
 * to the parts that change during play; the buttons call back into it. Later siblings are drawn
 * over earlier ones, which is why the order of the build calls matters.
 */
#include "scenes/TournamentScene.h"

#include <array>
#include <cmath>
#include <string>

#include "data/Manager.h"
#include "data/Strings.h"
#include "data/TextFormat.h"
#include "modes/CoinCounter.h"
#include "modes/EffectCoin.h"
#include "modes/EffectUpScore.h"
#include "modes/TournamentMode.h"
#include "platform/core/Engine.h"
#include "platform/render/Canvas.h"
#include "platform/render/UIButton.h"
#include "platform/render/UIImage.h"
#include "platform/render/UIRect.h"
#include "platform/render/UIText.h"
#include "platform/render/UiFocus.h"
#include "scenes/ShellParts.h"
#include "scenes/UiBuild.h"

namespace vorlix {

namespace {

constexpr Color kGold = Rgb(255, 214, 90);
constexpr Color kNight = Rgb(14, 16, 32);
constexpr Color kLine = Rgb(62, 70, 112);
constexpr Color kSlotRing = Rgb(120, 132, 180);
constexpr Color kCurrent = Rgb(90, 230, 255);
constexpr Color kKnockedOut = Rgb(235, 60, 60);
constexpr Color kNote = Rgb(170, 185, 230);

// The bracket, in canvas units from the screen's middle: the rounds stand in columns from both
// edges inwards, the first round's eight slots a side `kPitch` apart, each later slot halfway
// between the two it is fed from.
constexpr float kPitch = 62;
// These four tables are indexed by round, from the first round to the final, and need the same
// length. The x is the distance from the middle; SlotPlace gives it a minus sign for the left
// half.
constexpr std::array<float, 4> kColumnX = {568, 436, 304, 150};
constexpr std::array<float, 4> kSlotSize = {54, 60, 66, 92};
// The running total of kSlotsInRound: 16, then 16 + 8 = 24, then 24 + 4 = 28. Change both tables
// together.
constexpr std::array<int, 4> kFirstSlot = {0, 16, 24, 28};
constexpr std::array<int, 4> kSlotsInRound = {16, 8, 4, 2};
constexpr float kLineWidth = 4;
// Wider than the dim line, so that a lit one covers it completely.
constexpr float kLitWidth = 6;
constexpr float kTrophyHalfWidth = 40;  // the final's lines stop at the trophy's cup
constexpr int kShowerCoins = 12;

// A slot's centre, measured from the middle of the bracket, and its diameter.
struct Place {
  Vector2 at;
  float size = 0;
};

/// Where bracket slot `slot` (0-29) stands: the left half of each round on the left.
Place SlotPlace(int slot) {
  // Finds the last round whose first slot is not beyond `slot`. The number is not checked, so it
  // must lie in 0 to 29.
  std::size_t round = 0;
  while (round + 1 < kFirstSlot.size() && slot >= kFirstSlot[round + 1]) ++round;
  const int index = slot - kFirstSlot[round];
  const int perSide = kSlotsInRound[round] / 2;
  const bool left = index < perSide;
  const int row = index % perSide;
  // Centres the column on 0 and doubles the spacing from round to round: 62, 124, 248. Slot 18 is
  // index 2 of round 1 with 4 a side, so y = (1.5 - 2) * 62 * 8 / 4 = -62. The slots feeding it, 4
  // and 5, stand at -31 and -93, and -62 is halfway between them.
  const float y = ((perSide - 1) / 2.f - static_cast<float>(row)) * kPitch * 8 / static_cast<float>(perSide);
  return {{left ? -kColumnX[round] : kColumnX[round], y}, kSlotSize[round]};
}

/// A straight piece of bracket line from `a` to `b` (level or upright), `width` thick.
void Segment(Scene& s, GameObject& parent, Vector2 a, Vector2 b, float width, Color color) {
  const Vector2 mid{(a.x + b.x) / 2, (a.y + b.y) / 2};
  // Adding the width to both dimensions makes a piece stick out by half a width at each end, which
  // fills the corners where two pieces meet. A level piece 66 long and 4 thick becomes 70 by 4. A
  // slanted pair of points would give a filled box instead of a line.
  const Vector2 size{std::fabs(b.x - a.x) + width, std::fabs(b.y - a.y) + width};
  UIRect& r = UiBox(s, "segment", parent, {0.5f, 0.5f}, mid, size);
  auto& img = r.gameObject().AddComponent<UIImage>();
  img.color = color;
  img.raycastTarget = false;
}

/// The line from slot `slot` to the slot its winner moves to: across, up or down, across.
GameObject& Line(Scene& s, GameObject& parent, const std::string& name, int slot, float width, Color color) {
  UIRect& line = CreateUiObject(s, name, parent);
  line.Stretch();
  const Vector2 from = SlotPlace(slot).at;
  // Neighbouring slots share a target: 0 and 1 lead to 16, 16 and 17 to 24, 26 and 27 to 29. This
  // holds for slots 0 to 27 only; from 28 on the result would be past the last slot.
  const Vector2 to = SlotPlace(16 + slot / 2).at;
  // The line turns halfway between the two columns. For slot 0 that is x = (-568 - 436) / 2 =
  // -502, where it drops from 217 to 186.
  const float turn = (from.x + to.x) / 2;
  Segment(s, line.gameObject(), from, {turn, from.y}, width, color);
  Segment(s, line.gameObject(), {turn, from.y}, {turn, to.y}, width, color);
  Segment(s, line.gameObject(), {turn, to.y}, to, width, color);
  // The three pieces hang under one object, so a single SetActive shows or hides the whole line.
  return line.gameObject();
}

/// A red cross of two bars over a picture of `size`.
void Cross(Scene& s, GameObject& parent, float size) {
  for (float angle : {45.f, -45.f}) {
    // The bars scale with the picture: 46 across gives bars about 42 long and 5 thick, 84 across
    // about 77 and 9. The minimum of 5 takes effect only for pictures smaller than about 45.
    UIRect& bar =
        UiBox(s, "cross", parent, {0.5f, 0.5f}, {0, 0}, {size * 0.92f, std::fmax(5.f, size * 0.11f)});
    bar.transform().localRotation = {0, 0, angle};
    auto& img = bar.gameObject().AddComponent<UIImage>();
    img.shape = ImageShape::Capsule;
    img.color = kKnockedOut;
    img.outlineColor = Rgb(60, 0, 0);
    img.outlineWidth = 1.5f;
    img.raycastTarget = false;
  }
}

/// One bracket slot: a dark disc ringed in grey with the picture inside, which carries the
/// knocked-out mark (child 0) and the highlight of the player's position (child 1).
UIImage& Slot(Scene& s, GameObject& parent, int slot, const std::string& picture) {
  const Place place = SlotPlace(slot);
  UIRect& r =
      UiBox(s, "slot_" + std::to_string(slot), parent, {0.5f, 0.5f}, place.at, {place.size, place.size});
  auto& disc = r.gameObject().AddComponent<UIImage>();
  disc.shape = ImageShape::Circle;
  disc.color = Rgb(24, 28, 50);
  disc.outlineColor = kSlotRing;
  disc.outlineWidth = 3;
  disc.raycastTarget = false;
  const float inset = 4;
  // The picture lies 4 inside the disc on every side, so a first-round slot of 54 holds a face of
  // 46.
  UIImage& face = UiFill(s, r.gameObject(), "listAvatar_" + std::to_string(slot), ImageShape::Circle,
                         {1, 1, 1, 1}, inset);
  face.sprite = picture;
  const float faceSize = place.size - 2 * inset;

  // Has to be created before `current`, since the two marks are told apart by their child position
  // under the face. Anything else added to the face must come after both.
  UIImage& out = UiFill(s, face.gameObject(), "knockedOut", ImageShape::Circle, {0.02f, 0.02f, 0.06f, 0.66f});
  Cross(s, out.gameObject(), faceSize);
  out.gameObject().SetActive(false);

  // 22 larger than the face, so the ring goes around the disc rather than over it: 68 across
  // against a disc of 54 in the first round.
  UIRect& current =
      UiBox(s, "current", face.gameObject(), {0.5f, 0.5f}, {0, 0}, {faceSize + 22, faceSize + 22});
  auto& ring = current.gameObject().AddComponent<UIImage>();
  ring.shape = ImageShape::Ring;
  ring.ringThickness = 5;
  ring.color = kCurrent;
  ring.raycastTarget = false;
  UIRect& tag = UiBox(s, "you", current.gameObject(), {0.5f, 1}, {0, 4}, {64, 22});
  auto& tagBg = tag.gameObject().AddComponent<UIImage>();
  tagBg.shape = ImageShape::Capsule;
  tagBg.color = kCurrent;
  tagBg.raycastTarget = false;
  UiLabel(s, tag.gameObject(), Tr(s.engine(), "tournament.you"), 15, Rgb(10, 30, 50)).outline = false;
  current.gameObject().SetActive(false);
  // Returns the picture rather than the disc, as the picture is what changes and what carries the
  // two marks.
  return face;
}

/// The cup between the two finalists, drawn from shapes.
void Trophy(Scene& s, GameObject& parent) {
  UIRect& root = UiBox(s, "trophy", parent, {0.5f, 0.5f}, {0, 0}, {2 * kTrophyHalfWidth, 100});
  GameObject& t = root.gameObject();
  // Adds one plain shape and returns its image, so that the few parts needing a corner radius,
  // outline or ring thickness can set it on the result.
  auto part = [&](const char* name, Vector2 at, Vector2 size, ImageShape shape, Color c) -> UIImage& {
    UIRect& r = UiBox(s, name, t, {0.5f, 0.5f}, at, size);
    auto& img = r.gameObject().AddComponent<UIImage>();
    img.shape = shape;
    img.color = c;
    img.raycastTarget = false;
    return img;
  };
  const Color shade = Rgb(200, 140, 30);
  for (float x : {-24.f, 24.f}) {
    // Drawn before the cup, which hides their inner part: a handle reaches from 11 to 37 and the
    // cup covers up to 26, leaving 11 units in view. At 37 they also stay within kTrophyHalfWidth,
    // where the final's lines end.
    UIImage& handle = part("handle", {x, 18}, {26, 30}, ImageShape::Ring, shade);
    handle.ringThickness = 6;
  }
  UIImage& cup = part("cup", {0, 16}, {52, 50}, ImageShape::RoundedRect, kGold);
  cup.cornerRadius = 22;
  cup.outlineColor = shade;
  cup.outlineWidth = 3;
  part("rim", {0, 39}, {58, 8}, ImageShape::Capsule, kGold);
  part("shine", {-10, 20}, {8, 26}, ImageShape::Capsule, {1, 1, 1, 0.45f});
  part("stem", {0, -16}, {12, 20}, ImageShape::Rect, shade);
  part("base", {0, -30}, {46, 12}, ImageShape::RoundedRect, kGold).cornerRadius = 4;
}

/// A banner across the middle: a ribbon of `color` with its ends folded behind.
GameObject& Banner(Scene& s, GameObject& parent, const char* name, const std::string& text, Color color,
                   Color ink) {
  UIRect& root = UiBox(s, name, parent, {0.5f, 0.5f}, {0, 182}, {440, 80});
  GameObject& b = root.gameObject();
  const Color fold{color.r * 0.6f, color.g * 0.6f, color.b * 0.6f, 1};
  // Created before the ribbon so that they lie behind it. They reach 240 from the middle and the
  // ribbon 220, so 20 units show at either end.
  for (float x : {-205.f, 205.f}) {
    UIRect& end = UiBox(s, "fold", b, {0.5f, 0.5f}, {x, -12}, {70, 58});
    auto& img = end.gameObject().AddComponent<UIImage>();
    img.shape = ImageShape::RoundedRect;
    img.cornerRadius = 6;
    img.color = fold;
    img.raycastTarget = false;
  }
  UIImage& ribbon = UiFill(s, b, "ribbon", ImageShape::RoundedRect, color);
  ribbon.cornerRadius = 14;
  ribbon.outlineColor = {1, 1, 1, 0.6f};
  ribbon.outlineWidth = 3;
  UIText& label = UiLabel(s, b, text, 44, ink);
  label.outline = false;
  // The win and lose banners share one place, so both start hidden and only one is meant to be
  // shown.
  b.SetActive(false);
  return b;
}

/// The prizes while the tournament runs: the champion's and the knocked-out fighter's.
GameObject& PrizeNotice(Scene& s, GameObject& parent) {
  UIRect& root = UiBox(s, "noticeReward", parent, {0.5f, 0.5f}, {0, -178}, {380, 100});
  auto& bg = root.gameObject().AddComponent<UIPanel>();
  bg.cornerRadius = 16;
  bg.outlineColor = {1, 1, 1, 0.15f};
  bg.outlineWidth = 2;
  // Lays out one row of 340 units: the caption takes 0 to 220, the coin 227 to 253 and the prize
  // 256 to 340. There is no room to spare, so widening one part means moving the others.
  auto row = [&](const char* name, float y, const std::string& what, const std::string& prize) {
    UIRect& r = UiBox(s, name, root.gameObject(), {0.5f, 0.5f}, {0, y}, {340, 40});
    UIRect& caption = UiBox(s, "caption", r.gameObject(), {0, 0.5f}, {0, 0}, {220, 40});
    caption.pivot = {0, 0.5f};
    UiLabel(s, caption.gameObject(), what, 24, kNote).alignment = HAlign::Left;
    UiCoin(s, "coin", r.gameObject(), {1, 0.5f}, {-100, 0}, 26);
    UIRect& amount = UiBox(s, "prize", r.gameObject(), {1, 0.5f}, {0, 0}, {84, 40});
    amount.pivot = {1, 0.5f};
    UiLabel(s, amount.gameObject(), std::string(prize), 28, kGold).alignment = HAlign::Right;
  };
  // The amounts come from TournamentMode's own constants, so the notice follows them when they
  // change.
  row("champion", 22, Tr(s.engine(), "tournament.champion"), CoinText(s.engine(), TournamentMode::kPrizeWin));
  row("knockedOut", -22, Tr(s.engine(), "tournament.knocked_out"),
      CoinText(s.engine(), TournamentMode::kPrizeLose));
  return root.gameObject();
}

/// The captions of the rounds, under their columns.
void RoundCaptions(Scene& s, GameObject& parent) {
  // In the order of kColumnX, whose first three entries place the captions on both sides. The
  // final has one caption only, above the trophy.
  constexpr std::array<const char*, 3> kNames = {"tournament.last16", "tournament.quarter",
                                                 "tournament.semi"};
  for (std::size_t round = 0; round < kNames.size(); ++round)
    for (float side : {-1.f, 1.f}) {
      UIRect& r = UiBox(s, "round", parent, {0.5f, 0.5f}, {side * kColumnX[round], -272}, {128, 26});
      UiLabel(s, r.gameObject(), Tr(s.engine(), kNames[round]), 17, kNote).outline = false;
    }
  UIRect& finalCaption = UiBox(s, "final", parent, {0.5f, 0.5f}, {0, 76}, {300, 40});
  UiLabel(s, finalCaption.gameObject(), Tr(s.engine(), "tournament.final"), 30, kGold);
}

// Builds the bracket from back to front: dim lines, lit lines, captions and trophy, slots, then
// the prize notice and banners. `mode.defaultAvatar` must already be set, because the slots read
// it here.
void Bracket(Scene& s, GameObject& root, TournamentMode& mode) {
  UIRect& box = UiBox(s, "bracket", root, {0.5f, 0.5f}, {0, 0}, {1280, 560});
  GameObject& b = box.gameObject();

  // The lines go under the slots, the dim bracket under the lit winners' lines.
  UIRect& lines = CreateUiObject(s, "lines", b);
  lines.Stretch();
  for (int slot = 0; slot < TournamentMode::kLines; ++slot)
    Line(s, lines.gameObject(), "line", slot, kLineWidth, kLine);
  // The final has no next slot for Line to lead to, so its two lines are drawn by hand from the
  // finalists at 150 to the trophy at 40.
  for (float side : {-1.f, 1.f})
    Segment(s, lines.gameObject(), {side * kColumnX[3], 0}, {side * kTrophyHalfWidth, 0}, kLineWidth, kLine);
  UIRect& lit = CreateUiObject(s, "imageWin", b);
  lit.Stretch();
  // A second copy of the same lines, hidden at first. Entry n of imageWin is the path out of slot
  // n, so lighting it marks that slot's winner.
  for (int slot = 0; slot < TournamentMode::kLines; ++slot) {
    GameObject& line = Line(s, lit.gameObject(), "imageWin_" + std::to_string(slot), slot, kLitWidth, kGold);
    line.SetActive(false);
    mode.imageWin[static_cast<std::size_t>(slot)] = &line;
  }

  RoundCaptions(s, b);
  Trophy(s, b);
  UIRect& slots = CreateUiObject(s, "listAvatar", b);
  slots.Stretch();
  // The 16 starting slots get no picture name here. The later ones show the default avatar, since
  // they are only filled by winners.
  for (int slot = 0; slot < DataTournament::kSlots; ++slot)
    mode.listAvatar[static_cast<std::size_t>(slot)] =
        &Slot(s, slots.gameObject(), slot, slot < 16 ? std::string() : mode.defaultAvatar);

  mode.noticeReward = &PrizeNotice(s, b);
  mode.imgWin = &Banner(s, b, "imgWin", Tr(s.engine(), "tournament.banner_win"), kGold, Rgb(70, 36, 0));
  mode.imgLose =
      &Banner(s, b, "imgLose", Tr(s.engine(), "tournament.banner_lose"), Rgb(200, 56, 56), {1, 1, 1, 1});
}

/// The reset button: the prize to collect and the word for it.
UIButton& ResetButton(Scene& s, GameObject& root, TournamentMode& mode) {
  // Has the same place and the same Return key as the fight button, so the two must not be active
  // together; BuildTournament hides this one. The button's own text stays empty because the coin,
  // amount and caption are laid out on it separately.
  UIButton& reset =
      UiButton(s, "btnReset", root, {0.5f, 0}, {0, 62}, {460, 92}, "", Rgb(70, 165, 90), "Return");
  GameObject& r = reset.gameObject();
  UiCoin(s, "coin", r, {0, 0.5f}, {46, 0}, 44);
  UIRect& amount = UiBox(s, "txtCoinShow", r, {0, 0.5f}, {78, 0}, {130, 70});
  amount.pivot = {0, 0.5f};
  mode.txtCoinShow = &UiLabel(s, amount.gameObject(), "", 40, kGold);
  mode.txtCoinShow->alignment = HAlign::Left;
  UIRect& caption = UiBox(s, "caption", r, {1, 0.5f}, {-24, 0}, {220, 70});
  caption.pivot = {1, 0.5f};
  UiLabel(s, caption.gameObject(), Tr(s.engine(), "tournament.collect"), 36).alignment = HAlign::Right;
  reset.onClick.AddListener([&mode] { mode.Reset(); });
  mode.btnReset = &r;
  return reset;
}

/// The coins of the shower, on top of everything, hidden until sent.
void CoinShower(Scene& s, GameObject& root, TournamentMode& mode) {
  // Its own full-screen layer, built last by BuildTournament so that the coins pass over the
  // buttons and the counter as well.
  UIRect& shower = CreateUiObject(s, "listEffectCoin", root);
  shower.Stretch();
  for (int i = 0; i < kShowerCoins; ++i) {
    UIImage& coin =
        UiCoin(s, "effectCoin_" + std::to_string(i), shower.gameObject(), {0.5f, 0.5f}, {0, 0}, 40);
    mode.listEffectCoin.push_back(&coin.gameObject().AddComponent<EffectCoin>());
  }
}

}  // namespace

// Builds the scene and connects it to TournamentMode. The component and its default avatar come
// before the helpers that use them, and the coin shower comes last.
void BuildTournament(Scene& s) {
  MakeCamera(s, kNight);
  auto& mode = s.Create("TournamentMode").AddComponent<TournamentMode>();
  mode.defaultAvatar = std::string(Manager::kDefaultAvatar);

  Canvas& canvas = CreateCanvas(s, "Canvas", 0);
  GameObject& root = canvas.gameObject();
  root.AddComponent<UiFocusGroup>();
  Backdrop(s, root, kNight, Rgb(36, 40, 86, 170));
  UIRect& title = UiBox(s, "title", root, {0.5f, 1}, {0, -52}, {600, 60});
  UiLabel(s, title.gameObject(), Tr(s.engine(), "tournament.title"), 44, kGold).outlineWidth = 4;
  UiButton(s, "btnTournamentBack", root, {0, 1}, {95, -52}, {160, 62}, Tr(s.engine(), "common.back"),
           Rgb(90, 110, 170), "Escape", 26)
      .onClick.AddListener([&mode] { mode.BackMenu(); });

  Bracket(s, root, mode);

  UIButton& fight = UiButton(s, "btnFight", root, {0.5f, 0}, {0, 62}, {380, 92},
                             Tr(s.engine(), "common.fight"), Rgb(230, 120, 50), "Return", 44);
  fight.onClick.AddListener([&mode] { mode.ButtonPlayTournamentMode(); });
  mode.btnFight = &fight.gameObject();
  ResetButton(s, root, mode).gameObject().SetActive(false);

  const CoinCounterParts coins = BuildCoinCounter(s, root);
  coins.icon->name = "posEndCoin";
  // The counter's icon serves as the coins' end point, so the point moves along with the icon if
  // the counter is laid out differently.
  mode.posEndCoin = &coins.icon->transform();
  mode.coinText = coins.text;
  // The counter and its effect are placed on the label's own object. The counter and the mode both
  // hold the same text, so they write to one label.
  auto& counter = coins.text->gameObject().AddComponent<CoinCounter>();
  counter.text = coins.text;
  counter.effect = &coins.text->gameObject().AddComponent<EffectUpScore>();
  CoinShower(s, root, mode);
}

}  // namespace vorlix
