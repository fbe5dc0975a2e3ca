// The training room on the real fight: the dummy's behaviours, frame data measured from the
// fighters' own timings, toggles, no stakes, and a hitbox view that leaves a match unchanged.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>

#include "app/GameSetup.h"
#include "data/Constant.h"
#include "data/GameParameter.h"
#include "fight/AIHero.h"
#include "fight/FrameData.h"
#include "fight/GameManager.h"
#include "fight/HeroController.h"
#include "fight/HitboxView.h"
#include "fight/InputController.h"
#include "fight/MatchHooks.h"
#include "fight/MatchParameters.h"
#include "modes/TrainingRoom.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Display.h"
#include "platform/store/SettingsStore.h"
#include "support/FightScene.h"

namespace vorlix {
namespace {

constexpr float kStep = 0.02f;

/// Frames a span of game time covers, as the physics steps count them.
int FramesIn(float seconds) {
  return static_cast<int>(std::ceil(seconds / kStep - 1e-3f));
}

/// The time of `event` in the clip the fighters' animation controller plays for `state`.
float ClipEvent(const std::string& state, const std::string& event) {
  const std::string anims = std::string(VORLIX_CONTENT_DIR) + "/anims/";
  std::ifstream controllerFile(anims + "fighter.json");
  const std::string text((std::istreambuf_iterator<char>(controllerFile)), std::istreambuf_iterator<char>());
  // The state's entry reads "<state>": {"clip": "<clip>"}.
  const std::size_t at = text.find("\"" + state + "\": {\"clip\": \"");
  if (at == std::string::npos) {
    ADD_FAILURE() << "no state " << state;
    return 0;
  }
  const std::size_t from = at + state.size() + 14;
  const std::string clip = text.substr(from, text.find('"', from) - from);
  std::ifstream in(anims + "fighter_strikes.json");
  const nlohmann::json j = nlohmann::json::parse(in);
  for (const auto& e : j.at("clips").at(clip).at("events"))
    if (e.at("name") == event) return e.at("time").get<float>();
  ADD_FAILURE() << "no event " << event << " in " << clip;
  return 0;
}

class Training : public ::testing::Test {
 protected:
  void SetUp() override {
    GameOptions o;
    o.dataDir = folder.path().string();
    o.headless = true;
    o.sound = false;
    o.seed = 5;
    o.quietLog = true;
    game = Game::Create(o);
    display = Display::InstallHeadless(e());
    e().Get<SettingsStore>().SetInt(GameParameter::FirstOpen, 1);
    hooks = std::make_shared<RecordingMatchHooks>();
    e().Provide<MatchHooks>(hooks);
    MatchParameters& p = MatchParameters::Of(e());
    p.gameMode = GAME_MODE::VERSUS;
    p.heroType = GOKU0;
    p.enemyType = Frieza;
    p.mapID = 1;
    e().LoadSceneNow("Training");
    room = e().FindObjectOfType<TrainingRoom>();
    ASSERT_NE(room, nullptr);
    ASSERT_TRUE(e().StepUntil([&] { return room->match->isStart; }, 400));
    Frames(2);
  }
  Engine& e() { return game->engine(); }
  HeroController& player() { return *room->match->player; }
  HeroController& dummy() { return *room->match->enemy; }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) game->Step(kStep);
  }
  /// Both fighters face to face, `gap` apart, at rest.
  void Close(float gap = 0.9f) {
    player().body->SetPosition({0, 0});
    dummy().body->SetPosition({gap, 0});
    player().body->SetVelocity({});
    dummy().body->SetVelocity({});
    Frames(2);
  }
  /// Strikes once and waits until the dummy is free again.
  const MoveFrames& Strike() {
    player().AttackNormal();
    Frames(80);
    return room->frames().side(0).last;
  }

  testing::TempFolder folder;
  std::unique_ptr<Game> game;
  std::shared_ptr<Display> display;
  std::shared_ptr<RecordingMatchHooks> hooks;
  TrainingRoom* room = nullptr;
};

// A strike's numbers follow from the fighter's own timings: start-up is the clip's impact event,
// one active frame (the reach test at impact), recovery until the strike frees the fighter (the
// clip's end event or the fighter's recovery, whichever is first), the stagger it causes on a hit,
// and nothing but the recovery on a raised shield.
TEST_F(Training, AStrikesFrameDataFollowsTheFightersTimings) {
  Close();
  const float hit = ClipEvent("Atk_Combo_0", "Hit");
  const float end = ClipEvent("Atk_Combo_0", "EndAttack");
  const int recovery = FramesIn(std::min(HeroController::kStrikeRecovery, end - hit));
  const MoveFrames m = Strike();
  EXPECT_EQ(m.name, "Strike 1");
  EXPECT_NEAR(m.startup, FramesIn(hit), 1);
  EXPECT_EQ(m.active, 1);
  EXPECT_NEAR(m.recovery, recovery, 1);
  EXPECT_TRUE(m.landed);
  EXPECT_NEAR(m.onHit, FramesIn(HeroController::kStrikeHitTime) - m.recovery, 1);
  const SideFrames& s = room->frames().side(0);
  EXPECT_EQ(s.lastHitDamage, player().data.DAMAGE);
  EXPECT_EQ(s.comboCount, 1);
  EXPECT_GE(room->frames().side(1).energyGained, 1.f);  // a hit gives the struck side energy

  room->SetDummyMode(DummyMode::Guard);
  Frames(5);
  ASSERT_EQ(dummy().state, STATE::SHIELD);
  Frames(60);  // the combo counter's restart: the next strike is strike 2 of a new press
  const MoveFrames b = Strike();
  EXPECT_TRUE(b.blocked);
  EXPECT_FALSE(b.landed);
  EXPECT_EQ(b.onBlock, -b.recovery);
  EXPECT_EQ(b.onHit, kNoFrames);
}

