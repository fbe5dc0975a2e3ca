#pragma once
// One match in the gameplay scene: creates both fighters and the stage, counts down, and when a
// fighter falls pays coins, updates counters, offers the story revive once, shows the end panel and
// sends the player on.
#include <string>

#include "data/HeroData.h"
#include "fight/MatchParameters.h"
#include "platform/core/Component.h"

namespace vorlix {

class HeroController;
class HeroInfo;
class ComboCount;
class UIText;
class UIImage;
class Animator;
class PetMove;

class GameManager : public Component {
 public:
  // Scene references.
  GameObject* uiIngame = nullptr;
  GameObject* uiVictory = nullptr;
  GameObject* uiGameOver = nullptr;
  GameObject* KO = nullptr;
  GameObject* popupRate = nullptr;
  GameObject* popupRevive = nullptr;
  UIText* textCountdown = nullptr;
  Animator* textCountdownAnim = nullptr;
  ComboCount* comboCount = nullptr;
  HeroInfo* playerInfo = nullptr;
  HeroInfo* player1Info = nullptr;
  const HeroDataStore* dataStorage = nullptr;
  GameObject* spiritBombExp = nullptr;
  GameObject* pet = nullptr;
  GameObject* pet2 = nullptr;
  UIText* textNamePlayer1 = nullptr;
  UIText* textNamePlayer2 = nullptr;
  UIImage* spritePlayer = nullptr;
  UIImage* spriteEnermy = nullptr;
  UIText* victoryReward = nullptr;   ///< the reward figure of the victory panel
  UIText* gameOverReward = nullptr;  ///< and of the game-over panel

  // Match state.
  HeroController* player = nullptr;
  HeroController* enemy = nullptr;
  int coinValue = 0;
  bool isVictory = false;
  bool isGameOver = false;
  bool isStart = false;
  bool isRevive = false;
  float timeVicrory = 0;
  float saveTimeScale = 1;
  int stage = 1;  ///< the stage of this match, 1 to 4
  /// A practice fight (the training room): no analytics, no first-play records, and a fall ends
  /// nothing (no pay, no counters, no end panel); the room brings the fallen back.
  bool practice = false;

  /// The running match of `engine`, or nullptr.
  static GameManager* Instance(Engine& engine);

  void OnVictoryStart();
  void OnGameoverStart();
  void OnReviveClick();
  void OnReviveCancel();
  void OnReviveDone();
  void OnReplayClick();
  void OnNextFight();
  void OnMenuClick();
  /// The analytics mode value: 2 story, 1 online, 3 versus, 4 tournament, 0 none.
  int GetTypeMode() const;
  void SetLevelUser();
  void CheckQuest();
  void SetupPet();
  void SetAvatarPlayer(const std::string& id);
  void SetAvatarEnemy(const std::string& id);
  /// Whether the match is over (a knock-out happened).
  bool ended() const { return ended_; }

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  Routine Countdown();
  Routine RateAfterReward();
  void CreateFighters();
  void EndPanelInterstitial();
  void ShowReward(UIText* text, int value);
  void StartPet(GameObject* petObj, int petType, HeroController* owner, HeroController* foe);
  bool ended_ = false;  // one end routine per match: a later death is ignored
};

}  // namespace vorlix
