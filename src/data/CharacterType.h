#pragma once
// The roster's enumerations. They are plain integers, and their member names double as text: stored
// keys ("UnlockHero_Vegeta"), avatar sprite names, sound names, analytics values and the roster file.
#include <optional>
#include <string_view>

namespace vorlix {

/// The 54 characters (0 to 53); `MAX` marks no particular character (the roster's default row).
enum CHARACTER_TYPE : int {
  GOKU0 = 0,
  Kirrilin = 1,
  Piccolo = 2,
  Piccolo1 = 3,
  Pan = 4,
  Kame = 5,
  Tien = 6,
  Vegeta = 7,
  Yamcha = 8,
  Raditz = 9,
  Nappa = 10,
  Dodoria = 11,
  A16 = 12,
  A17 = 13,
  A18 = 14,
  A19 = 15,
  A20 = 16,
  Baby = 17,
  Bardock = 18,
  Beezus = 19,
  Broly = 20,
  Burter = 21,
  Buu = 22,
  Cell = 23,
  Cell1 = 24,
  Cell2 = 25,
  Commander = 26,
  Dabura = 27,
  Frieza = 28,
  Frieza1 = 29,
  Ginyu = 30,
  Gohan = 31,
  Jeice = 32,
  Recoome = 33,
  Zarbon = 34,
  MysticGohan = 35,
  Santa = 36,
  Goku_Pink = 37,
  Goku_Blue = 38,
  Goku_SS1 = 39,
  Goku_SS3 = 40,
  Goku_SS4 = 41,
  Gotenks = 42,
  Gotenks_SS1 = 43,
  Gotenks_SS3 = 44,
  Hit = 45,
  Jirem = 46,
  Taopaipai = 47,
  Trunks = 48,
  Trunks_SS1 = 49,
  Trunks_SS2 = 50,
  Uub = 51,
  Vegito = 52,
  Whis = 53,
  MAX = 54,
};

/// The pet that fights beside the player; `Max` is past the last pet.
enum PET_TYPE : int { NoPet = 0, OoLong = 1, Puar = 2, Chaozu = 3, Kolin = 4, Max = 5 };

/// The colour of a character's energy effects (aura, bullets).
enum EFFECT_STYLE : int { BLUE = 0, YELLOW = 1, GREEN = 2, PURPLE = 3 };

/// The kind of the first ultimate (skill slot 3).
enum ULTIMATE_TYPE1 : int { KAME = 0, LOC_XOAY = 1, FLASH = 2, KAME_PURPLE = 3 };

/// The kind of the second ultimate (skill slot 4).
enum ULTIMATE_TYPE2 : int {
  SPIRITBOMB = 0,
  TARGET = 1,
  DIABAY = 2,
  DARK_BALL = 3,
  LIGHT_BALL = 4,
  EXPLOSION = 5
};

/// The member name of `type` ("GOKU0" ... "Whis", "MAX"); empty for a value outside 0 to 54.
std::string_view CharacterName(CHARACTER_TYPE type);
/// The character whose member name is exactly `name` ("MAX" included), or nothing.
std::optional<CHARACTER_TYPE> CharacterFromName(std::string_view name);

/// The member name of `type` ("NoPet" ... "Max"); empty for a value outside 0 to 5.
std::string_view PetName(PET_TYPE type);
/// The pet whose member name is exactly `name`, or nothing.
std::optional<PET_TYPE> PetFromName(std::string_view name);

/// The member name of `style` ("BLUE" ...); empty outside the enumeration.
std::string_view EffectStyleName(EFFECT_STYLE style);
/// The colour whose member name is exactly `name`, or nothing.
std::optional<EFFECT_STYLE> EffectStyleFromName(std::string_view name);

/// The member name of `kind` ("KAME" ...); empty outside the enumeration.
std::string_view Ultimate1Name(ULTIMATE_TYPE1 kind);
/// The first-ultimate kind whose member name is exactly `name`, or nothing.
std::optional<ULTIMATE_TYPE1> Ultimate1FromName(std::string_view name);

/// The member name of `kind` ("SPIRITBOMB" ...); empty outside the enumeration.
std::string_view Ultimate2Name(ULTIMATE_TYPE2 kind);
/// The second-ultimate kind whose member name is exactly `name`, or nothing.
std::optional<ULTIMATE_TYPE2> Ultimate2FromName(std::string_view name);

}  // namespace vorlix
