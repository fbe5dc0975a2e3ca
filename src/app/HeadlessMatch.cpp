#include "app/HeadlessMatch.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <random>
#include <stdexcept>

#include "app/GameSetup.h"
#include "data/CharacterType.h"
#include "data/Constant.h"
#include "data/GameParameter.h"
#include "fight/AIHero.h"
#include "fight/GameManager.h"
#include "fight/HeroController.h"
#include "fight/MatchParameters.h"
#include "modes/StoryLadder.h"
#include "platform/core/Engine.h"
#include "platform/store/SettingsStore.h"
#include "skills/GokuController.h"

namespace vorlix {

namespace {

CHARACTER_TYPE Character(const std::string& name) {
  auto c = CharacterFromName(name);
  if (!c || *c == MAX) throw std::invalid_argument("unknown character \"" + name + "\" (see vorlix roster)");
  return *c;
}

GAME_MODE Mode(const std::string& m) {
  if (m == "versus") return GAME_MODE::VERSUS;
  if (m == "story") return GAME_MODE::STORY_MODE;
  if (m == "tournament") return GAME_MODE::TOURNAMENT;
  if (m == "online") return GAME_MODE::QUICK_MODE;
  throw std::invalid_argument("unknown mode \"" + m + "\" (versus, story, tournament or online)");
}

/// A data folder that lives as long as the match when none was given.
struct TempDir {
  std::filesystem::path path;
  explicit TempDir(uint64_t seed) {
    std::random_device rd;
    path = std::filesystem::temp_directory_path() /
           ("vorlix-match-" + std::to_string(seed) + "-" + std::to_string(rd()));
    std::filesystem::create_directories(path);
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
};

nlohmann::ordered_json Side(const HeroController& h) {
  const auto& skills = h.skillUses;
  nlohmann::ordered_json j;
  j["hero"] = std::string(CharacterName(h.heroType));
  j["hp"] = h.data.HP;
  j["sp"] = static_cast<int>(h.data.SP);
  j["skills"] = {skills[0], skills[1], skills[2], skills[3], skills[4]};
  return j;
}

}  // namespace

MatchResult RunHeadlessMatch(const MatchRequest& request) {
  const CHARACTER_TYPE hero = Character(request.hero);
  const CHARACTER_TYPE enemy = Character(request.enemy);
  const GAME_MODE mode = Mode(request.mode);
  auto pet = PetFromName(request.pet);
  if (!pet || *pet == Max) throw std::invalid_argument("unknown pet \"" + request.pet + "\"");
  // Refused before the data folder is touched: a level past the ladder would be stored as won.
  if (request.difficulty < 0 || request.difficulty > 10)
    throw std::invalid_argument("difficulty " + std::to_string(request.difficulty) + " is not 0 to 10");
  if (request.storyLevel < 1 || request.storyLevel > StoryLadder::kMaxLevels)
    throw std::invalid_argument("story level " + std::to_string(request.storyLevel) + " is not 1 to " +
                                std::to_string(StoryLadder::kMaxLevels));
  if (!std::isfinite(request.maxSeconds) || request.maxSeconds <= 0 || request.maxSeconds > kLongestMatch)
    throw std::invalid_argument("a match lasts more than 0 and at most " + std::to_string(kLongestMatch) +
                                " seconds");

  std::unique_ptr<TempDir> temp;
  GameOptions options;
  options.headless = true;
  options.sound = false;
  options.seed = request.seed;
  options.quietLog = true;
  options.services = request.services;
  // A throwaway folder's replay would be deleted with it.
  options.recordReplays = request.recordReplay && !request.dataDir.empty();
  if (request.dataDir.empty()) {
    temp = std::make_unique<TempDir>(request.seed);
    options.dataDir = temp->path.string();
    // A throwaway player needs no durable store: each of its writes would wait for the disk.
    options.memoryStore = true;
  } else {
    options.dataDir = request.dataDir;
  }
  auto game = Game::Create(options);
  Engine& e = game->engine();
  SettingsStore& store = e.Get<SettingsStore>();
  // A fresh store simulates a player past the very first run, whose softened rules (a fifth of the
  // damage and of the skill costs) would tilt every simulated match.
  if (temp) store.SetInt(GameParameter::FirstOpen, 1);
  if (*pet != NoPet) {
    Constant::UnlockPet(e, *pet);
    Constant::SetCurrentPet(e, *pet);
  }

  MatchParameters& p = MatchParameters::Of(e);
  p.gameMode = mode;
  p.heroType = hero;
  p.enemyType = enemy;
  p.difficultyLevel = request.difficulty;
  p.storyLevel = request.storyLevel;
  p.mapID = 0;
  e.LoadSceneNow("GamePlay");
  GameManager* match = GameManager::Instance(e);
  if (!match || !match->player || !match->enemy) throw std::runtime_error("the match did not start");

  auto* playerAi = match->player->gameObject().GetComponent<AIHero>();
  auto* enemyAi = match->enemy->gameObject().GetComponent<AIHero>();

  MatchResult result;
  double koTime = -1;
  // A stop of game time that nobody ends would hold the match forever: the frames are capped too.
  const long long maxFrames = static_cast<long long>(request.maxSeconds / 0.02) * 20 + 1000;
  while (true) {
    if (enemyAi && enemyAi->enabled() && playerAi && !playerAi->enabled()) playerAi->SetEnabled(true);
    game->Step(0.02f);
    ++result.frames;
    if (request.onFrame) request.onFrame(e, *match);
    // The story's revive offer stops time until the player answers; nobody watches an advert here.
    if (match->popupRevive && match->popupRevive->activeSelf()) match->OnReviveCancel();
    if (match->ended() && koTime < 0) koTime = e.time().time;
    if (match->ended() && match->timeVicrory >= 3) break;
    if (!match->ended() && (e.time().time >= request.maxSeconds || result.frames >= maxFrames)) break;
  }
  result.winner = !match->ended() ? "none" : match->isVictory ? "player" : "enemy";
  result.gameSeconds = koTime >= 0 ? koTime : e.time().time;
  result.playerHp = std::max(0, match->player->data.HP);
  result.enemyHp = std::max(0, match->enemy->data.HP);
  nlohmann::ordered_json j;
  j["winner"] = result.winner;
  j["game_seconds"] = std::round(result.gameSeconds * 100) / 100;
  j["frames"] = result.frames;
  j["player"] = Side(*match->player);
  j["enemy"] = Side(*match->enemy);
  result.json = j.dump();
  // A match whose pay or records did not reach the disk must not look played and paid.
  if (store.FailedWrites() > 0)
    throw std::runtime_error("the match's result was not saved: " + store.LastWriteError());
  return result;
}

}  // namespace vorlix
