/*
 * Translates the roster's enumerations to their member names and back. Each enumeration has one
 * table whose index is the member's value, and two shared templates do the work: one indexes the
 * table, the other searches it. The public functions only pair a type with its table, so a table's
 * order must match its enumeration. The returned views point at string literals and stay valid for
 * the whole run.
 */
#include "data/CharacterType.h"

#include <array>
#include <cstddef>

namespace vorlix {
namespace {

// Names in value order: index i is the member of value i.
constexpr std::array<std::string_view, MAX + 1> kCharacterNames = {
    "GOKU0",       "Kirrilin",    "Piccolo",     "Piccolo1",  "Pan",      "Kame",      "Tien",
    "Vegeta",      "Yamcha",      "Raditz",      "Nappa",     "Dodoria",  "A16",       "A17",
    "A18",         "A19",         "A20",         "Baby",      "Bardock",  "Beezus",    "Broly",
    "Burter",      "Buu",         "Cell",        "Cell1",     "Cell2",    "Commander", "Dabura",
    "Frieza",      "Frieza1",     "Ginyu",       "Gohan",     "Jeice",    "Recoome",   "Zarbon",
    "MysticGohan", "Santa",       "Goku_Pink",   "Goku_Blue", "Goku_SS1", "Goku_SS3",  "Goku_SS4",
    "Gotenks",     "Gotenks_SS1", "Gotenks_SS3", "Hit",       "Jirem",    "Taopaipai", "Trunks",
    "Trunks_SS1",  "Trunks_SS2",  "Uub",         "Vegito",    "Whis",     "MAX",
};
// Sized to include the end marker, as the character table is. A missing name would still compile
// and leave an empty entry at the end, which an empty search text would then match.
constexpr std::array<std::string_view, Max + 1> kPetNames = {"NoPet",  "OoLong", "Puar",
                                                             "Chaozu", "Kolin",  "Max"};
// These enumerations have no end marker, so a new member needs both the literal size and the list
// extended.
constexpr std::array<std::string_view, 4> kEffectStyleNames = {"BLUE", "YELLOW", "GREEN", "PURPLE"};
constexpr std::array<std::string_view, 4> kUltimate1Names = {"KAME", "LOC_XOAY", "FLASH", "KAME_PURPLE"};
constexpr std::array<std::string_view, 6> kUltimate2Names = {"SPIRITBOMB", "TARGET",     "DIABAY",
                                                             "DARK_BALL",  "LIGHT_BALL", "EXPLOSION"};

// With 55 character names, 54 gives "MAX" while 55 and -1 give an empty view.
template <std::size_t N>
std::string_view NameOf(const std::array<std::string_view, N>& names, int value) {
  return value >= 0 && static_cast<std::size_t>(value) < N ? names[value] : std::string_view{};
}

// Compares whole names, case included: "Cell" yields 23 and never reaches "Cell1" at 24. Callers
// spell out E, while N is deduced from the table.
template <typename E, std::size_t N>
std::optional<E> ValueOf(const std::array<std::string_view, N>& names, std::string_view name) {
  for (std::size_t i = 0; i < N; ++i)
    if (names[i] == name) return static_cast<E>(i);
  return std::nullopt;
}

}  // namespace

std::string_view CharacterName(CHARACTER_TYPE type) {
  return NameOf(kCharacterNames, type);
}
// Accepts "MAX" as well, so a caller that needs a playable character must reject it itself.
std::optional<CHARACTER_TYPE> CharacterFromName(std::string_view name) {
  return ValueOf<CHARACTER_TYPE>(kCharacterNames, name);
}

std::string_view PetName(PET_TYPE type) {
  return NameOf(kPetNames, type);
}
std::optional<PET_TYPE> PetFromName(std::string_view name) {
  return ValueOf<PET_TYPE>(kPetNames, name);
}

std::string_view EffectStyleName(EFFECT_STYLE style) {
  return NameOf(kEffectStyleNames, style);
}
std::optional<EFFECT_STYLE> EffectStyleFromName(std::string_view name) {
  return ValueOf<EFFECT_STYLE>(kEffectStyleNames, name);
}

std::string_view Ultimate1Name(ULTIMATE_TYPE1 kind) {
  return NameOf(kUltimate1Names, kind);
}
std::optional<ULTIMATE_TYPE1> Ultimate1FromName(std::string_view name) {
  return ValueOf<ULTIMATE_TYPE1>(kUltimate1Names, name);
}

std::string_view Ultimate2Name(ULTIMATE_TYPE2 kind) {
  return NameOf(kUltimate2Names, kind);
}
std::optional<ULTIMATE_TYPE2> Ultimate2FromName(std::string_view name) {
  return ValueOf<ULTIMATE_TYPE2>(kUltimate2Names, name);
}

}  // namespace vorlix
