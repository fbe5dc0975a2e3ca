// The player's keys and controller buttons: stored, refused on a conflict, and applied at once to
// a running fight.
#include <SDL.h>
#include <gtest/gtest.h>

#include "ServicesTestSupport.h"
#include "app/DesktopControls.h"
#include "app/FightSetup.h"
#include "app/GameSetup.h"
#include "art/WorldArt.h"
#include "art/WorldShape.h"
#include "fight/AIHero.h"
#include "fight/CameraForcus.h"
#include "fight/ControlsLook.h"
#include "fight/FightControls.h"
#include "fight/GameManager.h"
#include "fight/HeroController.h"
#include "platform/core/Engine.h"
#include "platform/input/Bindings.h"
#include "platform/input/Input.h"
#include "platform/render/Display.h"
#include "platform/render/UIButton.h"
#include "platform/render/UIGroupTint.h"
#include "platform/store/SettingsStore.h"
#include "support/DesktopFight.h"

namespace vorlix {
namespace {

// Each slot holds an action, its default key and its default controller button. The tests below
// rely on K being the charge's default and "start" being the pause's.
std::vector<BindingSlot> Slots() {
  return {{"attack", "J", "a"}, {"charge", "K", "x"}, {"pause", "Escape", "start"}};
}

TEST(Bindings, ABindIsStoredAndReadBackByTheNextGame) {
  auto storePtr = MakeMemoryStore();
  // The store outlives the Bindings built on it. The first one is destroyed at the end of the
  // inner block, so the second can learn of F and y from the store alone.
  SettingsStore& store = *storePtr;
  {
    Bindings b(&store, Slots());
    EXPECT_EQ(b.Key("attack"), "J");
    ASSERT_TRUE(b.Bind(BindDevice::Keyboard, "attack", "F").ok);
    ASSERT_TRUE(b.Bind(BindDevice::Pad, "attack", "y").ok);
  }
  Bindings again(&store, Slots());
  EXPECT_EQ(again.Key("attack"), "F");
  EXPECT_EQ(again.Pad("attack"), "y");
  EXPECT_EQ(again.ActionOf(BindDevice::Keyboard, "F"), "attack");
  again.ResetDefaults();
  EXPECT_EQ(again.Key("attack"), "J");
  // A third Bindings on the same store shows that the reset replaced the stored y as well as the
  // value held in memory.
  EXPECT_EQ(Bindings(&store, Slots()).Pad("attack"), "a") << "the defaults are stored too";
}

// Every refused bind leaves all bindings as they were.
TEST(Bindings, RefusedBindsChangeNothing) {
  // The conflict is the action that already holds the name. It stays empty when the refusal has
  // another cause, such as a reserved key or an unknown name, while the reason is filled in for
  // every case.
  struct Case {
    const char* what;
    BindDevice device;
    const char* action;
    const char* name;
    const char* conflict;
  } cases[] = {
      {"a key another action holds", BindDevice::Keyboard, "attack", "K", "charge"},
      {"a button another action holds", BindDevice::Pad, "charge", "start", "pause"},
      {"a key the game keeps", BindDevice::Keyboard, "attack", "F1", ""},
      {"a key SDL does not know", BindDevice::Keyboard, "attack", "NoSuchKey", ""},
      {"a button SDL does not know", BindDevice::Pad, "attack", "trigger9", ""},
      {"an unknown action", BindDevice::Keyboard, "fly", "G", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto storePtr = MakeMemoryStore();
    SettingsStore& store = *storePtr;
    // The third argument lists keys the game keeps for itself, so F1 is refused although no action
    // holds it.
    Bindings b(&store, Slots(), {"F1"});
    // The version is taken before the attempt: a refused bind must not move it, or a reader that
    // watches the number would see a change that never happened.
    const int version = b.version();
    const BindResult r = b.Bind(c.device, c.action, c.name);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.conflict, c.conflict);
    EXPECT_FALSE(r.reason.empty());
    EXPECT_EQ(b.version(), version);
    EXPECT_EQ(b.Key("attack"), "J");
    EXPECT_EQ(b.Key("charge"), "K");
    EXPECT_EQ(b.Pad("charge"), "x");
    // The entry must be absent, not merely hold the default J, so a refusal writes nothing for
    // this action.
    EXPECT_FALSE(store.HasKey("bind_key_attack"));
  }
}

TEST(Bindings, StoredChoicesThatCollideOrAreUnknownFallBackToTheDefaults) {
  auto storePtr = MakeMemoryStore();
  SettingsStore& store = *storePtr;
  // The stored K for attack meets charge's default K. Charge has no stored key and keeps K, so
  // attack is the one that goes back to J.
  store.SetString("bind_key_attack", "K");  // the charge's default: an edited store
  store.SetString("bind_pad_charge", "nonsense");
  Bindings b(&store, Slots());
  EXPECT_EQ(b.Key("charge"), "K");
  EXPECT_EQ(b.Key("attack"), "J");
  EXPECT_EQ(b.Pad("charge"), "x");
}

/// A real game with the desktop controls and a versus fight loaded.
class ReboundFight : public testing::DesktopFight {
 protected:
  void SetUp() override {
    OpenGame();
    LoadFight();
    UntilTheFightStartsWithAStillOpponent();
  }
  // Reports whether a tap of the key starts a strike within three steps of 0.02 s. It first waits
  // out an earlier strike, so it can be called several times in one test and a true result belongs
  // to this tap.
  bool StrikesOn(const char* key) {
    // With the AI switched off the opponent cannot start a hit that would keep the player from
    // attacking.
    GameManager::Instance(e())->enemy->gameObject().GetComponent<AIHero>()->SetEnabled(false);
    e().StepSeconds(1.2f);  // any strike before is over and the combo has restarted
    EXPECT_TRUE(player().CanAttack() && !player().isAttack);
    input().TapKey(key);
    for (int i = 0; i < 3; ++i) {
      game->Step(0.02f);

      if (player().isAttack) return true;
    }
    return false;
  }
};

TEST_F(ReboundFight, ARunningFightAnswersTheNewKeyAtOnceAndNotTheOld) {
  ASSERT_TRUE(StrikesOn("J"));
  ASSERT_TRUE(FightBindings(e()).Bind(BindDevice::Keyboard, "attack", "F").ok);
  // One step is enough for the running fight to pass the new binding on to its attack button; the
  // scene is not loaded again.
  game->Step(0.02f);
  EXPECT_EQ(e().Find("btnAttack")->GetComponent<UIButton>()->hotkey, "F");
  EXPECT_TRUE(StrikesOn("F"));
  EXPECT_FALSE(StrikesOn("J"));
  EXPECT_EQ(e().Get<SettingsStore>().GetString("bind_key_attack"), "F");
}

TEST_F(ReboundFight, ReboundMovementKeysAndPadButtonsDriveTheFighter) {
  ASSERT_TRUE(FightBindings(e()).Bind(BindDevice::Keyboard, "move_up", "T").ok);
  // The height is read before T goes down. Holding the key for half a second must then lift the
  // fighter by more than 0.3, which a slight drift would not reach.
  const float y = player().body ? player().transform().position().y : 0;
  input().PressKey("T");
  e().StepSeconds(0.5f);
  input().ReleaseKey("T");
  EXPECT_GT(player().transform().position().y, y + 0.3f);

  // The order matters: y belongs to skill1, so the first bind is refused and names it. Moving
  // skill1 to leftstick frees y, and the same bind then succeeds.
  EXPECT_EQ(FightBindings(e()).Bind(BindDevice::Pad, "attack", "y").conflict, "skill1");
  ASSERT_TRUE(FightBindings(e()).Bind(BindDevice::Pad, "skill1", "leftstick").ok);
  ASSERT_TRUE(FightBindings(e()).Bind(BindDevice::Pad, "attack", "y").ok);
  e().StepSeconds(1.2f);
  input().ConnectController(0);
  input().PadButton(0, SDL_CONTROLLER_BUTTON_Y, true);
  game->Step(0.02f);
  game->Step(0.02f);
  EXPECT_TRUE(player().isAttack);
  input().PadButton(0, SDL_CONTROLLER_BUTTON_Y, false);
}

}  // namespace
}  // namespace vorlix

