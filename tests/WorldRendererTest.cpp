// The world renderer: the view follows the scene's camera, every drawable kind lands where its
// object is, in its skin's colours and facing, stages slide with parallax, the overlay darkens
// what lies below it. Real pixels from the software renderer.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>

#include "art/Skin.h"
#include "art/StageBackdrop.h"
#include "art/WorldArt.h"
#include "art/WorldShape.h"
#include "platform/anim/StickSkeleton.h"
#include "platform/core/Engine.h"
#include "platform/image/Image.h"
#include "platform/render/Camera.h"
#include "platform/render/CameraShaker.h"
#include "platform/render/Canvas.h"
#include "platform/render/Display.h"
#include "platform/render/FillMeter.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/Renderer.h"
#include "platform/render/UIRect.h"
#include "platform/render/WorldRenderer.h"

namespace vorlix {
namespace {

constexpr PixelSize kScreen{320, 180};

/// An engine with an offscreen display, the world renderer and an empty scene holding a camera at
/// (0, 0) with half-height 3 on black.
class WorldPixels : public ::testing::Test {
 protected:
  void SetUp() override {
    engine = std::make_unique<Engine>(EngineConfig::Headless());
    display = Display::InstallOffscreen(*engine, kScreen);
    ASSERT_NE(display, nullptr);
    WorldArt::Install(*engine);
    engine->RegisterScene("test", [](Scene&) {});
    engine->LoadSceneNow("test");
    GameObject& camObj = scene().Create("Main Camera");
    camObj.transform().localPosition = {0, 0, -10};
    camera = &camObj.AddComponent<Camera>();
    camera->orthographicSize = 3;
    camera->backgroundColor = {0, 0, 0, 1};
  }
  Scene& scene() { return *engine->activeScene(); }

  WorldShape& Shape(ShapeKind kind, Vector2 at, Vector2 size, Color color, const char* creature = "") {
    GameObject& o = scene().Create("shape");
    o.transform().localPosition = Vector3(at);
    auto& s = o.AddComponent<WorldShape>();
    s.kind = kind;
    s.size = size;
    s.color = color;
    s.creature = creature;
    return s;
  }

  /// Steps one frame and returns what it drew.
  Image Frame() {
    Image img;
    display->renderer().beforePresent = [&img](RenderDevice& d) { d.ReadPixels(img); };
    engine->Step(0.02f);
    display->renderer().beforePresent = nullptr;
    return img;
  }

  /// The pixel where world point `p` was drawn.
  Vector2 ScreenOf(Vector2 p) const { return display->renderer().WorldToScreen(p); }

