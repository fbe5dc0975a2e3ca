#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "UiTestUtil.h"
#include "platform/input/Input.h"
#include "platform/render/Display.h"
#include "platform/render/VirtualJoystick.h"

namespace vorlix {
namespace {

using testing::UiWorld;

TEST(Input, KeysByNameGoDownHoldAndComeUpOverFrames) {
  Input in;
  ASSERT_TRUE(in.PressKey("Space"));
  EXPECT_FALSE(in.GetKey("Space"));  // nothing happens before the next frame
  in.BeginFrame();
  EXPECT_TRUE(in.GetKeyDown("Space"));
  EXPECT_TRUE(in.GetKey(SDL_SCANCODE_SPACE));
  in.BeginFrame();
  EXPECT_FALSE(in.GetKeyDown("Space"));
  EXPECT_TRUE(in.GetKey("Space"));
  in.ReleaseKey("Space");
  in.BeginFrame();
  EXPECT_TRUE(in.GetKeyUp("Space"));
  EXPECT_FALSE(in.GetKey("Space"));
  in.BeginFrame();
  EXPECT_FALSE(in.GetKeyUp("Space"));

  EXPECT_FALSE(in.PressKey("NoSuchKey"));
  EXPECT_FALSE(in.GetKey("NoSuchKey"));
  EXPECT_EQ(Input::ScancodeFromName("F11"), SDL_SCANCODE_F11);
}

TEST(Input, ATappedKeyIsDownOneFrameAndUpTheNext) {
  Input in;
  in.TapKey("J");
  in.BeginFrame();
  EXPECT_TRUE(in.GetKeyDown("J"));
  EXPECT_FALSE(in.GetKeyUp("J"));
  in.BeginFrame();
  EXPECT_TRUE(in.GetKeyUp("J"));
  EXPECT_FALSE(in.GetKey("J"));
}

TEST(Input, PointersReportWindowAndCanvasPositions) {
  Input in({1920, 1080});
  in.Tap({960, 540}, 42);
  in.BeginFrame();
  ASSERT_EQ(in.pointers().size(), 1u);
  const Pointer& p = in.pointers()[0];
  EXPECT_TRUE(p.pressed && p.held && p.isTouch);
  EXPECT_FLOAT_EQ(p.canvasPosition.x, 640);
  EXPECT_FLOAT_EQ(p.canvasPosition.y, 360);
  in.BeginFrame();
  ASSERT_NE(in.FindPointer(42), nullptr);
  EXPECT_TRUE(in.FindPointer(42)->released);
  EXPECT_FALSE(in.FindPointer(42)->held);
  in.BeginFrame();
  EXPECT_TRUE(in.pointers().empty());

  // The bottom-left corner of the window is the canvas origin.
  in.PointerDown(Input::kMousePointer, {0, 1080});
  in.BeginFrame();
  EXPECT_FLOAT_EQ(in.FindPointer(Input::kMousePointer)->canvasPosition.y, 0);
}

TEST(Input, ADragMovesThePointerEvenlyAndReportsDeltas) {
  Input in;
  in.Drag({100, 100}, {200, 100}, 4, 3);
  std::vector<float> xs;
  for (int i = 0; i < 6; ++i) {
    in.BeginFrame();
    if (const Pointer* p = in.FindPointer(3)) xs.push_back(p->position.x);
  }
  EXPECT_EQ(xs, (std::vector<float>{100, 125, 150, 175, 200, 200}));
  in.Drag({0, 0}, {10, 0}, 1);
  in.BeginFrame();
  in.BeginFrame();
  EXPECT_FLOAT_EQ(in.FindPointer(Input::kMousePointer)->delta.x, 10);
}

TEST(Input, ControllersComeAndGoWithButtonsAndDeadZones) {
  Input in;
  in.ConnectController(5);
  in.PadButton(5, SDL_CONTROLLER_BUTTON_A, true);
  in.BeginFrame();
  EXPECT_EQ(in.controllerCount(), 1);
  EXPECT_TRUE(in.GetPadButtonDown("a"));
  EXPECT_TRUE(in.GetPadButton(SDL_CONTROLLER_BUTTON_A));
  in.PadButton(5, SDL_CONTROLLER_BUTTON_A, false);
  in.BeginFrame();
  EXPECT_TRUE(in.GetPadButtonUp(SDL_CONTROLLER_BUTTON_A));
  EXPECT_FALSE(in.GetPadButton("a"));

  struct Case {
    float raw, axis;
  } cases[] = {{0.1f, 0}, {-0.2f, 0}, {0.6f, 0.5f}, {-1.f, -1.f}, {1.5f, 1.f}};
  for (const Case& c : cases) {
    in.PadAxis(5, SDL_CONTROLLER_AXIS_LEFTX, c.raw);
    in.BeginFrame();
    EXPECT_NEAR(in.GetPadAxis(SDL_CONTROLLER_AXIS_LEFTX), c.axis, 1e-5f) << c.raw;
  }
  // The stick's dead zone is round and its y points up.
  in.PadAxis(5, SDL_CONTROLLER_AXIS_LEFTX, 0.12f);
  in.PadAxis(5, SDL_CONTROLLER_AXIS_LEFTY, -0.12f);
  in.BeginFrame();
  EXPECT_EQ(in.GetPadStick(), Vector2{});
  in.PadAxis(5, SDL_CONTROLLER_AXIS_LEFTX, 0);
  in.PadAxis(5, SDL_CONTROLLER_AXIS_LEFTY, -1);
  in.BeginFrame();
  EXPECT_NEAR(in.GetPadStick().y, 1, 1e-5f);

  in.DisconnectController(5);
  in.BeginFrame();
  EXPECT_EQ(in.controllerCount(), 0);
  EXPECT_EQ(in.GetPadStick(), Vector2{});
}

TEST(Input, QuitAndResizeAreReported) {
  Input in;
  in.Resize({800, 600});
  in.BeginFrame();
  EXPECT_TRUE(in.resized());
  EXPECT_EQ(in.windowSize(), (PixelSize{800, 600}));
  EXPECT_FALSE(in.quitRequested());
  in.RequestQuit();
  in.BeginFrame();
  EXPECT_FALSE(in.resized());
  EXPECT_TRUE(in.quitRequested());
}

TEST(SdlInput, DeviceEventsBecomeKeysPointersAndQuit) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  Engine engine(EngineConfig::Headless());
  WindowOptions w;
  w.width = 640;
  w.height = 360;
  auto display = Display::InstallWindow(engine, w);
  if (!display) GTEST_SKIP() << "SDL's dummy video driver is not available";
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.scancode = SDL_SCANCODE_J;
  SDL_PushEvent(&e);
  e = {};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = 320;
  e.button.y = 90;
  SDL_PushEvent(&e);
  e = {};
  e.type = SDL_FINGERDOWN;
  e.tfinger.fingerId = 9;
  e.tfinger.x = 0.25f;
  e.tfinger.y = 0.5f;
  SDL_PushEvent(&e);
  e = {};
  e.type = SDL_MOUSEBUTTONDOWN;  // the mouse copy SDL makes of a finger is not a second pointer
  e.button.which = SDL_TOUCH_MOUSEID;
  e.button.button = SDL_BUTTON_LEFT;
  SDL_PushEvent(&e);
  engine.StepFrames(1);
  const Input& in = display->input();
  EXPECT_TRUE(in.GetKeyDown("J"));
  ASSERT_EQ(in.pointers().size(), 2u);
  ASSERT_NE(in.FindPointer(Input::kMousePointer), nullptr);
  EXPECT_FLOAT_EQ(in.FindPointer(Input::kMousePointer)->canvasPosition.y, 540);
  ASSERT_NE(in.FindPointer(9), nullptr);
  EXPECT_TRUE(in.FindPointer(9)->isTouch);
  EXPECT_FLOAT_EQ(in.FindPointer(9)->position.x, 160);
  e = {};
  e.type = SDL_QUIT;
  SDL_PushEvent(&e);
  engine.StepFrames(1);
  EXPECT_TRUE(in.quitRequested());
  EXPECT_TRUE(in.GetKey("J"));
}

class JoystickFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    UIRect& area = w.Box("joystick", {-400, -200}, {200, 200});  // radius 100
    UIRect& knob = w.Box("knob", {0, 0}, {60, 60}, &area.gameObject());
    stick = &area.gameObject().AddComponent<VirtualJoystick>();
    stick->knob = &knob;
    stick->onMove.AddListener([this](Vector2 v) { moves.push_back(v); });
    stick->onMoveEnd.AddListener([this] { ++ends; });
    w.engine.StepFrames(1);
    center = w.ScreenCenter(area.gameObject());
  }
  UiWorld w;
  VirtualJoystick* stick = nullptr;
  Vector2 center;
  std::vector<Vector2> moves;
  int ends = 0;
};

