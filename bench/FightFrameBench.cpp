// One fight frame of the whole game: every component's update, the fixed steps and the physics,
// the routines and delayed calls, the heads-up display, with both fighters trading five-strike
// combos at arm's length. A fight frame must not allocate once the match runs ("allocs" 0).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "AllocCounter.h"
#include "BenchFight.h"
#include "app/GameSetup.h"
#include "data/GameParameter.h"
#include "fight/AIHero.h"
#include "fight/GameManager.h"
#include "fight/HeroController.h"
#include "fight/InputController.h"
#include "fight/MatchParameters.h"
#include "platform/core/Engine.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/store/SettingsStore.h"

namespace vorlix {
namespace {

/// A versus match past its countdown, on a store in a temporary folder; the opponent's AI stays
/// off so the frame is the combo exchange alone.
class Duel {
 public:
  Duel() : fight_("vorlix-fightbench", 11) {
    Engine& e = fight_.engine();
    match_ = &fight_.match();
    input_ = InputController::Instance(e);
    enemyAi_ = match_->enemy->gameObject().GetComponent<AIHero>();
    for (int i = 0; i < 250; ++i) Frame();  // past the countdown (its AI switch-on included)
  }

  /// One frame: both fighters ask for their next strike, the game steps.
  void Frame() {
    HeroController& player = *match_->player;
    HeroController& enemy = *match_->enemy;
    input_->OnAttackClick();
    enemy.AttackNormal();
    fight_.game().Step(0.02f);
    if (enemyAi_->enabled()) enemyAi_->SetEnabled(false);
    if (match_->pet2->activeSelf()) match_->pet2->SetActive(false);
    // Nobody falls, and the finishers' knock-backs do not part them.
    player.data.HP = player.data.HP_MAX;
    enemy.data.HP = enemy.data.HP_MAX;
    const Vector2 at = player.body->position();
    if (Distance(at, enemy.body->position()) > 1.f) enemy.body->SetPosition(at + Vector2{0.7f, 0});
  }

  GameManager& match() { return *match_; }

 private:
  static float Distance(Vector2 a, Vector2 b) { return (a - b).Length(); }
  bench::BenchFight fight_;
  GameManager* match_ = nullptr;
  InputController* input_ = nullptr;
  AIHero* enemyAi_ = nullptr;  // looked up once: the frame measured is the game's, not the lookup's
};

void BM_FightFrameMidCombo(benchmark::State& state) {
  Duel duel;
  for (int i = 0; i < 500; ++i) duel.Frame();  // a few combos: every table and pool is warm
  int strikes = 0;
  duel.match().player->OnPlayerAttack.Add([&](int) { ++strikes; });
  const auto before = bench::AllocCount();
  for (auto _ : state) duel.Frame();
  bench::ReportAllocs(state, before);
  // Strikes started per second of game time: shows the frames measured were mid-combo.
  state.counters["strikes/s"] = static_cast<double>(strikes) / static_cast<double>(state.iterations()) * 50;
}
BENCHMARK(BM_FightFrameMidCombo)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(7)
    ->DisplayAggregatesOnly(true);  // the median of the seven is the figure to read

}  // namespace
}  // namespace vorlix
