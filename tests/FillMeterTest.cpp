// The fill meter: how many pixels a frame's triangles cover on screen, how many of them blend, and
// which source drew them.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/Engine.h"
#include "platform/render/Display.h"
#include "platform/render/FillMeter.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/Renderer.h"
#include "platform/render/ShapeBatch.h"

namespace vorlix {
namespace {

constexpr double kScreen = 1280.0 * 720.0;

// Triangles against a 100x50 rectangle at (10, 20): the area inside it, whatever the winding.
TEST(CoveredArea, CountsOnlyThePartInsideTheBounds) {
  const PixelRect box{10, 20, 100, 50};
  struct Case {
    const char* name;
    Vector2 a, b, c;
    double area;
  };
  const Case cases[] = {
      {"wholly inside", {20, 30}, {60, 30}, {20, 50}, 400},
      {"wholly inside, turned the other way", {20, 30}, {20, 50}, {60, 30}, 400},
      {"wholly outside", {200, 30}, {260, 30}, {200, 60}, 0},
      {"mostly left of the left edge", {0, 30}, {20, 30}, {0, 50}, 50},
      {"over the whole box", {-1000, -1000}, {3000, -1000}, {-1000, 3000}, 5000},
      {"a sliver with no area", {20, 30}, {40, 30}, {60, 30}, 0},
      {"across a corner", {0, 10}, {30, 10}, {0, 40}, 50},
  };
  for (const Case& c : cases) EXPECT_NEAR(CoveredArea(c.a, c.b, c.c, box), c.area, 1e-6) << c.name;
  EXPECT_EQ(CoveredArea({0, 0}, {500, 0}, {0, 500}, PixelRect{5, 5, 0, 10}), 0) << "empty bounds";
}

class FillMeterTest : public ::testing::Test {
 protected:
  /// Sends the batch to a 1280x720 device with the meter and ends the frame.
  void Frame() {
    batch.Flush(device, &meter);
    meter.EndFrame(device.OutputSize());
  }
  HeadlessRenderDevice device{{1280, 720}};
  ShapeBatch batch;
  FillMeter meter;
};

TEST_F(FillMeterTest, AWholeScreenOpaqueFillIsOneScreenWithNothingBlended) {
  batch.SetFillSource("sky");
  batch.SetBlend(BlendMode::Opaque);
  const float ys[2] = {0, 720};
  const Color colors[2] = {{0, 0, 1, 1}, {0, 1, 1, 1}};
  batch.FillRows(-20, 1300, ys, colors);  // reaching past both sides: only the screen counts
  Frame();
  EXPECT_NEAR(meter.ScreensPerFrame(meter.pixels()), 1.0, 1e-6);
  EXPECT_EQ(meter.blended(), 0);
  ASSERT_EQ(meter.shares().size(), 1u);
  EXPECT_EQ(meter.shares()[0].source, "sky");
}

TEST_F(FillMeterTest, BlendedAndTexturedPixelsAreCountedAndClipsCutThem) {
  batch.SetFillSource("panel");
  batch.FillRect({100, 100, 200, 100}, {1, 1, 1, 0.5f});  // feathered: half a pixel out all round
  batch.PushClip({0, 0, 200, 720});
  batch.SetFillSource("clipped");
  batch.FillRect({100, 300, 200, 100}, {1, 1, 1, 1});
  batch.PopClip();
  batch.SetFillSource("picture");
  const Vector2 corners[4] = {{400, 400}, {440, 400}, {440, 420}, {400, 420}};
  const Vector2 uvs[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
  batch.TexturedQuad(7, corners, uvs, {1, 1, 1, 1});
  Frame();
  const FillMeter::Share panel = meter.ShareOf("panel"), clipped = meter.ShareOf("clipped");
  EXPECT_NEAR(meter.ShareOf("picture").textured, 40.0 * 20.0, 1e-6);
  EXPECT_EQ(panel.textured, 0) << "plain colour without stamps";
  EXPECT_NEAR(panel.pixels, 201.0 * 101.0, 1e-3);
  EXPECT_NEAR(panel.blended, panel.pixels, 1e-9);
  EXPECT_NEAR(clipped.pixels, 100.5 * 101.0, 1e-3);  // from its left rim to the clip's edge
  EXPECT_EQ(meter.ShareOf("nothing").pixels, 0);
}

TEST_F(FillMeterTest, SourcesSplitARunWithoutChangingItsSubmissions) {
  batch.FillRect({10, 10, 10, 10}, {1, 0, 0, 1});  // before any source is named
  batch.SetFillSource("fighters");
  batch.FillRect({30, 10, 10, 10}, {0, 1, 0, 1});
  batch.SetFillSource("effects");
  batch.SetFillSource("fighters");  // named again before drawing anything: still the fighters
  batch.FillRect({50, 10, 10, 10}, {0, 0, 1, 1});
  batch.SetFillSource("effects");
  batch.FillRect({70, 10, 20, 10}, {0, 0, 1, 1});
  ASSERT_EQ(batch.commands().size(), 1u);
  Frame();
  EXPECT_EQ(device.Stats().drawCalls, 1);
  const double square = 11.0 * 11.0;
  EXPECT_NEAR(meter.ShareOf("other").pixels, square, 1e-3);
  EXPECT_NEAR(meter.ShareOf("fighters").pixels, 2 * square, 1e-3);
  EXPECT_NEAR(meter.ShareOf("effects").pixels, 21.0 * 11.0, 1e-3);
  // Frames average: a second, empty frame halves every share.
  const double before = meter.ScreensPerFrame(meter.pixels());
  Frame();
  EXPECT_EQ(meter.frames(), 2);
  EXPECT_NEAR(meter.ScreensPerFrame(meter.pixels()), before / 2, 1e-12);
  EXPECT_NE(meter.Report().find("fighters"), std::string::npos);
}

TEST(FillMeterRenderer, AFrameWithNothingDrawnIsItsClear) {
  Engine engine(EngineConfig::Headless());
  auto display = Display::InstallHeadless(engine, {1280, 720});
  engine.RegisterScene("Empty", [](Scene&) {});
  engine.LoadSceneNow("Empty");
  FillMeter meter;
  display->renderer().SetFillMeter(&meter);
  engine.StepFrames(3);
  display->renderer().SetFillMeter(nullptr);
  engine.StepFrames(2);  // no longer counted
  EXPECT_EQ(meter.frames(), 3);
  EXPECT_NEAR(meter.ShareOf("clear").pixels, 3 * kScreen, 1e-6);
  EXPECT_EQ(meter.blended(), 0);
}

}  // namespace
}  // namespace vorlix
