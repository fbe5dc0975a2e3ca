// Pictures drawn on first use: painted there and then or on threads of their own while the frame
// goes on, they reach their textures with the same pixels before the frame is sent, and a picture
// that cannot be painted is told, not shown clear.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "art/IconArt.h"
#include "art/StickFigureLooks.h"
#include "platform/core/Log.h"
#include "platform/image/Image.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/ShapeBatch.h"
#include "platform/render/SpriteAtlas.h"
#include "platform/render/SpriteBaker.h"

namespace vorlix {
namespace {

/// A headless device that keeps what each texture was last given.
class PixelKeepingDevice : public HeadlessRenderDevice {
 public:
  TextureId CreateTexture(int w, int h, const std::uint8_t* rgba) override {
    const TextureId id = HeadlessRenderDevice::CreateTexture(w, h, rgba);
    if (id != kNoTexture) pixels[id].assign(rgba, rgba + static_cast<std::size_t>(w) * h * 4);
    return id;
  }
  bool UpdateTexture(TextureId texture, const PixelRect& area, const std::uint8_t* rgba) override {
    if (!HeadlessRenderDevice::UpdateTexture(texture, area, rgba)) return false;
    std::vector<std::uint8_t>& p = pixels[texture];
    const int width = TextureSize(texture).w;
    for (int row = 0; row < area.h; ++row)
      std::copy_n(rgba + static_cast<std::size_t>(row) * area.w * 4, area.w * 4,
                  p.begin() + (static_cast<std::ptrdiff_t>(area.y + row) * width + area.x) * 4);
    return true;
  }
  std::map<TextureId, std::vector<std::uint8_t>> pixels;
};

struct Picture {
  const char* name;
  PixelSize size;
  bool round;
  SpriteBaker::Painter paint;
};

const std::vector<Picture>& Pictures() {
  static const std::vector<Picture> pictures = {
      {"nobody",
       {128, 128},
       true,
       [](ShapeBatch& b, const Rect& r) {
         DrawPortrait(b, nullptr, r, {0.35f, 0.38f, 0.45f, 1});
       }},
      {"fist",
       {128, 128},
       true,
       [](ShapeBatch& b, const Rect& r) {
         DrawIcon(b, IconArt::Fist, r, Rgb(240, 90, 70), Rgb(255, 220, 190));
       }},
      {"cat", {96, 64}, false, [](ShapeBatch& b, const Rect& r) { DrawCreatureIcon(b, "Puar", r); }},
      {"stripes",
       {64, 192},
       false,
       [](ShapeBatch& b, const Rect& r) {
         for (int i = 0; i < 3; ++i)
           b.FillRect({r.x, r.y + r.h * static_cast<float>(i) / 3, r.w, r.h / 3},
                      Rgb(60 * i, 200, 255 - 60 * i));
       }},
  };
  return pictures;
}

/// An atlas on a pixel-keeping device whose pictures are painted as `painting` says.
struct Baking {
  explicit Baking(SpriteBaker::Painting painting)
      : baker(std::make_shared<SpriteBaker>(atlas, log, painting)) {
    log.SetQuiet(true);
    log.StartCapture();
  }
  /// The pixels of `name`'s texture.
  const std::vector<std::uint8_t>& PixelsOf(const std::string& name) {
    const SpriteAtlas::Sprite* s = atlas.Find(name);
    static const std::vector<std::uint8_t> none;
    return s ? device.pixels[s->texture] : none;
  }
  Log log;
  PixelKeepingDevice device;
  SpriteAtlas atlas{&device};
  std::shared_ptr<SpriteBaker> baker;
  ShapeBatch batch;
};

TEST(PicturesOnFirstDraw, PaintedInTheBackgroundTheyHaveThePixelsOfOnesPaintedWhenDrawn) {
  Baking now(SpriteBaker::Painting::WhenDrawn), later(SpriteBaker::Painting::InBackground);
  for (Baking* b : {&now, &later})
    for (const Picture& p : Pictures())
      SpriteBaker::BakeOnFirstDraw(b->baker, p.name, p.size, p.paint, p.round);
  // One frame shows every picture: each is drawn as it is asked for, its pixels come before the
  // frame is sent.
  for (Baking* b : {&now, &later})
    for (const Picture& p : Pictures())
      EXPECT_TRUE(b->atlas.Draw(p.name, b->batch, {0, 0, 64, 64}, {1, 1, 1, 1})) << p.name;
  EXPECT_EQ(now.atlas.pendingPictures(), 0);
  EXPECT_EQ(later.atlas.pendingPictures(), static_cast<int>(Pictures().size()));
  later.atlas.FinishPictures();
  EXPECT_EQ(later.atlas.pendingPictures(), 0);
  for (const Picture& p : Pictures()) {
    SCOPED_TRACE(p.name);
    const SpriteAtlas::Sprite* s = later.atlas.Find(p.name);
    ASSERT_NE(s, nullptr);
    ASSERT_NE(s->texture, kNoTexture);
    EXPECT_EQ(s->size.w, p.size.w);
    EXPECT_EQ(s->size.h, p.size.h);
    ASSERT_EQ(later.PixelsOf(p.name).size(), static_cast<std::size_t>(p.size.w) * p.size.h * 4);
    EXPECT_EQ(later.PixelsOf(p.name), now.PixelsOf(p.name));
    const std::vector<std::uint8_t>& px = later.PixelsOf(p.name);
    EXPECT_TRUE(std::any_of(px.begin(), px.end(), [](std::uint8_t v) { return v != 0; }))
        << "a clear picture";
  }
  // Both frames hold the same triangles on the same textures.
  ASSERT_EQ(later.batch.vertices().size(), now.batch.vertices().size());
  EXPECT_EQ(std::memcmp(later.batch.vertices().data(), now.batch.vertices().data(),
                        now.batch.vertices().size_bytes()),
            0);
  ASSERT_EQ(later.batch.commands().size(), now.batch.commands().size());
  for (std::size_t i = 0; i < now.batch.commands().size(); ++i)
    EXPECT_EQ(later.batch.commands()[i].texture, now.batch.commands()[i].texture);
  // A picture is a picture from then on: drawing it again paints nothing new.
  EXPECT_TRUE(later.atlas.Draw("fist", later.batch, {0, 0, 64, 64}, {1, 1, 1, 1}));
  EXPECT_EQ(later.atlas.pendingPictures(), 0);
}

TEST(PicturesOnFirstDraw, APainterThatFailsOnItsThreadReachesTheFrameAndLeavesNoClearPicture) {
  Baking b(SpriteBaker::Painting::InBackground);
  SpriteBaker::BakeOnFirstDraw(b.baker, "broken", {32, 32},
                               [](ShapeBatch&, const Rect&) { throw std::runtime_error("no ink"); });
  const Picture& fine = Pictures()[1];
  SpriteBaker::BakeOnFirstDraw(b.baker, fine.name, fine.size, fine.paint, fine.round);
  EXPECT_TRUE(b.atlas.Draw("broken", b.batch, {0, 0, 32, 32}, {1, 1, 1, 1}));
  EXPECT_TRUE(b.atlas.Draw(fine.name, b.batch, {0, 0, 32, 32}, {1, 1, 1, 1}));
  EXPECT_THROW(b.atlas.FinishPictures(), std::runtime_error);
  // The broken one is gone (not shown clear); the other one got its pixels all the same.
  EXPECT_FALSE(b.atlas.Has("broken"));
  EXPECT_EQ(b.atlas.pendingPictures(), 0);
  Baking now(SpriteBaker::Painting::WhenDrawn);
  SpriteBaker::BakeOnFirstDraw(now.baker, fine.name, fine.size, fine.paint, fine.round);
  EXPECT_TRUE(now.atlas.Draw(fine.name, now.batch, {0, 0, 32, 32}, {1, 1, 1, 1}));
  EXPECT_EQ(b.PixelsOf(fine.name), now.PixelsOf(fine.name));
}

TEST(PicturesOnFirstDraw, APictureReplacedBeforeItsPixelsCameKeepsTheNewOne) {
  Baking b(SpriteBaker::Painting::InBackground);
  const Picture& p = Pictures()[2];
  SpriteBaker::BakeOnFirstDraw(b.baker, p.name, p.size, p.paint, p.round);
  EXPECT_TRUE(b.atlas.Draw(p.name, b.batch, {0, 0, 32, 32}, {1, 1, 1, 1}));
  Image other;
  other.width = other.height = 8;
  other.rgba.assign(8 * 8 * 4, 77);
  ASSERT_TRUE(b.atlas.RegisterImage(p.name, other));
  b.atlas.FinishPictures();
  EXPECT_EQ(b.atlas.Find(p.name)->size.w, 8);
  EXPECT_EQ(b.PixelsOf(p.name), other.rgba);
}

}  // namespace
}  // namespace vorlix