  std::unique_ptr<Engine> engine;
  std::shared_ptr<Display> display;
  Camera* camera = nullptr;
};

int Brightness(const Image& img, int x, int y) {
  const std::uint8_t* p = img.Pixel(std::clamp(x, 0, img.width - 1), std::clamp(y, 0, img.height - 1));
  return p[0] + p[1] + p[2];
}

/// Pixels brighter than black in the box of `half` pixels around `c`.
int LitAround(const Image& img, Vector2 c, int half) {
  int lit = 0;
  for (int y = static_cast<int>(c.y) - half; y <= static_cast<int>(c.y) + half; ++y)
    for (int x = static_cast<int>(c.x) - half; x <= static_cast<int>(c.x) + half; ++x)
      if (x >= 0 && y >= 0 && x < img.width && y < img.height && Brightness(img, x, y) > 30) ++lit;
  return lit;
}

/// How much `a` differs from `b` mirrored left to right, allowing the mirror line to fall a pixel
/// either way (where a rasteriser samples a pixel is its own choice).
long long MirrorDifference(const Image& a, const Image& b) {
  long long best = -1;
  for (int shift = -1; shift <= 1; ++shift) {
    long long d = 0;
    for (int y = 0; y < a.height; ++y)
      for (int x = 0; x < a.width; ++x)
        d += std::abs(Brightness(a, x, y) - Brightness(b, a.width - 1 - x + shift, y));
    if (best < 0 || d < best) best = d;
  }
  return best;
}

long long Total(const Image& a) {
  long long t = 0;
  for (std::size_t i = 0; i < a.rgba.size(); i += 4) t += a.rgba[i] + a.rgba[i + 1] + a.rgba[i + 2];
  return t;
}

TEST(WorldView, FollowsTheSceneCameraWithItsShakeOnTheScreensAspect) {
  Engine engine(EngineConfig::Headless());
  auto display = Display::InstallHeadless(engine, {1000, 500});
  WorldArt::Install(engine);
  engine.RegisterScene("test", [](Scene&) {});
  engine.LoadSceneNow("test");
  GameObject& o = engine.activeScene()->Create("Main Camera");
  o.transform().localPosition = {3, 2, -10};
  auto& cam = o.AddComponent<Camera>();
  cam.orthographicSize = 4;
  cam.backgroundColor = {0.2f, 0.3f, 0.4f, 1};
  CameraShaker::Of(engine).ShakeWith({0.5f, 0.5f}, 1.f, 7.f);
  engine.StepFrames(3);

  const Renderer& r = display->renderer();
  ASSERT_NE(cam.shakeOffset().SqrLength(), 0.f);
  EXPECT_FLOAT_EQ(r.view.center.x, cam.viewCenter().x);
  EXPECT_FLOAT_EQ(r.view.center.y, cam.viewCenter().y);
  EXPECT_FLOAT_EQ(r.view.halfHeight, 4.f);
  EXPECT_EQ(r.clearColor, cam.backgroundColor);
  // The camera learns the screen it draws to: twice as wide as high shows twice the width.
  EXPECT_EQ(cam.screenWidth(), 1000);
  EXPECT_FLOAT_EQ(cam.halfWidth(), 8.f);
  const Vector2 middle = r.WorldToScreen(cam.viewCenter());
  EXPECT_NEAR(middle.x, 500, 1e-3);
  EXPECT_NEAR(middle.y, 250, 1e-3);
  const Vector2 top = r.WorldToScreen(cam.viewCenter() + Vector2{0, 4});
  EXPECT_NEAR(top.y, 0, 1e-3);
}

TEST(WorldView, TheGamesArtPaintsInFrontOfTheEnginesWorldRendererOnce) {
  Engine engine(EngineConfig::Headless());
  auto display = Display::InstallHeadless(engine, {320, 180});
  WorldArt& art = WorldArt::Install(engine);
  EXPECT_EQ(display->renderer().worldPainter(), &art);
  EXPECT_EQ(&WorldArt::Install(engine), &art);
  // Asking for the engine's world renderer afterwards finds the one behind the art and leaves the
  // art as the painter.
  WorldRenderer* behind = engine.Find<WorldRenderer>();
  ASSERT_NE(behind, nullptr);
  EXPECT_EQ(&WorldRenderer::Install(engine), behind);
  EXPECT_EQ(display->renderer().worldPainter(), &art);
}

TEST(WorldView, ClaimsEveryWorldKindAtItsOrderAndNothingElse) {
  Engine engine(EngineConfig::Headless());
  engine.RegisterScene("test", [](Scene&) {});
  engine.LoadSceneNow("test");
  Scene& s = *engine.activeScene();
  WorldRenderer world(engine);
  WorldArt painter(world);

  auto& shape = s.Create("shape").AddComponent<WorldShape>();
  shape.order = 17;
  auto& hidden = s.Create("hidden").AddComponent<WorldShape>();
  hidden.color.a = 0;
  auto& figure = s.Create("figure").AddComponent<StickSkeleton>();
  auto& stage = s.Create("stage").AddComponent<StageBackdrop>();
  auto& sparks = s.Create("sparks").AddComponent<ParticleEffect>();
  sparks.Setup({}, 4);
  Canvas& canvas = CreateCanvas(s, "Canvas");
  auto& uiSparks = s.Create("uiSparks", &canvas.gameObject()).AddComponent<ParticleEffect>();
  uiSparks.Setup({}, 4);
  auto& cam = s.Create("cam").AddComponent<Camera>();

  // The engine's world renderer alone draws only the particles; the game's art in front of it
  // draws its own kinds and hands the rest back.
  struct Case {
    const Component* c;
    bool claimed;
    int order;
    bool claimedByEngine;
    bool coversScreen;
  } cases[] = {
      {&shape, true, 17, false, false},
      {&hidden, false, 0, false, false},  // fully transparent: nothing to draw
      {&figure, true, WorldArt::kFigureOrder, false, false},
      {&stage, true, WorldArt::kStageOrder, false, true},
      {&sparks, true, WorldRenderer::kParticleOrder, true, false},
      {&uiSparks, false, 0, false, false},  // in canvas units: the interface's, not the world's
      {&cam, false, 0, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.c->gameObject().name);
    int order = -999;
    EXPECT_EQ(painter.Claims(*c.c, order), c.claimed);
    if (c.claimed) {
      EXPECT_EQ(order, c.order);
    }
    int engineOrder = -999;
    EXPECT_EQ(world.Claims(*c.c, engineOrder), c.claimedByEngine);
    EXPECT_EQ(painter.CoversScreen(*c.c), c.coversScreen);
  }
}

TEST_F(WorldPixels, EveryShapeKindShowsWhereItsObjectIs) {
  struct Case {
    ShapeKind kind;
    Vector2 size;
    const char* creature;
  } cases[] = {
      {ShapeKind::Bolt, {1.2f, 0.5f}, ""},
      {ShapeKind::Beam, {2, 0.6f}, ""},
      {ShapeKind::Ball, {1, 1}, ""},
      {ShapeKind::Disc, {1.4f, 0.4f}, ""},
      {ShapeKind::Blast, {1.6f, 1.6f}, ""},
      {ShapeKind::Flash, {2, 2}, ""},
      {ShapeKind::Aura, {1.2f, 1.8f}, ""},
      {ShapeKind::Effect, {1, 1}, ""},
      {ShapeKind::Rect, {1, 1}, ""},
      {ShapeKind::Circle, {1, 1}, ""},
      {ShapeKind::Cloud, {1.6f, 0.8f}, ""},
      {ShapeKind::Bubble, {1.4f, 1.6f}, ""},
      {ShapeKind::Stars, {1.2f, 0.4f}, ""},
      {ShapeKind::Creature, {1.6f, 1.6f}, "OoLong"},
      {ShapeKind::Creature, {1.6f, 1.6f}, "Puar"},
      {ShapeKind::Creature, {1.6f, 1.6f}, "Chaozu"},
      {ShapeKind::Creature, {1.6f, 1.6f}, "Kolin"},
  };
  int index = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(index++);
    WorldShape& s = Shape(c.kind, {2.5f, 0.5f}, c.size, {0.9f, 0.8f, 0.3f, 1}, c.creature);
    const Image img = Frame();
    const Vector2 at = ScreenOf({2.5f, 0.5f});
    EXPECT_GT(LitAround(img, at, 25), 20);
    EXPECT_EQ(LitAround(img, ScreenOf({-3.f, -1.f}), 25), 0);  // the other side of the screen stays dark
    s.gameObject().SetActive(false);
  }
  // An unknown pet and a transparent shape draw nothing at all.
  Shape(ShapeKind::Creature, {0, 0}, {2, 2}, {1, 1, 1, 1}, "Nobody");
  Shape(ShapeKind::Ball, {0, 0}, {2, 2}, {1, 1, 1, 0});
  EXPECT_EQ(Total(Frame()), 0);
}

TEST_F(WorldPixels, CloudsWhollyOutOfTheViewSendNothing) {
  const long long empty = (Frame(), display->device().Stats().indices);
  WorldShape& cloud =
      Shape(ShapeKind::Cloud, {0, 3.2f}, {1.6f, 0.8f}, {1, 1, 1, 1});  // the view's top is at 3
  EXPECT_GT(LitAround(Frame(), ScreenOf({0, 2.9f}), 6), 0);            // its lower puffs hang into the view
  cloud.transform().localPosition.y = 4.3f;
  Frame();
  EXPECT_EQ(display->device().Stats().indices, empty);
}

TEST_F(WorldPixels, PetsFaceTheWayTheirScaleSays) {
  WorldShape& pet = Shape(ShapeKind::Creature, {0, 0}, {3, 3}, {1, 1, 1, 1}, "Kolin");
  const Image right = Frame();
  pet.transform().localScale = {-1, 1, 1};
  const Image left = Frame();
  ASSERT_GT(Total(right), 0);
  // The mirrored pet is the picture turned over, and the picture is not symmetric to begin with.
  EXPECT_LT(MirrorDifference(right, left), Total(right) / 20);
  EXPECT_GT(MirrorDifference(right, right), Total(right) / 5);
}

TEST_F(WorldPixels, StickFigureWearsItsSkinAndLooksTheWayItFaces) {
  const std::string text = R"({"skins": {"Red": {
      "colors": {"skin": "#c08040", "body": "#ff0000", "legs": "#0000ff", "belt": "#ff0000", "boots": "#0000ff",
                 "hair": "#00ff00", "outline": "#000000", "aura": "#ffff00"},
      "headSize": 1.0, "height": 1.0, "build": "bulky", "hair": "none", "accessories": []}}})";
  const SkinLibrary skins = SkinLibrary::Parse(text, "skins.json");
  camera->orthographicSize = 1.2f;  // close up: the figure fills the screen
  GameObject& o = scene().Create("Model");
  auto& figure = o.AddComponent<StickSkeleton>();
  figure.SetSkin(skins.Find("Red"));

  auto eyeSide = [&](const Image& img) {
    // The white of the eye sits on the side the figure faces, about the head's middle.
    const Vector2 head = ScreenOf(figure.BoneWorldPosition(BoneId::Head, 0.5f));
    double sum = 0;
    int n = 0;
    for (int y = 0; y < img.height; ++y)
      for (int x = 0; x < img.width; ++x) {
        const std::uint8_t* p = img.Pixel(x, y);
        if (p[0] > 240 && p[1] > 240 && p[2] > 240) {
          sum += x - head.x;
          ++n;
        }
      }
    EXPECT_GT(n, 0);
    return n ? sum / n : 0.0;
  };
  const Image img = Frame();
  const Vector2 chest = ScreenOf(figure.BoneWorldPosition(BoneId::Spine, 0.6f));
  const std::uint8_t* body = img.Pixel(static_cast<int>(chest.x), static_cast<int>(chest.y));
  EXPECT_GT(body[0], 200);
  EXPECT_LT(body[2], 60);
  const Vector2 thigh = ScreenOf(figure.BoneWorldPosition(BoneId::UpperLegR, 0.5f));
  const std::uint8_t* leg = img.Pixel(static_cast<int>(thigh.x), static_cast<int>(thigh.y));
  EXPECT_GT(leg[2], 200);
  EXPECT_LT(leg[0], 60);
  EXPECT_GT(eyeSide(img), 0);

  o.transform().localRotation = {0, 180, 0};  // turned round: the face is on the other side
  EXPECT_LT(eyeSide(Frame()), 0);
}

