#pragma once
#include <memory>
// The country flags of the online screens, drawn from stripes and an emblem like the rest of the art,
// named by the lower-case two-letter country code, with a neutral flag for every other code; and the
// rank badges of the hero card.
#include <span>
#include <string_view>

#include "art/IconArt.h"

namespace vorlix {

class SpriteAtlas;
class SpriteBaker;

struct FlagEntry {
  const char* code;  ///< lower-case ISO 3166-1 alpha-2
  FlagLook look;
};

/// The authored flags, the most common countries of the game's players first.
std::span<const FlagEntry> FlagTable();
/// The look of `code` (any case), or the neutral flag.
const FlagLook& FlagFor(std::string_view code);
/// The sprite drawn for codes without a flag of their own.
inline constexpr const char* kNeutralFlag = "flag_neutral";
/// The badge sprite of rank `rank` (0 to 5): "rank_0" ... "rank_5".
inline constexpr const char* kRankBadgePrefix = "rank_";

/// Registers every flag as "flag_<code>" (also reachable by the bare code), the neutral flag and the six rank
/// badges in `atlas`, each drawn the first time it is shown; returns how many sprites it registered.
int RegisterFlagArt(SpriteAtlas& atlas, const std::shared_ptr<SpriteBaker>& baker);

}  // namespace vorlix
