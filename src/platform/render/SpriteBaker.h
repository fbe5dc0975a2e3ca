#pragma once
// Procedural pictures drawn once into textures: a software surface rasterises the drawing, and
// the picture becomes a sprite of the atlas (avatars, flags and icons of the interface). Drawing
// a texture is one quad per frame, where drawing the shapes would be hundreds of triangles.
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/render/RenderTypes.h"
#include "platform/render/ShapeBatch.h"

namespace vorlix {

class Log;
class RenderDevice;
class SpriteAtlas;
struct Image;

class SpriteBaker {
 public:
  /// Draws into `r` (pixels of the picture, origin bottom-left, y up).
  using Painter = std::function<void(ShapeBatch&, const Rect& r)>;

  /// When a picture drawn on first use is rasterised: there and then, or on a thread of its own
  /// while the frame goes on (its pixels reach its texture before the frame is shown, see
  /// SpriteAtlas::FinishPictures); the pixels are the same.
  enum class Painting { WhenDrawn, InBackground };

  SpriteBaker(SpriteAtlas& atlas, Log& log, Painting painting = Painting::WhenDrawn);
  ~SpriteBaker();
  SpriteBaker(const SpriteBaker&) = delete;
  SpriteBaker& operator=(const SpriteBaker&) = delete;

  /// Rasterises `paint` into a picture of `size` and registers it in the atlas as `name`; with
  /// `round`, everything outside the inscribed circle is transparent. False (with a log line)
  /// when no drawing surface can be made; the name is then left as it was.
  bool Bake(const std::string& name, PixelSize size, const Painter& paint, bool round = false);
  /// Registers `name` in the atlas now and rasterises it (as Bake does) the first time it is drawn,
  /// so a start waits for no picture its first screens do not show. `baker` must be the baker
  /// this is called on: each picture keeps it alive until drawn.
  static void BakeOnFirstDraw(const std::shared_ptr<SpriteBaker>& baker, const std::string& name,
                              PixelSize size, Painter paint, bool round = false);
  /// Rasterises `paint` into `out` without registering it.
  bool Render(PixelSize size, const Painter& paint, bool round, Image& out);

 private:
  RenderDevice* Scratch(PixelSize size);
  /// Rasterises `paint` with `batch` on `device` (a software surface of `size`) into `out`.
  static bool RenderOn(RenderDevice* device, ShapeBatch& batch, PixelSize size, const Painter& paint,
                       bool round, Image& out);
  SpriteAtlas& atlas_;
  Log& log_;
  Painting painting_;
  ShapeBatch batch_;
  std::map<std::pair<int, int>, std::unique_ptr<RenderDevice>> scratch_;
};

}  // namespace vorlix
