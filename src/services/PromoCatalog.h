#pragma once
// The promotional cards of the maker's other games (content/moregames.json): what the more-games
// button plays in place of a video clip. Each card names its game's package, its clip id, the title
// and tagline drawn on it, its two colours and how long it plays.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace vorlix {

struct PromoCard {
  std::string package;  ///< the promoted game's store package id
  std::string video;    ///< the clip id the more-games button plays
  std::string title;
  std::string tagline;
  std::string colorTop;     ///< "#rrggbb"
  std::string colorBottom;  ///< "#rrggbb"
  float seconds = 6;        ///< how long the card plays, real seconds
};

class PromoCatalog {
 public:
  /// Reads `file`; throws ContentError naming the file, the path inside it and what was wrong.
  static PromoCatalog Load(const std::filesystem::path& file);
  /// Parses `text` as a file named `fileName`; throws ContentError.
  static PromoCatalog Parse(std::string_view text, const std::string& fileName);

  /// The card whose clip id is `video`, or nullptr.
  const PromoCard* FindVideo(std::string_view video) const;
  /// The card of the game `package`, or nullptr.
  const PromoCard* FindPackage(std::string_view package) const;
  const std::vector<PromoCard>& cards() const { return cards_; }

 private:
  std::vector<PromoCard> cards_;
};

}  // namespace vorlix
