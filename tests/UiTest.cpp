/*
 * Exercises the interface layer on a real engine: canvas scaling, anchored boxes, buttons, text,
 * images, lists, scroll views, popups, toasts and tabs, plus the renderer's draw order. Most tests
 * build a small scene in a `UiWorld`, queue pointer input and then step frames, because queued
 * input reaches the controls only when a frame runs. `ButtonLog` counts what a button reports, so
 * a test can tell a release from a click. `PixelCanvas` is used where the result has to be judged
 * by the pixels drawn, while the text and fill tests call `DrawUi` on a batch of their own and
 * read its vertices.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "UiTestUtil.h"
#include "app/UiDemo.h"
#include "platform/image/Image.h"
#include "platform/render/AnimationPopup.h"
#include "platform/render/Renderer.h"
#include "platform/render/ShapeBatch.h"
#include "platform/render/TextCache.h"
#include "platform/render/Toast.h"
#include "platform/render/ToggleGroup.h"
#include "platform/render/UILayoutList.h"
#include "platform/render/UIScrollView.h"
#include "platform/render/UIText.h"
#include "platform/render/UiSystem.h"
#include "platform/render/WorldDrawable.h"

namespace vorlix {
namespace {

using testing::UiWorld;

// The scale is the screen height over 720, and the canvas width is the screen width over that
// scale. For 1920x1080 that is 1080 / 720 = 1.5 and 1920 / 1.5 = 1280, so the canvas height stays
// 720 on each screen here.
TEST(Canvas, ScalesWithTheScreenByMatchingItsHeight) {
  struct Case {
    PixelSize screen;
    float scale;
    Vector2 size;
  } cases[] = {
      {{1280, 720}, 1.f, {1280, 720}},
      {{1920, 1080}, 1.5f, {1280, 720}},
      {{2560, 1080}, 1.5f, {2560 / 1.5f, 720}},  // wider screens get more canvas, not bigger controls
      {{640, 360}, 0.5f, {1280, 720}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.screen.w);
    UiWorld w(c.screen);
    UIRect& corner = CreateUiObject(w.scene(), "btnHome", w.root());
    corner.Place({1, 1}, {-60, -40}, {100, 60});  // top-right
    w.engine.StepFrames(1);
    EXPECT_FLOAT_EQ(w.canvas->scaleFactor(), c.scale);
    EXPECT_NEAR(w.canvas->size().x, c.size.x, 1e-3f);
    EXPECT_NEAR(w.canvas->size().y, c.size.y, 1e-3f);
    // The button keeps its place against the screen's top-right corner, scaled.
    const Vector2 px = w.ScreenCenter(corner.gameObject());
    // Canvas y grows upwards and screen y downwards, so the offset of -40 from the top edge
    // becomes +40 times the scale. On 1920x1080 the centre lands at 1920 - 90 = 1830 across and 60
    // down.
    EXPECT_NEAR(px.x, static_cast<float>(c.screen.w) - 60 * c.scale, 1e-2f);
    EXPECT_NEAR(px.y, 40 * c.scale, 1e-2f);
  }
}

// Position flows both ways between a box and its transform. The first frame places the transform
// from the anchored position; after that a transform moved from outside is taken over into
// `anchoredPosition` instead of being overwritten by the next layout. The anchor is the canvas's
// lower left corner, so both hold the same numbers.
TEST(UIRect, AMovedTransformMovesTheAnchoredPosition) {
  UiWorld w;
  UIRect& r = CreateUiObject(w.scene(), "coin", w.root());
  r.Place({0, 0}, {100, 100}, {50, 50});
  w.engine.StepFrames(1);
  EXPECT_NEAR(r.transform().position().x, 100, 1e-3f);  // world positions are canvas units
  r.transform().SetPosition({400, 300, 0});             // as a position tween would
  w.engine.StepFrames(1);
  EXPECT_NEAR(r.anchoredPosition.x, 400, 1e-3f);
  EXPECT_NEAR(r.anchoredPosition.y, 300, 1e-3f);
  // Checked again after the step, since a layout that ignored the move would have put the box back
  // at 100.
  EXPECT_NEAR(r.transform().position().x, 400, 1e-3f);
}

// Counts a button's three events separately. The listeners capture `this`, so a log has to stay at
// the same address for as long as the watched button can fire.
struct ButtonLog {
  int press = 0, release = 0, click = 0;
  void Watch(UIButton& b) {
    b.onPress.AddListener([this] { ++press; });
    b.onRelease.AddListener([this] { ++release; });
    b.onClick.AddListener([this] { ++click; });
  }
};

TEST(UIButton, PressReleaseAndClickFollowThePointer) {
  UiWorld w;
  UIButton& button = w.Button("btNext", {0, 0});
  ButtonLog log;
  log.Watch(button);
  const Vector2 at = w.ScreenCenter(button.gameObject());

  w.input().PointerDown(Input::kMousePointer, at);
  w.engine.StepFrames(1);
  EXPECT_TRUE(button.isPressed());
  EXPECT_EQ(log.press, 1);
  EXPECT_EQ(log.click, 0);
  w.input().PointerUp(Input::kMousePointer, at);
  w.engine.StepFrames(1);
  EXPECT_FALSE(button.isPressed());
  EXPECT_EQ(log.release, 1);
  EXPECT_EQ(log.click, 1);

  // Released away from the button: a release but no click.
  w.input().PointerDown(Input::kMousePointer, at);
  // `NextFrame` keeps the press, the move and the release in separate input frames, which the
  // three steps below play in turn. The counters carry on from the first tap: press and release go
  // from 1 to 2 while click stays at 1.
  w.input().NextFrame();
  w.input().PointerMove(Input::kMousePointer, at + Vector2{400, 0});
  w.input().NextFrame();
  w.input().PointerUp(Input::kMousePointer, at + Vector2{400, 0});
  w.engine.StepFrames(3);
  EXPECT_EQ(log.press, 2);
  EXPECT_EQ(log.release, 2);
  EXPECT_EQ(log.click, 1);
}

// Clearing the event from inside a call also silences the listeners still waiting in that same
// call: the second one would have added -3 after the 3. The later `Invoke(4)` finds nobody left,
// so 4 is not heard either.
TEST(UiEvent, AListenerMayClearItsOwnEvent) {
  UiEvent<int> event;
  std::vector<int> heard;
  event.AddListener([&](int v) {
    heard.push_back(v);
    event.RemoveAllListeners();  // a one-shot callback
  });
  event.AddListener([&](int v) { heard.push_back(-v); });
  event.Invoke(3);
  event.Invoke(4);
  EXPECT_EQ(heard, (std::vector<int>{3}));
  EXPECT_EQ(event.ListenerCount(), 0);
}

// Covers both ways in: a pointer tap and a direct `Click()`, whose return value tells whether the
// click was accepted. The counters only go up, so a sum of 0 means that none of the three events
// fired.
TEST(UIButton, NotInteractableRefusesEverything) {
  UiWorld w;
  UIButton& button = w.Button("btnPlay", {0, 0});
  button.interactable = false;
  ButtonLog log;
  log.Watch(button);
  w.input().Tap(w.ScreenCenter(button.gameObject()));
  w.engine.StepFrames(2);
  EXPECT_EQ(log.press + log.release + log.click, 0);
  EXPECT_FALSE(button.Click());
  button.interactable = true;
  EXPECT_TRUE(button.Click());
  EXPECT_EQ(log.click, 1);
}

TEST(UIButton, TheTopmostTargetTakesThePress) {
  UiWorld w;
  UIButton& below = w.Button("below", {0, 0});
  UIButton& above = w.Button("above", {50, 0});  // a later sibling draws over it
  ButtonLog b, a;
  b.Watch(below);
  a.Watch(above);
  // This point is 60 right of the centre of `below` and 10 right of the centre of `above`, so only
  // the sibling order decides who gets the tap.
  w.input().Tap(w.ScreenCenter(below.gameObject()) + Vector2{60, 0});  // where both overlap
  w.engine.StepFrames(2);
  EXPECT_EQ(a.click, 1);
  EXPECT_EQ(b.click, 0);

  // A panel over both blocks them; a label (not a raycast target) does not.
  const Vector2 belowOnly = w.ScreenCenter(below.gameObject()) - Vector2{70, 0};
  UIRect& label = CreateUiObject(w.scene(), "label", w.root());
  label.Place({0.5f, 0.5f}, {0, 0}, {600, 300});
  label.gameObject().AddComponent<UIText>().text = "hello";
  w.input().Tap(belowOnly);
  w.engine.StepFrames(2);
  EXPECT_EQ(b.click, 1);
  // Same size and place as the label, but a `Box` carries a `UIImage`, which does stop the
  // pointer; the click count therefore stays at 1 until the panel is switched off.
  UIRect& panel = w.Box("popupPanel", {0, 0}, {600, 300});
  w.input().Tap(belowOnly);
  w.engine.StepFrames(2);
  EXPECT_EQ(b.click, 1);
  panel.gameObject().SetActive(false);
  w.input().Tap(belowOnly);
  w.engine.StepFrames(2);
  EXPECT_EQ(b.click, 2);
}

TEST(UIButton, TheCanvasDrawnLastIsOnTop) {
  UiWorld w;
  Canvas& overlay = CreateCanvas(w.scene(), "Overlay", 5);
  UIRect& r = CreateUiObject(w.scene(), "btnOverlay", overlay.gameObject());
  r.Place({0.5f, 0.5f}, {}, {200, 80});
  r.gameObject().AddComponent<UIImage>();
  UIButton& top = r.gameObject().AddComponent<UIButton>();
  // Made after the overlay's button, so order of creation alone would favour this one. The tap
  // still goes to the overlay, as the order between canvases is decided before anything inside
  // them.
  UIButton& under = w.Button("btnUnder", {0, 0});
  ButtonLog t, u;
  t.Watch(top);
  u.Watch(under);
  w.input().Tap(w.ScreenCenter(under.gameObject()));
  w.engine.StepFrames(2);
  EXPECT_EQ(t.click, 1);
  EXPECT_EQ(u.click, 0);
}

// A hold-button has to be let go when it vanishes, or whatever it holds active would stay on. The
// release comes straight from `SetActive(false)`, without a frame in between.
TEST(UIButton, HiddenWhileHeldLetsGoWithoutAClick) {
  UiWorld w;
  UIButton& shield = w.Button("btnShield", {0, 0});
  ButtonLog log;
  log.Watch(shield);
  w.input().PointerDown(7, w.ScreenCenter(shield.gameObject()), true);
  w.engine.StepFrames(3);
  EXPECT_TRUE(shield.isPressed());  // a hold-button stays pressed frame after frame
  shield.gameObject().SetActive(false);
  EXPECT_FALSE(shield.isPressed());
  EXPECT_EQ(log.release, 1);
  shield.gameObject().SetActive(true);
  // The finger lifts over the button that is shown again, using the same pointer id as the press.
  // Hiding ended that press, so this must not complete a click.
  w.input().PointerUp(7, w.ScreenCenter(shield.gameObject()));
  w.engine.StepFrames(1);
  EXPECT_EQ(log.click, 0);
}

/// A 320x180 offscreen window with real pixels and one canvas (a canvas unit is a quarter pixel).
struct PixelCanvas {
  PixelCanvas() : display(Display::InstallOffscreen(engine, {320, 180})) {
    // Black, so that a pixel nothing covers reads 0; the tests take a value below 5 as empty.
    display->renderer().clearColor = {0, 0, 0, 1};
    engine.RegisterScene("T", [](Scene&) {});
    engine.LoadSceneNow("T");
    canvas = &CreateCanvas(*engine.activeScene());
  }
  /// A box of `size` canvas units in the middle of the screen.
  UIRect& Box(const char* name, Vector2 size) {
    UIRect& r = CreateUiObject(*engine.activeScene(), name, canvas->gameObject());
    r.Place({0.5f, 0.5f}, {}, size);
    return r;
  }
  /// Steps a frame, draws it and reads it back.
  Image Frame() {
    // The step comes before the draw so that input queued by the test and the layout it causes are
    // already in the picture that is read back.
    engine.StepFrames(1);
    display->renderer().Draw();
    Image img;
    display->device().ReadPixels(img);
    return img;
  }
  // Must stay declared before `display`: members are built in declaration order, and the
  // initialiser of `display` already needs the engine.
  Engine engine{EngineConfig::Headless()};
  std::shared_ptr<Display> display;
  Canvas* canvas = nullptr;
};

TEST(UIButton, PressedLooksDarkerAndSmaller) {
  PixelCanvas w;
  ASSERT_NE(w.display, nullptr);
  UIRect& r = w.Box("btnPlay", {400, 200});  // 100 x 50 pixels in the middle
  r.gameObject().AddComponent<UIImage>().color = {1, 1, 1, 1};
  UIButton& button = r.gameObject().AddComponent<UIButton>();
  const Image up = w.Frame();
  w.display->input().PointerDown(1, {160, 90}, true);
  const Image down = w.Frame();
  ASSERT_TRUE(button.isPressed());
  EXPECT_GT(up.Pixel(160, 90)[0], 250);
  EXPECT_LT(down.Pixel(160, 90)[0], 215);  // darker
  // The lower bound makes sure that the pressed button is only tinted, not gone: a missing button
  // would read 0 and pass the check for darker.
  EXPECT_GT(down.Pixel(160, 90)[0], 150);
  EXPECT_GT(up.Pixel(111, 90)[0], 250);  // just inside the left edge (x = 110)
  // A left edge at 113 is 47 pixels from the centre at 160 instead of 50, a scale of 0.94. Pixel
  // 111 lies between the two edges, so it shows white before the press and the black background
  // during it.
  EXPECT_LT(down.Pixel(111, 90)[0], 5);  // uncovered as the button shrinks (to x = 113)
}

TEST(UIImage, AClearImageWithAnOutlineIsAFrame) {
  PixelCanvas w;
  ASSERT_NE(w.display, nullptr);
  UIImage& frame = w.Box("select", {400, 200}).gameObject().AddComponent<UIImage>();  // x 110 to 210
  frame.shape = ImageShape::RoundedRect;
  frame.color = {0, 0, 0, 0};
  frame.outlineColor = {1, 1, 1, 1};
  frame.outlineWidth = 16;  // 4 pixels
  const Image shown = w.Frame();
  // The 4 pixels of outline are centred on the box's edge at x = 110 and so cover 108 to 112.
  // Pixel 109 is outside the box itself, where only an outline can reach.
  EXPECT_GT(shown.Pixel(109, 90)[0], 200) << "the outline, astride the edge";
  EXPECT_LT(shown.Pixel(160, 90)[0], 5) << "the clear middle";
  frame.outlineWidth = 0;
  EXPECT_LT(w.Frame().Pixel(109, 90)[0], 5) << "without an outline a clear image draws nothing";
}

TEST(UIText, SitsInItsBoxByItsAlignment) {
  Log log;
  log.SetQuiet(true);
  HeadlessRenderDevice device;
  TextCache text(device, log);
  // The expected positions depend on the measured width of the text, so without the font there is
  // nothing to compare and the test is skipped.
  if (!text.available()) GTEST_SKIP() << "WenQuanYi Micro Hei is not installed";
  UiWorld w;
  UIRect& r = CreateUiObject(w.scene(), "txtName", w.root());
  r.Place({0, 0}, {300, 200}, {400, 100});  // x 100..500, y 150..250
  UIText& label = r.gameObject().AddComponent<UIText>();
  label.text = "Vorlix";
  label.fontSize = 40;
  w.engine.StepFrames(1);
  const float width = label.PreferredSize(text, 1).x;
  struct Case {
    HAlign h;
    VAlign v;
    // A `bottom` of -1 means that this edge is not checked; the top-aligned case is checked by its
    // upper edge instead.
    float left, bottom;  // canvas units
  } cases[] = {{HAlign::Left, VAlign::Bottom, 100, 150},
               {HAlign::Right, VAlign::Top, 500 - width, -1},
               {HAlign::Center, VAlign::Middle, 300 - width / 2, -1}};
  for (const Case& c : cases) {
    label.alignment = c.h;
    label.verticalAlignment = c.v;
    ShapeBatch batch;
    // The identity transform and a scale of 1 keep the vertices in canvas units, so they compare
    // directly with the box of 100..500 by 150..250.
    UiDrawContext ctx{batch, &text, nullptr, Affine2{}, 1, {}, {1, 1, 1, 1}};
    label.DrawUi(ctx);
    ASSERT_EQ(batch.vertices().size(), 4u);
    // The label is a single quad whose vertex 0 is the lower left corner and vertex 2 an upper
    // one. The tolerance of 0.51 accepts an edge rounded to the nearest whole unit.
    EXPECT_NEAR(batch.vertices()[0].x, c.left, 0.51f);
    if (c.bottom >= 0) {
      EXPECT_NEAR(batch.vertices()[0].y, c.bottom, 0.51f);
    }
    if (c.v == VAlign::Top) {
      EXPECT_NEAR(batch.vertices()[2].y, 250, 0.51f);
    }
  }
}

// Draws nothing but appends its object's name, so the list ends up holding the order in which the
// renderer called the drawables. The list is borrowed, not owned.
struct Painter : Component, WorldDrawable {
  Painter(std::vector<std::string>* sink, int drawOrder) : out(sink), order(drawOrder) {}
  void DrawWorld(WorldDrawContext&) override { out->push_back(gameObject().name); }
  int SortingOrder() const override { return order; }
  std::vector<std::string>* out;
  int order;
};

// Lower sorting orders are drawn first, and within one order the larger z, being farther away,
// goes first: at -10, z 10 comes before z 1. The objects are added in a different order, so
// creation order can't produce the expected list by chance. The inactive shadow is not drawn.
TEST(Renderer, DrawsTheWorldByOrderThenDepthUnderTheInterface) {
  UiWorld w;
  std::vector<std::string> drawn;
  auto add = [&](const char* name, int order, float z) {
    GameObject& o = w.scene().Create(name);
    o.transform().localPosition.z = z;
    o.AddComponent<Painter>(&drawn, order);
  };
  add("fighter", 0, 0);
  add("effect", 5, 0);
  add("far", -10, 10);
  add("near", -10, 1);
  add("shadow", 0, 0);
  w.scene().Find("shadow")->SetActive(false);
  w.engine.StepFrames(1);
  EXPECT_EQ(drawn, (std::vector<std::string>{"far", "near", "fighter", "effect"}));

  Renderer& r = w.display->renderer();
  // The view is centred on (2, 1) with a half height of 5, so 720 lines / 10 units = 72. The point
  // (3, 2) is one unit right and one up, giving 640 + 72 and, with screen y downwards, 360 - 72.
  r.view = {{2, 1}, 5};  // 72 pixels per unit on 720 lines
  const Vector2 px = r.WorldToScreen({3, 2});
  EXPECT_NEAR(px.x, 640 + 72, 1e-3f);
  EXPECT_NEAR(px.y, 360 - 72, 1e-3f);
  const Vector2 back = r.ScreenToWorld(px);
  EXPECT_NEAR(back.x, 3, 1e-4f);
  EXPECT_NEAR(back.y, 2, 1e-4f);
}

TEST(UILayoutList, StacksActiveChildrenInSiblingOrder) {
  UiWorld w;
  UIRect& list = CreateUiObject(w.scene(), "listQuest", w.root());
  list.Place({0.5f, 0.5f}, {0, 0}, {300, 400});  // top edge at canvas y 560
  auto& layout = list.gameObject().AddComponent<UILayoutList>();
  layout.spacing = 10;
  layout.padding.top = 5;
  std::vector<UIRect*> items;
  for (const char* n : {"a", "b", "c", "d"}) {
    UIRect& item = CreateUiObject(w.scene(), n, list.gameObject());
    item.sizeDelta = {200, 50};
    items.push_back(&item);
  }
  items[1]->gameObject().SetActive(false);
  w.engine.StepFrames(1);
  auto top = [&](UIRect* r) { return r->CanvasBounds().yMax(); };
  // The list's top at 560 less the padding of 5 gives 555. Each visible entry then moves the next
  // one down by its height of 50 and the spacing of 10: 495, then 435.
  EXPECT_NEAR(top(items[0]), 555, 1e-3f);
  EXPECT_NEAR(top(items[2]), 495, 1e-3f);  // b is hidden and takes no room
  EXPECT_NEAR(top(items[3]), 435, 1e-3f);

  // Sibling order is read again at layout, so the new order shows only after the next step.
  items[3]->transform().SetAsFirstSibling();  // an entry moves to the top
  w.engine.StepFrames(1);
  EXPECT_NEAR(top(items[3]), 555, 1e-3f);
  EXPECT_NEAR(top(items[0]), 495, 1e-3f);
  EXPECT_NEAR(top(items[2]), 435, 1e-3f);
  // This comes to 175: the padding, three visible entries and the two gaps between them. The
  // hidden entry adds neither height nor a gap, and no spacing follows the last entry.
  EXPECT_NEAR(layout.contentLength(), 5 + 3 * 50 + 2 * 10, 1e-3f);
}

// NaN needs a case of its own because comparisons with it are false, so a clamp built from plain
// comparisons can let it through; here it has to become 0.
TEST(UIImage, FillAmountStaysBetweenZeroAndOne) {
  struct Case {
    float in, out;
  } cases[] = {{-0.5f, 0}, {0.3f, 0.3f}, {1.7f, 1}, {std::numeric_limits<float>::quiet_NaN(), 0}};
  UiWorld w;
  UIImage& img = *w.Box("process", {0, 0}, {100, 100}).gameObject().GetComponent<UIImage>();
  for (const Case& c : cases) {
    img.SetFillAmount(c.in);
    EXPECT_FLOAT_EQ(img.fillAmount(), c.out) << c.in;
  }
}

TEST(UIImage, AnEmptyFillDrawsNothingAndAHalfFillHalfTheBar) {
  UiWorld w;
  UIImage& bar = *w.Box("imgHp", {0, 0}, {400, 40}).gameObject().GetComponent<UIImage>();
  bar.fillMethod = FillMethod::Horizontal;
  auto vertices = [&] {
    w.engine.StepFrames(1);
    return w.display->headlessDevice()->Stats().vertices;
  };
  bar.SetFillAmount(0);
  // The bar is the only thing in the scene that draws, so the frame's vertex count speaks for it
  // alone.
  EXPECT_EQ(vertices(), 0);
  bar.SetFillAmount(0.5f);
  EXPECT_GT(vertices(), 0);
  // The drawn half is the left one: [440, 640] in canvas x.
  ShapeBatch batch;
  UiDrawContext ctx{batch, nullptr, nullptr, w.canvas->CanvasToPixels(), 1, {}, {1, 1, 1, 1}};
  bar.DrawUi(ctx);
  float maxX = 0;
  for (const Vertex& v : batch.vertices()) maxX = std::max(maxX, v.x);
  // The full bar spans 440 to 840, so half of it ends at 640; the drawn edge reaches half a unit
  // further. A bar filled from the right would give about 840 here.
  EXPECT_NEAR(maxX, 640.5f, 0.1f);
}

TEST(AnimationPopup, ScaleGrowsPastFullThenSettlesAndHidesToNothing) {
  UiWorld w;
  UIRect& popup = w.Box("contentPopupRanking", {0, 0}, {400, 300});
  popup.gameObject().SetActive(false);
  GameObject& panel = popup.gameObject();
  // With game time stopped, the animation can only advance if it runs on unscaled time.
  w.engine.time().timeScale = 0;  // popups open over a paused game too

  AnimationPopup::ShowPopup(panel, TypePopup::Scale, 0.25f);
  EXPECT_TRUE(panel.activeSelf());
  EXPECT_FLOAT_EQ(panel.transform().localScale.x, 0);
  w.engine.StepSeconds(0.12f);
  const float mid = panel.transform().localScale.x;
  EXPECT_GT(mid, 0.5f);
  EXPECT_LT(mid, 1.1f);
  w.engine.StepSeconds(0.14f);  // 0.26 s in: the overshoot is reached and settling
  EXPECT_GT(panel.transform().localScale.x, 1.0f);
  // Now 0.36 s in: the growth took the 0.25 s asked for and the settling back from the overshoot
  // fits in the rest.
  w.engine.StepSeconds(0.10f);
  EXPECT_FLOAT_EQ(panel.transform().localScale.x, 1);
  EXPECT_FLOAT_EQ(panel.transform().localScale.y, 1);
  EXPECT_FALSE(panel.GetComponent<AnimationPopup>()->isAnimating());

  AnimationPopup::HidePopup(panel, TypePopup::Scale, 0.25f);
  w.engine.StepSeconds(0.1f);
  // Hiding mirrors showing: the panel first swells to 1.1 and only then shrinks. It stays active
  // through both parts and is switched off at the end, since an inactive panel would not be seen
  // closing.
  EXPECT_NEAR(panel.transform().localScale.x, 1.1f, 1e-4f);
  EXPECT_TRUE(panel.activeSelf());
  w.engine.StepSeconds(0.26f);
  EXPECT_FALSE(panel.activeSelf());
  EXPECT_FLOAT_EQ(panel.transform().localScale.x, 0);

  // Shown again it starts from nothing; None shows at full size at once.
  AnimationPopup::ShowPopup(panel, TypePopup::None, 0.25f);
  EXPECT_TRUE(panel.activeSelf());
  EXPECT_FLOAT_EQ(panel.transform().localScale.x, 1);
}

// At half scale the 200 wide button reaches 50 from its centre instead of 100. The tap at 80
// therefore misses and the one at 40 hits, so hit testing has to use the scaled box.
TEST(AnimationPopup, AScaledPanelTakesPressesOnlyInsideItsScaledBox) {
  UiWorld w;
  UIButton& button = w.Button("btnClose", {0, 0}, {200, 200});
  ButtonLog log;
  log.Watch(button);
  button.transform().localScale = {0.5f, 0.5f, 1};                      // mid-transition
  w.input().Tap(w.ScreenCenter(button.gameObject()) + Vector2{80, 0});  // inside at full size only
  w.engine.StepFrames(2);
  EXPECT_EQ(log.click, 0);
  w.input().Tap(w.ScreenCenter(button.gameObject()) + Vector2{40, 0});
  w.engine.StepFrames(2);
  EXPECT_EQ(log.click, 1);
}

// The duration of 1 s includes the fades: fully opaque at 0.5 s, already fading at 0.9 s and gone
// at 1.02 s.
TEST(Toast, ShowsThenHides) {
  UiWorld w;
  Toast& toast = Toast::Create(w.root());
  EXPECT_FALSE(toast.isShowing());
  toast.Show("No internet", 1.0f);
  EXPECT_TRUE(toast.isShowing());
  EXPECT_EQ(toast.text(), "No internet");
  auto* label = toast.gameObject().FindChild("strip/text")->GetComponent<UIText>();
  EXPECT_EQ(label->text, "No internet");
  w.engine.StepSeconds(0.5f);
  EXPECT_TRUE(toast.isShowing());
  EXPECT_FLOAT_EQ(label->color.a, 1);  // faded in
  w.engine.StepSeconds(0.4f);
  EXPECT_LT(label->color.a, 1);  // fading out
  w.engine.StepSeconds(0.12f);
  EXPECT_FALSE(toast.isShowing());
}

TEST(ToggleGroup, KeepsExactlyOneTabOn) {
  UiWorld w;
  UIRect& bar = CreateUiObject(w.scene(), "tabs", w.root());
  bar.Stretch();
  auto& group = bar.gameObject().AddComponent<ToggleGroup>();
  std::vector<UIToggle*> tabs;
  std::vector<std::string> changes;
  for (int i = 0; i < 3; ++i) {
    UIRect& tab = w.Box("tab" + std::to_string(i), {i * 150.f - 150, 0}, {140, 60}, &bar.gameObject());
    UIToggle& t = tab.gameObject().AddComponent<UIToggle>();
    t.SetIsOn(i == 0, false);
    t.SetGroup(&group);
    // Added after the starting state is set, so the setup doesn't appear in `changes`. `i` is
    // captured by value because the loop variable is gone by the time a tab changes.
    t.onValueChanged.AddListener(
        [&, i](bool on) { changes.push_back(std::to_string(i) + (on ? "+" : "-")); });
    tabs.push_back(&t);
  }
  w.input().Tap(w.ScreenCenter(tabs[2]->gameObject()));
  w.engine.StepFrames(2);
  EXPECT_EQ(group.ActiveToggle(), tabs[2]);
  EXPECT_FALSE(tabs[0]->isOn());
  // With this order a listener that reacts to "2+" finds the old tab already off, and never sees
  // two tabs on.
  EXPECT_EQ(changes, (std::vector<std::string>{"0-", "2+"}));  // the others let go first
  w.input().Tap(w.ScreenCenter(tabs[2]->gameObject()));        // the tab already on stays on
  w.engine.StepFrames(2);
  EXPECT_TRUE(tabs[2]->isOn());
  EXPECT_EQ(changes.size(), 2u);
}

// Ten rows of 50 in a view 200 high: 500 of content, of which 300 can be scrolled. The rows are
// buttons, so the tests can check scrolling and pressing against each other.
class ScrollFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    UIRect& view = w.Box("scrollRanking", {0, 0}, {300, 200});  // canvas y 260..460
    scroll = &view.gameObject().AddComponent<UIScrollView>();
    content = &CreateUiObject(w.scene(), "content", view.gameObject());
    content->Place({0.5f, 1}, {0, 0}, {300, 10});
    // Anchor and pivot both sit at the top, so the content keeps its top edge on the view's and
    // grows downwards as rows are added.
    content->pivot = {0.5f, 1};
    auto& list = content->gameObject().AddComponent<UILayoutList>();
    // Makes the list set the content's height from its rows; the 10 given above is only a starting
    // value and becomes 500.
    list.fitContent = true;
    list.spacing = 0;
    for (int i = 0; i < 10; ++i) {
      UIRect& row = w.Box("row" + std::to_string(i), {0, 0}, {300, 50}, &content->gameObject());
      rows.push_back(&row.gameObject().AddComponent<UIButton>());
    }
    scroll->content = content;
    // The layout has to run once before a test starts, or the rows would have no places yet and
    // the scroll range would not be known.
    w.engine.StepFrames(1);
  }
  UiWorld w;
  UIScrollView* scroll = nullptr;
  UIRect* content = nullptr;
  std::vector<UIButton*> rows;
};

TEST_F(ScrollFixture, DragAndWheelMoveTheContentWithinItsEnds) {
  EXPECT_NEAR(scroll->ScrollRange().y, 500 - 200, 1e-3f);
  const Vector2 mid = w.ScreenCenter(scroll->gameObject());
  w.input().Drag(mid, mid - Vector2{0, 120}, 4);  // upwards on screen
  w.engine.StepFrames(6);
  // The position is the distance scrolled over the range: 120 of 300, or 0.4. One wheel notch then
  // takes back 60 units, leaving 0.2.
  EXPECT_NEAR(scroll->NormalizedPosition(), 120.f / 300.f, 0.02f);
  w.input().MoveMouse(mid);
  w.input().TurnWheel(1);  // back towards the top
  w.engine.StepFrames(1);
  EXPECT_NEAR(scroll->NormalizedPosition(), 60.f / 300.f, 0.02f);
  // Twenty notches would be 1200 units, far past the range of 300, so this checks the stop at the
  // end.
  w.input().TurnWheel(-20);
  w.engine.StepFrames(1);
  EXPECT_FLOAT_EQ(scroll->NormalizedPosition(), 1);  // stops at the bottom end
}

// The row gets its press at once, as a drag can't yet be told from a tap. Once the movement
// scrolls the list, the press ends in a release without a click, so a row is not chosen by
// accident.
TEST_F(ScrollFixture, ADragStartedOnARowScrollsInsteadOfClicking) {
  ButtonLog log;
  log.Watch(*rows[1]);
  const Vector2 at = w.ScreenCenter(rows[1]->gameObject());
  w.input().Drag(at, at - Vector2{0, 100}, 5);
  w.engine.StepFrames(7);
  EXPECT_EQ(log.press, 1);
  EXPECT_EQ(log.release, 1);
  EXPECT_EQ(log.click, 0);
  EXPECT_GT(scroll->NormalizedPosition(), 0.2f);
}

// Row 8 starts with its centre at canvas y 35, under the view's lower edge at 260. Its button
// exists there and is active, so the press has to be refused because of the view's clipping.
TEST_F(ScrollFixture, RowsScrolledOutOfViewCannotBePressed) {
  ButtonLog log;
  log.Watch(*rows[8]);  // below the visible area
  w.input().Tap(w.ScreenCenter(rows[8]->gameObject()));
  w.engine.StepFrames(2);
  EXPECT_EQ(log.click, 0);
  scroll->SetNormalizedPosition(1);
  // The tap point is worked out again because the row has moved up by 300, to 335, which is inside
  // the view's 260 to 460.
  w.input().Tap(w.ScreenCenter(rows[8]->gameObject()));
  w.engine.StepFrames(2);
  EXPECT_EQ(log.click, 1);
  // The rows outside are drawn clipped to the area.
  EXPECT_GT(w.display->headlessDevice()->ClippedCalls(), 0);
}

// Guards the batching: a change that splits the shared submissions pushes the draw calls over the
// limit, while the vertex count makes sure that the low number doesn't come from an empty screen.
TEST(UiDemo, BuildsAndDrawsInAFewSubmissions) {
  UiWorld w;
  BuildUiDemo(w.scene());
  w.engine.StepFrames(3);
  ASSERT_NE(w.engine.Find("btnPlay"), nullptr);
  ASSERT_NE(w.engine.Find("btNext"), nullptr);
  const RenderStats& s = w.display->headlessDevice()->Stats();
  EXPECT_GT(s.vertices, 1000);
  // Text, glows and the clipped list break the batch; everything else shares submissions.
  EXPECT_LT(s.drawCalls, 60);
  EXPECT_EQ(w.display->renderer().lastDrawCalls(), s.drawCalls);
}

}  // namespace
}  // namespace vorlix
