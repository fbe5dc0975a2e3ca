#pragma once
// What the global manager asks of the social client after an online fight: post the player's
// online totals with the most played character. Provided to the engine context by the social
// client; when nobody provides one, nothing is posted.
#include <string_view>

namespace vorlix {

class OnlineScorePoster {
 public:
  virtual ~OnlineScorePoster() = default;
  /// Posts the online totals of the tracking record with `topCharacter` (a character member name);
  /// sends nothing for a player who never logged in.
  virtual void PostScoreOnlineMode(std::string_view topCharacter) = 0;
};

}  // namespace vorlix