TEST_F(WorldPixels, AfterimagesFollowTheFigureAndFadeWhenOff) {
  GameObject& o = scene().Create("Model");
  o.transform().localPosition = {-2, 0, 0};
  auto& figure = o.AddComponent<StickSkeleton>();
  figure.ghostInterval = 0.02f;
  figure.SetGhost(true);
  const Vector2 start = ScreenOf({-2, 0.2f});
  for (int i = 0; i < 3; ++i) Frame();
  for (int i = 0; i < 4; ++i) {
    o.transform().localPosition.x += 0.4f;  // moving right, leaving copies behind
    Frame();
  }
  EXPECT_GT(LitAround(Frame(), start, 4), 0);
  figure.SetGhost(false);
  for (int i = 0; i < 20; ++i) Frame();
  EXPECT_EQ(LitAround(Frame(), start, 4), 0);
}

TEST_F(WorldPixels, StageLayersSlideWithTheirParallax) {
  GameObject& o = scene().Create("MapImg1");
  auto& stage = o.AddComponent<StageBackdrop>();
  stage.far = Silhouette::None;
  stage.near = Silhouette::Mountains;
  stage.floorY = -3.5f;  // below the view
  stage.skyTop = {0, 0, 1, 1};
  stage.skyBottom = {0, 0, 1, 1};
  stage.nearColor = {1, 0, 0, 1};
  auto frameAt = [&](float x) {
    camera->transform().localPosition.x = x;
    return Frame();
  };
  stage.nearParallax = 0;  // painted on the camera: the same picture wherever it looks
  EXPECT_EQ(frameAt(0).rgba, frameAt(7).rgba);
  stage.nearParallax = 1;  // fixed to the world: the mountains move past
  EXPECT_NE(frameAt(0).rgba, frameAt(7).rgba);
  // Sky above the mountains, and the floor at the bottom once the camera looks low enough.
  camera->transform().localPosition.y = 9;
  const Image high = frameAt(0);
  EXPECT_GT(high.Pixel(160, 2)[2], 200);
  EXPECT_LT(high.Pixel(160, 2)[0], 30);
  camera->transform().localPosition.y = -2;
  const Image low = frameAt(0);
  const std::uint8_t* floor = low.Pixel(160, 178);
  EXPECT_GT(floor[1], floor[2]);  // the default floor is green
  // A darker band crosses the ground three quarters of a unit below its top edge.
  auto rowAt = [&](float y) { return static_cast<int>(ScreenOf({0, y}).y); };
  const int band = Brightness(low, 160, rowAt(stage.floorY - 0.72f));
  const int around =
      (Brightness(low, 160, rowAt(stage.floorY - 0.5f)) + Brightness(low, 160, rowAt(stage.floorY - 0.95f))) /
      2;
  EXPECT_LT(band + 8, around);
}

