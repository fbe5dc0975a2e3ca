/*
 * Runs one match from spawning to the way out of the end panel. Awake registers the match and
 * creates the fighters, Start reports the match and fills in pets, names and avatars, and the
 * countdown routine then sets isStart and wakes the foe's AI. A fall arrives through
 * OnVictoryStart or OnGameoverStart, which settle pay and counters and raise a flag; Update waits
 * on that flag before showing the end panel. The panel's buttons reset time and change scene.
 * MatchParameters belongs to the engine, so what is written there outlives this object.
 */
#include "fight/GameManager.h"

#include "data/CharacterType.h"
#include "data/Constant.h"
#include "data/GameParameter.h"
#include "data/HeroData.h"
#include "data/Manager.h"
#include "data/Stages.h"
#include "data/Strings.h"
#include "data/TextFormat.h"
#include "fight/AIHero.h"
#include "fight/ComboCount.h"
#include "fight/FightServices.h"
#include "fight/HeroController.h"
#include "fight/MatchHooks.h"
#include "fight/PetStarter.h"
#include "fight/PhysicsLayers.h"
#include "fight/ReplayHooks.h"
#include "modes/Victory.h"
#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/UIImage.h"
#include "platform/render/UIText.h"
#include "platform/store/SettingsStore.h"

