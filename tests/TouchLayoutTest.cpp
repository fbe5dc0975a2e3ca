// The touch layout of the fight's stick and buttons: the rules that keep a layout usable, its
// record in the settings store, the Settings page worked as a player does (drag, slider, pinch,
// keys, Defaults) and the fight that takes the layout when it is built and at once when it changes.
#include <gtest/gtest.h>

#include <cmath>

#include "ServicesTestSupport.h"
#include "UiTestUtil.h"
#include "app/DesktopControls.h"
#include "app/FightSetup.h"
#include "app/GameSetup.h"
#include "art/WorldArt.h"
#include "fight/AIHero.h"
#include "fight/GameManager.h"
#include "fight/HeroController.h"
#include "fight/TouchControlsPlacer.h"
#include "fight/TouchLayout.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/render/Canvas.h"
#include "platform/render/Display.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/UIButton.h"
#include "platform/render/UIRect.h"
#include "platform/render/UIText.h"
#include "platform/render/UiFocus.h"
#include "platform/render/UiSystem.h"
#include "platform/render/VirtualJoystick.h"
#include "platform/store/SettingsStore.h"
#include "support/DesktopFight.h"
#include "ui/TouchLayoutPage.h"

namespace vorlix {
namespace {

constexpr Vector2 k16x9{1280, 720};
const std::size_t kStick = static_cast<std::size_t>(TouchControlIndex("joystick"));
const std::size_t kAttack = static_cast<std::size_t>(TouchControlIndex("btnAttack"));
const std::size_t kPause = static_cast<std::size_t>(TouchControlIndex("btnPause"));
const std::size_t kCharge = static_cast<std::size_t>(TouchControlIndex("btnCharge"));

const TouchControlDef& ControlOf(std::size_t i) {
  return TouchControls()[i];
}

// ---- the rules of a layout ----

// A control keeps its width between its limits and its whole box on the canvas, measured from its
// own anchor (the stick from the bottom-left corner, the buttons from the bottom-right, pause from
// the top middle).
TEST(TouchLayoutRules, ClampingKeepsEachControlOnScreenAndWithinItsSizes) {
  struct Case {
    const char* name;
    std::size_t control;
    TouchPlace place;
    Vector2 canvas;
    TouchPlace expected;
  };
  const TouchControlDef& attack = ControlOf(kAttack);
  const TouchControlDef& stick = ControlOf(kStick);
  const TouchControlDef& pause = ControlOf(kPause);
  const float attackH = attack.size.x * 0.5f;
  const Case cases[] = {
      {"a place on screen is kept", kAttack, {{-300, 200}, 150}, k16x9, {{-300, 200}, 150}},
      {"off the right edge comes back in", kAttack, {{50, 200}, 150}, k16x9, {{-attackH, 200}, 150}},
      {"below the floor comes back up", kAttack, {{-300, -40}, 150}, k16x9, {{-300, attackH}, 150}},
      {"past the left edge of a wide canvas",
       kAttack,
       {{-5000, 200}, 150},
       {1680, 720},
       {{-1680 + attackH, 200}, 150}},
      {"too small grows to the least", kAttack, {{-300, 200}, 10}, k16x9, {{-300, 200}, attack.minSize}},
      {"too large shrinks to the largest", kAttack, {{-300, 300}, 900}, k16x9, {{-300, 300}, attack.maxSize}},
      {"the stick keeps room for its knob", kStick, {{400, 300}, 40}, k16x9, {{400, 300}, stick.minSize}},
      {"the stick at the largest stays on screen",
       kStick,
       {{0, 0}, 2000},
       k16x9,
       {{stick.maxSize * 0.5f, stick.maxSize * 0.5f}, stick.maxSize}},
      {"pause above the top comes down by its own height",
       kPause,
       {{0, 100}, 76},
       k16x9,
       {{0, -pause.size.y * 0.5f}, 76}},
      {"a place that is no number is the default",
       kAttack,
       {{NAN, 3}, INFINITY},
       k16x9,
       {attack.centre, attack.size.x}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TouchPlace got = ClampPlace(c.control, c.place, c.canvas);
    EXPECT_NEAR(got.centre.x, c.expected.centre.x, 1e-3f);
    EXPECT_NEAR(got.centre.y, c.expected.centre.y, 1e-3f);
    EXPECT_NEAR(got.size, c.expected.size, 1e-3f);
  }
}

TEST(TouchLayoutRules, TheDefaultLayoutNeedsNoClampingOnAnyCommonScreen) {
  for (Vector2 canvas : {Vector2{1280, 720}, Vector2{1280, 960}, Vector2{1280, 800}, Vector2{1560, 720}})
    EXPECT_EQ(ClampLayout(TouchLayout::Defaults(), canvas), TouchLayout::Defaults())
        << canvas.x << "x" << canvas.y;
}

TEST(TouchLayoutRules, ScreensFallIntoTheNearestShape) {
  struct Case {
    Vector2 canvas;
    const char* shape;
  };
  const Case cases[] = {
      {{1280, 720}, "16x9"}, {{1366, 768}, "16x9"},  {{1280, 960}, "4x3"},  {{1280, 800}, "16x10"},
      {{1280, 853}, "3x2"},  {{1440, 720}, "2x1"},   {{1560, 720}, "20x9"}, {{1680, 720}, "21x9"},
      {{1280, 1280}, "1x1"}, {{1280, 2275}, "9x16"}, {{0, 0}, "16x9"},      {{NAN, 720}, "16x9"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ScreenClassOf(c.canvas).Name(), c.shape) << c.canvas.x << "x" << c.canvas.y;
}

// ---- the stored record ----

TEST(TouchLayoutRecord, AStoredLayoutReadsBackAsWrittenAndEachShapeHasItsOwn) {
  auto store = MakeMemoryStore();
  TouchLayouts layouts(store.get(), nullptr);
  TouchLayout moved = TouchLayout::Defaults();
  moved.places[kAttack] = {{-412.5f, 233.1f}, 181.2f};
  moved.places[kStick] = {{300, 260}, 200};
  const int before = layouts.version();
  layouts.Set({16, 9}, moved);
  EXPECT_NE(layouts.version(), before);
  EXPECT_TRUE(store->HasKey("touch_layout_16x9"));
  EXPECT_EQ(layouts.Get({16, 9}), moved);
  EXPECT_EQ(layouts.Get({4, 3}), TouchLayout::Defaults()) << "another shape keeps the defaults";
  EXPECT_FALSE(layouts.Has({4, 3}));

  // Read again by a new owner of the same store, as at the next start.
  TouchLayouts again(store.get(), nullptr);
  EXPECT_EQ(again.Get({16, 9}), moved);
  again.Reset({16, 9});
  EXPECT_FALSE(again.Has({16, 9}));
  EXPECT_EQ(again.Get({16, 9}), TouchLayout::Defaults());
}

// Whatever text lies under the key, reading it never fails: a record that is no layout is all
// defaults; a control whose entry is unreadable takes its default alone.
TEST(TouchLayoutRecord, UnreadableTextGivesTheDefaults) {
  struct Case {
    const char* name;
    const char* text;
    bool attackMoved;  // whether the one good entry ({"btnAttack":[-300,200,120]}) is kept
  };
  const Case cases[] = {
      {"plain garbage", "}{ not a layout \x01\xff", false},
      {"cut short", "{\"btnAttack\":[-300,200,", false},
      {"a list, not a record", "[1,2,3]", false},
      {"a number", "42", false},
      {"entries of the wrong kind", "{\"joystick\":\"left\",\"btnAttack\":[-300,200,120]}", true},
      {"too few numbers", "{\"joystick\":[1,2],\"btnAttack\":[-300,200,120]}", true},
      {"numbers past any screen", "{\"joystick\":[1e300,0,200],\"btnAttack\":[-300,200,120]}", true},
      {"a number past any float", "{\"joystick\":[1e999,0,200],\"btnAttack\":[-300,200,120]}", false},
      {"texts for numbers", "{\"joystick\":[\"1\",\"2\",\"3\"],\"btnAttack\":[-300,200,120]}", true},
      {"unknown controls", "{\"btnRocket\":[1,2,3],\"btnAttack\":[-300,200,120]}", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto store = MakeMemoryStore();
    store->SetString("touch_layout_16x9", c.text);
    TouchLayouts layouts(store.get(), nullptr);
    TouchLayout expected = TouchLayout::Defaults();
    if (c.attackMoved) expected.places[kAttack] = {{-300, 200}, 120};
    EXPECT_EQ(layouts.Get({16, 9}), expected);
  }
}

// ---- the stick follows its size ----

// A stick made smaller or larger by the layout is pushed all the way at its drawn ring.
TEST(ScaledStick, APressAtTheDrawnRingIsAFullPush) {
  for (float scale : {0.6f, 1.f, 1.5f}) {
    SCOPED_TRACE(scale);
    testing::UiWorld w;
    UIRect& box = w.Box("stick", {-300, -100}, {250, 250});
    box.transform().localScale = {scale, scale, 1};
    auto& stick = box.gameObject().AddComponent<VirtualJoystick>();
    stick.keyboard = false;
    const Vector2 centre = w.ScreenCenter(box.gameObject());
    const float ringPixels = 125 * scale * w.canvas->scaleFactor();
    w.input().PointerDown(1, centre + Vector2{ringPixels * 0.5f, 0});
    w.engine.Step();
    EXPECT_NEAR(stick.value().x, 0.5f, 0.02f) << "half way to the ring is half a push";
    w.input().PointerMove(1, centre + Vector2{ringPixels, 0});
    w.engine.Step();
    EXPECT_NEAR(stick.value().x, 1.f, 0.02f);
  }
}

// ---- the page and the fight ----

class TouchLayoutFight : public testing::DesktopFight {
 protected:
  /// A fight (or the training room) on a real store in a temporary folder.
  void Start(const char* scene = "GamePlay", const std::string& stored = "") {
    OpenGame();
    if (!stored.empty()) e().Get<SettingsStore>().SetString("touch_layout_16x9", stored);
    LoadFight(scene);
    UntilTheFightStartsWithAStillOpponent();
  }
  SettingsStore& store() { return e().Get<SettingsStore>(); }
  void Click(const char* name) {
    GameObject* o = e().Find(name);
    ASSERT_NE(o, nullptr) << name;
    ASSERT_TRUE(o->GetComponent<UIButton>()->Click()) << name;
    Frames(1);
  }
  void OpenPage() {
    Click("btnPause");
    Click("btnTouchLayout");
    ASSERT_NE(e().Find("TouchLayoutPage"), nullptr);
  }
  TouchLayoutPage& page() { return *e().FindObjectOfType<TouchLayoutPage>(); }
  Canvas& canvas() { return *e().Find("Canvas")->GetComponent<Canvas>(); }
  /// The fight's own control `i` (behind the pause panel).
  UIRect& Fight(std::size_t i) { return *e().activeScene()->Find(ControlOf(i).id)->GetComponent<UIRect>(); }
  /// The pixel at the middle of the object `name` as laid out now.
  Vector2 Pixel(const std::string& name) {
    display->ui().LayoutAll();
    return canvas().CanvasToScreen(e().Find(name)->GetComponent<UIRect>()->CanvasBounds().center());
  }
  std::string Handle(std::size_t i) { return "layout_" + std::string(ControlOf(i).id); }
  /// Drags the page's control `i` by `by` pixels (y down) with the mouse.
  void DragBy(std::size_t i, Vector2 by) {
    const Vector2 from = Pixel(Handle(i));
    input().Drag(from, from + by, 8);
    Frames(12);
  }
  void ResizeScreen(PixelSize size) {
    display->headlessDevice()->Resize(size);
    input().Resize(size);
    Frames(2);
  }
  TouchLayout Stored(ScreenClass c = {16, 9}) { return FightTouchLayouts(e()).Get(c); }
  static void ExpectPlace(const UIRect& r, std::size_t i, const TouchPlace& p) {
    EXPECT_NEAR(r.anchoredPosition.x, p.centre.x, 0.01f) << ControlOf(i).id;
    EXPECT_NEAR(r.anchoredPosition.y, p.centre.y, 0.01f) << ControlOf(i).id;
    EXPECT_NEAR(r.transform().localScale.x, p.size / ControlOf(i).size.x, 1e-4f) << ControlOf(i).id;
  }
};

TEST_F(TouchLayoutFight, ADragMovesTheControlStoresItAndTheFightBehindTakesItAtOnce) {
  Start();
  OpenPage();
  const TouchPlace before = page().layout().places[kAttack];
  // 1280x720 pixels are 1280x720 canvas units; the screen's y runs down.
  DragBy(kAttack, {-200, -150});
  const TouchPlace moved = page().layout().places[kAttack];
  EXPECT_NEAR(moved.centre.x, before.centre.x - 200, 0.5f);
  EXPECT_NEAR(moved.centre.y, before.centre.y + 150, 0.5f);
  EXPECT_EQ(page().selected(), static_cast<int>(kAttack));
  EXPECT_EQ(Stored(), page().layout()) << "kept as the finger lifted";
  EXPECT_TRUE(store().HasKey("touch_layout_16x9"));
  ExpectPlace(Fight(kAttack), kAttack, moved);
  ExpectPlace(Fight(kStick), kStick, TouchLayout::Defaults().places[kStick]);

  // Dragged far past the edge, it stops with its whole box on screen.
  DragBy(kAttack, {2000, 2000});
  const TouchPlace edge = page().layout().places[kAttack];
  EXPECT_NEAR(edge.centre.x, -edge.size / 2, 0.5f);
  EXPECT_NEAR(edge.centre.y, edge.size / 2, 0.5f);
  ExpectPlace(Fight(kAttack), kAttack, edge);
}

TEST_F(TouchLayoutFight, TheSliderSizesTheChosenControlBetweenItsLimits) {
  Start();
  OpenPage();
  DragBy(kStick, {0, 0});  // a press chooses it
  ASSERT_EQ(page().selected(), static_cast<int>(kStick));
  const TouchControlDef& control = ControlOf(kStick);
  struct Case {
    float along;  // where on the track the press lands, 0 left .. 1 right
    float size;
  };
  const Case cases[] = {
      {1.f, control.maxSize},
      {0.f, control.minSize},
      {0.5f, (control.minSize + control.maxSize) / 2},
      {-0.2f, control.minSize},  // past the track's end still on the slider's row: the least size
  };
  display->ui().LayoutAll();
  const Rect track = e().Find("sizeSlider")->GetComponent<UIRect>()->CanvasBounds();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.along);
    const Vector2 at{track.x + std::clamp(c.along, 0.f, 1.f) * track.w, track.center().y};
    const Vector2 from = canvas().CanvasToScreen(at);
    const Vector2 to = canvas().CanvasToScreen({track.x + c.along * track.w, at.y});
    input().Drag(from, to, 2);
    Frames(5);
    EXPECT_NEAR(page().layout().places[kStick].size, c.size, 1.5f);
    EXPECT_NEAR(Stored().places[kStick].size, c.size, 1.5f) << "kept as the finger lifts";
    ExpectPlace(Fight(kStick), kStick, Stored().places[kStick]);
  }
  // The - and + buttons step it, never past the limits.
  for (int i = 0; i < 40; ++i) page().StepSize(1);
  EXPECT_FLOAT_EQ(Stored().places[kStick].size, control.maxSize);
}

// Two fingers: the first on a control, the second anywhere; the control grows as they spread.
TEST_F(TouchLayoutFight, APinchResizesTheChosenControlByTheFingersSpread) {
  Start();
  OpenPage();
  const TouchControlDef& control = ControlOf(kAttack);
  struct Case {
    float spread;
    float size;
  };
  const Case cases[] = {
      {1.4f, control.size.x * 1.4f},
      {3.f, control.maxSize},
      {0.2f, control.minSize},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.spread);
    page().Defaults();
    Frames(1);
    const Vector2 first = Pixel(Handle(kAttack));
    const Vector2 second = first + Vector2{-200, -100};
    input().PointerDown(10, first, true);
    input().PointerDown(11, second, true);
    Frames(2);
    for (int step = 1; step <= 5; ++step) {
      const float f = 1 + (c.spread - 1) * static_cast<float>(step) / 5;
      input().PointerMove(11, first + (second - first) * f);
      Frames(1);
    }
    EXPECT_TRUE(page().pinching());
    input().PointerUp(11, first + (second - first) * c.spread);
    input().PointerUp(10, first);
    Frames(3);
    EXPECT_FALSE(page().pinching());
    EXPECT_NEAR(Stored().places[kAttack].size, c.size, 1.f);
    EXPECT_NEAR(Stored().places[kAttack].centre.x, control.centre.x, 60.f)
        << "a pinch does not fling it away";
  }
}

TEST_F(TouchLayoutFight, DefaultsPutThisShapesLayoutBack) {
  Start();
  OpenPage();
  DragBy(kAttack, {-300, -100});
  DragBy(kStick, {200, -100});
  ASSERT_NE(Stored(), TouchLayout::Defaults());
  Click("btnLayoutDefaults");
  EXPECT_EQ(page().layout(), TouchLayout::Defaults());
  EXPECT_FALSE(FightTouchLayouts(e()).Has({16, 9}));
  Frames(1);
  for (std::size_t i = 0; i < kTouchControlCount; ++i)
    ExpectPlace(Fight(i), i, TouchLayout::Defaults().places[i]);
}

TEST_F(TouchLayoutFight, EachScreenShapeKeepsItsOwnLayout) {
  Start();
  OpenPage();
  DragBy(kAttack, {-300, -100});
  const TouchLayout wide = Stored({16, 9});

  ResizeScreen({960, 720});  // 4:3: the canvas is 1280x960 units
  EXPECT_EQ(page().screenClass(), (ScreenClass{4, 3}));
  EXPECT_EQ(page().layout(), TouchLayout::Defaults()) << "nothing was arranged for this shape yet";
  ExpectPlace(Fight(kAttack), kAttack, TouchLayout::Defaults().places[kAttack]);
  DragBy(kStick, {150, -150});
  const TouchLayout square = Stored({4, 3});
  EXPECT_NE(square, TouchLayout::Defaults());
  EXPECT_EQ(Stored({16, 9}), wide) << "the other shape's layout is untouched";

  ResizeScreen({1920, 1080});  // 16:9 again, at another pixel size
  EXPECT_EQ(page().layout(), wide);
  ExpectPlace(Fight(kAttack), kAttack, wide.places[kAttack]);
  ExpectPlace(Fight(kStick), kStick, TouchLayout::Defaults().places[kStick]);
  EXPECT_TRUE(store().HasKey("touch_layout_4x3"));
  EXPECT_TRUE(store().HasKey("touch_layout_16x9"));
}

TEST_F(TouchLayoutFight, KeysPickAControlMoveAndSizeIt) {
  Start();
  OpenPage();
  input().TapKey("Down");
  Frames(3);
  ASSERT_NE(page().focus->focused(), nullptr) << "the arrows show a focus on the page";
  page().focus->Focus(page().handles[kAttack].key);
  input().TapKey("Return");
  Frames(3);
  ASSERT_TRUE(page().keyMoving());
  const TouchPlace before = page().layout().places[kAttack];
  input().PressKey("Left");
  input().PressKey("=");
  Frames(10);
  input().ReleaseKey("Left");
  input().ReleaseKey("=");
  Frames(2);
  input().TapKey("Return");
  Frames(3);
  EXPECT_FALSE(page().keyMoving());
  const TouchPlace after = Stored().places[kAttack];
  EXPECT_LT(after.centre.x, before.centre.x - 20);
  EXPECT_FLOAT_EQ(after.centre.y, before.centre.y);
  EXPECT_GT(after.size, before.size);
  EXPECT_EQ(page().focus->focused(), page().handles[kAttack].key) << "the focus comes back to it";
  ExpectPlace(Fight(kAttack), kAttack, after);
}

TEST_F(TouchLayoutFight, BackClosesThePageOntoTheSettingsPanel) {
  Start();
  OpenPage();
  DragBy(kAttack, {-100, 0});
  const TouchLayout shown = page().layout();
  Click("btnLayoutBack");
  EXPECT_EQ(e().Find("TouchLayoutPage"), nullptr);
  EXPECT_NE(e().Find("btnTouchLayout"), nullptr);
  EXPECT_EQ(Stored(), shown);
}

TEST_F(TouchLayoutFight, AnUnreadableStoredLayoutGivesTheDefaultsAndIsMendedByTheNextChange) {
  Start("GamePlay", "\x7f garbage {[");
  for (std::size_t i = 0; i < kTouchControlCount; ++i)
    ExpectPlace(Fight(i), i, TouchLayout::Defaults().places[i]);
  OpenPage();
  EXPECT_EQ(page().layout(), TouchLayout::Defaults());
  DragBy(kAttack, {-100, -50});
  EXPECT_TRUE(TouchLayouts::Parse(store().GetString("touch_layout_16x9")).has_value());
  EXPECT_EQ(Stored(), page().layout());
}

// In a fight Esc is also the pause key: on a page over the pause panel it goes back to the panel,
// which stays open with the fight still paused.
TEST_F(TouchLayoutFight, EscOnASettingsPageInAFightGoesBackToThePausePanel) {
  Start();
  for (const char* entry : {"btnTouchLayout", "btnControls"}) {
    SCOPED_TRACE(entry);
    Click("btnPause");
    ASSERT_NE(e().Find("Setting"), nullptr);
    Click(entry);
    ASSERT_EQ(e().Find("btnTouchLayout"), nullptr) << "the page covers the panel";
    input().TapKey("Escape");
    Frames(4);
    EXPECT_NE(e().Find("btnTouchLayout"), nullptr) << "back on the pause panel";
    EXPECT_EQ(e().time().timeScale, 0) << "the fight stays paused";
    input().TapKey("Escape");
    Frames(4);
    EXPECT_EQ(e().Find("Setting"), nullptr) << "Esc on the panel itself still resumes";
    EXPECT_GT(e().time().timeScale, 0);
  }
}

TEST_F(TouchLayoutFight, EscLetsAControlGoWithoutLeavingThePage) {
  Start();
  OpenPage();
  page().focus->Focus(page().handles[kStick].key);
  input().TapKey("Return");
  Frames(3);
  ASSERT_TRUE(page().keyMoving());
  input().TapKey("Escape");
  Frames(4);
  EXPECT_FALSE(page().keyMoving());
  EXPECT_NE(e().Find("TouchLayoutPage"), nullptr);
}

// While keys drive the fight each button shows its key at its foot: wherever the layout puts it
// and however big, also after a change made with the fight under way.
TEST_F(TouchLayoutFight, KeyHintsStayAtTheFootOfMovedButtons) {
  TouchLayout mine = TouchLayout::Defaults();
  mine.places[kAttack] = {{-500, 300}, 200};
  Start("GamePlay", TouchLayouts::Format(mine));
  input().TapKey("D");
  Frames(4);
  auto hintOfAttack = [&]() -> UIRect* {
    for (const auto& o : e().activeScene()->objects())
      if (o->name == "keyHint" && o->activeInHierarchy() && o->GetComponent<UIText>()->text == "J")
        return o->GetComponent<UIRect>();
    return nullptr;
  };
  for (const TouchPlace& place : {TouchPlace{{-500, 300}, 200}, TouchPlace{{-700, 150}, 90}}) {
    SCOPED_TRACE(place.size);
    mine.places[kAttack] = place;
    FightTouchLayouts(e()).Set({16, 9}, mine);
    Frames(2);
    display->ui().LayoutAll();
    UIRect* hint = hintOfAttack();
    ASSERT_NE(hint, nullptr);
    const Rect button = Fight(kAttack).CanvasBounds();
    const Vector2 at = hint->CanvasBounds().center();
    EXPECT_NEAR(at.x, button.center().x, 0.5f);
    EXPECT_NEAR(at.y, button.y + 14, 0.5f) << "just inside the button's foot";
    EXPECT_NEAR(button.w, place.size, 0.5f);
  }
}

// Every scene with the fight's controls is built with the stored layout, clamped on screen.
class TouchLayoutScenes : public TouchLayoutFight, public ::testing::WithParamInterface<const char*> {};

TEST_P(TouchLayoutScenes, TheStoredLayoutIsTakenWhenTheFightIsBuilt) {
  TouchLayout mine = TouchLayout::Defaults();
  mine.places[kAttack] = {{-500, 300}, 200};
  mine.places[kStick] = {{900, 200}, 170};
  mine.places[kPause] = {{400, -60}, 120};
  TouchLayout offScreen = mine;
  offScreen.places[kCharge] = {{300, -400}, 999};
  Start(GetParam(), TouchLayouts::Format(offScreen));
  const TouchLayout expected = ClampLayout(offScreen, canvas().size());
  for (std::size_t i = 0; i < kTouchControlCount; ++i) ExpectPlace(Fight(i), i, expected.places[i]);
  EXPECT_EQ(expected.places[kAttack], mine.places[kAttack]);
  const TouchPlace charge = expected.places[kCharge];
  EXPECT_FLOAT_EQ(charge.size, ControlOf(kCharge).maxSize);
  EXPECT_NEAR(charge.centre.x, -charge.size / 2, 1e-3f) << "brought in from past the right edge";
  EXPECT_NEAR(charge.centre.y, charge.size / 2, 1e-3f) << "and up from under the floor";
}

INSTANTIATE_TEST_SUITE_P(Scenes, TouchLayoutScenes, ::testing::Values("GamePlay", "Training"));

}  // namespace
}  // namespace vorlix
