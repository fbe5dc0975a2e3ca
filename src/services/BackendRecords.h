#pragma once
// The records the backend hands out: a leaderboard entry (also the logged-in player's record) and the
// leaderboard answer. The opponent profile, OpponentUser, is held by the global manager.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/ManagerRecords.h"
#include "platform/image/Image.h"

namespace vorlix {

/// One leaderboard entry, and the client's record of the logged-in player.
struct FacebookUser {
  std::string userID;
  std::string userName;
  std::string email;
  int score = 0;
  int onlineTotal = 0;    ///< online fights played
  int onlineWinrate = 0;  ///< percent of online fights won
  std::string topCharacter;
  int positionOnline = 0;  ///< the player's own rank (own entry)
  int position = 0;        ///< rank of a list entry
  std::string avatarURL;
  std::string countryCode;
  Image avatar;  ///< the downloaded avatar, or empty
};

/// The leaderboard answer: the requesting player's own entry and the list in display order.
struct DataRanking {
  FacebookUser user;
  std::vector<FacebookUser> online;
};

/// Reads an "get_opponent" answer; nothing (and the reason in `error`) when `text` is not a JSON object.
/// Unknown keys are ignored; a missing or mistyped key leaves its field empty.
std::optional<OpponentUser> ParseOpponentUser(std::string_view text, std::string& error);
/// Reads a "get_online_new" answer the same way.
std::optional<DataRanking> ParseDataRanking(std::string_view text, std::string& error);

}  // namespace vorlix
