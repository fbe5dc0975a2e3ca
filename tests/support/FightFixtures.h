#pragma once
// Two ways to stage a duel in a test, each on its own real SQLite store in a temporary folder:
// - BareDuel: a headless engine with two plain fighters (no animation, no match, no scene
//   content); the test plays the strike animation's events itself, so the fighter's own timing
//   shows without the clips' timing on top.
// - GameMatch: the whole game (Game::Create, headless, recorded sound) with the fight scene
//   loaded, the opponent passive unless the test switches its AI on.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "../ServicesTestSupport.h"
#include "app/GameSetup.h"
#include "data/GameParameter.h"
#include "data/HeroData.h"
#include "fight/AIHero.h"
#include "fight/GameManager.h"
#include "fight/HeroController.h"
#include "fight/MatchHooks.h"
#include "fight/MatchParameters.h"
#include "platform/audio/AudioBackend.h"
#include "platform/audio/SoundBank.h"
#include "platform/audio/SoundManager.h"
#include "platform/core/Engine.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/store/SettingsStore.h"
#include "platform/store/SqliteStore.h"

namespace vorlix::testing {

/// Runs `frame` until `seconds` of game time have passed in `engine`.
template <typename Frame>
void StepGameTime(Engine& engine, float seconds, Frame frame) {
  const double end = engine.time().time + seconds - 1e-4;
  for (int i = 0; i < 100000 && engine.time().time < end; ++i) frame();
}

/// A fighter that remembers the skills it was asked to run instead of running them.
class ProbeFighter : public HeroController {
 public:
  std::vector<SKILL_INDEX> activated;
  void ActiveSkill(SKILL_INDEX skillIndex) override { activated.push_back(skillIndex); }
};

/// Two fighters facing each other on an empty stage, with a real store and recorded sound.
class BareDuel {
 public:
  explicit BareDuel(uint64_t seed = 1) : engine(Config(seed)) {
    store = std::shared_ptr<SettingsStore>(OpenSqliteStore(StoreFile(dir.path()), engine.log()));
    engine.Provide<SettingsStore>(store);
    store->SetInt(GameParameter::FirstOpen, 1);
    audio = MakeHeadlessAudioBackend();
    bank = std::make_unique<SoundBank>(SoundBank::LoadContent());
    engine.Provide<SoundManager>(std::make_shared<SoundManager>(*audio, *bank, *store, engine.log()));
    engine.RegisterScene("Duel", [](Scene&) {});
    engine.LoadSceneNow("Duel");
    player = &Fighter("Player", {-1, 0}, true);
    enemy = &Fighter("Enemy", {1, 0}, false);
    player->target = enemy;
    enemy->target = player;
    engine.StepFrames(1);  // Start has run on both
  }

  /// Puts `f` at `at` (body and object together).
  static void Place(HeroController& f, Vector2 at) { f.body->SetPosition(at); }
  /// Puts the two at striking distance on the x axis: in reach, and with nothing left to lunge.
  static void ArmsLength(HeroController& striker, HeroController& target, Vector2 at = {0, 0}) {
    Place(striker, at);
    Place(target, at + Vector2{HeroController::attackDistance, 0});
  }
  /// Steps frames until `seconds` of game time have passed (frames with time stopped do not count).
  void StepGame(float seconds) {
    StepGameTime(engine, seconds, [this] { engine.Step(0.02f); });
  }
  int Played(std::string_view sound) const { return audio->Count(AudioCall::Kind::Play, sound); }

  TempDir dir;
  Engine engine;
  std::shared_ptr<SettingsStore> store;
  std::unique_ptr<HeadlessAudioBackend> audio;
  std::unique_ptr<SoundBank> bank;
  ProbeFighter* player = nullptr;
  ProbeFighter* enemy = nullptr;