// A frame with a stage starts without a clear, so the stage must paint every pixel itself: what
// the last frame left (the magenta clear of an empty world) must not show through anywhere.
TEST_F(WorldPixels, AStagePaintsEveryPixelWhereverTheCameraLooks) {
  camera->backgroundColor = {1, 0, 1, 1};
  auto magenta = [](const Image& img) {
    int n = 0;
    for (std::size_t i = 0; i < img.rgba.size(); i += 4)
      n += img.rgba[i] > 200 && img.rgba[i + 1] < 60 && img.rgba[i + 2] > 200;
    return n;
  };
  ASSERT_EQ(magenta(Frame()), kScreen.w * kScreen.h);  // no stage: the clear fills the frame

  auto& stage = scene().Create("MapImg1").AddComponent<StageBackdrop>();
  struct Look {
    float x, y, halfHeight;
  };
  // The sky stops where the far and the near layer stand, so every pair is checked for what it leaves.
  const Silhouette kinds[] = {Silhouette::Hills,  Silhouette::Mountains, Silhouette::Dunes,
                              Silhouette::Spires, Silhouette::Temple,    Silhouette::City};
  for (Silhouette far : kinds)
    for (Silhouette near : kinds) {
      stage.far = far;
      stage.near = near;
      for (const Look& look : {Look{0, 0, 3}, Look{0, 9, 3}, Look{-40, -3, 3}, Look{12, 1, 9},
                               Look{3, 30, 0.5f}, Look{7, 2, 6}}) {
        SCOPED_TRACE(testing::Message()
                     << "far layer " << static_cast<int>(far) << ", near layer " << static_cast<int>(near)
                     << ", camera at " << look.x << "," << look.y << " half-height " << look.halfHeight);
        camera->transform().localPosition = {look.x, look.y, -10};
        camera->orthographicSize = look.halfHeight;
        stage.SetEnabled(false);  // the frame before is all magenta
        Frame();
        stage.SetEnabled(true);
        EXPECT_EQ(magenta(Frame()), 0);
      }
    }
}

