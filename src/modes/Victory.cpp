#include "modes/Victory.h"

#include <algorithm>
#include <string>

#include "data/GameParameter.h"
#include "data/Progress.h"
#include "fight/GameManager.h"
#include "fight/MatchParameters.h"
#include "platform/core/Engine.h"
#include "platform/render/UIText.h"
#include "platform/store/SettingsStore.h"
#include "services/AdManager.h"

namespace vorlix {

namespace {
void Show(GameObject* o, bool on) {
  if (o) o->SetActive(on);
}
}  // namespace

void Victory::Awake() {
  if (match) coinReward = match->coinValue;
  StartRoutine(Reveal());
}

void Victory::OnDestroy() {
  alive_.reset();
}

void Victory::ShowCoin(int value) {
  if (textCoin) textCoin->SetText("+" + std::to_string(value));
}

bool Victory::counting() const {
  return engine().scheduler().IsRunning(counting_);
}

Routine Victory::Reveal() {
  Engine& e = engine();
  ShowCoin(0);
  co_await Wait(0.8f);
  counting_ = StartRoutine(CountCoin());
  co_await Wait(0.8f);
  co_await Wait(0.5f);

  const GAME_MODE mode = MatchParameters::Of(e).gameMode;
  const SettingsStore* store = e.Find<SettingsStore>();
  const bool firstRunOver = store && store->GetInt(GameParameter::FirstOpen, 0) != 0;
  if (isGameOver) {
    Show(mode == GAME_MODE::TOURNAMENT ? btnQuitTournament : btX2, true);
    // A lost very first fight leads home, as a won one does: the advert alone would leave the
    // player with no way on once it is watched.
    if (mode != GAME_MODE::TOURNAMENT) Show(firstRunOver ? btNext : btnHome, true);
    co_return;
  }
  Show(btX2, true);
  if (textX3Coin) textX3Coin->SetText("+" + std::to_string(3 * coinReward));
  co_await Wait(1.5f);
  Show(firstRunOver ? btNext : btnHome, true);
  Show(btnMenu, mode == GAME_MODE::QUICK_MODE || mode == GAME_MODE::VERSUS);
}

Routine Victory::CountCoin() {
  // The step is fixed for one run of the counting; a second run (after the advert) takes its own.
  const int step = std::max(10, (coinReward - currentCoin) / 20);
  while (currentCoin < coinReward) {
    currentCoin = std::min(coinReward, currentCoin + step);
    ShowCoin(currentCoin);
    co_await Wait(0.05f);
  }
}

void Victory::OnX2Click() {
  std::weak_ptr<bool> alive = alive_;
  AdManager::GetInstance(engine()).ShowRewardVideo(
      [this, alive] {
        if (alive.lock()) OnAdsDone();
      },
      kX2Placement);
}

void Victory::OnAdsDone() {
  Progress::Of(engine()).AddCoins(2 * coinReward);
  coinReward *= 3;
  StopRoutine(counting_);
  if (isActiveAndEnabled()) counting_ = StartRoutine(CountCoin());
  Show(btX2, false);
}

}  // namespace vorlix
