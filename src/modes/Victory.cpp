#include "modes/Victory.h"

#include <algorithm>
#include <string>
#include <vector>

#include "data/GameParameter.h"
#include "data/Progress.h"
#include "data/Strings.h"
#include "data/TextFormat.h"
#include "fight/GameManager.h"
#include "fight/MatchParameters.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/render/UIButton.h"
#include "platform/render/UIRect.h"
#include "platform/render/UIText.h"
#include "platform/render/UiFocus.h"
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
  if (textCoin) textCoin->SetText("+" + CoinText(engine(), value));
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
  // The advert's button says what the reward comes to once it is watched.
  if (textX3Coin) textX3Coin->SetText("+" + CoinText(e, 3 * coinReward));
  const bool toMenu = mode == GAME_MODE::QUICK_MODE || mode == GAME_MODE::VERSUS;
  if (isGameOver) {
    Show(mode == GAME_MODE::TOURNAMENT ? btnQuitTournament : btX2, true);
    // A lost very first fight leads home, as a won one does: the advert alone would leave the
    // player with no way on once it is watched. A lost versus or online fight can go again or
    // back to the menu.
    if (mode != GAME_MODE::TOURNAMENT) Show(firstRunOver ? btNext : btnHome, true);
    Show(btnMenu, firstRunOver && toMenu);
  } else {
    Show(btX2, true);
    co_await Wait(1.5f);
    Show(firstRunOver ? btNext : btnHome, true);
    // The very first fight's one way on is home; a second button there would lead the same way.
    Show(btnMenu, firstRunOver && toMenu);
  }
  LayOutWays();
  revealed_ = true;
}

void Victory::LayOutWays() {
  // The ways on share the bottom row, centred: one in the middle, two side by side.
  std::vector<GameObject*> shown;
  for (GameObject* b : {btnMenu, btnHome, btNext})
    if (b && b->activeSelf()) shown.push_back(b);
  const float pitch = 330;
  const float left = -(static_cast<float>(shown.size()) - 1) * pitch / 2;
  for (std::size_t i = 0; i < shown.size(); ++i)
    if (auto* r = shown[i]->GetComponent<UIRect>())
      r->anchoredPosition.x = left + static_cast<float>(i) * pitch;
}

GameObject* Victory::WayHome() const {
  for (GameObject* b : {btnMenu, btnHome, btnQuitTournament, btNext})
    if (b && b->activeInHierarchy()) return b;
  return nullptr;
}

void Victory::Update() {
  // Escape leads home from the panel once its buttons are up (M is the menu button's own key).
  if (!revealed_) return;
  const Input* input = engine().Find<Input>();
  if (!input || input->blockKeys) return;
  if (const auto* focus = gameObject().GetComponent<UiFocusGroup>(); focus && !focus->answering())
    return;  // a popup over the panel has the keys
  if (escapeCode_ < 0) escapeCode_ = Input::ScancodeFromName("Escape");
  if (!input->GetKeyDown(escapeCode_)) return;
  if (GameObject* home = WayHome())
    if (auto* button = home->GetComponent<UIButton>()) button->Click();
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
