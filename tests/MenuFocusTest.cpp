// Menus from keys and a controller alone: a visible focus that the arrows and the d-pad move to the
// nearest button that way, Enter or A pressing it, Escape or B going back, and only the newest
// panel on screen answering.
#include <SDL.h>
#include <gtest/gtest.h>

#include "UiTestUtil.h"
#include "platform/render/ToggleGroup.h"
#include "platform/render/UiFocus.h"

namespace vorlix {
namespace {

/// A panel of a 2 x 2 grid of buttons and one wide button below, with a focus group.
struct FocusPanel : testing::UiWorld {
  // Listeners capture `this`, so a FocusPanel has to stay at one address for as long as its engine
  // can call them. Each press records a number in `clicks`: 0 tl, 1 tr, 2 bl, 3 br, 4 wide.
  FocusPanel() {
    panel = &Box("panel", {0, 0}, {800, 600}).gameObject();
    const char* names[] = {"tl", "tr", "bl", "br"};
    // y grows upward: the top row is at 100, the bottom row at 0 and the wide button at -120,
    // centred between the two columns.
    const Vector2 places[] = {{-150, 100}, {150, 100}, {-150, 0}, {150, 0}};
    for (int i = 0; i < 4; ++i) {
      UIButton& b = Button(names[i], places[i], {200, 60}, panel);
      b.onClick.AddListener([this, i] { clicks.push_back(i); });
    }
    Button("wide", {0, -120}, {500, 60}, panel).onClick.AddListener([this] { clicks.push_back(4); });
    group = &panel->AddComponent<UiFocusGroup>();
    group->onBack.AddListener([this] { ++backs; });
    Frame();
  }
  void Frame() { engine.Step(0.02f); }
  // Two frames follow each tap, so a press that acted again on the second frame would show as an
  // extra entry in `clicks` or an extra count in `backs`.
  void Key(const char* name) {
    input().TapKey(name);
    Frame();
    Frame();
  }
  // An empty name stands for no focus, which lets a test compare the result without a null check.
  std::string Focused() const { return group->focused() ? group->focused()->gameObject().name : ""; }

