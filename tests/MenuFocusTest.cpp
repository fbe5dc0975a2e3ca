// Menus from keys and a controller alone: a visible focus that the arrows and the d-pad move to the
// nearest button that way, Enter or A pressing it, Escape or B going back, and only the newest
// panel on screen answering.
#include <SDL.h>
#include <gtest/gtest.h>

#include "UiTestUtil.h"
#include "platform/render/UiFocus.h"

namespace vorlix {
namespace {

/// A panel of a 2 x 2 grid of buttons and one wide button below, with a focus group.
struct FocusPanel : testing::UiWorld {
  FocusPanel() {
    panel = &Box("panel", {0, 0}, {800, 600}).gameObject();
    const char* names[] = {"tl", "tr", "bl", "br"};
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
  void Key(const char* name) {
    input().TapKey(name);
    Frame();
    Frame();
  }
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
  auto pad = [&](int button) {
    p.input().PadButton(0, button, true);
    p.Frame();
    p.input().PadButton(0, button, false);
    p.Frame();
  };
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
  p.engine.Find("tr")->SetActive(false);
  p.Key("Down");
  p.Key("Right");
  EXPECT_EQ(p.Focused(), "br") << "the hidden button beside it is passed over for the next one that way";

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
  p.Key("Return");
  EXPECT_EQ(p.clicks, std::vector<int>{3}) << "back on the panel, its focus is where it was";
}

}  // namespace
}  // namespace vorlix
