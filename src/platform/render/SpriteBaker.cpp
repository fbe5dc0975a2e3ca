#include "platform/render/SpriteBaker.h"

#include <algorithm>
#include <cmath>
#include <future>

#include "platform/core/Log.h"
#include "platform/image/Image.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/SpriteAtlas.h"

namespace vorlix {
namespace {

/// Blending onto a transparent surface darkens the colour by its coverage: undo that, and cut
/// the picture to a circle (with a soft one-pixel edge) when asked.
void Finish(Image& img, bool round) {
  const float cx = static_cast<float>(img.width) * 0.5f, cy = static_cast<float>(img.height) * 0.5f;
  const float radius = std::min(cx, cy) - 0.5f;
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x) {
      std::uint8_t* p = img.rgba.data() + (static_cast<std::size_t>(y) * img.width + x) * 4;
      float a = p[3] / 255.f;
      if (round) {
        const float d = std::hypot(static_cast<float>(x) + 0.5f - cx, static_cast<float>(y) + 0.5f - cy);
        a *= std::clamp(radius - d + 0.5f, 0.f, 1.f);
      }
      if (p[3] > 0 && p[3] < 255)
        for (int c = 0; c < 3; ++c) p[c] = static_cast<std::uint8_t>(std::min(255.f, p[c] * 255.f / p[3]));
      p[3] = static_cast<std::uint8_t>(a * 255.f + 0.5f);
    }
}

}  // namespace

SpriteBaker::SpriteBaker(SpriteAtlas& atlas, Log& log, Painting painting)
    : atlas_(atlas), log_(log), painting_(painting) {}
SpriteBaker::~SpriteBaker() = default;

RenderDevice* SpriteBaker::Scratch(PixelSize size) {
  auto& slot = scratch_[{size.w, size.h}];
  if (!slot) slot = MakeSdlSoftwareDevice(log_, size);
  return slot.get();
}

bool SpriteBaker::Render(PixelSize size, const Painter& paint, bool round, Image& out) {
  return RenderOn(size.w > 0 && size.h > 0 ? Scratch(size) : nullptr, batch_, size, paint, round, out);
}

bool SpriteBaker::RenderOn(RenderDevice* device, ShapeBatch& batch, PixelSize size, const Painter& paint,
                           bool round, Image& out) {
  if (!device) return false;
  device->Clear({0, 0, 0, 0});
  batch.Clear();
  // Picture units are pixels with y up, so drawings made for the interface look the same here.
  Affine2 m;
  m.d = -1;
  m.ty = static_cast<float>(size.h);
  batch.SetTransform(m);
  paint(batch, Rect{0, 0, static_cast<float>(size.w), static_cast<float>(size.h)});
  batch.Flush(*device);
  if (!device->ReadPixels(out)) return false;
  Finish(out, round);
  return true;
}

void SpriteBaker::BakeOnFirstDraw(const std::shared_ptr<SpriteBaker>& baker, const std::string& name,
                                  PixelSize size, Painter paint, bool round) {
  struct Order {
    std::shared_ptr<SpriteBaker> baker;
    std::string name;
    PixelSize size;
    Painter paint;
    bool round;
  };
  auto order = std::make_shared<Order>(Order{baker, name, size, std::move(paint), round});
  baker->atlas_.Register(name, [order](const SpriteDraw& d) {
    // Baking replaces this very sprite (and so this function) with the picture: from here on only
    // what is held on the stack is used.
    const std::shared_ptr<Order> held = order;
    SpriteAtlas& atlas = held->baker->atlas_;
    if (held->baker->painting_ == Painting::InBackground && held->size.w > 0 && held->size.h > 0) {
      // The thread has its own surface and batch and reads only what the painter holds (content
      // that never changes); the atlas waits for it before the frame is sent.
      Log& log = held->baker->log_;
      auto pixels = std::async(std::launch::async, [&log, name = held->name, size = held->size,
                                                    paint = held->paint, round = held->round] {
        Image img;
        ShapeBatch batch;
        if (!RenderOn(MakeSdlSoftwareDevice(log, size).get(), batch, size, paint, round, img)) {
          log.Warn("render: the picture \"{}\" could not be drawn", name);
          img = {};
        }
        return img;
      });
      atlas.RegisterPending(held->name, held->size, std::move(pixels));
      atlas.Draw(held->name, d.batch, d.rect, d.tint, d.uvOffset);
      return;
    }
    if (!held->baker->Bake(held->name, held->size, held->paint, held->round)) {
      atlas.Remove(held->name);  // logged once by Bake; not tried again every frame
      return;
    }
    atlas.Draw(held->name, d.batch, d.rect, d.tint, d.uvOffset);
  });
}

bool SpriteBaker::Bake(const std::string& name, PixelSize size, const Painter& paint, bool round) {
  Image img;
  if (!Render(size, paint, round, img)) {
    log_.Warn("render: the picture \"{}\" could not be drawn", name);
    return false;
  }
  return atlas_.RegisterImage(name, img);
}

}  // namespace vorlix