TEST_F(JoystickFixture, TheVectorStaysInsideTheUnitCircle) {
  struct Case {
    Vector2 drag;  // screen pixels from the centre (y down)
    Vector2 want;
  } cases[] = {
      {{50, 0}, {0.5f, 0}},      {{0, -100}, {0, 1}},
      {{300, 0}, {1, 0}},        {{-300, 300}, {-0.70710678f, -0.70710678f}},
      {{60, -80}, {0.6f, 0.8f}},
  };
  for (const Case& c : cases) {
    w.input().PointerDown(1, center, true);
    w.input().NextFrame();
    w.input().PointerMove(1, center + c.drag);
    w.engine.StepFrames(2);
    const Vector2 v = stick->value();
    EXPECT_NEAR(v.x, c.want.x, 1e-4f) << c.drag.x << "," << c.drag.y;
    EXPECT_NEAR(v.y, c.want.y, 1e-4f) << c.drag.x << "," << c.drag.y;
    EXPECT_LE(v.Length(), 1.0001f);
    EXPECT_NEAR(stick->knob->anchoredPosition.x, v.x * 100, 1e-3f);
    w.input().PointerUp(1, center + c.drag);
    w.engine.StepFrames(1);
    EXPECT_EQ(stick->value(), Vector2{});
  }
  EXPECT_EQ(ends, 5);
  EXPECT_FALSE(stick->isHeld());
  EXPECT_EQ(stick->knob->anchoredPosition, Vector2{});
}

