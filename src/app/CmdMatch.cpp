/*
 * Registers the "match" subcommand, which plays one fight without a window and prints its JSON.
 * The parsed options fill a shared MatchRequest, which the callback completes with the program's
 * global settings and passes to RunHeadlessMatch. Only the result goes to stdout, so it can be
 * piped; errors go to stderr.
 */
#include "app/CmdMatch.h"

#include <CLI/CLI.hpp>
#include <iostream>

#include "app/HeadlessMatch.h"
#include "app/OptionChecks.h"
#include "platform/core/ContentReader.h"

namespace vorlix {

void AddMatchCommand(CLI::App& app, std::string& dataDir, ServiceOptions& services) {
  auto req = std::make_shared<MatchRequest>();
  CLI::App* cmd =
      app.add_subcommand("match", "Run one AI-against-AI match with no window and print it as JSON");
  cmd->add_option("hero", req->hero, "The player's character (a roster name, e.g. Goku_SS4)")
      ->required()
      ->check(RosterName());
  cmd->add_option("enemy", req->enemy, "The opponent's character")->required()->check(RosterName());
  cmd->add_option("--difficulty", req->difficulty, "Opponent strength 0 to 10")->check(WholeIn(0, 10));
  cmd->add_option("--mode", req->mode, "versus, story, tournament or online")
      ->check(OneOf({"versus", "story", "tournament", "online"}));
  cmd->add_option("--story-level", req->storyLevel, "The story level being played (1 to the ladder's last)")
      ->check(StoryLevelNumber());
  cmd->add_option("--seed", req->seed, "Random seed: the same seed plays the same match")
      ->check(SeedNumber());
  cmd->add_option("--pet", req->pet, "The player's pet: NoPet, OoLong, Puar, Chaozu or Kolin")
      ->check(PetName());
  cmd->add_option("--max-seconds", req->maxSeconds, "Game seconds before the match is called off")
      ->check(DecimalIn(0.02, kLongestMatch, "seconds"));
  cmd->callback([req, &dataDir, &services] {
    // The global options are copied here, not at registration, because they have their final
    // values only once the command line is parsed.
    req->dataDir = dataDir;
    req->services = services;
    try {
      std::cout << RunHeadlessMatch(*req).json << "\n";
    } catch (const std::invalid_argument& e) {
      // Arguments the match rejects exit with 2, other failures with 1. The narrower type must be
      // caught first.
      std::cerr << "vorlix match: " << e.what() << "\n";
      throw CLI::RuntimeError(2);
    } catch (const std::exception& e) {
      std::cerr << "vorlix match: " << e.what() << "\n";
      throw CLI::RuntimeError(1);
    }
  });
}

}  // namespace vorlix