namespace vorlix {

namespace {
// The routine frames a fight keeps ready: every size up to half a kilobyte, sixteen of each
// (about 36 KiB, the busiest fights measured use at most eight of one size).
constexpr std::size_t kRoutineFrameBytes = 512;
constexpr std::size_t kRoutineFramesEach = 16;

// The service outlives each match and only its pointer changes, so Instance can answer nullptr
// between matches.
struct MatchInstance {
  GameManager* match = nullptr;
};

SettingsStore& Store(Engine& e) {
  return e.Get<SettingsStore>();
}
// Separates the very first play, where the stored flag is still 0, from later ones; reports, pets
// and stored records branch on it.
bool FirstOpenSet(Engine& e) {
  return Store(e).GetInt(GameParameter::FirstOpen, 0) != 0;
}

std::string_view TypeModeText(GAME_MODE m) {
  switch (m) {
    case GAME_MODE::STORY_MODE:
      return "_story";
    case GAME_MODE::QUICK_MODE:
      return "_online";
    case GAME_MODE::VERSUS:
      return "_versus";
    case GAME_MODE::TOURNAMENT:
      return "_tournament";
  }
  return "";
}

void Show(GameObject* o, bool on) {
  if (o) o->SetActive(on);
}

// Scene switches go through the global manager when the game has one (a bare fixture may not).
void SwitchScene(Engine& e, TypeScene scene) {
  // A scene missing from the build only logs a warning, and the player stays where they are.
  const std::string name(SceneName(scene));
  if (!e.HasScene(name))
    e.log().Warn("scene \"{}\" is not part of this build; staying here", name);
  else if (Manager* manager = Manager::Existing(e))
    manager->LoadScene(scene);
  else
    e.LoadScene(name);
}
}  // namespace

GameManager* GameManager::Instance(Engine& engine) {
  auto* m = engine.Find<MatchInstance>();
  return m ? m->match : nullptr;
}

void GameManager::Awake() {
  // A fight's routines (hit stops, ghost trails, damage over time) come and go with its hits: their
  // frames are there before the first blow, as many as a crowded fight runs of one kind at once.
  Routine::ReserveFrames(kRoutineFrameBytes, kRoutineFramesEach);
  auto inst = engine().Find<MatchInstance>();
  if (!inst) {
    engine().Provide<MatchInstance>(std::make_shared<MatchInstance>());
    inst = engine().Find<MatchInstance>();
  }
  inst->match = this;
  // The replay hook hears of the match before CreateFighters reads the match parameters and draws
  // a random stage.
  if (auto* replay = engine().Find<ReplayHooks>()) replay->MatchStarting(*this);
  CreateFighters();
}

void GameManager::OnDestroy() {
  if (auto* replay = engine().Find<ReplayHooks>()) replay->MatchOver(*this);
  // The pointer is cleared only while it still names this match; if a newer match has already
  // registered itself, the late destruction of the old one must not wipe it.
  if (auto* inst = engine().Find<MatchInstance>(); inst && inst->match == this) inst->match = nullptr;
}

void GameManager::CreateFighters() {
  Engine& e = engine();
  MatchParameters& p = MatchParameters::Of(e);
  // Builds one body template at the scene's root level and returns the HeroController on its first
  // child. A template without a child, or a child without that component, gives nullptr, which is
  // checked after both spawns.
  auto spawn = [&](CHARACTER_TYPE type, float x, int layer) -> HeroController* {
    GameObject& root = e.Instantiate(std::string(HeroData::GetHeroPath(type)), nullptr, &scene());
    root.transform().localPosition = {x, 0, 0};
    if (root.transform().childCount() == 0) return nullptr;
    GameObject& fighterObj = root.transform().GetChild(0)->gameObject();
    auto* hero = fighterObj.GetComponent<HeroController>();
    if (!hero) return nullptr;
    // The body was made where the template was built; it would only follow its object at the
    // first physics step, and a move in the first frame would start from the wrong place.
    if (hero->body) hero->body->SetPosition(fighterObj.transform().position().xy());
    fighterObj.layer = layer;
    if (hero->model) hero->model->gameObject().layer = layer;
    return hero;
  };
  player = spawn(p.heroType, -4.5f, kPlayerLayer);
  enemy = spawn(p.enemyType, 4.5f, kEnemyLayer);
  // With either fighter missing, the countdown never starts, so isStart stays false and no stage
  // is made.
  if (!player || !enemy) {
    log().Error("the match cannot start: a body template does not yield a fighter");
    return;
  }
  player->Init(p.heroType, playerInfo, true);
  enemy->Init(p.enemyType, player1Info, false);
  StartRoutine(Countdown());
  const StageList& stages = StageList::Of(e);
  // A map the list does not know is replaced by a random stage. The choice is kept in stage alone;
  // p.mapID is left as it was.
  stage = stages.Has(p.mapID) ? p.mapID : random().Range(1, stages.Count() + 1);
  e.Instantiate("MapImg" + std::to_string(stage), nullptr, &scene());
  // Starts at normal speed whatever scale the previous match left behind.
  SetTimeScale(e, 1);
}

void GameManager::Start() {
  Engine& e = engine();
  MatchParameters& p = MatchParameters::Of(e);
  MatchHooks& hooks = MatchHooks::Of(e);
  PlayMusic(e, "gameplay");
  // Practice leaves before the first report or stored record, with just pets and avatars set up.
  if (practice) {
    SetupPet();
    SetAvatarPlayer(std::string(CharacterName(p.heroType)));
    SetAvatarEnemy(std::string(CharacterName(p.enemyType)));
    return;
  }
  hooks.LevelStatusStart(GameModeName(p.gameMode), std::to_string(p.storyLevel), CharacterName(p.heroType));
  hooks.PlayMode({"_start", std::string(TypeModeText(p.gameMode)), "", "", ""});
  if (p.gameMode == GAME_MODE::STORY_MODE) hooks.LevelStory("_start", p.storyLevel, "");
  // Each mode reports its first play once. With value_play_versus at 0, a versus match stores 1
  // and reports the key; the next versus match reads 1 and skips both.
  if (FirstOpenSet(e)) {
    std::string_view key = p.gameMode == GAME_MODE::STORY_MODE   ? "value_play_story"
                           : p.gameMode == GAME_MODE::QUICK_MODE ? "value_play_online"
                           : p.gameMode == GAME_MODE::VERSUS     ? "value_play_versus"
                                                                 : "value_play_tournament";
    if (Store(e).GetInt(key, 0) == 0) {
      Store(e).SetInt(key, 1);
      hooks.LevelUser(key);
    }
  } else {
    hooks.LevelUser("1_start");
  }
  SetupPet();
  if (p.gameMode != GAME_MODE::QUICK_MODE) {
    SetAvatarPlayer(std::string(CharacterName(p.heroType)));
    SetAvatarEnemy(std::string(CharacterName(p.enemyType)));
    if (textNamePlayer1) textNamePlayer1->SetText(DisplayName(e, p.heroType));
    if (textNamePlayer2) textNamePlayer2->SetText(DisplayName(e, p.enemyType));
    return;
  }
  // Online: the player's stored name and the opponent's profile; avatars fall back to the sprites.
  SetAvatarPlayer(std::string(CharacterName(p.heroType)));
  SetAvatarEnemy(std::string(CharacterName(p.enemyType)));
  if (textNamePlayer1) textNamePlayer1->SetText(Store(e).GetString("fb_name", Tr(e, "fight.you")));
  // An empty name means no opponent name is known, so the translated word for the enemy is shown.
  const std::string foe = hooks.OnlineOpponentName();
  if (textNamePlayer2) textNamePlayer2->SetText(foe.empty() ? Tr(e, "fight.enemy") : foe);
}

void GameManager::SetAvatarPlayer(const std::string& id) {
  if (spritePlayer) {
    spritePlayer->gameObject().SetActive(true);
    spritePlayer->sprite = id;
  }
}

void GameManager::SetAvatarEnemy(const std::string& id) {
  if (spriteEnermy) {
    spriteEnermy->gameObject().SetActive(true);
    spriteEnermy->sprite = id;
  }
}

void GameManager::StartPet(GameObject* petObj, int petType, HeroController* owner, HeroController* foe) {
  if (!petObj) return;
  petObj->SetActive(true);
  if (auto* starter = petObj->GetComponent<PetStarter>()) starter->CallStart(petType, owner, foe);
}

void GameManager::SetupPet() {
  Engine& e = engine();
  // NoPet means the foe gets none, and pet2 is then left untouched. A first play fixes both pets
  // instead of reading the player's choice or drawing one for the foe.
  int enemyPet = NoPet;
  if (FirstOpenSet(e)) {
    const PET_TYPE current = Constant::GetCurrentPet(e);
    if (current != NoPet && current != Max)
      StartPet(pet, current, player, enemy);
    else
      Show(pet, false);
    if (random().Range(0, 10) == 0) enemyPet = random().Range(1, 5);
  } else {
    StartPet(pet, Kolin, player, enemy);
    enemyPet = OoLong;
  }
  // Owner and foe are swapped compared with the player's pet, so this one fights for the enemy.
  if (enemyPet != NoPet) StartPet(pet2, enemyPet, enemy, player);
}

Routine GameManager::RateAfterReward() {
  // The prompt waits for the end panel to finish counting the reward up and to show its buttons.
  const Victory* panel = uiVictory ? uiVictory->GetComponent<Victory>() : nullptr;
  // OnVictoryStart launches this routine well before Update shows the panel, hence the wait.
  // Without a Victory component there is nothing to wait for and the prompt appears at once.
  if (panel) co_await WaitUntil([panel] { return panel->rewardShown(); });
  Show(popupRate, true);
}

// Four steps of 1 second each set isStart after 4 seconds; the foe's AI follows 0.5 later, at 4.5,
// which gives the player a short head start.
Routine GameManager::Countdown() {
  const std::string steps[] = {"3", "2", "1", Tr(engine(), "fight.countdown.go")};
  for (int i = 0; i < 4; ++i) {
    if (textCountdown) {
      textCountdown->gameObject().SetActive(true);
      textCountdown->SetText(steps[i]);
    }
    if (i > 0 && textCountdownAnim) textCountdownAnim->Play("countdown", 0, 0);
    co_await Wait(1);
  }
  isStart = true;
  if (textCountdown) textCountdown->gameObject().SetActive(false);
  co_await Wait(0.5f);
  if (enemy)
    if (auto* ai = enemy->gameObject().GetComponent<AIHero>()) ai->SetEnabled(true);
}

void GameManager::Update() {
  if (auto* replay = engine().Find<ReplayHooks>()) replay->MatchFrame(*this);
  // The delay counts unscaled time, so the 0.3 slow motion of the knock-out does not stretch it.
  // Passing 3 also closes this block for good: 2.99 plus a frame of 0.02 gives 3.01, the panel is
  // shown, and the next frame fails the test.
  if ((isVictory || isGameOver) && timeVicrory < 3) {
    timeVicrory += time().unscaledDeltaTime;
    if (timeVicrory >= 3) {
      Show(KO, false);
      Show(isVictory ? uiVictory : uiGameOver, true);
      if (auto* replay = engine().Find<ReplayHooks>()) replay->MatchOver(*this);
      SetTimeScale(engine(), 1);
    }
  }
}

// These numbers differ from the enumeration's own values (STORY_MODE is 0 but yields 2), so a cast
// cannot replace the switch.
int GameManager::GetTypeMode() const {
  switch (MatchParameters::Of(engine()).gameMode) {
    case GAME_MODE::STORY_MODE:
      return 2;
    case GAME_MODE::QUICK_MODE:
      return 1;
    case GAME_MODE::VERSUS:
      return 3;
    case GAME_MODE::TOURNAMENT:
      return 4;
  }
  return 0;
}

void GameManager::ShowReward(UIText* text, int value) {
  if (text) text->SetText(std::to_string(value));
}

void GameManager::OnVictoryStart() {
  // A second fall after the end must not pay or count again, so ended_ is set before anything else
  // happens.
  if (ended_ || practice) return;
  ended_ = true;
  Engine& e = engine();
  MatchParameters& p = MatchParameters::Of(e);
  MatchHooks& hooks = MatchHooks::Of(e);
  const std::string mode(TypeModeText(p.gameMode));
  hooks.PlayMode({"_end", mode, "", "_win", ""});
  SetLevelUser();
  if (!FirstOpenSet(e)) {
    hooks.LevelUser("1");
    Store(e).SetInt(GameParameter::FirstFightDone, 1);
  }
  if (p.gameMode == GAME_MODE::TOURNAMENT) hooks.NextRoundTournament();
  // Story matches keep the coinBase already in the parameters; the other modes use a fixed 350.
  if (p.gameMode != GAME_MODE::STORY_MODE) {
    p.coinBase = 350;
  } else {
    hooks.LevelStory("_end", p.storyLevel, "_win");
    Constant::UnlockLevel(e, p.storyLevel);
  }
  // Remaining health adds up to 350 coins. With a base of 350 and 50 of 100 hit points left, the
  // bonus is 17500 / 100 = 175 and the pay 525; full health gives 700.
  coinValue = p.coinBase + (player->data.HP * 350) / player->data.HP_MAX;
  ShowReward(victoryReward, coinValue);
  Constant::AddCoin(e, coinValue);
  Show(uiIngame, false);
  SetTimeScale(e, 0.3f);
  isVictory = true;
  Show(KO, true);
  p.victoryCount = Store(e).GetInt(GameParameter::CountVictory, 0);
  // The stored count stops at 5, because a stored 5 no longer enters this block. The rating prompt
  // can therefore come only at the second and the fifth victory, and only while the KeyStar value
  // is 3 or less.
  if (p.victoryCount <= 4) {
    ++p.victoryCount;
    Store(e).SetInt(GameParameter::CountVictory, p.victoryCount);
    if ((p.victoryCount == 2 || p.victoryCount == 5) && Store(e).GetInt(GameParameter::KeyStar, 0) <= 3)
      StartRoutine(RateAfterReward());
  }
  Constant::AddToCounter(e, "CountWinBattle");
  CheckQuest();
  hooks.LevelStatusEnd(GameModeName(p.gameMode), std::to_string(p.storyLevel), CharacterName(p.heroType),
                       true, p.difficultyLevel);
  if (p.gameMode == GAME_MODE::QUICK_MODE) {
    hooks.ForgetOnlineOpponent();
    Constant::AddToCounter(e, "CountWinOnlineMode");
  }
}

// A first fall in story mode only pauses and offers a revive, leaving ended_ false. The next call,
// from a refusal or a second fall, then takes the defeat branch.
void GameManager::OnGameoverStart() {
  if (ended_ || practice) return;
  Engine& e = engine();
  MatchParameters& p = MatchParameters::Of(e);
  MatchHooks& hooks = MatchHooks::Of(e);
  coinValue = 100;
  if (p.gameMode == GAME_MODE::STORY_MODE && !isRevive) {
    // Set when the offer is made, not when it is accepted, so a match makes the offer once.
    isRevive = true;
    saveTimeScale = BaseTimeScale(e);  // not the zero of a hit-stop that is running
    // Going through SetTimeScale raises the epoch, so a hit-stop holding the earlier epoch cannot
    // restart time behind the popup.
    SetTimeScale(e, 0);
    Show(popupRevive, true);
  } else {
    ended_ = true;
    const std::string mode(TypeModeText(p.gameMode));
    hooks.PlayMode({"_end", mode, "", "_lose", ""});
    SetLevelUser();
    if (!FirstOpenSet(e)) {
      hooks.LevelUser("1");
      Store(e).SetInt(GameParameter::FirstFightDone, 1);
    }
    if (p.gameMode == GAME_MODE::TOURNAMENT) {
      hooks.LoseTournament();
      Constant::AddToCounter(e, "CountBattleTournamentMode");
    }
    ShowReward(gameOverReward, coinValue);
    Constant::AddCoin(e, coinValue);
    Show(uiIngame, false);
    SetTimeScale(e, 0.3f);
    isGameOver = true;
    Show(KO, true);
    hooks.LevelStatusEnd(GameModeName(p.gameMode), std::to_string(p.storyLevel), CharacterName(p.heroType),
                         false, p.difficultyLevel);
    if (p.gameMode == GAME_MODE::STORY_MODE) hooks.LevelStory("_end", p.storyLevel, "_lose");
    CheckQuest();
  }
  if (p.gameMode == GAME_MODE::QUICK_MODE) hooks.ForgetOnlineOpponent();
}

// The popup stays up and the scale stays at 0 until the hook calls back.
void GameManager::OnReviveClick() {
  MatchHooks::Of(engine()).ShowRewardVideo("revive", [this] { OnReviveDone(); });
}

// Restores the scale saved when the popup opened and revives the player. The match goes on with
// isRevive set, so the next fall ends it.
void GameManager::OnReviveDone() {
  if (auto* replay = engine().Find<ReplayHooks>()) replay->PlayerInput(FightInput::ReviveDone, {});
  Show(popupRevive, false);
  SetTimeScale(engine(), saveTimeScale);
  if (player) player->Revive();
}

// No scale is restored here: the defeat branch entered through OnGameoverStart replaces the 0 with
// its own 0.3.
void GameManager::OnReviveCancel() {
  if (auto* replay = engine().Find<ReplayHooks>()) replay->PlayerInput(FightInput::ReviveCancel, {});
  Show(popupRevive, false);
  OnGameoverStart();
}

void GameManager::SetLevelUser() {
  Engine& e = engine();
  // The counter is raised before it is read, so the reported number includes this battle: a stored
  // 4 is reported as 5. On a first play the callers report "1" themselves.
  Constant::AddToCounter(e, GameParameter::CountBattle);
  const int count = Store(e).GetInt(GameParameter::CountBattle, 0);
  MatchHooks::Of(e).UserLevel(count);
  if (FirstOpenSet(e)) MatchHooks::Of(e).LevelUser(std::to_string(count));
}

void GameManager::CheckQuest() {
  switch (MatchParameters::Of(engine()).gameMode) {
    case GAME_MODE::STORY_MODE:
      Constant::AddToCounter(engine(), "CountBattleStoryMode");
      break;
    case GAME_MODE::QUICK_MODE:
      Constant::AddToCounter(engine(), "CountBattleOnlineMode");
      break;
    case GAME_MODE::VERSUS:
      Constant::AddToCounter(engine(), "CountBattleVersusMode");
      break;
    // Nothing is added for a tournament here; OnGameoverStart raises that mode's battle counter
    // itself.
    case GAME_MODE::TOURNAMENT:
      break;
  }
}

void GameManager::EndPanelInterstitial() {
  MatchHooks::Of(engine()).ShowInterstitial(
      "end_game_" + std::string(GameModeName(MatchParameters::Of(engine()).gameMode)));
}

void GameManager::OnReplayClick() {
  Engine& e = engine();
  MatchParameters& p = MatchParameters::Of(e);
  // An online rematch needs a newly chosen opponent, which OnNextFight provides. The other modes
  // reload the scene with the parameters unchanged, so the same two fighters meet again.
  if (p.gameMode == GAME_MODE::QUICK_MODE) {
    OnNextFight();
    return;
  }
  MatchHooks::Of(e).PlayMode(
      {"_action", std::string(TypeModeText(p.gameMode)), "_replay", "_lose", "_popupend"});
  PlaySound(e, "button");
  SetTimeScale(e, 1);
  e.ReloadScene();
  EndPanelInterstitial();
}

void GameManager::OnNextFight() {
  Engine& e = engine();
  MatchParameters& p = MatchParameters::Of(e);
  MatchHooks::Of(e).PlayMode(
      {"_action", std::string(TypeModeText(p.gameMode)), "_replay", "_win", "_popupend"});
  PlaySound(e, "button");
  SetTimeScale(e, 1);
  switch (p.gameMode) {
    case GAME_MODE::STORY_MODE:
      SwitchScene(e, TypeScene::StoryMode);
      break;
    case GAME_MODE::QUICK_MODE: {
      Constant::AddToCounter(e, "quick_bt");
      // The counter has just been raised, so the first three passes read 1 to 3 and get a weak
      // opponent at difficulty 0. The fourth reads 4 and draws from the general choice with a
      // random difficulty.
      if (Store(e).GetInt("quick_bt", 0) > 3) {
        p.enemyType = HeroData::GetRandomHero(e);
        p.difficultyLevel = random().Range(2, 11);
      } else {
        // Stands in when no data storage is wired up. Being static and const, it lets the
        // conditional below bind a reference without copying a store.
        static const HeroDataStore kEmpty;
        p.enemyType = HeroData::GetRandomWeakHero(e, dataStorage ? *dataStorage : kEmpty);
        p.difficultyLevel = 0;
      }
      SwitchScene(e, TypeScene::Loading);
      break;
    }
    case GAME_MODE::VERSUS:
      SwitchScene(e, TypeScene::Loading);
      break;
    case GAME_MODE::TOURNAMENT:
      SwitchScene(e, TypeScene::Tournament);
      break;
  }
  EndPanelInterstitial();
}

void GameManager::OnMenuClick() {
  Engine& e = engine();
  MatchParameters& p = MatchParameters::Of(e);
  MatchHooks::Of(e).PlayMode({"_action", std::string(TypeModeText(p.gameMode)), "_quit", "", "_popupend"});
  PlaySound(e, "button");
  SetTimeScale(e, 1);
  if (p.gameMode == GAME_MODE::TOURNAMENT)
    SwitchScene(e, TypeScene::Tournament);
  else if (p.gameMode == GAME_MODE::STORY_MODE)
    SwitchScene(e, TypeScene::StoryMode);
  else
    SwitchScene(e, TypeScene::Menu);
  // Clears the chosen map so the next match does not inherit it.
  p.mapID = 0;
  EndPanelInterstitial();
}

}  // namespace vorlix