TEST_F(JoystickFixture, APressAtTheCentreStartsAMoveOfZero) {
  w.input().PointerDown(1, center, true);
  w.engine.StepFrames(1);
  ASSERT_EQ(moves.size(), 1u);
  EXPECT_EQ(moves[0], Vector2{});
  EXPECT_TRUE(stick->isHeld());
}

TEST_F(JoystickFixture, ArrowKeysDriveItWhenNoFingerDoes) {
  w.input().PressKey("Right");
  w.input().PressKey("Up");
  w.engine.StepFrames(1);
  EXPECT_NEAR(stick->value().x, 0.70710678f, 1e-4f);
  EXPECT_NEAR(stick->value().y, 0.70710678f, 1e-4f);
  w.input().ReleaseKey("Right");
  w.input().ReleaseKey("Up");
  w.engine.StepFrames(1);
  EXPECT_EQ(stick->value(), Vector2{});
  EXPECT_EQ(ends, 1);
}

TEST(HoldButton, ItsHotkeyHoldsItAndClicksOnRelease) {
  UiWorld w;
  UIButton& charge = w.Button("btnCharge", {0, 0});
  charge.hotkey = "K";
  int presses = 0, clicks = 0;
  charge.onPress.AddListener([&] { ++presses; });
  charge.onClick.AddListener([&] { ++clicks; });
  w.input().PressKey("K");
  w.engine.StepFrames(5);
  EXPECT_TRUE(charge.isPressed());
  EXPECT_EQ(presses, 1);
  w.input().ReleaseKey("K");
  w.engine.StepFrames(1);
  EXPECT_FALSE(charge.isPressed());
  EXPECT_EQ(clicks, 1);
}

TEST(HoldButton, TwoFingersHoldTwoControlsAtOnce) {
  UiWorld w;
  UIButton& charge = w.Button("btnCharge", {-300, 0});
  UIButton& shield = w.Button("btnShield", {300, 0});
  w.input().PointerDown(1, w.ScreenCenter(charge.gameObject()), true);
  w.input().PointerDown(2, w.ScreenCenter(shield.gameObject()), true);
  w.engine.StepFrames(2);
  EXPECT_TRUE(charge.isPressed());
  EXPECT_TRUE(shield.isPressed());
  w.input().PointerUp(1, w.ScreenCenter(charge.gameObject()));
  w.engine.StepFrames(1);
  EXPECT_FALSE(charge.isPressed());
  EXPECT_TRUE(shield.isPressed());
}

}  // namespace
}  // namespace vorlix
