#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/UiDemo.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/image/Image.h"
#include "platform/input/Input.h"
#include "platform/render/Display.h"
#include "platform/render/FillMeter.h"
#include "platform/render/FrameLoop.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/Renderer.h"
#include "platform/render/ShapeBatch.h"
#include "platform/render/SpriteAtlas.h"
#include "platform/render/TextCache.h"
#include "platform/render/WorldDrawable.h"

namespace vorlix {
namespace {

float Dist(const Vertex& v, Vector2 c) {
  return std::hypot(v.x - c.x, v.y - c.y);
}

TEST(ShapeBatch, CircleIsAFanWithAOnePixelTransparentFringe) {
  for (float radius : {2.f, 40.f, 300.f}) {
    SCOPED_TRACE(radius);
    ShapeBatch b;
    const Vector2 c{100, 100};
    b.FillCircle(c, radius, {1, 0.5f, 0, 0.8f});
    const int n = ShapeBatch::ArcSegments(radius);
    ASSERT_EQ(b.vertices().size(), static_cast<std::size_t>(2 * n));
    EXPECT_EQ(b.indices().size(), static_cast<std::size_t>(3 * (n - 2) + 6 * n));
    for (int i = 0; i < n; ++i) {
      const Vertex& inner = b.vertices()[static_cast<std::size_t>(i)];
      const Vertex& outer = b.vertices()[static_cast<std::size_t>(n + i)];
      EXPECT_EQ(inner.a, ToByte(0.8f));
      EXPECT_EQ(outer.a, 0);
      EXPECT_EQ(outer.r, 255);  // the fringe keeps the colour, only its alpha falls
      // One pixel across each edge: a little more at the corners, where the edges meet.
      EXPECT_NEAR(Dist(outer, c) - Dist(inner, c), 1.f / std::cos(3.14159265f / static_cast<float>(n)),
                  0.02f);
      EXPECT_LE(Dist(inner, c), radius);
      EXPECT_GE(Dist(outer, c), radius);
    }
  }
}

// A curve strays about a quarter pixel from the true circle: never more, and not much less either
// (every segment more is two or three more triangles to send).
TEST(ShapeBatch, ArcSegmentsStrayAQuarterPixelFromTheCircle) {
  auto stray = [](float radius, int segments) {
    return radius * (1 - std::cos(3.14159265f / static_cast<float>(segments)));
  };
  for (float radius : {4.f, 40.f, 300.f}) {
    SCOPED_TRACE(radius);
    const int n = ShapeBatch::ArcSegments(radius);
    EXPECT_LE(stray(radius, n), 0.25f + 1e-3f);
    EXPECT_GT(stray(radius, n - 1), 0.25f);
  }
}

TEST(ShapeBatch, SegmentsFollowThePixelSizeNotTheLocalSize) {
  ShapeBatch b;
  Affine2 zoom;
  zoom.a = zoom.d = 100;  // one local unit is 100 pixels
  b.SetTransform(zoom);
  b.FillCircle({0, 0}, 1, {1, 1, 1, 1});
  EXPECT_EQ(b.vertices().size(), static_cast<std::size_t>(2 * ShapeBatch::ArcSegments(100)));
  EXPECT_GT(ShapeBatch::ArcSegments(100), ShapeBatch::ArcSegments(2));
}

TEST(ShapeBatch, RingHasFeatheredEdgesOnBothSides) {
  ShapeBatch b;
  b.Ring({0, 0}, 50, 10, {1, 1, 1, 1});
  const std::size_t n = b.vertices().size() / 4;
  ASSERT_EQ(b.vertices().size(), 4 * n);
  const float rows[4] = {55.5f, 54.5f, 45.5f, 44.5f};
  const int alphas[4] = {0, 255, 255, 0};
  for (int row = 0; row < 4; ++row) {
    const Vertex& v = b.vertices()[row * n];
    EXPECT_NEAR(Dist(v, {0, 0}), rows[row], 0.05f) << row;
    EXPECT_EQ(v.a, alphas[row]) << row;
  }
}

TEST(ShapeBatch, RoundCappedLineCoversItsEndsAndNothingBeyond) {
  ShapeBatch b;
  b.Line({10, 10}, {110, 10}, 20, {1, 1, 1, 1});
  float minX = 1e9f, maxX = -1e9f;
  for (const Vertex& v : b.vertices())
    if (v.a == 255) minX = std::min(minX, v.x), maxX = std::max(maxX, v.x);
  // The solid part ends half a pixel inside the caps' rims, give or take the curve's quarter pixel.
  EXPECT_GE(minX, 10 - 10 + 0.5f - 0.01f);
  EXPECT_LE(minX, 10 - 10 + 0.5f + 0.26f);
  EXPECT_LE(maxX, 110 + 10 - 0.5f + 0.01f);
  EXPECT_GE(maxX, 110 + 10 - 0.5f - 0.26f);
}

TEST(ShapeBatch, RunsShareOneSubmissionUntilTextureBlendOrClipChange) {
  ShapeBatch b;
  b.FillRect({0, 0, 10, 10}, {1, 1, 1, 1});
  b.FillCircle({50, 50}, 5, {1, 0, 0, 1});
  b.FillRect({0, 0, 10, 10}, {0, 1, 0, 1}, 3);
  EXPECT_EQ(b.commands().size(), 1u);
  b.Glow({20, 20}, 4, 8, {1, 1, 1, 1});    // additive
  b.FillRect({0, 0, 5, 5}, {1, 1, 1, 1});  // back to ordinary blending
  b.PushClip({0, 0, 50, 50});
  b.FillRect({0, 0, 5, 5}, {1, 1, 1, 1});
  b.PopClip();
  const Vector2 q[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  b.TexturedQuad(7, q, q, {1, 1, 1, 1});
  b.TexturedQuad(7, q, q, {1, 1, 1, 1});
  ASSERT_EQ(b.commands().size(), 5u);
  EXPECT_EQ(b.commands()[1].blend, BlendMode::Additive);
  EXPECT_TRUE(b.commands()[3].clipped);
  EXPECT_EQ(b.commands()[4].texture, 7u);
  EXPECT_EQ(b.commands()[4].indexCount, 12);

  HeadlessRenderDevice device;
  device.Clear({});
  b.Flush(device);
  EXPECT_EQ(device.Stats().drawCalls, 5);
  EXPECT_EQ(device.AdditiveCalls(), 1);
  EXPECT_EQ(device.ClippedCalls(), 1);
  EXPECT_TRUE(b.vertices().empty());
}

TEST(ShapeBatch, ARasterPointHandsOverWhatCameBeforeItAndNothingAfter) {
  // Records the order of submissions and hand-overs.
  struct Recorder : HeadlessRenderDevice {
    std::string log;
    void DrawGeometry(const Vertex* v, int vc, const int* i, int ic, TextureId t, BlendMode b,
                      const PixelRect* clip) override {
      HeadlessRenderDevice::DrawGeometry(v, vc, i, ic, t, b, clip);
      log += std::to_string(ic / unit) + "x";
    }
    void Flush() override { log += "|"; }
    int unit = 1;  // the indices of one rectangle
  } device;
  ShapeBatch b;
  b.FillRect({0, 0, 10, 10}, {1, 1, 1, 1});
  device.unit = static_cast<int>(b.indices().size());
  b.Clear();
  b.MarkRasterPoint();  // nothing queued yet: nothing to hand over
  b.FillRect({0, 0, 10, 10}, {1, 1, 1, 1});
  b.FillRect({20, 0, 10, 10}, {1, 1, 1, 1});
  b.MarkRasterPoint();
  b.FillRect({40, 0, 10, 10}, {1, 1, 1, 1});  // same look: would have joined the run before
  ASSERT_EQ(b.commands().size(), 2u);
  b.Flush(device);
  EXPECT_EQ(device.log, "2x|1x");
  b.FillRect({0, 0, 10, 10}, {1, 1, 1, 1});
  b.Flush(device);  // a flushed batch starts without the mark
  EXPECT_EQ(device.log, "2x|1x1x");
}

// A device whose rasteriser works in the background: a frame held back is shown when the next is
// sent, before its first submission, so the rasteriser finishes it while the next is prepared.
TEST(Renderer, ALateFrameIsShownJustBeforeTheNextIsSent) {
  struct Background : HeadlessRenderDevice {
    std::string log;
    bool RastersInBackground() const override { return true; }
    void DrawGeometry(const Vertex* v, int vc, const int* i, int ic, TextureId t, BlendMode b,
                      const PixelRect* clip) override {
      HeadlessRenderDevice::DrawGeometry(v, vc, i, ic, t, b, clip);
      log += "d";
    }
    void Flush() override { log += "f"; }
    void Present() override {
      HeadlessRenderDevice::Present();
      log += "P";
    }
  } device;
  Engine engine(EngineConfig::Headless());
  Renderer renderer(engine, device, nullptr, nullptr, nullptr);
  struct Dot : Component, WorldDrawable {
    void DrawWorld(WorldDrawContext& ctx) override { ctx.batch.FillRect({0, 0, 1, 1}, {1, 1, 1, 1}); }
  };
  engine.RegisterScene("dot", [](Scene& s) { s.Create("dot").AddComponent<Dot>(); });
  engine.LoadSceneNow("dot");
  renderer.EndFrame();
  EXPECT_EQ(device.log, "dP");  // shown at once by default
  renderer.presentLate = true;
  renderer.EndFrame();
  renderer.EndFrame();
  EXPECT_EQ(device.log, "dPdfPdf");
  renderer.presentLate = false;
  renderer.EndFrame();
  EXPECT_EQ(device.log, "dPdfPdfPdP");
  EXPECT_EQ(device.Stats().frames, 4);
}

TEST(ShapeBatch, ShapesClippedAwayAddNothing) {
  ShapeBatch b;
  b.PushClip({0, 0, 10, 10});
  b.PushClip({20, 20, 10, 10});  // no overlap with the first
  b.FillCircle({25, 25}, 5, {1, 1, 1, 1});
  EXPECT_TRUE(b.vertices().empty());
}

TEST(ShapeBatch, AWarmBatchKeepsItsBuffers) {
  ShapeBatch b;
  HeadlessRenderDevice device;
  auto frame = [&] {
    for (int i = 0; i < 200; ++i) b.FillCircle({i * 3.f, 50}, 10, {1, 1, 1, 1});
    const Vertex* data = b.vertices().data();
    b.Flush(device);
    return data;
  };
  const Vertex* first = frame();
  EXPECT_EQ(frame(), first);
}

TEST(ShapeBatch, RadialRectOutlineWalksTheCornersItSweeps) {
  std::vector<Vector2> out;
  // A quarter from the top, clockwise: centre, top middle, the top-right corner, right middle.
  ShapeBatch::RadialRectOutline({0, 0, 10, 10}, 0.25f, 90, true, out);
  const std::vector<Vector2> want{{5, 5}, {5, 10}, {10, 10}, {10, 5}};
  ASSERT_EQ(out.size(), want.size());
  for (std::size_t i = 0; i < want.size(); ++i) {
    EXPECT_NEAR(out[i].x, want[i].x, 1e-4f) << i;
    EXPECT_NEAR(out[i].y, want[i].y, 1e-4f) << i;
  }
  ShapeBatch::RadialRectOutline({0, 0, 10, 10}, 0.75f, 90, false, out);
  EXPECT_EQ(out.size(), 6u);  // centre, start, three corners, end
}

TEST(ShapeBatch, ScrolledTextureSplitsWhereThePictureWraps) {
  struct Case {
    Vector2 offset;
    std::size_t quads;
  } cases[] = {{{0, 0}, 1}, {{0, 12}, 1}, {{0, 0.25f}, 2}, {{0.5f, 3.5f}, 4}};
  for (const Case& c : cases) {
    ShapeBatch b;
    b.TexturedRectScrolled(3, {0, 0, 100, 100}, c.offset, {1, 1, 1, 1});
    EXPECT_EQ(b.vertices().size(), 4 * c.quads) << c.offset.x << "," << c.offset.y;
  }
  // A quarter turn up: the bottom three quarters of the rectangle show the top of the picture.
  ShapeBatch b;
  b.TexturedRectScrolled(3, {0, 0, 100, 100}, {0, 0.25f}, {1, 1, 1, 1});
  EXPECT_NEAR(b.vertices()[0].y, 0, 1e-4f);
  EXPECT_NEAR(b.vertices()[0].v, 0.75f, 1e-4f);
}

// ---- real pixels on the software renderer ----

class SoftwarePixels : public ::testing::Test {
 protected:
  void SetUp() override {
    log.SetQuiet(true);
    device = MakeSdlSoftwareDevice(log, {64, 64});
    ASSERT_NE(device, nullptr);
    device->Clear({0, 0, 0, 1});
  }
  const std::uint8_t* At(const Image& img, int x, int y) { return img.Pixel(x, y); }
  /// Draws `t` over the whole 64x64 frame and counts the pixels it lights.
  int LitByLabel(const TextTexture& t) {
    ShapeBatch b;
    const Vector2 corners[4] = {{0, 64}, {64, 64}, {64, 0}, {0, 0}};
    const Vector2 uvs[4] = {{t.u0, t.v1}, {t.u1, t.v1}, {t.u1, t.v0}, {t.u0, t.v0}};
    b.TexturedQuad(t.texture, corners, uvs, {1, 1, 1, 1});
    b.Flush(*device);
    Image img;
    if (!device->ReadPixels(img)) return -1;
    int lit = 0;
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 64; ++x) lit += img.Pixel(x, y)[0] > 128;
    return lit;
  }
  Log log;
  std::unique_ptr<RenderDevice> device;
};

TEST_F(SoftwarePixels, EdgesAreSoftenedInsideAndSolidWithin) {
  ShapeBatch b;
  b.FillRect({10, 10, 30.5f, 20}, {1, 1, 1, 1});
  b.Flush(*device);
  Image img;
  ASSERT_TRUE(device->ReadPixels(img));
  EXPECT_GT(At(img, 20, 20)[0], 250);   // inside
  EXPECT_LT(At(img, 45, 20)[0], 5);     // well outside
  const int edge = At(img, 40, 20)[0];  // the half-covered column at x = 40.5
  EXPECT_GT(edge, 40);
  EXPECT_LT(edge, 215);
}

TEST_F(SoftwarePixels, AdditiveGlowBrightensWhatIsBehind) {
  ShapeBatch b;
  b.FillRect({0, 0, 64, 64}, {0.3f, 0, 0, 1});
  b.Glow({32, 32}, 6, 20, {0, 0, 0.8f, 1});
  b.Flush(*device);
  Image img;
  ASSERT_TRUE(device->ReadPixels(img));
  EXPECT_NEAR(At(img, 32, 32)[0], 77, 3);             // red kept under the glow
  EXPECT_GT(At(img, 32, 32)[2], 190);                 // blue added
  EXPECT_LT(At(img, 32, 52)[2], At(img, 32, 42)[2]);  // fading outwards
}

TEST_F(SoftwarePixels, ScreenshotIsAPngOfTheFrame) {
  ShapeBatch b;
  b.FillRect({0, 0, 32, 64}, {0, 1, 0, 1});
  b.Flush(*device);
  const auto path = std::filesystem::temp_directory_path() / "vorlix_render_shot.png";
  ASSERT_TRUE(device->SaveScreenshot(path));
  Image img;
  std::string error;
  std::ifstream in(path, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_TRUE(DecodeImage(bytes, img, error)) << error;
  EXPECT_EQ(img.width, 64);
  EXPECT_EQ(img.height, 64);
  EXPECT_GT(img.Pixel(10, 10)[1], 250);
  EXPECT_LT(img.Pixel(50, 10)[1], 5);
  std::filesystem::remove(path);

  HeadlessRenderDevice headless;
  EXPECT_FALSE(headless.SaveScreenshot(path));
  EXPECT_FALSE(std::filesystem::exists(path));
}

// A skyline of overlapping blocks of one colour over a gradient, with a lit window on the second
// block, which the third hides in part: drawn as a solid run or shape by shape, the picture is the
// same, and the run fills the blocks' insides without blending.
void DrawBlocks(ShapeBatch& b, bool solid) {
  const float ys[2] = {0, 64};
  const Color sky[2] = {{0.2f, 0.3f, 0.8f, 1}, {0.7f, 0.8f, 1, 1}};
  b.FillRows(0, 64, ys, sky);
  const Color block{0.25f, 0.2f, 0.35f, 1};
  if (solid) b.BeginSolidRun();
  const Vector2 first[4] = {{4.3f, 60}, {20.6f, 60}, {20.6f, 21.4f}, {4.3f, 14.2f}};
  b.FillPolygon(first, block);
  b.FillRect({16.5f, 25.2f, 14, 40}, block);
  b.FillRect({21, 30, 6, 8}, {1, 0.85f, 0.45f, 0.7f});  // the window: drawn as usual, in its place
  b.FillRect({25.5f, 33.7f, 20, 40}, block);
  const Vector2 slanted[4] = {{40.2f, 64}, {60.8f, 64}, {60.8f, 40.3f}, {40.2f, 30.6f}};
  b.FillPolygon(slanted, block);
  if (solid) b.EndSolidRun();
}

TEST_F(SoftwarePixels, ASolidRunDrawsTheSamePictureWithItsInsidesUnblended) {
  ShapeBatch plain, solid;
  DrawBlocks(plain, false);
  DrawBlocks(solid, true);
  int opaque = 0;
  for (const ShapeBatch::Command& c : solid.commands()) opaque += c.blend == BlendMode::Opaque;
  EXPECT_EQ(plain.commands().size(), 1u);
  // The sky, the first two blocks' insides and rims, the window, the last two blocks' insides and rims.
  ASSERT_EQ(solid.commands().size(), 5u);
  EXPECT_EQ(opaque, 2);
  EXPECT_EQ(solid.commands()[3].blend, BlendMode::Opaque);
  Image a, b;
  plain.Flush(*device);
  ASSERT_TRUE(device->ReadPixels(a));
  device->Clear({0, 0, 0, 1});
  solid.Flush(*device);
  ASSERT_TRUE(device->ReadPixels(b));
  int worst = 0;
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x)
      for (int k = 0; k < 3; ++k) worst = std::max(worst, std::abs(a.Pixel(x, y)[k] - b.Pixel(x, y)[k]));
  // A rim over a neighbour's inside blends a colour over itself: at most a rounding step apart.
  EXPECT_LE(worst, 2);
  EXPECT_GT(b.Pixel(24, 34)[0], 150) << "the window stays in front of the block behind it";
  EXPECT_LT(b.Pixel(26, 37)[0], 80) << "and behind the block in front of it";
}

// A far skyline behind a near one: with its body's lower edge raised to just under where the near
// one stands, the picture is the same and fewer pixels are filled.
TEST_F(SoftwarePixels, ASkylineHiddenAtItsFootLeavesOutItsBodyThere) {
  const Vector2 far[5] = {{-2, 30}, {16, 12}, {32, 26}, {48, 8}, {66, 22}};
  const Vector2 near[5] = {{-2, 44}, {16, 38}, {32, 46}, {48, 40}, {66, 42}};
  // Rows run down here: the near skyline stands from y 46 at its lowest to the bottom.
  const float bottoms[5] = {48, 48, 48, 48, 48};
  auto draw = [&](ShapeBatch& b, bool raised, FillMeter* meter) {
    const float ys[2] = {0, 64};
    const Color sky[2] = {{0.9f, 0.5f, 0.3f, 1}, {1, 0.8f, 0.6f, 1}};
    b.FillRows(0, 64, ys, sky);
    b.SetFillSource("far");
    b.FillSkyline(far, 64, {0.5f, 0.4f, 0.5f, 1},
                  raised ? std::span<const float>(bottoms) : std::span<const float>());
    b.SetFillSource("near");
    b.FillSkyline(near, 64, {0.3f, 0.5f, 0.3f, 1});
    b.Flush(*device, meter);
  };
  FillMeter whole, raised;
  Image a, b;
  ShapeBatch batch;
  draw(batch, false, &whole);
  ASSERT_TRUE(device->ReadPixels(a));
  device->Clear({0, 0, 0, 1});
  draw(batch, true, &raised);
  ASSERT_TRUE(device->ReadPixels(b));
  int worst = 0;
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x)
      for (int k = 0; k < 3; ++k) worst = std::max(worst, std::abs(a.Pixel(x, y)[k] - b.Pixel(x, y)[k]));
  EXPECT_EQ(worst, 0);
  EXPECT_LT(raised.ShareOf("far").pixels, whole.ShareOf("far").pixels - 64 * 12);
  EXPECT_EQ(raised.ShareOf("near").pixels, whole.ShareOf("near").pixels);
}

TEST_F(SoftwarePixels, ChineseTextRendersIntoATexture) {
  TextCache text(*device, log);
  if (!text.available()) GTEST_SKIP() << "WenQuanYi Micro Hei is not installed";
  const TextTexture& t = text.Get("战斗", 32);
  ASSERT_NE(t.texture, kNoTexture);
  EXPECT_GT(t.width, 40);  // two wide glyphs
  EXPECT_GE(t.height, 30);
  EXPECT_EQ(text.Get("战斗", 32).texture, t.texture);     // cached
  EXPECT_NE(text.Get("战斗", 32, 2).texture, t.texture);  // the outline is another picture
  EXPECT_EQ(text.size(), 2);
  EXPECT_GT(LitByLabel(t), 100);
}

// A label looks the same whatever sizes and outlines were drawn before it: the font is one face set
// to each label's size in turn.
TEST_F(SoftwarePixels, ALabelLooksTheSameWhateverWasDrawnBeforeIt) {
  /// The pixels of `t` drawn at its own size in the frame's corner.
  auto drawn = [&](const TextTexture& t) {
    device->Clear({0, 0, 0, 1});
    ShapeBatch b;
    const float w = static_cast<float>(t.width), h = static_cast<float>(t.height);
    const Vector2 corners[4] = {{0, h}, {w, h}, {w, 0}, {0, 0}};
    const Vector2 uvs[4] = {{t.u0, t.v1}, {t.u1, t.v1}, {t.u1, t.v0}, {t.u0, t.v0}};
    b.TexturedQuad(t.texture, corners, uvs, {1, 1, 1, 1});
    b.Flush(*device);
    Image img;
    EXPECT_TRUE(device->ReadPixels(img));
    return std::vector<std::uint8_t>(img.Pixel(0, 0), img.Pixel(0, 0) + 64 * 64 * 4);
  };
  struct Case {
    std::string text;
    int size, outline;
  };
  const Case cases[] = {{"Ab", 20, 0}, {"战斗", 24, 2}, {"K.O.", 13, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    TextCache fresh(*device, log);
    if (!fresh.available()) GTEST_SKIP() << "WenQuanYi Micro Hei is not installed";
    const TextTexture first = fresh.Get(c.text, c.size, c.outline);
    const std::vector<std::uint8_t> alone = drawn(first);
    TextCache used(*device, log);
    for (int size : {40, 9, c.size + 1}) used.Get("Zz" + std::to_string(size), size, 3);
    const TextTexture later = used.Get(c.text, c.size, c.outline);
    EXPECT_EQ(later.width, first.width);
    EXPECT_EQ(later.height, first.height);
    EXPECT_TRUE(alone == drawn(later));
    EXPECT_LT(first.height, used.Get(c.text, c.size * 2, c.outline).height);  // each at its own size
    int lit = 0;
    for (std::size_t i = 0; i < alone.size(); i += 4) lit += alone[i] > 128;
    EXPECT_GT(lit, 20);
  }
}

TEST_F(SoftwarePixels, ASharedTextureHoldsLabelsInTheirOwnSlots) {
  TextCache text(*device, log);
  if (!text.available()) GTEST_SKIP() << "WenQuanYi Micro Hei is not installed";
  // A texture lit everywhere but its lower half, which the labels get.
  std::vector<std::uint8_t> lit(256 * 256 * 4, 255);
  const TextureId page = device->CreateTexture(256, 256, lit.data());
  text.ShareTexture(page, {256, 256}, {0, 128, 256, 128});
  const TextTexture first = text.Get("战", 40);
  const TextTexture second = text.Get("斗", 40);
  ASSERT_TRUE(first.shared && second.shared);
  EXPECT_EQ(first.texture, page);
  EXPECT_GE(first.v0, 0.5f);
  EXPECT_LE(first.u1, second.u0);  // side by side, not on top of each other

  // The first label's slot shows its glyph and nothing of the lit rows or its neighbour.
  const int glyph = LitByLabel(first);
  EXPECT_GT(glyph, 150);
  EXPECT_LT(glyph, 64 * 64 / 2);  // a character, not a lit square
  text.StopSharing();
  EXPECT_EQ(text.size(), 0);
  device->DestroyTexture(page);
}

TEST(TextCache, AFullSharedAreaIsPackedAgainAfterTheFrame) {
  Log log;
  log.SetQuiet(true);
  HeadlessRenderDevice device;
  TextCache text(device, log);
  if (!text.available()) GTEST_SKIP() << "WenQuanYi Micro Hei is not installed";
  const TextureId page = device.CreateTexture(256, 256, nullptr);
  text.ShareTexture(page, {256, 256}, {0, 192, 256, 64});
  EXPECT_FALSE(text.Get("a label far wider than the whole shared area", 40).shared);  // its own texture
  EXPECT_EQ(device.LiveTextures(), 2);
  int shared = 0;
  for (int i = 0; i < 40; ++i) shared += text.Get(std::to_string(i * 7919), 20).shared;
  EXPECT_GT(shared, 3);
  EXPECT_LT(shared, 40);  // the area ran out: the rest got textures of their own
  text.EndFrame();        // ... and everything is let go, to be packed afresh
  EXPECT_EQ(text.size(), 0);
  EXPECT_EQ(device.LiveTextures(), 1);
  const TextTexture again = text.Get("7919", 20);
  EXPECT_TRUE(again.shared);
  EXPECT_NEAR(again.v0, (192.f + 2) / 256.f, 1e-4f);  // back at the start of the area
}

TEST(TextCache, EmptyTextAndAMissingFontGiveNoTexture) {
  Log log;
  log.SetQuiet(true);
  log.StartCapture();
  HeadlessRenderDevice device;
  TextCache none(device, log, std::filesystem::path{});
  EXPECT_FALSE(none.available());
  EXPECT_EQ(none.Get("战斗", 32).texture, kNoTexture);
  EXPECT_TRUE(log.Contains("fonts-wqy-microhei"));

  TextCache text(device, log);
  EXPECT_EQ(text.Get("", 32).texture, kNoTexture);
}

TEST(TextCache, LabelsNotDrawnForAWhileAreFreed) {
  Log log;
  log.SetQuiet(true);
  HeadlessRenderDevice device;
  TextCache text(device, log);
  if (!text.available()) GTEST_SKIP() << "WenQuanYi Micro Hei is not installed";
  text.Get("kept", 20);
  text.Get("dropped", 20);
  for (int i = 0; i < 400; ++i) {
    text.Get("kept", 20);
    text.EndFrame();
  }
  EXPECT_EQ(text.size(), 1);
  EXPECT_EQ(device.LiveTextures(), 1);
}

TEST(SpriteAtlas, NamesDrawProceduresOrPictures) {
  HeadlessRenderDevice device;
  SpriteAtlas atlas(&device);
  int drawn = 0;
  atlas.Register("coin", [&](const SpriteDraw& d) {
    ++drawn;
    d.batch.FillCircle(d.rect.center(), d.rect.w / 2, d.tint);
  });
  Image img;
  img.width = img.height = 2;
  img.rgba.assign(16, 255);
  EXPECT_TRUE(atlas.RegisterImage("avatar", img));
  EXPECT_FALSE(atlas.RegisterImage("broken", Image{}));
  EXPECT_EQ(device.LiveTextures(), 1);

  ShapeBatch b;
  EXPECT_TRUE(atlas.Draw("coin", b, {0, 0, 10, 10}, {1, 1, 1, 1}));
  EXPECT_TRUE(atlas.Draw("avatar", b, {0, 0, 10, 10}, {1, 1, 1, 1}));
  EXPECT_FALSE(atlas.Draw("unknown", b, {0, 0, 10, 10}, {1, 1, 1, 1}));
  EXPECT_EQ(drawn, 1);
  EXPECT_EQ(b.commands().back().texture, atlas.Find("avatar")->texture);
  atlas.RegisterImage("avatar", img);  // replacing frees the old picture
  EXPECT_EQ(device.LiveTextures(), 1);
}

TEST(FrameLoop, HeadlessRunsFixedFramesToItsLimitOrAQuit) {
  Engine engine(EngineConfig::Headless());
  auto display = Display::InstallHeadless(engine);
  FrameLoopOptions byFrames;
  byFrames.maxFrames = 10;
  FrameLoopResult r = RunFrameLoop(engine, *display, byFrames);
  EXPECT_EQ(r.frames, 10);
  EXPECT_NEAR(engine.time().unscaledTime, 0.2, 1e-6);
  FrameLoopOptions bySeconds;
  bySeconds.seconds = 0.5f;
  EXPECT_EQ(RunFrameLoop(engine, *display, bySeconds).frames, 25);
  display->input().NextFrame();
  display->input().NextFrame();
  display->input().RequestQuit();  // on the third frame
  r = RunFrameLoop(engine, *display, FrameLoopOptions{});
  EXPECT_TRUE(r.quit);
  EXPECT_EQ(r.frames, 3);
  EXPECT_EQ(display->headlessDevice()->Stats().frames, 38);
}

TEST(FrameLoop, OffscreenDemoFrameIsSavedAsAPicture) {
  Engine engine(EngineConfig::Headless());
  auto display = Display::InstallOffscreen(engine, {640, 360});
  ASSERT_NE(display, nullptr);
  engine.RegisterScene("Demo", [](Scene& s) { BuildUiDemo(s); });
  engine.LoadSceneNow("Demo");
  FrameLoopOptions o;
  o.maxFrames = 3;
  o.screenshot = std::filesystem::temp_directory_path() / "vorlix_demo_offscreen.png";
  const FrameLoopResult r = RunFrameLoop(engine, *display, o);
  EXPECT_EQ(r.frames, 3);
  ASSERT_TRUE(r.screenshotSaved);
  std::ifstream in(o.screenshot, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  Image img;
  std::string error;
  ASSERT_TRUE(DecodeImage(bytes, img, error)) << error;
  EXPECT_EQ(img.width, 640);
  // The red play button sits on the right near the top (left of its label).
  const std::uint8_t* px = img.Pixel(478, 82);
  EXPECT_GT(px[0], 180);
  EXPECT_LT(px[2], 120);
  std::filesystem::remove(o.screenshot);
}

TEST(FrameLoop, AWindowOpensOnTheDummyVideoDriverAndPacesFrames) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);  // no display needed
  Engine engine(EngineConfig::Headless());
  WindowOptions w;
  w.width = 320;
  w.height = 180;
  auto display = Display::InstallWindow(engine, w);
  if (!display) GTEST_SKIP() << "SDL's dummy video driver is not available";
  EXPECT_TRUE(display->windowed());
  EXPECT_EQ(display->device().OutputSize(), (PixelSize{320, 180}));
  FrameLoopOptions o;
  o.maxFrames = 5;
  const FrameLoopResult r = RunFrameLoop(engine, *display, o);
  EXPECT_EQ(r.frames, 5);
  // Four paced gaps of 0.02 s at the least (the first frame is not waited for).
  EXPECT_GE(r.seconds, 0.075);
  EXPECT_GT(engine.time().unscaledTime, 0.06);
}

}  // namespace
}  // namespace vorlix
