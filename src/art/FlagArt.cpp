/*
 * Keeps a table of simplified flag looks by country code and turns it into sprites that are
 * painted when first drawn. RegisterFlagArt walks the table, hands each look to the baker under a
 * prefixed name, and adds a forwarding entry under the bare code; the neutral flag and the rank
 * badges follow. FlagFor searches the same table for callers that want the look itself. The flag
 * painting is done by DrawFlag, while the badges are painted here.
 */
#include "art/FlagArt.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <string>

#include "platform/render/ShapeBatch.h"
#include "platform/render/SpriteAtlas.h"
#include "platform/render/SpriteBaker.h"

namespace vorlix {

namespace {

constexpr Color kRed = Rgb(206, 32, 41), kWhite = Rgb(250, 250, 250), kBlue = Rgb(0, 56, 147),
                kGreen = Rgb(0, 146, 70), kYellow = Rgb(252, 209, 22), kBlack = Rgb(20, 20, 20),
                kOrange = Rgb(255, 136, 62), kSky = Rgb(108, 172, 228), kNavy = Rgb(0, 36, 100),
                kMaroon = Rgb(130, 20, 40), kDark = Rgb(0, 100, 60);
using E = FlagLook::Emblem;

// Each row gives the code, then vertical, stripe count, three colours, emblem and emblem colour.
// DrawFlag reads as many colours as there are stripes, so a row with fewer repeats its last colour
// as filler: "id" has 2 stripes, red over white, and its third colour is never drawn. Horizontal
// stripes are listed from the top, vertical ones from the left. Codes must be lower case, because
// FlagFor lowers its input and compares exactly.
constexpr FlagEntry kFlags[] = {
    {"us", {false, 3, {kRed, kWhite, kRed}, E::Canton, kBlue}},
    {"gb", {false, 3, {kBlue, kBlue, kBlue}, E::Cross, kRed}},
    {"vn", {false, 1, {kRed, kRed, kRed}, E::Star, kYellow}},
    {"jp", {false, 1, {kWhite, kWhite, kWhite}, E::Disc, kRed}},
    {"cn", {false, 1, {kRed, kRed, kRed}, E::Star, kYellow}},
    {"kr", {false, 1, {kWhite, kWhite, kWhite}, E::Disc, kRed}},
    {"fr", {true, 3, {kBlue, kWhite, kRed}, E::None, {}}},
    {"it", {true, 3, {kGreen, kWhite, kRed}, E::None, {}}},
    {"ie", {true, 3, {kGreen, kWhite, kOrange}, E::None, {}}},
    {"be", {true, 3, {kBlack, kYellow, kRed}, E::None, {}}},
    {"de", {false, 3, {kBlack, kRed, kYellow}, E::None, {}}},
    {"ru", {false, 3, {kWhite, kBlue, kRed}, E::None, {}}},
    {"nl", {false, 3, {kRed, kWhite, kBlue}, E::None, {}}},
    {"es", {false, 3, {kRed, kYellow, kRed}, E::None, {}}},
    {"id", {false, 2, {kRed, kWhite, kWhite}, E::None, {}}},
    {"pl", {false, 2, {kWhite, kRed, kRed}, E::None, {}}},
    {"ua", {false, 2, {kBlue, kYellow, kYellow}, E::None, {}}},
    {"th", {false, 3, {kRed, kBlue, kRed}, E::None, {}}},
    {"in", {false, 3, {kOrange, kWhite, kGreen}, E::Disc, kBlue}},
    {"br", {false, 1, {kGreen, kGreen, kGreen}, E::Disc, kYellow}},
    {"ar", {false, 3, {kSky, kWhite, kSky}, E::Disc, kYellow}},
    {"mx", {true, 3, {kGreen, kWhite, kRed}, E::Disc, Rgb(140, 90, 40)}},
    {"ca", {true, 3, {kRed, kWhite, kRed}, E::Star, kRed}},
    {"ph", {false, 2, {kBlue, kRed, kRed}, E::Triangle, kWhite}},
    {"my", {false, 3, {kRed, kWhite, kRed}, E::Canton, kBlue}},
    {"tr", {false, 1, {kRed, kRed, kRed}, E::Star, kWhite}},
    {"sa", {false, 1, {kGreen, kGreen, kGreen}, E::None, {}}},
    {"eg", {false, 3, {kRed, kWhite, kBlack}, E::None, {}}},
    {"au", {false, 1, {kBlue, kBlue, kBlue}, E::Star, kWhite}},
    {"cz", {false, 2, {kWhite, kRed, kRed}, E::Triangle, kBlue}},
    {"se", {false, 1, {kBlue, kBlue, kBlue}, E::Cross, kYellow}},
    {"pt", {true, 2, {kGreen, kRed, kRed}, E::Disc, kYellow}},
    {"ch", {false, 1, {kRed, kRed, kRed}, E::Cross, kWhite}},
    {"at", {false, 3, {kRed, kWhite, kRed}, E::None, {}}},
    {"dk", {false, 1, {kRed, kRed, kRed}, E::Cross, kWhite}},
    {"no", {false, 1, {kRed, kRed, kRed}, E::Cross, kNavy}},
    {"fi", {false, 1, {kWhite, kWhite, kWhite}, E::Cross, kBlue}},
    {"gr", {false, 3, {kSky, kWhite, kSky}, E::Canton, kSky}},
    {"hu", {false, 3, {kRed, kWhite, kGreen}, E::None, {}}},
    {"ro", {true, 3, {kBlue, kYellow, kRed}, E::None, {}}},
    {"bg", {false, 3, {kWhite, kGreen, kRed}, E::None, {}}},
    {"rs", {false, 3, {kRed, kBlue, kWhite}, E::Disc, kRed}},
    {"hr", {false, 3, {kRed, kWhite, kBlue}, E::Disc, kRed}},
    {"sk", {false, 3, {kWhite, kBlue, kRed}, E::Disc, kRed}},
    {"lt", {false, 3, {kYellow, kGreen, kRed}, E::None, {}}},
    {"ee", {false, 3, {kSky, kBlack, kWhite}, E::None, {}}},
    {"kz", {false, 1, {kSky, kSky, kSky}, E::Disc, kYellow}},
    {"pk", {true, 2, {kWhite, kDark, kDark}, E::Star, kWhite}},
    {"bd", {false, 1, {kDark, kDark, kDark}, E::Disc, kRed}},
    {"ng", {true, 3, {kGreen, kWhite, kGreen}, E::None, {}}},
    {"za", {false, 3, {kRed, kGreen, kBlue}, E::Triangle, kBlack}},
    {"ke", {false, 3, {kBlack, kRed, kGreen}, E::Disc, kRed}},
    {"ma", {false, 1, {kRed, kRed, kRed}, E::Star, kGreen}},
    {"dz", {true, 2, {kGreen, kWhite, kWhite}, E::Star, kRed}},
    {"il", {false, 3, {kWhite, kWhite, kWhite}, E::Star, kBlue}},
    {"ae", {false, 3, {kGreen, kWhite, kBlack}, E::Triangle, kRed}},
    {"ir", {false, 3, {kGreen, kWhite, kRed}, E::Disc, kRed}},
    {"sg", {false, 2, {kRed, kWhite, kWhite}, E::Star, kWhite}},
    {"nz", {false, 1, {kBlue, kBlue, kBlue}, E::Star, kRed}},
    {"co", {false, 3, {kYellow, kBlue, kRed}, E::None, {}}},
    {"pe", {true, 3, {kRed, kWhite, kRed}, E::None, {}}},
    {"cl", {false, 2, {kWhite, kRed, kRed}, E::Canton, kBlue}},
    {"ve", {false, 3, {kYellow, kBlue, kRed}, E::Star, kWhite}},
    {"tw", {false, 1, {kRed, kRed, kRed}, E::Canton, kBlue}},
    {"hk", {false, 1, {kRed, kRed, kRed}, E::Disc, kWhite}},
    {"la", {false, 3, {kRed, kBlue, kRed}, E::Disc, kWhite}},
    {"kh", {false, 3, {kBlue, kRed, kBlue}, E::Disc, kWhite}},
    {"mm", {false, 3, {kYellow, kGreen, kRed}, E::Star, kWhite}},
    {"qa", {true, 2, {kWhite, kMaroon, kMaroon}, E::None, {}}},
};

// Serves both as FlagFor's answer for an unlisted code and as the look baked under kNeutralFlag.
constexpr FlagLook kNeutral{
    false, 3, {Rgb(120, 130, 150), Rgb(200, 205, 215), Rgb(120, 130, 150)}, E::Disc, Rgb(80, 90, 110)};

constexpr PixelSize kFlagSize{96, 64};
constexpr PixelSize kBadgeSize{64, 64};

/// A rank badge: a medallion, brighter and with more points the higher the rank.
void DrawBadge(ShapeBatch& b, int rank, const Rect& r) {
  // One rim colour per rank, indexed without a check: rank must be 0 to 5, and a new rank needs a
  // colour here as well as a wider loop in RegisterFlagArt.
  const Color rims[] = {Rgb(120, 120, 130), Rgb(150, 110, 70),  Rgb(190, 190, 205),
                        Rgb(240, 190, 60),  Rgb(120, 220, 255), Rgb(255, 110, 200)};
  const Vector2 c{r.x + r.w / 2, r.y + r.h / 2};
  // In a 64 by 64 rectangle the radius is 28.8, which leaves a margin of 3.2 on every side.
  const float radius = std::min(r.w, r.h) * 0.45f;
  b.FillCircle(c, radius, rims[rank]);
  // Covers the inner 78% of the first disc, so what remains of it shows as the rim.
  b.FillCircle(c, radius * 0.78f, Rgb(30, 32, 60));
  const int points = rank + 1;
  for (int i = 0; i < points; ++i) {
    // Spreads the points evenly over a full turn, starting a quarter turn in, which is straight
    // up. Rank 3 gives 4 points, at 90, 180, 270 and 360 degrees.
    const float a = 3.14159265f * 2 * static_cast<float>(i) / static_cast<float>(points) + 1.5707963f;
    // Rank 0 has a single point; it sits in the centre and is drawn larger instead of being pushed
    // out to the circle.
    const Vector2 at = c + Vector2{std::cos(a), std::sin(a)} * (points == 1 ? 0 : radius * 0.42f);
    b.FillCircle(at, radius * (points == 1 ? 0.3f : 0.16f), rims[rank]);
  }
}

}  // namespace

std::span<const FlagEntry> FlagTable() {
  return kFlags;
}

// Scans the table in order and returns a reference to static data, so the result stays valid for
// the whole run. An empty code matches no row and gets the neutral look.
const FlagLook& FlagFor(std::string_view code) {
  std::string lower(code);
  // The unsigned char parameter matters: std::tolower is undefined for negative values, which a
  // plain char may hold for non-ASCII bytes.
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char ch) { return std::tolower(ch); });
  for (const FlagEntry& f : kFlags)
    if (lower == f.code) return f.look;
  return kNeutral;
}

