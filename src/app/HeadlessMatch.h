#pragma once
// One whole match with no window and no sound, as fast as the machine runs it: the AI fights the
// AI, the match flow pays into the player's store, and the result comes back as one JSON line.
#include <cstdint>
#include <functional>
#include <string>

#include "services/ServiceSetup.h"

namespace vorlix {

/// The longest match, in game seconds, that --max-seconds may ask for (a day).
constexpr int kLongestMatch = 86400;

class Engine;
class GameManager;

struct MatchRequest {
  std::string hero = "GOKU0";
  std::string enemy = "Frieza";
  int difficulty = 5;
  std::string mode = "versus";  ///< versus, story, tournament, online
  int storyLevel = 1;           ///< 1 to the last level of the story ladder
  uint64_t seed = 1;
  std::string pet = "NoPet";
  float maxSeconds = 300;  ///< game seconds before the match is called off ("none"), up to kLongestMatch
  std::string dataDir;     ///< "" = a temporary folder, removed afterwards
  /// --config and --notification-callback; the desktop backends only with desktopServices (else the
  /// twins: no network, and nothing but the store written in the data folder).
  ServiceOptions services;
  bool recordReplay = true;  ///< save the fight in the data folder's replays/
  /// Called after every frame (determinism checks).
  std::function<void(Engine&, GameManager&)> onFrame;
};

struct MatchResult {
  std::string winner;  ///< "player", "enemy" or "none"
  double gameSeconds = 0;
  long long frames = 0;
  int playerHp = 0, enemyHp = 0;  ///< hit points left at the end
  std::string json;               ///< the whole result as one JSON line
};

/// Runs the match; throws std::invalid_argument on an unknown character, mode or pet or a number
/// out of range (before anything is written), and ContentError on bad content.
MatchResult RunHeadlessMatch(const MatchRequest& request);

}  // namespace vorlix
