#pragma once
// How the desktop game starts fights before the menus exist: the match parameters of a versus
// fight for the player's current hero, and stand-ins for the scenes the end panel sends the
// player to ("Loading", "Menu") when no real ones are registered: each sets up the next versus
// fight and loads "GamePlay".
#include <string>

namespace vorlix {

class Engine;

/// What a fight started from the command line asks for; empty or negative fields take the
/// defaults of a free versus fight (the current hero, a random opponent, difficulty 6, any stage).
struct FightRequest {
  std::string hero;
  std::string enemy;
  std::string mode = "versus";  ///< versus, story, tournament or online
  int difficulty = -1;          ///< 0 to 10
  int map = 0;                  ///< stage 1 to 4; 0 draws one
};

/// Throws std::invalid_argument naming the first bad value of `request`; reads nothing else.
void CheckFightRequest(const FightRequest& request);

/// Writes the match parameters for `request`; throws std::invalid_argument naming a bad value
/// (before anything is written).
void PrepareFight(Engine& engine, const FightRequest& request);
/// PrepareFight for an online fight started from the command line, as the menu's online button does:
/// "quick_bt" counts it and the opponent is drawn by its rule unless --enemy or --difficulty chose.
void PrepareOnlineFight(Engine& engine, const FightRequest& request);

/// Registers "Loading" and "Menu" stand-ins for the names no scene is registered under yet.
/// Returns how many it registered.
int RegisterStandInScenes(Engine& engine);

/// Autoplay, called each frame: once the match has switched the opponent's AI on, the player's
/// fighter gets its own AI too. Does nothing outside a match.
void LetComputerPlayForPlayer(Engine& engine);

/// Marks the game as past its very first run ("first_open" 1) when it is not yet, so a game
/// without menus plays by the normal rules.
void MarkFirstOpen(Engine& engine);

}  // namespace vorlix