// The sky is painted once, and not where a solid layer stands in front of it: a translucent far
// layer hides nothing, a near layer hides what is behind it as the far one does, a far skyline's
// body included.
TEST(WorldView, TheSkyIsFilledOnceAndNotBehindTheLayersInFrontOfIt) {
  Engine engine(EngineConfig::Headless());
  auto display = Display::InstallHeadless(engine, kScreen, true);
  WorldArt::Install(engine);
  engine.RegisterScene("test", [](Scene& s) {
    GameObject& cam = s.Create("Main Camera");
    cam.transform().localPosition = {0, 1, -10};
    cam.AddComponent<Camera>().orthographicSize = 6;
  });
  engine.LoadSceneNow("test");
  auto& stage = engine.activeScene()->Create("MapImg1").AddComponent<StageBackdrop>();
  const double screen = static_cast<double>(kScreen.w) * kScreen.h;
  auto share = [&](const char* source, Silhouette far, float farAlpha, Silhouette near) {
    stage.far = far;
    stage.farColor.a = farAlpha;
    stage.near = near;
    FillMeter meter;
    display->renderer().SetFillMeter(&meter);
    engine.Step(0.02f);
    display->renderer().SetFillMeter(nullptr);
    return meter.ShareOf(source).pixels / screen;
  };
  auto sky = [&](Silhouette far, float farAlpha, Silhouette near) {
    return share("sky", far, farAlpha, near);
  };
  const double open = sky(Silhouette::None, 1, Silhouette::None);
  EXPECT_GT(open, 0.5);  // the floor takes the rest
  EXPECT_LT(open, 1.0);
  EXPECT_NEAR(sky(Silhouette::Mountains, 0.5f, Silhouette::None), open, 1e-3) << "a see-through far layer";
  for (Silhouette near : {Silhouette::Hills, Silhouette::Dunes, Silhouette::City}) {
    SCOPED_TRACE(static_cast<int>(near));
    EXPECT_LT(sky(Silhouette::None, 1, near), open - 0.02);
    EXPECT_LT(sky(Silhouette::Spires, 1, near), sky(Silhouette::Spires, 1, Silhouette::None) - 0.02);
  }
  // A far skyline leaves out its body behind a solid near skyline, not behind a see-through one.
  const double farAlone = share("far layer", Silhouette::Mountains, 1, Silhouette::None);
  EXPECT_LT(share("far layer", Silhouette::Mountains, 1, Silhouette::Hills), farAlone - 0.02);
  stage.nearColor.a = 0.5f;
  EXPECT_NEAR(share("far layer", Silhouette::Mountains, 1, Silhouette::Hills), farAlone, 1e-6);
}

