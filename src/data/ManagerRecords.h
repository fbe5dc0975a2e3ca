#pragma once
// The records the global manager keeps: the tournament bracket and the online tracking record
// (both stored as JSON text), the online opponent's profile, and the scene list.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/CharacterType.h"
#include "platform/image/Image.h"

namespace vorlix {

/// The screens the game switches between; each is loaded by its scene name (SceneName).
enum class TypeScene : int { Menu = 0, StoryMode = 1, Tournament = 2, Loading = 3, Gameplay = 4 };

/// The scene name of `scene`: "Menu", "StoryMode", "Tournament", "Loading", and "GamePlay" for the
/// fight scene; empty for a value outside the list.
std::string_view SceneName(TypeScene scene);

/// The sixteen-entrant tournament bracket. Slots 0-15 play the first round, match m pairing slots
/// 2m and 2m+1, and the winner of match m (0-13) moves to slot 16 + m. The player fights from
/// slots 0, 16, 24 and 28 against slots 1, 17, 25 and 29.
struct DataTournament {
  static constexpr int kSlots = 30;
  static constexpr int kMatches = 14;  ///< every match before the final
  static constexpr int kFinalRound = 3;

  std::array<int, kSlots> listPlayer{};  ///< the CHARACTER_TYPE value in each slot
  std::array<bool, kMatches> listWin{};  ///< per match: whether its even slot won
  int currentRound = 0;                  ///< 0 first round ... 3 final; stays 3 once over
  bool isWin = false;                    ///< the player won the final
  bool isLose = false;                   ///< the player lost (or quit) a match

  bool operator==(const DataTournament&) const = default;
};

/// What the online mode has seen of the player.
struct DataTracking {
  static constexpr int kCharacters = MAX + 1;  ///< one count per CHARACTER_TYPE member, MAX included

  int maxRound = 0;       ///< kept in the record, always 0
  int totalSurvival = 0;  ///< kept in the record, always 0
  int total = 0;          ///< online fights finished (won, lost or quit)
  int totalWin = 0;       ///< online fights won
  std::vector<int> characters = std::vector<int>(kCharacters, 0);  ///< fights per CHARACTER_TYPE value

  bool operator==(const DataTracking&) const = default;
};

/// The profile the online opponent wears: received from the backend, emptied after the fight.
struct OpponentUser {
  std::string name;     ///< display name
  std::string country;  ///< country code; lower-cased it names the flag sprite
  std::string picture;  ///< address of the avatar image
  Image avatar;         ///< the downloaded avatar, or empty
};

/// The stored text of `record`: one JSON object, keys in field order, no spaces.
std::string ToJson(const DataTournament& record);
/// The stored text of `record`: one JSON object, keys in field order, no spaces.
std::string ToJson(const DataTracking& record);

/// Reads a stored bracket. Text that is not such a record (bad JSON, a missing key, a wrong type,
/// arrays of the wrong length, a character or round out of range) gives nothing and the reason in
/// `error`.
std::optional<DataTournament> ParseDataTournament(std::string_view text, std::string& error);
/// Reads a stored tracking record; a `characters` list shorter than kCharacters is returned as
/// stored (the caller pads it), a longer one or a negative count is an error like a wrong type.
std::optional<DataTracking> ParseDataTracking(std::string_view text, std::string& error);

}  // namespace vorlix
