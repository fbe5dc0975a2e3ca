// The player's controls in the fight scene: the joystick, the held charge and shield buttons, the
// attack button, and the skill buttons with their cool-down and energy covers.
#include <gtest/gtest.h>

#include "fight/InputController.h"
#include "platform/render/ParticleEffect.h"
#include "support/FightFixtures.h"

namespace vorlix {
namespace {

using testing::GameMatch;
using testing::MatchSetup;

class Controls : public ::testing::Test {
 protected:
  explicit Controls(int firstOpen = 1) : m(Setup(firstOpen)), input(InputController::Instance(m.engine())) {}
  static MatchSetup Setup(int firstOpen) {
    MatchSetup s;
    s.firstOpen = firstOpen;
    return s;
  }
  ButtonSkill& Button(int slot) { return *input->ListSkill[static_cast<std::size_t>(slot)]; }
  HeroController& player() { return *m.player; }
  float Cost(int slot) {
    return static_cast<float>(player().data.MANA_SPEND[static_cast<std::size_t>(slot)]);
  }

  /// Whether the button's ready sparkle is showing.
  static bool Sparkles(const ButtonSkill& b) { return b.eff->AliveCount() > 0; }

  GameMatch m;
  InputController* input;
};

TEST_F(Controls, ButtonIsCoveredWhileTheEnergyIsShortAndLightsUpOnceWhenReady) {
  ButtonSkill& b = Button(1);
  player().data.SP = Cost(1) - 0.5f;
  m.Step();
  EXPECT_EQ(b.Fill(), 1);
  EXPECT_FALSE(b.activeEff);
  b.eff->Stop(true, true);
  m.Step();
  EXPECT_FALSE(Sparkles(b));

  player().data.SP = Cost(1);
  m.Step();
  EXPECT_EQ(b.Fill(), 0);
  EXPECT_TRUE(b.activeEff);
  EXPECT_TRUE(Sparkles(b));
  b.eff->Stop(true, true);
  m.Step(5);
  EXPECT_FALSE(Sparkles(b)) << "the ready effect plays once";

  player().data.SP = 0;
  m.Step();
  player().data.SP = Cost(1);
  m.Step();
  EXPECT_TRUE(Sparkles(b)) << "ready again after lacking energy";
}

TEST_F(Controls, CoolDownKeepsRunningWhileTheEnergyIsShort) {
  ButtonSkill& b = Button(1);
  player().data.SP = 0;
  b.NeedUpdate(2);
  m.StepGame(1);
  EXPECT_EQ(b.Fill(), 1);
  EXPECT_NEAR(b.coolDown, 1, 0.03f);
  player().data.SP = Cost(1);
  m.Step();
  EXPECT_NEAR(b.Fill(), 0.5f, 0.03f);
  m.StepGame(1);
  EXPECT_EQ(b.Fill(), 0);
}

TEST_F(Controls, TapIsRefusedWhileCoolingDownOrShortOfEnergy) {
  ButtonSkill& b = Button(2);
  m.SkipCountdown();
  player().data.SP = Cost(2) - 1;
  b.OnClick();
  EXPECT_EQ(player().data.SP, Cost(2) - 1);

  player().data.SP = 100;
  b.NeedUpdate(2);
  b.OnClick();
  EXPECT_EQ(player().data.SP, 100);
  m.StepGame(2.04f);
  b.OnClick();
  EXPECT_EQ(player().data.SP, 100 - Cost(2));
  EXPECT_EQ(b.coolDown, player().data.SKILL_COOLDOWN[2]) << "a paid skill restarts its button's cool-down";
}

TEST_F(Controls, ComputersSkillPutsThePlayersButtonOnCoolDownToo) {
  m.SkipCountdown();
  m.enemy->data.SP = 100;
  m.enemy->OnSkillClick(1);
  ASSERT_LT(m.enemy->data.SP, 100);
  EXPECT_EQ(Button(1).coolDown, m.enemy->data.SKILL_COOLDOWN[1]);
  EXPECT_EQ(Button(1).maxCooldown, m.enemy->data.SKILL_COOLDOWN[1]);
}

TEST_F(Controls, FirstSlotIsReadyWheneverTheEnergySuffices) {
  ButtonSkill& b = Button(0);
  m.SkipCountdown();
  ASSERT_EQ(player().data.SKILL_COOLDOWN[0], 0);
  player().data.SP = 100;
  for (int i = 0; i < 3; ++i) {
    b.OnClick();
    m.Step();
    EXPECT_EQ(b.Fill(), 0) << "tap " << i;
  }
  EXPECT_EQ(player().data.SP, 100 - 3 * Cost(0));
}

class FirstRunControls : public Controls {
 protected:
  FirstRunControls() : Controls(0) {}
};

TEST_F(FirstRunControls, ButtonsAskAFifthOfTheCost) {
  ButtonSkill& b = Button(3);
  m.SkipCountdown();
  player().data.SP = Cost(3) / 5;
  m.Step();
  EXPECT_EQ(b.Fill(), 0);
  b.OnClick();
  EXPECT_NEAR(player().data.SP, 0, 1e-4);
}

TEST_F(Controls, HeldShieldRisesAsSoonAsTheStaggerEnds) {
  player().GetHit(1, false, {0, 0}, 0, true, 0.8f);
  input->OnShieldDown();
  EXPECT_EQ(player().State(), STATE::HIT);
  m.StepGame(0.84f);
  EXPECT_EQ(player().State(), STATE::SHIELD);
  EXPECT_TRUE(player().isShield);
  input->OnShieldUp();
  EXPECT_EQ(player().State(), STATE::IDLE);
  EXPECT_FALSE(player().isShield);
}

TEST_F(Controls, WithChargeAndShieldHeldAnIdleFighterChargesAMovingOneShields) {
  input->OnChargeDown();
  input->OnShieldDown();
  m.Step();
  EXPECT_EQ(player().State(), STATE::BUFF);
  input->OnChargeUp();
  input->OnShieldUp();
  m.Step();
  ASSERT_EQ(player().State(), STATE::IDLE);

  input->OnJoyStickMove({0, 1});
  m.Step();
  ASSERT_EQ(player().State(), STATE::MOVE);
  input->OnChargeDown();
  input->OnShieldDown();
  m.Step();
  EXPECT_EQ(player().State(), STATE::SHIELD);
  EXPECT_FALSE(player().isBuff);
}

TEST_F(Controls, ChargingFillsTheEnergyAtTenPerSecond) {
  player().data.SP = 20;
  input->OnChargeDown();
  m.StepGame(2);
  EXPECT_NEAR(player().data.SP, 40, 0.5f);
  input->OnChargeUp();
  EXPECT_EQ(player().State(), STATE::IDLE);
  EXPECT_FALSE(player().isBuff);
  const float sp = player().data.SP;
  m.StepGame(1);
  EXPECT_EQ(player().data.SP, sp);
}

TEST_F(Controls, JoystickMovesTheFighterWhileHeldAndASmallDeflectionStartsNothing) {
  const Vector2 start = player().body->position();
  input->OnJoyStickMove({0.1f, 0.1f});
  m.Step(5);
  EXPECT_EQ(player().State(), STATE::IDLE);
  EXPECT_FALSE(player().isMove);

  input->OnJoyStickMove({1, 0});
  m.StepGame(0.5f);
  EXPECT_EQ(player().State(), STATE::MOVE);
  EXPECT_NEAR(player().body->position().x - start.x, 0.5f * static_cast<float>(player().data.SPEED), 0.4f);
  input->OnJoyStickMoveEnd();
  m.Step();
  EXPECT_EQ(player().State(), STATE::IDLE);
  const Vector2 stopped = player().body->position();
  m.Step(5);
  EXPECT_NEAR(player().body->position().x, stopped.x, 1e-3);
}

}  // namespace
}  // namespace vorlix
