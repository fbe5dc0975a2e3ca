#include "modes/TournamentMode.h"

#include <algorithm>
#include <string>

#include "data/Manager.h"
#include "data/Progress.h"
#include "data/Stages.h"
#include "data/Strings.h"
#include "data/TextFormat.h"
#include "fight/FightServices.h"
#include "fight/MatchParameters.h"
#include "modes/EffectCoin.h"
#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/Canvas.h"
#include "platform/render/UIImage.h"
#include "platform/render/UIText.h"

namespace vorlix {

namespace {

// The slot the player fights from in each round; the winner of match m moves to slot 16 + m.
constexpr std::array<int, 4> kPlayerSlot = {0, 16, 24, 28};
// How many matches are decided before each round starts: none, the 8 of the first round, then
// the 4 quarter-finals, then the 2 semi-finals.
constexpr std::array<int, 4> kPlayedBefore = {0, 8, 12, 14};

void Show(GameObject* o, bool on) {
  if (o) o->SetActive(on);
}

/// Child `i` of a slot's picture: 0 the knocked-out mark, 1 the current-position highlight.
void ShowMark(UIImage* avatar, int i, bool on) {
  if (avatar && avatar->transform().childCount() > i)
    avatar->transform().GetChild(i)->gameObject().SetActive(on);
}

int Round(const DataTournament& t) {
  return std::clamp(t.currentRound, 0, DataTournament::kFinalRound);
}

}  // namespace

int TournamentMode::PlayerSlot(int round) {
  return kPlayerSlot[static_cast<std::size_t>(std::clamp(round, 0, DataTournament::kFinalRound))];
}

void TournamentMode::Start() {
  Engine& e = engine();
  // The fight button waits in game time, so the screen never inherits a fight's slow motion.
  SetTimeScale(e, 1);
  Setup();
  PlayMusic(e, "menu");
}

void TournamentMode::Setup() {
  Engine& e = engine();
  const DataTournament& t = Manager::Instance(e).dataTournament;
  const bool finished = t.isWin || t.isLose;
  const int round = Round(t);

  // What an earlier drawing showed goes first: no marks, empty later slots, no lit lines.
  for (UIImage* avatar : listAvatar) {
    ShowMark(avatar, 0, false);
    ShowMark(avatar, 1, false);
  }
  for (int slot = 16; slot < DataTournament::kSlots; ++slot)
    if (listAvatar[slot]) listAvatar[slot]->sprite = defaultAvatar;
  for (GameObject* line : imageWin) Show(line, false);

  Show(btnFight, !finished);
  Show(btnReset, finished);
  Show(noticeReward, !finished);
  Show(imgWin, t.isWin);
  Show(imgLose, !t.isWin && t.isLose);
  if (finished) {
    coinReward = t.isWin ? kPrizeWin : kPrizeLose;
    if (txtCoinShow) txtCoinShow->SetText(CoinText(engine(), t.isWin ? kPrizeWin : kPrizeLose));
    // The final's loser: the opponent when the player won it, else its first slot.
    ShowMark(listAvatar[t.isWin ? 29 : 28], 0, true);
  } else {
    coinReward = 0;
    ShowMark(listAvatar[PlayerSlot(round)], 1, true);
  }

  Manager& manager = Manager::Instance(e);
  auto picture = [&manager](CHARACTER_TYPE type) { return manager.GetAvatarSprite(type).value_or(""); };
  if (listAvatar[0]) listAvatar[0]->sprite = picture(Progress::Of(e).CurrentHero());
  for (int slot = 1; slot < 16; ++slot)
    if (listAvatar[slot]) listAvatar[slot]->sprite = picture(static_cast<CHARACTER_TYPE>(t.listPlayer[slot]));

  // Matches in order, so a winner's picture is in place before the next round copies it on.
  for (int m = 0; m < kPlayedBefore[static_cast<std::size_t>(round)]; ++m) {
    const bool evenWon = t.listWin[m];
    const int winner = evenWon ? 2 * m : 2 * m + 1;
    const int loser = evenWon ? 2 * m + 1 : 2 * m;
    ShowMark(listAvatar[loser], 0, true);
    if (listAvatar[16 + m] && listAvatar[winner]) listAvatar[16 + m]->sprite = listAvatar[winner]->sprite;
    Show(imageWin[2 * m], evenWon);
    Show(imageWin[2 * m + 1], !evenWon);
  }
}

void TournamentMode::ButtonPlayTournamentMode() {
  Engine& e = engine();
  PlaySound(e, "button");
  const DataTournament& t = Manager::Instance(e).dataTournament;
  if (t.isWin || t.isLose) {
    log().Warn("the tournament is over: collect the prize to start a new one before fighting");
    return;
  }
  const int round = Round(t);
  MatchParameters& p = MatchParameters::Of(e);
  p.gameMode = GAME_MODE::TOURNAMENT;
  p.heroType = Progress::Of(e).CurrentHero();
  p.enemyType = static_cast<CHARACTER_TYPE>(t.listPlayer[OpponentSlot(round)]);
  p.difficultyLevel = kRoundDifficulty[static_cast<std::size_t>(round)];
  p.mapID = StageList::Of(engine()).tournamentStage;
  // A second press while the first is waiting starts nothing more.
  if (!IsInvoking("LoadSceneBattle")) Invoke("LoadSceneBattle", kFightDelay, [this] { LoadSceneBattle(); });
}

void TournamentMode::LoadSceneBattle() {
  Manager::Instance(engine()).LoadScene(TypeScene::Loading);
}

void TournamentMode::Reset() {
  Engine& e = engine();
  Manager& manager = Manager::Instance(e);
  const DataTournament& t = manager.dataTournament;
  if (!t.isWin && !t.isLose) {
    log().Warn("the tournament is still running: there is no prize to collect yet");
    return;
  }
  PlaySound(e, "button");
  // The coin total counts up by itself.
  Progress::Of(e).AddCoins(coinReward);
  StartRoutine(CoinShower());
  manager.ResetTournament();
  Setup();
}

Routine TournamentMode::CoinShower() {
  for (EffectCoin* coin : listEffectCoin) {
    if (!coin || !posEndCoin) continue;
    GameObject& o = coin->gameObject();
    coin->transform().SetPosition(WorldOnCanvas(o, {0, 0}));
    const float x = random().Range(-kCoinSpread, kCoinSpread);
    const float y = random().Range(-kCoinSpread, kCoinSpread);
    coin->SetUpTournament(WorldOnCanvas(o, {x, y}), posEndCoin->position());
    co_await Wait(kCoinInterval);
  }
}

void TournamentMode::BackMenu() {
  PlaySound(engine(), "button");
  Manager::Instance(engine()).LoadScene(TypeScene::Menu);
}

void TournamentMode::ScaleIconCoin() {
  if (posEndCoin) BumpCoinIcon(posEndCoin->gameObject(), 1.2f, 0.05f, 0.05f);
}

}  // namespace vorlix
