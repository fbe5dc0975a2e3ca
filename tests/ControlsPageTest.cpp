// The Controls page of the pause panel, worked as a player does, and the export and import of
// progress from the settings panel, carried across a restart on a real SQLite store.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "ServicesTestSupport.h"
#include "app/DesktopControls.h"
#include "app/FightSetup.h"
#include "app/GameSetup.h"
#include "art/WorldArt.h"
#include "data/Constant.h"
#include "data/ProgressTransfer.h"
#include "fight/AIHero.h"
#include "fight/FightControls.h"
#include "fight/GameManager.h"
#include "fight/HeroController.h"
#include "platform/core/Engine.h"
#include "platform/input/Bindings.h"
#include "platform/input/Input.h"
#include "platform/render/Display.h"
#include "platform/render/UIButton.h"
#include "platform/render/UIText.h"
#include "platform/store/SettingsStore.h"
#include "support/DesktopFight.h"
#include "ui/ControlsPage.h"

namespace vorlix {
namespace {

class SettingsPages : public testing::DesktopFight {
 protected:
  void SetUp() override { Start(); }
  // Kept apart from SetUp so that a test can drop the game and start it again in the same
  // directory, where the store and the progress files remain.
  void Start() {
    OpenGame();
    LoadFight();
    UntilTheFightStartsWithAStillOpponent();
  }
  // Returns false when the object is not found or the button does not take the click. The object
  // must carry a UIButton. The frame that follows lets the interface react before the next lookup
  // by name.
  bool Click(const char* name) {
    GameObject* o = e().Find(name);
    const bool clicked = o && o->GetComponent<UIButton>()->Click();
    Frames(1);
    return clicked;
  }
  void Tap(const char* key) {
    input().TapKey(key);
    Frames(3);
  }
  // Works while the Controls page is open, since it looks the page up by name and reads its status
  // line.
  std::string Status() { return e().Find("ControlsPage")->GetComponent<ControlsPage>()->status->text; }
};

TEST_F(SettingsPages, TheControlsPageRebindsByThePressedKeyAndRefusesATakenOne) {
  ASSERT_TRUE(Click("btnPause"));
  ASSERT_TRUE(Click("btnControls"));
  ASSERT_NE(e().Find("ControlsPage"), nullptr);
  EXPECT_EQ(e().Find("btnControls"), nullptr) << "the settings content gives way to the page";

  ASSERT_TRUE(Click("key_attack"));
  EXPECT_TRUE(e().Find("ControlsPage")->GetComponent<ControlsPage>()->listening());
  Tap("G");
  EXPECT_EQ(FightBindings(e()).Key("attack"), "G");
  EXPECT_EQ(e().Get<SettingsStore>().GetString("bind_key_attack"), "G");
  EXPECT_EQ(e().Find("key_attack")->GetComponentInChildren<UIText>()->text, "G");

  // G now belongs to attack, so charge must keep K. The status has to name the holder, which tells
  // the player why the key was refused.
  ASSERT_TRUE(Click("key_charge"));
  Tap("G");
  EXPECT_EQ(FightBindings(e()).Key("charge"), "K") << "a key another action holds is refused";
  EXPECT_NE(Status().find("Attack"), std::string::npos) << Status();

  ASSERT_TRUE(Click("pad_shield"));
  // The controller is connected while the page already waits for a button, so the wait must also
  // accept a pad that arrives late.
  input().ConnectController(0);
  Frames(1);
  input().PadButton(0, 3 /* y */, true);
  Frames(2);
  input().PadButton(0, 3, false);
  EXPECT_EQ(FightBindings(e()).Pad("shield"), "b") << "Y is skill 1's";
  EXPECT_EQ(e().Find("pad_skill2")->GetComponentInChildren<UIText>()->text, "LB") << "as players name it";
  EXPECT_NE(Status().find("Skill 1"), std::string::npos) << Status();

  ASSERT_TRUE(Click("btnControlsBack"));
  ASSERT_NE(e().Find("btnControls"), nullptr) << "back on the settings panel";
  ASSERT_TRUE(Click("btnBack"));
  // The fight gets these frames to run again after the panel closes, before G is tapped as an
  // attack.
  Frames(60);
  HeroController& player = *GameManager::Instance(e())->player;
  input().TapKey("G");
  Frames(2);
  EXPECT_TRUE(player.isAttack) << "the fight answers the new key at once";

  ASSERT_TRUE(Click("btnPause"));
  ASSERT_TRUE(Click("btnControls"));
  ASSERT_TRUE(Click("btnDefaults"));
  EXPECT_EQ(FightBindings(e()).Key("attack"), "J");
}

// A key pressed for a new binding is the page's alone: the fight paused under it neither presses
// the button that key belongs to nor takes it for its own pause key.
TEST_F(SettingsPages, AKeyPressedForABindingNeverReachesThePausedFight) {
  // With pause on Q, the second case below presses the fight's own pause key while the page is
  // waiting. If the fight saw it, the panel would close and time would run again.
  ASSERT_TRUE(FightBindings(e()).Bind(BindDevice::Keyboard, "pause", "Q").ok);
  Frames(2);
  ASSERT_TRUE(Click("btnPause"));
  ASSERT_TRUE(Click("btnControls"));
  GameObject* page = e().Find("ControlsPage");
  auto& shield = *e().Find("btnShield")->GetComponent<UIButton>();
  // Each key is held by another action, so all three presses are refused and skill1 still has U
  // after the loop. The holder is the name shown to the player, not the action's id.
  struct Case {
    const char* key;
    const char* holder;  // the action that holds it, so the page refuses it
  } cases[] = {{"L", "Shield"}, {"Q", "Pause"}, {"J", "Attack"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    ASSERT_TRUE(Click("key_skill1"));
    // Press and release are separate, with frames between them, so the shield button and the
    // fighter can be examined while the key is still down. A tap could hide a short press.
    input().PressKey(c.key);
    Frames(2);
    EXPECT_FALSE(shield.isPressed()) << "the fight's button under the page was pressed";
    EXPECT_FALSE(GameManager::Instance(e())->player->isShield);
    input().ReleaseKey(c.key);
    Frames(2);
    const std::string said = page->GetComponent<ControlsPage>()->status->text;
    EXPECT_NE(said.find(c.holder), std::string::npos) << said;
    ASSERT_TRUE(page->activeInHierarchy()) << "the fight's pause key closed the page";
    EXPECT_EQ(e().time().timeScale, 0) << "the fight went on under the page";
  }
  EXPECT_EQ(FightBindings(e()).Key("skill1"), "U");
  // Enter and the arrows while a key is awaited are refused keys, not moves of the focus.
  ASSERT_TRUE(Click("key_skill1"));
  Tap("Down");
  EXPECT_NE(Status().find("\"Down\""), std::string::npos) << Status();
}

// The help lists the keys and the controller buttons bound now, not the ones the game ships with.
TEST_F(SettingsPages, TheHelpListsTheKeysBoundNow) {
  // Opens the help with F1, picks one line of the key column by its row, counted from 0, and
  // closes the help again, so each call leaves the game as it found it.
  auto helpLine = [&](int row) {
    input().TapKey("F1");
    Frames(2);
    EXPECT_TRUE(HelpShowing(e()));
    // This refers to the label's own string, not a copy, so the line is collected before the
    // second F1 closes the help.
    const std::string& keys = e().Find("helpKeys")->GetComponent<UIText>()->text;
    std::string line;
    int at = 0;
    for (char ch : keys) {
      if (ch == '\n') {
        // The count is compared before it grows. For row 1 the first line break finds 0, clears
        // the line and makes the count 1; the second finds 1 and stops with the second line
        // intact.
        if (at++ == row) break;
        line.clear();
      } else {
        line += ch;
      }
    }
    input().TapKey("F1");
    Frames(2);
    return line;
  };
  EXPECT_EQ(helpLine(1), "J   (A)");
  ASSERT_TRUE(Click("btnPause"));
  ASSERT_TRUE(Click("btnControls"));
  ASSERT_TRUE(Click("key_attack"));
  Tap("G");
  ASSERT_TRUE(Click("pad_attack"));
  input().ConnectController(0);
  Frames(1);
  // The first try at LB is refused because skill2 holds it. Once skill2 has moved to rightstick
  // the same press is accepted, and the help shows both moves: LB for attack and RS in the middle
  // of the skills.
  input().PadButton(0, 9 /* leftshoulder */, true);
  Frames(2);
  input().PadButton(0, 9, false);
  Frames(1);
  EXPECT_EQ(FightBindings(e()).Pad("attack"), "a") << "LB is skill 2's";
  ASSERT_TRUE(FightBindings(e()).Bind(BindDevice::Pad, "skill2", "rightstick").ok);
  ASSERT_TRUE(Click("pad_attack"));
  input().PadButton(0, 9, true);
  Frames(2);
  input().PadButton(0, 9, false);
  Frames(1);
  ASSERT_TRUE(Click("btnControlsBack"));
  ASSERT_TRUE(Click("btnBack"));
  EXPECT_EQ(helpLine(1), "G   (LB)");
  EXPECT_EQ(helpLine(4), "U  I  O   (Y, RS, RB)");
  // The movement row is unchanged, as no movement key was bound anew.
  EXPECT_EQ(helpLine(0), "W  A  S  D / arrows   (D-pad, left stick)");
}

TEST_F(SettingsPages, ExportedProgressIsImportedAtTheNextStartAfterAConfirmation) {
  Constant::SetCurrentCoin(e(), 1234);
  ASSERT_TRUE(Click("btnPause"));
  ASSERT_TRUE(Click("btnExport"));
  const std::filesystem::path exported = dir.path() / kProgressFileName;
  ASSERT_TRUE(std::filesystem::exists(exported));
  // The coins are changed after the export, so 1234 can come back through the import alone, while
  // 5 shows that the running game was left as it was.
  Constant::SetCurrentCoin(e(), 5);

  ASSERT_TRUE(Click("btnImport"));
  EXPECT_FALSE(std::filesystem::exists(dir.path() / kPendingImportName)) << "one press only asks";
  // The second press confirms and puts a pending file in the directory. The store is not touched
  // until the next start reads that file.
  ASSERT_TRUE(Click("btnImport"));
  EXPECT_TRUE(std::filesystem::exists(dir.path() / kPendingImportName));
  EXPECT_EQ(Constant::GetCurrentCoin(e()), 5) << "the running game keeps its store";

  display.reset();  // the display works on the game's engine: it goes first
  game.reset();
  Start();
  EXPECT_EQ(Constant::GetCurrentCoin(e()), 1234);
  // If the pending file stayed, each later start would import it again and undo the progress made
  // since.
  EXPECT_FALSE(std::filesystem::exists(dir.path() / kPendingImportName)) << "applied once";
}

TEST_F(SettingsPages, AnAlteredProgressFileIsRefusedAndNothingIsStaged) {
  ASSERT_TRUE(Click("btnPause"));
  ASSERT_TRUE(Click("btnExport"));
  const std::filesystem::path exported = dir.path() / kProgressFileName;
  std::string text;
  {
    // The inner block closes the reader before the same file is opened for writing.
    std::ifstream in(exported);
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  const std::size_t at = text.find("first_open");
  ASSERT_NE(at, std::string::npos);
  // One letter is replaced, so the length stays the same and the change must be noticed from the
  // content.
  text[at] = 'X';
  // The temporary stream is destroyed at the end of this statement, which flushes and closes the
  // file before the import reads it.
  std::ofstream(exported) << text;
  ASSERT_TRUE(Click("btnImport"));
  // The confirming press is needed here: after one press nothing would be staged even for an
  // intact file, and the check below would prove nothing.
  ASSERT_TRUE(Click("btnImport"));
  EXPECT_FALSE(std::filesystem::exists(dir.path() / kPendingImportName));
}

}  // namespace
}  // namespace vorlix
