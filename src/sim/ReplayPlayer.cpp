/*
 * Rebuilds a recorded match and steps it frame by frame under the recorded conditions.
 * ReplaySession creates the game, installs Playback as the fight's hooks, restores store,
 * parameters and clock, and loads the scene last, so that the match is built from them. Each
 * StepFrame applies the early inputs and steps the engine; inside that step LateInputs calls back
 * for the late ones and Playback compares state hashes. VerifyReplay runs a session to its end and
 * sums up the result.
 */
#include "sim/ReplayPlayer.h"

#include <fmt/core.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <random>
#include <stdexcept>

#include "app/FightSetup.h"
#include "app/GameSetup.h"
#include "app/GameSprites.h"
#include "art/WorldArt.h"
#include "fight/GameManager.h"
#include "fight/InputController.h"
#include "fight/MatchParameters.h"
#include "fight/ReplayHooks.h"
#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/input/Input.h"
#include "platform/render/Display.h"
#include "platform/store/SettingsStore.h"
#include "sim/StateHash.h"

namespace vorlix {

namespace {

/// Made as the match builds its fighters: its update comes after every control's and before the
/// fighters', where the controls' own updates hand the fighter their keys.
class LateInputs : public Component {
 public:
  std::function<void()> apply;
  void Update() override {
    if (apply) apply();
  }
};

/// The replay's side of the fight's hooks: the recorded seed at the start, the hashes compared.
class Playback : public ReplayHooks {
 public:
  Playback(Engine& engine, const Replay& replay) : engine_(engine), replay_(replay) {}
  // Restoring the random state here discards the effect of draws made since the game was created,
  // so the fight goes on from the recorded state. applyLate is copied into the component, so it
  // must be set before the scene loads.
  void MatchStarting(GameManager& match) override {
    match.gameObject().scene().Create("ReplayLateInputs").AddComponent<LateInputs>().apply = applyLate;
    Random::Snapshot state;
    std::copy(replay_.random.begin(), replay_.random.end(), std::begin(state.words));
    engine_.random().Restore(state);
  }
  void MatchFrame(GameManager& match) override {
    if (frame_ % kReplayHashEvery == 0) {
      const size_t i = static_cast<size_t>(frame_ / kReplayHashEvery);
      if (i < replay_.hashes.size()) {
        ++checked;
        // Frame 150 is compared with hash 3. After the first mismatch, later states are still
        // counted but no longer hashed, so firstMismatch keeps the earliest differing checkpoint;
        // the difference itself may have begun up to 49 frames before it.
        if (firstMismatch < 0 && MatchStateHash(engine_, match) != replay_.hashes[i]) firstMismatch = frame_;
      }
    }
    ++frame_;
  }
  void PlayerInput(FightInput, Vector2) override {}
  void MatchOver(GameManager&) override {}

  int firstMismatch = -1;
  int checked = 0;
  std::function<void()> applyLate;