 private:
  static EngineConfig Config(uint64_t seed) { return EngineConfig::Headless(seed); }
  ProbeFighter& Fighter(const char* name, Vector2 at, bool isPlayer) {
    GameObject& o = engine.activeScene()->Create(name);
    o.transform().localPosition = {at.x, at.y, 0};
    auto& body = o.AddComponent<Rigidbody2D>();
    body.SetGravityScale(0);
    body.SetFreezeRotation(true);
    GameObject& model = engine.activeScene()->Create("Model", &o);
    auto& f = o.AddComponent<ProbeFighter>();
    f.body = &body;
    f.model = &model.transform();
    f.isPlayer = isPlayer;
    f.data = HeroData::InitHero(GOKU0, -1);
    f.hasData = true;
    return f;
  }
};

/// What a GameMatch sets before the fight scene loads.
struct MatchSetup {
  GAME_MODE mode = GAME_MODE::VERSUS;
  int storyLevel = 1;
  int coinBase = 0;
  int firstOpen = 1;  ///< the stored "first_open" flag
  CHARACTER_TYPE hero = GOKU0;
  CHARACTER_TYPE enemy = Frieza;
  int difficulty = 1;
  uint64_t seed = 7;
  /// Replace the match's service hooks by a recorder (adverts pay at once, analytics are lines).
  bool recordHooks = true;
  /// Run the scene's first frame (every Start) before the test takes over.
  bool firstFrame = true;
};

/// The whole game with the fight scene loaded. The opponent stays passive (AI off) and both pets
/// stay hidden unless `enemyAi` or `pets` is set before stepping.
class GameMatch {
 public:
  explicit GameMatch(const MatchSetup& setup = {}) {
    GameOptions options;
    options.dataDir = dir.path().string();
    options.headless = true;
    options.sound = true;
    options.seed = setup.seed;
    options.quietLog = true;
    game = Game::Create(options);
    Engine& e = game->engine();
    e.Get<SettingsStore>().SetInt(GameParameter::FirstOpen, setup.firstOpen);
    if (setup.recordHooks) {
      auto rec = std::make_shared<RecordingMatchHooks>();
      hooks = rec.get();
      e.Provide<MatchHooks>(rec);
    }
    MatchParameters& p = MatchParameters::Of(e);
    p.gameMode = setup.mode;
    p.storyLevel = setup.storyLevel;
    p.coinBase = setup.coinBase;
    p.heroType = setup.hero;
    p.enemyType = setup.enemy;
    p.difficultyLevel = setup.difficulty;
    p.mapID = 1;
    Load(setup.firstFrame);
  }

  /// Loads the fight scene again on the same store (the next match).
  void Load(bool firstFrame = true) {
    engine().LoadSceneNow("GamePlay");
    match = GameManager::Instance(engine());
    ASSERT_NE(match, nullptr);
    player = match->player;
    enemy = match->enemy;
    ASSERT_NE(player, nullptr);
    ASSERT_NE(enemy, nullptr);
    enemyAi = false;
    KeepPassive();
    if (firstFrame) Step();
  }

  Engine& engine() { return game->engine(); }
  SettingsStore& store() { return engine().Get<SettingsStore>(); }
  int Coins() { return store().GetInt("CurrentVang", 0); }
  int Played(std::string_view sound) const {
    return game->recordedSound()->Count(AudioCall::Kind::Play, sound);
  }

  /// One frame of 0.02 real seconds.
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      game->Step(0.02f);
      KeepPassive();
    }
  }
  /// Steps frames until `seconds` of real time have passed.
  void StepReal(float seconds) { Step(static_cast<int>(seconds / 0.02f + 0.5f)); }
  /// Steps frames until `seconds` of game time have passed.
  void StepGame(float seconds) {
    StepGameTime(engine(), seconds, [this] { Step(); });
  }
  /// Past the countdown: the fight proper.
  void SkipCountdown() { StepGame(4.6f); }

  TempDir dir;
  std::unique_ptr<Game> game;
  RecordingMatchHooks* hooks = nullptr;
  GameManager* match = nullptr;
  HeroController* player = nullptr;
  HeroController* enemy = nullptr;
  bool enemyAi = false;  ///< let the match's countdown switch the opponent's AI on
  bool pets = false;     ///< keep the pets the match gave out (else both stay hidden)

 private:
  void KeepPassive() {
    if (!enemyAi)
      if (auto* ai = enemy->gameObject().GetComponent<AIHero>(); ai && ai->enabled()) ai->SetEnabled(false);
    if (pets) return;
    for (GameObject* pet : {match->pet, match->pet2})
      if (pet && pet->activeSelf()) pet->SetActive(false);
  }
};

}  // namespace vorlix::testing
