#pragma once
// The fight the benchmarks measure: the whole game built headless (no sound) on a store in a
// temporary folder, a versus match of GOKU0 against Frieza on stage 2, past nothing yet.
#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "app/GameSetup.h"
#include "data/CharacterType.h"
#include "data/Constant.h"
#include "data/GameParameter.h"
#include "fight/GameManager.h"
#include "fight/MatchParameters.h"
#include "platform/core/Engine.h"
#include "platform/store/SettingsStore.h"

namespace vorlix::bench {

class BenchFight {
 public:
  /// `playerPet`: the pet the player has chosen (none by default, as on a first start).
  explicit BenchFight(const std::string& name, uint64_t seed, bool memoryStore = false,
                      PET_TYPE playerPet = NoPet) {
    folder_ = std::filesystem::temp_directory_path() / (name + "-" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(folder_);
    GameOptions o;
    o.dataDir = folder_.string();
    o.headless = true;
    o.sound = false;
    o.seed = seed;
    o.quietLog = true;
    o.memoryStore = memoryStore;
    game_ = Game::Create(o);
    Engine& e = game_->engine();
    e.Get<SettingsStore>().SetInt(GameParameter::FirstOpen, 1);
    if (playerPet != NoPet) Constant::SetCurrentPet(e, playerPet);
    MatchParameters& p = MatchParameters::Of(e);
    p.gameMode = GAME_MODE::VERSUS;
    p.heroType = GOKU0;
    p.enemyType = Frieza;
    p.mapID = 2;
    p.difficultyLevel = 5;
    e.LoadSceneNow("GamePlay");
    match_ = GameManager::Instance(e);
  }
  ~BenchFight() {
    game_.reset();
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
  }
  BenchFight(const BenchFight&) = delete;
  BenchFight& operator=(const BenchFight&) = delete;

  Game& game() { return *game_; }
  Engine& engine() { return game_->engine(); }
  GameManager& match() { return *match_; }

 private:
  std::filesystem::path folder_;
  std::unique_ptr<Game> game_;
  GameManager* match_ = nullptr;
};

}  // namespace vorlix::bench
