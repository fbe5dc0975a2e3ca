#pragma once
// The real fight scene for the skill, projectile, pet and AI tests: a headless game over a real
// SQLite store in a temporary folder, sound recorded, the match loaded on a chosen stage. Both AIs
// and both pets stay off unless a test switches them on, so what a test sees is what it started.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <string_view>

#include "app/GameSetup.h"
#include "data/CharacterType.h"
#include "data/GameParameter.h"
#include "fight/AIHero.h"
#include "fight/GameManager.h"
#include "fight/MatchParameters.h"
#include "platform/audio/AudioBackend.h"
#include "platform/core/Engine.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/pool/PoolRegistry.h"
#include "platform/render/CameraShaker.h"
#include "platform/store/SettingsStore.h"
#include "skills/GokuController.h"

namespace vorlix::testing {

/// A folder under the system's temporary folder, removed with everything in it at the end.
class TempFolder {
 public:
  TempFolder() {
    std::random_device rd;
    path_ = std::filesystem::temp_directory_path() /
            ("vorlix-skilltest-" + std::to_string(rd()) + std::to_string(rd()));
    std::filesystem::create_directories(path_);
  }
  ~TempFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

struct FightSetup {
  CHARACTER_TYPE hero = GOKU0;
  CHARACTER_TYPE enemy = Vegeta;
  int map = 1;  ///< stage 1 to 4 (2 and 3 carry the layer-11 pillars at x = -9 and 9)
  uint64_t seed = 7;
  int difficulty = 1;
};

class FightScene {
 public:
  explicit FightScene(FightSetup setup = {}) {
    GameOptions o;
    o.dataDir = folder_.path().string();
    o.headless = true;
    o.sound = true;
    o.seed = setup.seed;
    o.quietLog = true;
    game_ = Game::Create(o);
    Engine& e = game_->engine();
    // Past the first run: the softened first-run rules would scale damage and costs.
    e.Get<SettingsStore>().SetInt(GameParameter::FirstOpen, 1);
    MatchParameters& p = MatchParameters::Of(e);
    p.gameMode = GAME_MODE::VERSUS;
    p.heroType = setup.hero;
    p.enemyType = setup.enemy;
    p.mapID = setup.map;
    p.difficultyLevel = setup.difficulty;
    e.LoadSceneNow("GamePlay");
    match_ = GameManager::Instance(e);
    EXPECT_NE(match_, nullptr);
    player_ = dynamic_cast<GokuController*>(match_->player);
    enemy_ = dynamic_cast<GokuController*>(match_->enemy);
    EXPECT_TRUE(player_ && enemy_);
    if (match_->pet) match_->pet->SetActive(false);
    if (match_->pet2) match_->pet2->SetActive(false);
    Step();  // Start handlers run: the fighters know their target and face each other
    sound().ClearCalls();
    CameraShaker::Of(e).ClearRecords();
  }

  Engine& engine() { return game_->engine(); }
  Time& time() { return engine().time(); }
  GameManager& match() { return *match_; }
  GokuController& player() { return *player_; }
  GokuController& enemy() { return *enemy_; }
  HeadlessAudioBackend& sound() { return *game_->recordedSound(); }
  Pool& pool() { return *PoolRegistry::Of(engine()).FindPool("Goku"); }
  AIHero& ai(HeroController& h) { return *h.gameObject().GetComponent<AIHero>(); }

  /// Lets the AI of `h` run (the match only switches on the opponent's, after the countdown).
  void RunAi(HeroController& h) {
    aiOn_[&h == player_ ? 0 : 1] = true;
    ai(h).SetEnabled(true);
  }

  /// One frame of `realSeconds`; AIs not asked for are kept off.
  void Step(float realSeconds = 0.02f) {
    game_->Step(realSeconds);
    for (int i = 0; i < 2; ++i) {
      HeroController* h = i == 0 ? player_ : enemy_;
      if (h && !aiOn_[i]) ai(*h).SetEnabled(false);
    }
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Step();
  }
  void Seconds(float realSeconds) { Frames(static_cast<int>(realSeconds / 0.02f + 0.5f)); }

  /// Puts a fighter's body at `at` (its object follows at the next physics step).
  static void Place(HeroController& h, Vector2 at) {
    h.body->SetPosition(at);
    h.body->SetVelocity({0, 0});
    h.transform().SetPosition({at.x, at.y, 0});
  }
  static Vector2 BodyAt(const HeroController& h) { return h.body->position(); }

  int Plays(std::string_view name) const {
    return game_->recordedSound()->Count(AudioCall::Kind::Play, name);
  }
  int Shakes(std::string_view preset) { return CameraShaker::Of(engine()).CountRecords(preset); }

 private:
  TempFolder folder_;
  std::unique_ptr<Game> game_;
  GameManager* match_ = nullptr;
  GokuController* player_ = nullptr;
  GokuController* enemy_ = nullptr;
  bool aiOn_[2] = {false, false};
};

}  // namespace vorlix::testing