TEST_F(Training, TheSecondStrikeOfACombo) {
  Close();
  const float hit = ClipEvent("Atk_Combo_1", "Hit");
  player().AttackNormal();
  ASSERT_TRUE(e().StepUntil([&] { return !player().isAttack; }, 100));
  Frames(1);
  const MoveFrames m = Strike();
  EXPECT_EQ(m.name, "Strike 2");
  EXPECT_NEAR(m.startup, FramesIn(hit), 1);
  EXPECT_EQ(room->frames().side(0).comboCount, 2);
  EXPECT_EQ(room->frames().side(0).comboDamage, 2 * player().data.DAMAGE);
}

TEST_F(Training, TheDummysBehaviours) {
  Close(3);
  room->SetDummyMode(DummyMode::Stand);
  Frames(20);
  EXPECT_EQ(dummy().state, STATE::IDLE);

  room->SetDummyMode(DummyMode::GuardAfterHit);
  Frames(10);
  EXPECT_NE(dummy().state, STATE::SHIELD) << "no hit yet";
  Close();
  Strike();
  Frames(2);
  EXPECT_EQ(dummy().state, STATE::SHIELD) << "guards once the stagger ends";
  Frames(TrainingRoom::kGuardFrames + 5);
  EXPECT_NE(dummy().state, STATE::SHIELD) << "and lowers the shield again";

  room->SetDummyMode(DummyMode::MoveAbout);
  const Vector2 before = dummy().body->position();
  Frames(60);
  EXPECT_GT((dummy().body->position() - before).Length(), 0.5f);

  auto* ai = dummy().gameObject().GetComponent<AIHero>();
  room->SetDummyMode(DummyMode::FightBack);
  Frames(2);
  EXPECT_TRUE(ai->enabled());
  room->SetDummyMode(DummyMode::Stand);
  EXPECT_FALSE(ai->enabled());
}

// While recording the player's controls drive the dummy; played back, the dummy repeats them.
TEST_F(Training, RecordedInputsPlayBackOnTheDummy) {
  Close(4);
  room->SetDummyMode(DummyMode::Record);
  InputController& input = *room->input;
  EXPECT_EQ(input.currentHero, &dummy());
  const Vector2 start = dummy().body->position();
  input.OnJoyStickMove({0, 1});
  Frames(40);
  input.OnJoyStickMoveEnd();
  Frames(10);
  const float risen = dummy().body->position().y - start.y;
  EXPECT_GT(risen, 0.5f);
  EXPECT_NEAR(player().body->position().y, 0, 0.1f) << "the player's fighter is not driven meanwhile";
  room->SetDummyMode(DummyMode::Playback);
  EXPECT_EQ(input.currentHero, &player());
  ASSERT_GE(room->recording().size(), 45u);
  dummy().body->SetPosition(start);
  dummy().body->SetVelocity({});
  Frames(50);
  EXPECT_NEAR(dummy().body->position().y - start.y, risen, 0.35f);
}

TEST_F(Training, NoStakesAndTheTogglesDoWhatTheySay) {
  const int coins = Constant::GetCurrentCoin(e());
  room->infiniteHP = false;
  room->infiniteEnergy = true;
  room->noCooldown = true;
  dummy().data.HP = 1;
  Close();
  Strike();
  EXPECT_FALSE(room->match->ended());
  EXPECT_NE(dummy().state, STATE::DIE) << "a fall in the room is brought back at once";
  EXPECT_EQ(dummy().data.HP, dummy().data.HP_MAX);
  EXPECT_EQ(Constant::GetCurrentCoin(e()), coins);
  EXPECT_FALSE(hooks->Called("PlayMode"));
  EXPECT_FALSE(hooks->Called("LevelStatus"));

  player().OnSkillClick(0);
  Frames(3);
  EXPECT_EQ(player().data.SP, static_cast<float>(player().data.SP_MAX));
  EXPECT_EQ(room->input->ListSkill[0]->coolDown, 0.f);

  room->SetPaused(true);
  const double t = e().time().fixedTime;
  Frames(10);
  EXPECT_EQ(e().time().fixedTime, t);
  room->StepOnce();
  Frames(3);
  EXPECT_NEAR(e().time().fixedTime - t, kStep, 1e-4);
  room->SetPaused(false);
  room->NextSlowMotion();
  EXPECT_FLOAT_EQ(e().time().timeScale, 0.5f);
  room->NextSlowMotion();
  EXPECT_FLOAT_EQ(e().time().timeScale, 0.25f);

  dummy().body->SetPosition({5, 3});
  room->ResetPositions();
  Frames(1);
  EXPECT_LT((dummy().body->position() - Vector2{5, 3}).Length(), 7.f);
  EXPECT_EQ(room->frames().side(0).last.name, "");
}

