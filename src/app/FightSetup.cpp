#include "app/FightSetup.h"

#include <stdexcept>

#include "data/CharacterType.h"
#include "data/Constant.h"
#include "data/GameParameter.h"
#include "data/HeroData.h"
#include "fight/AIHero.h"
#include "fight/GameManager.h"
#include "fight/HeroController.h"
#include "fight/MatchParameters.h"
#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/render/Canvas.h"
#include "platform/render/UIRect.h"
#include "platform/render/UIText.h"
#include "platform/store/SettingsStore.h"
#include "scenes/GameContent.h"
#include "ui/MenuOnline.h"

namespace vorlix {
namespace {

// MAX marks the end of the roster and is no fighter, so it is refused like an unknown name.
CHARACTER_TYPE CharacterOrThrow(const std::string& name) {
  auto c = CharacterFromName(name);
  if (!c || *c == MAX) throw std::invalid_argument("unknown character \"" + name + "\" (see vorlix roster)");
  return *c;
}

GAME_MODE ModeOrThrow(const std::string& m) {
  if (m == "versus") return GAME_MODE::VERSUS;
  if (m == "story") return GAME_MODE::STORY_MODE;
  if (m == "tournament") return GAME_MODE::TOURNAMENT;
  if (m == "online") return GAME_MODE::QUICK_MODE;
  throw std::invalid_argument("unknown mode \"" + m + "\" (versus, story, tournament or online)");
}

/// Sets up the next versus fight on its first frame and goes on to the fight.
class NextFight : public Component {
 public:
  void Start() override {
    // The parameters are written before the scene load so that they are in place when GamePlay
    // starts.
    PrepareFight(engine(), {});
    engine().LoadScene("GamePlay");
  }
};

void BuildStandIn(Scene& scene) {
  Canvas& canvas = CreateCanvas(scene, "Canvas");
  UIRect& box = CreateUiObject(scene, "title", canvas.gameObject());
  box.Stretch();
  UIText& text = box.gameObject().AddComponent<UIText>();
  text.text = "Vorlix";
  text.fontSize = 64;
  text.outline = true;
  scene.Create("NextFight").AddComponent<NextFight>();
}

}  // namespace

void CheckFightRequest(const FightRequest& request) {
  ModeOrThrow(request.mode);
  if (!request.hero.empty()) CharacterOrThrow(request.hero);
  if (!request.enemy.empty()) CharacterOrThrow(request.enemy);
  // A negative difficulty passes, because PrepareFight reads it as not given.
  if (request.difficulty > 10) throw std::invalid_argument("difficulty must be 0 to 10");
  if (request.map < 0 || request.map > 4) throw std::invalid_argument("map must be 1 to 4 (0 draws one)");
}

void PrepareFight(Engine& engine, const FightRequest& request) {
  // Checking first means a bad value throws before an opponent is drawn or a parameter changes.
  CheckFightRequest(request);
  MatchParameters& p = MatchParameters::Of(engine);
  const GAME_MODE mode = ModeOrThrow(request.mode);
  const CHARACTER_TYPE hero =
      request.hero.empty() ? Constant::GetCurrentHero(engine) : CharacterOrThrow(request.hero);
  const CHARACTER_TYPE enemy =
      request.enemy.empty() ? HeroData::GetRandomHero(engine) : CharacterOrThrow(request.enemy);
  p.gameMode = mode;
  p.heroType = hero;
  p.enemyType = enemy;
  // -1 becomes 6, while 0 is a real level and stays 0.
  p.difficultyLevel = request.difficulty < 0 ? 6 : request.difficulty;
  p.mapID = request.map;
}

void PrepareOnlineFight(Engine& engine, const FightRequest& request) {
  PrepareFight(engine, request);
  MatchParameters& p = MatchParameters::Of(engine);
  // The draw below can replace the opponent and difficulty in these same parameters, so both are
  // kept aside and put back if the request named them. The draw runs even then, because it also
  // counts the fight.
  const CHARACTER_TYPE chosen = p.enemyType;
  const int difficulty = p.difficultyLevel;
  MenuOnline::DrawOnlineOpponent(engine, GameContent::Of(engine).roster);
  if (!request.enemy.empty()) p.enemyType = chosen;
  if (request.difficulty >= 0) p.difficultyLevel = difficulty;
}

int RegisterStandInScenes(Engine& engine) {
  int n = 0;
  for (const char* name : {"Loading", "Menu"}) {
    // A scene registered earlier keeps its name, so the real scenes must be registered before this
    // call.
    if (engine.HasScene(name)) continue;
    engine.RegisterScene(name, BuildStandIn);
    ++n;
  }
  return n;
}

void LetComputerPlayForPlayer(Engine& engine) {
  GameManager* match = GameManager::Instance(engine);
  if (!match || !match->player || !match->enemy) return;
  auto* mine = match->player->gameObject().GetComponent<AIHero>();
  auto* theirs = match->enemy->gameObject().GetComponent<AIHero>();
  // Once the player's AI is on, the last test fails and later frames change nothing.
  if (mine && theirs && theirs->enabled() && !mine->enabled()) mine->SetEnabled(true);
}

void MarkFirstOpen(Engine& engine) {
  SettingsStore& store = engine.Get<SettingsStore>();
  if (store.GetInt(GameParameter::FirstOpen, 0) == 0) store.SetInt(GameParameter::FirstOpen, 1);
}

}  // namespace vorlix
