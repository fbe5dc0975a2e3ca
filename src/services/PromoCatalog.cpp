/*
 * Reads the promo cards from JSON content and looks them up by clip id or package. Parse and Load
 * differ only in where the root node comes from; both pass it to FromNode, which checks each card
 * in full before adding it. A faulty card fails the whole read, so callers do not get a partly
 * filled catalog.
 */
#include "services/PromoCatalog.h"

#include "platform/core/ContentReader.h"

namespace vorlix {
namespace {

// Accepts exactly "#" and six hex digits in either case: "#1a2B3c" passes, while "#fff" fails on
// length and "#12345g" on its last digit.
bool IsColor(const std::string& c) {
  if (c.size() != 7 || c[0] != '#') return false;
  for (std::size_t i = 1; i < 7; ++i) {
    const char h = c[i];
    if (!((h >= '0' && h <= '9') || (h >= 'a' && h <= 'f') || (h >= 'A' && h <= 'F'))) return false;
  }
  return true;
}

void FromNode(const ContentNode& root, std::vector<PromoCard>& out) {
  root.AllowOnly({"games"});
  const ContentNode games = root.Child("games");
  if (!games.IsArray()) games.Fail("expected an array");
  for (std::size_t i = 0; i < games.Size(); ++i) {
    const ContentNode g = games.At(i);
    g.AllowOnly({"package", "video", "title", "tagline", "colors", "seconds"});
    PromoCard card;
    card.package = g.String("package");
    card.video = g.String("video");
    card.title = g.String("title");
    // The tagline may be left out and is then empty; the other fields are read without a default.
    card.tagline = g.String("tagline", "");
    const ContentNode colors = g.Child("colors");
    if (!colors.IsArray() || colors.Size() != 2) colors.Fail("expected two colours");
    card.colorTop = colors.At(0).AsString();
    card.colorBottom = colors.At(1).AsString();
    for (std::size_t c = 0; c < 2; ++c)
      if (!IsColor(colors.At(c).AsString())) colors.At(c).Fail("expected a colour \"#rrggbb\"");
    card.seconds = g.Float("seconds");
    // Written as a negated range so that NaN, which fails both comparisons, is refused as well.
    // 120 passes, 0 does not.
    if (!(card.seconds > 0 && card.seconds <= 120))
      g.Fail("\"seconds\": expected seconds above 0, at most 120");
    if (card.package.empty()) g.Fail("\"package\": expected a package id");
    // Compares the new card with those already accepted, which covers each pair once. Because ids
    // and packages are unique, the Find methods can stop at the first match.
    for (const PromoCard& other : out) {
      if (other.video == card.video) g.Fail("\"video\": clip id \"" + card.video + "\" is used twice");
      if (other.package == card.package) g.Fail("\"package\": \"" + card.package + "\" is listed twice");
    }
    out.push_back(std::move(card));
  }
}

}  // namespace

PromoCatalog PromoCatalog::Parse(std::string_view text, const std::string& fileName) {
  PromoCatalog catalog;
  FromNode(ContentNode::Parse(text, fileName), catalog.cards_);
  return catalog;
}

PromoCatalog PromoCatalog::Load(const std::filesystem::path& file) {
  PromoCatalog catalog;
  FromNode(ContentNode::Load(file), catalog.cards_);
  return catalog;
}

// The pointer leads into cards_, so it must not be kept beyond the catalog's own life.
const PromoCard* PromoCatalog::FindVideo(std::string_view video) const {
  for (const auto& c : cards_)
    if (c.video == video) return &c;
  return nullptr;
}

const PromoCard* PromoCatalog::FindPackage(std::string_view package) const {
  for (const auto& c : cards_)
    if (c.package == package) return &c;
  return nullptr;
}

}  // namespace vorlix