namespace vorlix {
namespace {

// Keys or a controller fade the on-screen controls and label each button with what presses it;
// a touch brings them back; the ultimate's darkening dims them with the world.
TEST_F(ReboundFight, TheControlsFadeAndShowTheirKeysWhileKeysOrAPadAreUsed) {
  ControlsLook& look = *e().FindObjectOfType<ControlsLook>();
  auto* attackTint = e().Find("btnAttack")->GetComponent<UIGroupTint>();
  ASSERT_NE(attackTint, nullptr);
  EXPECT_EQ(look.device(), InputDevice::Pointer);
  EXPECT_EQ(look.HintOf("attack"), "");
  EXPECT_FLOAT_EQ(attackTint->tint.a, 1);

  ASSERT_TRUE(FightBindings(e()).Bind(BindDevice::Keyboard, "attack", "F").ok);
  // Q serves to switch the device to the keyboard. The hint for attack must come from the binding
  // made just before, not from the key that was tapped.
  input().TapKey("Q");
  // Half a second gives the fade time to arrive at kFaint exactly, which the tint check below
  // requires.
  e().StepSeconds(0.5f);
  EXPECT_EQ(look.device(), InputDevice::Keyboard);
  EXPECT_EQ(look.HintOf("attack"), "F") << "the bound key, not the default";
  EXPECT_EQ(look.HintOf("ultimate2"), "Space");
  EXPECT_FLOAT_EQ(attackTint->tint.a, ControlsLook::kFaint);

  input().ConnectController(0);
  // The shoulder button switches the hints to the controller. Keys and pad buttons are bound
  // separately, so attack still shows its default A although its key is now F.
  input().PadButton(0, SDL_CONTROLLER_BUTTON_LEFTSHOULDER, true);
  e().StepSeconds(0.1f);
  input().PadButton(0, SDL_CONTROLLER_BUTTON_LEFTSHOULDER, false);
  e().StepSeconds(0.1f);
  EXPECT_EQ(look.device(), InputDevice::Pad);
  EXPECT_EQ(look.HintOf("attack"), "A");
  EXPECT_EQ(look.HintOf("skill2"), "LB");

  input().Tap({640, 200}, 7);
  e().StepSeconds(0.5f);
  EXPECT_EQ(look.device(), InputDevice::Pointer);
  EXPECT_EQ(look.HintOf("attack"), "");
  EXPECT_FLOAT_EQ(attackTint->tint.a, 1);

  // The ultimate's darkening, as an ultimate starts it.
  CameraForcus::Instance(e())->Black();
  e().StepSeconds(0.6f);
  const float dark = e().Find("black")->GetComponent<WorldShape>()->color.a;
  // Without this guard a darkening that never started would pass the next check, since an alpha of
  // 0 gives an expected tint of 1. With an alpha of 0.4 the controls must be tinted to about 0.6.
  ASSERT_GT(dark, 0.3f);
  EXPECT_NEAR(attackTint->tint.r, 1 - dark, 0.05f) << "dimmed as the world is";
  CameraForcus::Instance(e())->White();
  e().StepSeconds(1.5f);
  EXPECT_NEAR(attackTint->tint.r, 1, 0.05f);
}

}  // namespace
}  // namespace vorlix