// ---- the hitbox view leaves the simulation alone ----

uint64_t Mix(uint64_t h, float v) {
  uint32_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  for (int i = 0; i < 4; ++i) {
    h ^= (bits >> (8 * i)) & 0xff;
    h *= 1099511628211ull;
  }
  return h;
}

struct MatchRun {
  std::vector<uint64_t> hashes;
  int outlines = 0;
};

MatchRun PlayWithAis(bool hitboxes) {
  testing::FightScene fight({GOKU0, Frieza, 1, 99, 5});
  auto display = Display::InstallHeadless(fight.engine());
  HitboxView* view = nullptr;
  if (hitboxes) view = &fight.engine().activeScene()->Create("HitboxView").AddComponent<HitboxView>();
  fight.RunAi(fight.player());
  fight.RunAi(fight.enemy());
  MatchRun run;
  for (int i = 0; i < 600; ++i) {
    fight.Step();
    uint64_t h = 1469598103934665603ull;
    for (HeroController* f :
         {static_cast<HeroController*>(&fight.player()), static_cast<HeroController*>(&fight.enemy())}) {
      h = Mix(h, f->body->position().x);
      h = Mix(h, f->body->position().y);
      h = Mix(h, static_cast<float>(f->data.HP));
      h = Mix(h, f->data.SP);
      h = Mix(h, static_cast<float>(f->state));
    }
    run.hashes.push_back(h);
    if (view) run.outlines = std::max(run.outlines, view->outlinesDrawn());
  }
  return run;
}

TEST(HitboxView, DrawsTheFightersOutlinesWithoutChangingTheMatch) {
  const MatchRun plain = PlayWithAis(false);
  const MatchRun drawn = PlayWithAis(true);
  EXPECT_GE(drawn.outlines, 2) << "both fighters' bodies at least";
  ASSERT_EQ(plain.hashes.size(), drawn.hashes.size());
  for (std::size_t i = 0; i < plain.hashes.size(); ++i)
    ASSERT_EQ(plain.hashes[i], drawn.hashes[i]) << "frame " << i;
}

}  // namespace
}  // namespace vorlix

#include "ShellGame.h"

namespace vorlix {
namespace {

void PrepareVersusAndPlay(testing::ShellGame& shell) {
  MatchParameters& p = MatchParameters::Of(shell.engine());
  p.gameMode = GAME_MODE::VERSUS;
  shell.engine().LoadSceneNow("GamePlay");
  shell.Frames(300);
}

// From the menu into the room with the player's own fighter; another dummy or stage starts the
// room again with it and is remembered; the room writes no analytics of a fight.
TEST(TrainingFromTheMenu, TheMenuButtonOpensTheRoomWithThePlayersFighter) {
  testing::TempDir dir;
  testing::ShellGame shell(dir.path());
  Constant::SetCurrentHero(shell.engine(), Cell);
  shell.engine().LoadSceneNow("Menu");
  shell.Frames(2);
  shell.Click("btnPlay");
  shell.Click("btnTraining");
  ASSERT_TRUE(shell.UntilScene("Training"));
  ASSERT_TRUE(shell.Until([&] {
    return GameManager::Instance(shell.engine()) && GameManager::Instance(shell.engine())->player;
  }));
  EXPECT_EQ(GameManager::Instance(shell.engine())->player->heroType, Cell);
  const CHARACTER_TYPE first = MatchParameters::Of(shell.engine()).enemyType;
  shell.Click("btNextDummy");
  ASSERT_TRUE(shell.Until([&] {
    auto* m = GameManager::Instance(shell.engine());
    return m && m->enemy && m->enemy->heroType != first;
  }));
  EXPECT_EQ(shell.store().GetInt("training_dummy", -1), static_cast<int>(first) + 1);
  shell.Frames(300);
  shell.Click("btnPause");
  shell.Click("btnMenu");
  ASSERT_TRUE(shell.UntilScene("Menu"));
  EXPECT_FALSE(shell.AdvertShowing()) << "leaving the room shows no advert";
  const auto lines = shell.Analytics();
  for (const auto& line : lines) EXPECT_NE(line.event, "play_mode") << "no fight is logged";
  // The same path into a versus fight does log one: the file is being written.
  PrepareVersusAndPlay(shell);
  bool logged = false;
  for (const auto& line : shell.Analytics()) logged = logged || line.event == "play_mode";
  EXPECT_TRUE(logged);
}

}  // namespace
}  // namespace vorlix