// The darkening of an ultimate covers the whole screen in plain colour: on a device that filters
// textures it is still sent without one, which fills faster than sampling the stamps' white patch.
TEST(WorldView, AScreenWideOverlayFillsWithoutATexture) {
  Engine engine(EngineConfig::Headless());
  auto display = Display::InstallHeadless(engine, kScreen, true);
  WorldArt::Install(engine);
  engine.RegisterScene("test", [](Scene& s) { s.Create("Main Camera").AddComponent<Camera>(); });
  engine.LoadSceneNow("test");
  GameObject& o = engine.activeScene()->Create("black");
  auto& shade = o.AddComponent<WorldShape>();
  shade.kind = ShapeKind::Rect;
  shade.size = {200, 200};
  shade.color = {0.02f, 0, 0.08f, 0.6f};
  shade.glow = 0;
  GameObject& p = engine.activeScene()->Create("prop");
  auto& prop = p.AddComponent<WorldShape>();  // a small plain rectangle keeps its stamps
  prop.kind = ShapeKind::Rect;
  prop.size = {0.5f, 0.5f};
  prop.order = 20;
  FillMeter meter;
  display->renderer().SetFillMeter(&meter);
  engine.Step(0.02f);
  display->renderer().SetFillMeter(nullptr);
  const FillMeter::Share overlay = meter.ShareOf("overlay");
  EXPECT_NEAR(overlay.pixels, static_cast<double>(kScreen.w) * kScreen.h, 1e-6);
  EXPECT_NEAR(overlay.blended, overlay.pixels, 1e-6);
  EXPECT_EQ(overlay.textured, 0);
  EXPECT_GT(meter.ShareOf("props").textured, 0);
}