#include "UiTestUtil.h"

namespace vorlix {
namespace {

TEST(ControllerHotPlug, TheFirstConnectedControllerDrivesAndTheNextTakesOverWhenItGoes) {
  testing::UiWorld w;
  Input& in = w.input();
  // The numbers 5 and 9 are ids, not positions: the controller connected first drives, whatever
  // its number.
  in.ConnectController(5);
  in.ConnectController(9);
  in.NextFrame();
  // This button is never released in the test. It is ignored while controller 5 drives, and it
  // must count as held once 5 is gone, without a new press.
  in.PadButton(9, SDL_CONTROLLER_BUTTON_A, true);
  w.engine.Step(0.02f);
  w.engine.Step(0.02f);
  EXPECT_EQ(in.controllerCount(), 2);
  EXPECT_FALSE(in.GetPadButton(SDL_CONTROLLER_BUTTON_A)) << "the second controller does not drive";
  in.PadButton(5, SDL_CONTROLLER_BUTTON_A, true);
  w.engine.Step(0.02f);
  // The down edge appears now because the earlier press on controller 9 did not count; otherwise A
  // would already have been held.
  EXPECT_TRUE(in.GetPadButtonDown(SDL_CONTROLLER_BUTTON_A));
  EXPECT_EQ(in.FirstPadButtonDown(), "a");
  in.NameController(5, "Pad Five");
  EXPECT_EQ(in.controllerName(), "Pad Five");
  in.DisconnectController(5);
  w.engine.Step(0.02f);
  EXPECT_EQ(in.controllerCount(), 1);
  EXPECT_TRUE(in.GetPadButton(SDL_CONTROLLER_BUTTON_A)) << "the one left takes over, its held button with it";
  // Controller 9 was never given a name, so the general one is returned and not the name left by
  // controller 5.
  EXPECT_EQ(in.controllerName(), "Controller");
}

}  // namespace
}  // namespace vorlix