 private:
  Engine& engine_;
  const Replay& replay_;
  int frame_ = 0;
};

// Revive answers go to the GameManager and the rest to the InputController; when the receiver does
// not exist, the input is dropped.
void Apply(Engine& e, const ReplayInput& in) {
  if (in.input == FightInput::ReviveDone || in.input == FightInput::ReviveCancel) {
    if (GameManager* m = GameManager::Instance(e)) {
      if (in.input == FightInput::ReviveDone)
        m->OnReviveDone();
      else
        m->OnReviveCancel();
    }
    return;
  }
  InputController* c = InputController::Instance(e);
  if (!c) return;
  switch (in.input) {
    case FightInput::Move:
      c->OnJoyStickMove(in.value);
      break;
    case FightInput::MoveEnd:
      c->OnJoyStickMoveEnd();
      break;
    case FightInput::ChargeDown:
      c->OnChargeDown();
      break;
    case FightInput::ChargeUp:
      c->OnChargeUp();
      break;
    case FightInput::ShieldDown:
      c->OnShieldDown();
      break;
    case FightInput::ShieldUp:
      c->OnShieldUp();
      break;
    case FightInput::Attack:
      c->OnAttackClick();
      break;
    case FightInput::Skill1:
      c->OnSkill1Click();
      break;
    case FightInput::Skill2:
      c->OnSkill2Click();
      break;
    case FightInput::Skill3:
      c->OnSkill3Click();
      break;
    case FightInput::Skill4:
      c->OnSkill4Click();
      break;
    case FightInput::Skill5:
      c->OnSkill5Click();
      break;
    default:
      break;
  }
}

}  // namespace

struct ReplaySession::TempFolder {
  std::filesystem::path path;
  TempFolder() {
    path =
        std::filesystem::temp_directory_path() / ("vorlix-replay-" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(path);
  }
  ~TempFolder() {
    // The error_code form keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
};

ReplaySession::ReplaySession(const Replay& replay, bool window) : replay_(replay) {
  if (replay_.hero < 0 || replay_.hero >= MAX || replay_.enemy < 0 || replay_.enemy >= MAX)
    throw std::runtime_error("the replay names no known character");
  // The player's real folder is never touched: the recorded store lives in memory.
  temp_ = std::make_unique<TempFolder>();
  GameOptions go;
  go.dataDir = temp_->path.string();
  go.headless = !window;
  go.sound = window;
  go.seed = replay_.seed;
  go.quietLog = !window;
  go.memoryStore = true;
  // Playback takes the ReplayHooks place below, which a recorder would use as well.
  go.recordReplays = false;
  game_ = Game::Create(go);
  Engine& e = game_->engine();
  if (window) {
    WindowOptions w;
    w.title = "Vorlix replay";
    if (!Display::InstallWindow(e, w)) throw std::runtime_error("no window could be opened");
    WorldArt::Install(e);
    RegisterGameSprites(e);
  }
  // Playback keeps references to the engine and to the session's own copy of the replay, so the
  // caller's replay may go away after construction.
  auto playback = std::make_shared<Playback>(e, replay_);
  playback->applyLate = [this] { ApplyLateInputs(); };
  hooks_ = playback;
  e.Provide<ReplayHooks>(playback);
  SettingsStore& store = e.Get<SettingsStore>();
  for (const auto& entry : replay_.store) {
    if (const int* i = std::get_if<int>(&entry.value))
      store.SetInt(entry.key, *i);
    else if (const float* f = std::get_if<float>(&entry.value))
      store.SetFloat(entry.key, *f);
    else
      store.SetString(entry.key, std::get<std::string>(entry.value));
  }
  MatchParameters& p = MatchParameters::Of(e);
  p.gameMode = static_cast<GAME_MODE>(replay_.mode);
  p.heroType = static_cast<CHARACTER_TYPE>(replay_.hero);
  p.enemyType = static_cast<CHARACTER_TYPE>(replay_.enemy);
  p.difficultyLevel = replay_.difficulty;
  p.storyLevel = replay_.storyLevel;
  p.mapID = replay_.mapID;
  e.time().time = replay_.time;
  e.time().unscaledTime = replay_.unscaledTime;
  e.time().fixedTime = replay_.fixedTime;
  e.time().fixedAccumulator = replay_.fixedAccumulator;
  e.time().timeScale = replay_.timeScale;
  e.LoadSceneNow("GamePlay");
  if (!GameManager::Instance(e) || !e.activeScene())
    throw std::runtime_error("the replay's fight did not start");
}

void ReplaySession::ApplyLateInputs() {
  Engine& e = game_->engine();
  const auto& in = replay_.inputs;
  // Walks the input list with its own cursor, skipping early inputs and stopping at the first late
  // one of a later frame. It runs within game_->Step, before StepFrame advances frame_, so frame_
  // is still the frame being played.
  while (nextLate_ < in.size() && (!in[nextLate_].late || in[nextLate_].frame <= frame_)) {
    if (in[nextLate_].late) Apply(e, in[nextLate_]);
    ++nextLate_;
  }
}

ReplaySession::~ReplaySession() {
  // Members are destroyed in reverse order, which would remove temp_ and hooks_ first; the
  // explicit reset lets go of the game while both still exist.
  game_.reset();
}

Engine& ReplaySession::engine() {
  return game_->engine();
}

void ReplaySession::StepFrame() {
  if (Done()) return;
  Engine& e = game_->engine();
  const auto& in = replay_.inputs;
  // The mirror of the loop in ApplyLateInputs. With inputs early 3, late 3, early 4, frame 3
  // applies the first here, passes over the second and stops at the third, leaving the late one to
  // the other cursor.
  while (nextEarly_ < in.size() && (in[nextEarly_].late || in[nextEarly_].frame <= frame_)) {
    if (!in[nextEarly_].late) Apply(e, in[nextEarly_]);
    ++nextEarly_;
  }
  if (replay_.autoPlayer) LetComputerPlayForPlayer(e);
  // The fight plays only what was recorded: whoever watches cannot press its keys or buttons.
  if (Input* viewer = e.Find<Input>()) viewer->blockKeys = viewer->blockPointers = true;
  game_->Step(replay_.frameSeconds[static_cast<size_t>(frame_)]);
  ++frame_;
}

int ReplaySession::firstMismatch() const {
  // The cast holds because the constructor stores a Playback in hooks_ and nothing else assigns
  // it.
  return static_cast<Playback&>(*hooks_).firstMismatch;
}

int ReplaySession::hashesChecked() const {
  return static_cast<Playback&>(*hooks_).checked;
}

std::string ReplaySession::winner() const {
  GameManager* m = GameManager::Instance(game_->engine());
  if (!m || !m->ended()) return "none";
  return m->isVictory ? "player" : "enemy";
}

ReplayCheck VerifyReplay(const Replay& replay) {
  ReplayCheck c;
  ReplaySession s(replay, false);
  while (!s.Done()) s.StepFrame();
  c.frames = s.frame();
  c.hashes = s.hashesChecked();
  c.firstMismatch = s.firstMismatch();
  const std::string winner = s.winner();
  // The count is compared too: a match that stops updating early would check fewer states and
  // could show no mismatch.
  c.same =
      c.firstMismatch < 0 && c.hashes == static_cast<int>(replay.hashes.size()) && winner == replay.winner;
  // The message names the first failed test, in the order of the conditions above. A mismatch at
  // frame 150 reads as 3.00 s, at 0.02 s a frame.
  if (c.firstMismatch >= 0)
    c.message = fmt::format("the state differs from the recording at frame {} ({:.2f} s)", c.firstMismatch,
                            c.firstMismatch * 0.02);
  else if (c.hashes != static_cast<int>(replay.hashes.size()))
    c.message = fmt::format("only {} of the {} recorded states were reached", c.hashes, replay.hashes.size());
  else if (winner != replay.winner)
    c.message = "the fight ends with another winner (" + winner + ", recorded " + replay.winner + ")";
  else
    c.message =
        fmt::format("the same fight: {} frames, {} states checked, winner {}", c.frames, c.hashes, winner);
  return c;
}

}  // namespace vorlix