// The bare-code entries are aliases and are not counted: 69 table rows, the neutral flag and 6
// badges return 76. An alias holds a reference to `atlas`, so the atlas must stay at the same
// address for as long as its entries can be drawn.
int RegisterFlagArt(SpriteAtlas& atlas, const std::shared_ptr<SpriteBaker>& baker) {
  int count = 0;
  auto bake = [&](const std::string& name, const FlagLook& look) {
    // The painter runs later than this call, so it keeps its own copy of the look.
    SpriteBaker::BakeOnFirstDraw(baker, name, kFlagSize, [look](ShapeBatch& b, const Rect& r) {
      // DrawFlag paints its border one unit outside the rectangle it gets; an inset of 2 keeps
      // that border inside the sprite with one unit to spare.
      DrawFlag(b, look, {r.x + 2, r.y + 2, r.w - 4, r.h - 4});
    });
    ++count;
  };
  for (const FlagEntry& flag : kFlags) {
    const std::string name = std::string("flag_") + flag.code;
    bake(name, flag.look);
    // The global manager hands out flags by their bare code: that name draws the same picture.
    atlas.Register(flag.code,
                   [&atlas, name](const SpriteDraw& d) { atlas.Draw(name, d.batch, d.rect, d.tint); });
  }
  bake(kNeutralFlag, kNeutral);
  // The upper bound must stay in step with the six rim colours in DrawBadge.
  for (int rank = 0; rank <= 5; ++rank) {
    SpriteBaker::BakeOnFirstDraw(baker, kRankBadgePrefix + std::to_string(rank), kBadgeSize,
                                 [rank](ShapeBatch& b, const Rect& r) { DrawBadge(b, rank, r); });
    ++count;
  }
  return count;
}

}  // namespace vorlix