// The stage's wide fills are handed to the rasteriser on their own, so it can fill them while the
// rest of the frame is sent.
TEST(WorldView, OnlyAFrameWithAStageSkipsTheClearAndHandsOverItsSkyAndThenTheStageFirst) {
  Engine engine(EngineConfig::Headless());
  auto display = Display::InstallHeadless(engine, kScreen, true);
  WorldArt::Install(engine);
  engine.RegisterScene("test", [](Scene& s) { s.Create("Main Camera").AddComponent<Camera>(); });
  engine.LoadSceneNow("test");
  auto& device = dynamic_cast<HeadlessRenderDevice&>(display->device());
  engine.Step(0.02f);
  EXPECT_TRUE(device.Cleared());
  EXPECT_EQ(device.Stats().flushes, 0);
  auto& stage = engine.activeScene()->Create("MapImg1").AddComponent<StageBackdrop>();
  engine.Step(0.02f);
  EXPECT_FALSE(device.Cleared());
  EXPECT_EQ(device.Stats().flushes, 2);
  stage.SetEnabled(false);
  engine.Step(0.02f);
  EXPECT_TRUE(device.Cleared());
  EXPECT_EQ(device.Stats().flushes, 0);
}

TEST_F(WorldPixels, TheOverlayDarkensWhatIsBelowItButNotTheFighters) {
  WorldShape& sky = Shape(ShapeKind::Rect, {0, 0}, {100, 100}, {0.9f, 0.9f, 0.9f, 1});
  sky.order = -50;
  WorldShape& ball = Shape(ShapeKind::Circle, {1.5f, 0}, {1, 1}, {0.2f, 0.9f, 0.2f, 1});
  ball.order = 20;
  ball.glow = 0;
  const Image before = Frame();
  WorldShape& black = Shape(ShapeKind::Rect, {0, 0}, {200, 200}, {0, 0, 0, 0.62f});
  black.order = 5;
  const Image after = Frame();
  const Vector2 b = ScreenOf({1.5f, 0});
  EXPECT_LT(Brightness(after, 40, 40), Brightness(before, 40, 40) / 2);
  EXPECT_EQ(Brightness(after, static_cast<int>(b.x), static_cast<int>(b.y)),
            Brightness(before, static_cast<int>(b.x), static_cast<int>(b.y)));
}

TEST_F(WorldPixels, ParticlesShowWhereTheyFlyAndNowhereElse) {
  GameObject& o = scene().Create("hitFx");
  o.transform().localPosition = {-1.5f, 0, 0};
  auto& fx = o.AddComponent<ParticleEffect>();
  ParticleSettings ps;
  ps.burstCount = 20;
  ps.speed = 0.5f;
  ps.size = 0.12f;
  ps.lifetime = 5;
  fx.Setup(ps, 20);
  Frame();
  fx.Play();
  const Image img = Frame();
  EXPECT_GT(LitAround(img, ScreenOf({-1.5f, 0}), 12), 10);
  EXPECT_EQ(LitAround(img, ScreenOf({1.5f, 0}), 12), 0);
}

TEST_F(WorldPixels, ParticlesOfTheInterfaceShowInCanvasUnits) {
  Canvas& canvas = CreateCanvas(scene(), "Canvas");
  UIRect& button = CreateUiObject(scene(), "btSkill1", canvas.gameObject());
  button.Place({1, 1}, {-250, -150}, {100, 100});  // high on the right
  GameObject& o = scene().Create("eff", &button.gameObject());
  auto& fx = o.AddComponent<ParticleEffect>();
  ParticleSettings ps;
  ps.burstCount = 12;
  ps.speed = 20;
  ps.size = 24;
  ps.lifetime = 5;
  ps.realTime = true;
  fx.Setup(ps, 12);
  Frame();
  fx.Play();
  const Image img = Frame();
  const Vector2 at = canvas.CanvasToScreen(o.transform().position().xy());
  ASSERT_GT(at.x, kScreen.w / 2);
  EXPECT_GT(LitAround(img, at, 10), 20);
  EXPECT_EQ(LitAround(img, {at.x - 150, at.y}, 10), 0);
}

}  // namespace
}  // namespace vorlix