  GameObject* panel = nullptr;
  UiFocusGroup* group = nullptr;
  std::vector<int> clicks;
  int backs = 0;
};

TEST(MenuFocus, ArrowsMoveAVisibleFocusAndEnterPressesIt) {
  FocusPanel p;
  EXPECT_FALSE(p.group->ringShown()) << "no ring before a key is used";
  p.Key("Down");
  EXPECT_EQ(p.Focused(), "tl") << "the first key focuses the first button";
  EXPECT_TRUE(p.group->ringShown());
  GameObject* ring = p.engine.Find("focusRing");
  ASSERT_NE(ring, nullptr);
  EXPECT_TRUE(ring->activeInHierarchy());
  EXPECT_EQ(&ring->transform().parent()->gameObject(), p.engine.Find("tl"));

  // Each row starts from the focus the row before left. A second Down on wide stays there, so
  // focus does not wrap round. Up from wide, at x 0, has bl at -150 and br at 150 equally far
  // away, and bl is the one expected.
  struct Step {
    const char* key;
    const char* focus;
  } steps[] = {{"Right", "tr"},  {"Down", "br"},   {"Left", "bl"},
               {"Down", "wide"}, {"Down", "wide"}, {"Up", "bl"}};
  for (const Step& s : steps) {
    p.Key(s.key);
    EXPECT_EQ(p.Focused(), s.focus) << "after " << s.key;
  }
  EXPECT_EQ(&ring->transform().parent()->gameObject(), p.engine.Find("bl")) << "the ring follows the focus";
  p.Key("Return");
  EXPECT_EQ(p.clicks, std::vector<int>{2});
  p.Key("Escape");
  EXPECT_EQ(p.backs, 1);
}

TEST(MenuFocus, TheControllerWorksItTooAndAPointerHidesTheRing) {
  FocusPanel p;
  p.input().ConnectController(0);
  p.Frame();
  // Press and release each get a frame of their own, so the next call starts from a released
  // button and counts as a new press.
  auto pad = [&](int button) {
    p.input().PadButton(0, button, true);
    p.Frame();
    p.input().PadButton(0, button, false);
    p.Frame();
  };
  // As with the keys, the first press only places the focus on tl; Right then takes it to tr,
  // whose number is 1.
  pad(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
  pad(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
  EXPECT_EQ(p.Focused(), "tr");
  pad(SDL_CONTROLLER_BUTTON_A);
  EXPECT_EQ(p.clicks, std::vector<int>{1});
  pad(SDL_CONTROLLER_BUTTON_B);
  EXPECT_EQ(p.backs, 1);
  GameObject* ring = p.engine.Find("focusRing");
  ASSERT_NE(ring, nullptr);
  p.input().Tap({5, 5});
  p.Frame();
  EXPECT_FALSE(p.group->ringShown());
  EXPECT_FALSE(ring->activeSelf());
}

TEST(MenuFocus, OnlyTheNewestPanelAnswersAndAHiddenButtonIsSkipped) {
  FocusPanel p;
  // With tr hidden, br is the button left to the right of tl, 300 across and 100 down, so Right
  // has to accept a diagonal neighbour.
  p.engine.Find("tr")->SetActive(false);
  p.Key("Down");
  p.Key("Right");
  EXPECT_EQ(p.Focused(), "br") << "the hidden button beside it is passed over for the next one that way";

  // This popup is not a child of the panel; its group takes the keys because it was added later.
  GameObject& popup = p.Box("popup", {0, 0}, {300, 200}).gameObject();
  int popupClicks = 0;
  p.Button("ok", {0, 0}, {100, 50}, &popup).onClick.AddListener([&] { ++popupClicks; });
  popup.AddComponent<UiFocusGroup>();
  p.Frame();
  p.Key("Down");
  p.Key("Return");
  EXPECT_EQ(popupClicks, 1);
  EXPECT_TRUE(p.clicks.empty()) << "the panel under the popup does not move or press";
  popup.SetActive(false);
  p.Frame();
  // The focus was on br before the popup opened. Had the panel also taken the popup's Down, it
  // would be on wide and this press would record 4, not 3.
  p.Key("Return");
  EXPECT_EQ(p.clicks, std::vector<int>{3}) << "back on the panel, its focus is where it was";
}

// A button belongs to the nearest group above it. Keys reach only the newest group's buttons (a
// hotkey outside it waits), Enter before any arrow presses the group's "Return" button and Escape
// its "Escape" button, and one press acts once though it closes the panel that took it.
TEST(MenuFocus, HotkeysFollowTheGroupsAndAPressActsOnce) {
  FocusPanel p;
  int hud = 0, ok = 0, cancel = 0;
  UIButton& outside = p.Button("hud", {500, -300}, {80, 80});
  outside.hotkey = "J";
  outside.onClick.AddListener([&] { ++hud; });
  // Nested in the outer panel, so its buttons have two groups above them and the nearer one must
  // win.
  GameObject& popup = p.Box("popup", {0, 0}, {400, 300}, p.panel).gameObject();
  UIButton& yes = p.Button("yes", {-100, 0}, {120, 60}, &popup);
  yes.hotkey = "Return";
  yes.onClick.AddListener([&] { ++ok; });
  UIButton& no = p.Button("no", {100, 0}, {120, 60}, &popup);
  no.hotkey = "Escape";
  // Hides the popup from inside its own press, which leaves the outer group as the newest one
  // showing while that Escape is still being handled.
  no.onClick.AddListener([&] {
    ++cancel;
    popup.SetActive(false);
  });
  // Straight below yes, at the same x of -100, so one Down from yes reaches it.
  UIToggle& tab = p.Box("tab", {-100, -80}, {120, 60}, &popup).gameObject().AddComponent<UIToggle>();
  popup.AddComponent<UiFocusGroup>();
  p.Frame();

  p.Key("J");
  EXPECT_EQ(hud, 0) << "a hotkey outside the panels waits while one shows";
  p.Key("Return");
  EXPECT_EQ(ok, 1) << "Enter before the arrows presses the panel's own button, once";
  EXPECT_TRUE(p.clicks.empty());
  p.Key("Down");
  EXPECT_EQ(p.Focused(), "") << "the outer group does not move under the popup";
  auto* inner = popup.GetComponent<UiFocusGroup>();
  EXPECT_EQ(inner->focused(), &yes) << "the first focus is the panel's Enter button";
  p.Key("Down");
  EXPECT_EQ(inner->focused(), &tab) << "tabs take the focus too";
  p.Key("Return");
  EXPECT_TRUE(tab.isOn());
  std::vector<std::string> outer;
  // The targets come in the order the buttons were made, without yes, no and tab, although the
  // popup sits under the same panel.
  for (Component* c : p.group->Targets()) outer.push_back(c->gameObject().name);
  EXPECT_EQ(outer, (std::vector<std::string>{"tl", "tr", "bl", "br", "wide"})) << "the popup's are its own";

  p.Key("Escape");
  EXPECT_EQ(cancel, 1);
  EXPECT_EQ(p.backs, 0) << "the Escape that closed the popup is not the outer panel's too";
  // No outer button has Escape as its hotkey, so this press reaches the group's `onBack`.
  p.Key("Escape");
  EXPECT_EQ(p.backs, 1);
  // Only the group is switched off; its buttons stay on screen. With the popup hidden too, no
  // group is left to hold back J.
  p.group->SetEnabled(false);
  p.Frame();
  p.Key("J");
  EXPECT_EQ(hud, 1) << "no panel shows: the hotkey works";
}

}  // namespace
}  // namespace vorlix
