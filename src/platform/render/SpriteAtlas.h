#pragma once
// Sprites by name: a procedural drawing function (icons, avatars, flags drawn from data) or a
// picture held as a texture (a downloaded avatar). Interface images and scene sprites ask it by name.
#include <functional>
#include <future>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/image/Image.h"
#include "platform/render/RenderTypes.h"

namespace vorlix {

class RenderDevice;
class ShapeBatch;

/// What a procedural sprite is asked to draw: fill `rect` (in the batch's current coordinates)
/// tinted by `tint`; `uvOffset` shifts a scrolling picture by that many of its own sizes.
struct SpriteDraw {
  ShapeBatch& batch;
  Rect rect;
  Color tint;
  Vector2 uvOffset;
};

class SpriteAtlas {
 public:
  using DrawFunction = std::function<void(const SpriteDraw&)>;
  struct Sprite {
    DrawFunction draw;               ///< set for procedural sprites
    TextureId texture = kNoTexture;  ///< set for pictures
    PixelSize size;                  ///< a picture's pixels
  };

  /// An atlas making picture textures on `device` (none: pictures are kept by size only).
  explicit SpriteAtlas(RenderDevice* device = nullptr) : device_(device) {}
  ~SpriteAtlas();
  SpriteAtlas(const SpriteAtlas&) = delete;
  SpriteAtlas& operator=(const SpriteAtlas&) = delete;

  /// Registers (or replaces) the procedural sprite `name`.
  void Register(std::string name, DrawFunction draw);
  /// Registers (or replaces) `name` as a texture made from `image`; false for an empty image.
  bool RegisterImage(std::string name, const Image& image);
  /// Registers (or replaces) `name` as a picture of `size` whose pixels `pixels` is still making on
  /// another thread: it is drawn like any picture from now on, and its texture receives the pixels
  /// at FinishPictures, before anything drawn with it reaches the screen. A picture that comes out
  /// empty (it could not be drawn) is removed then.
  void RegisterPending(std::string name, PixelSize size, std::future<Image> pixels);
  /// Waits for the pictures still being made and puts their pixels in their textures; the renderer
  /// calls it before a frame's drawing is sent to the device.
  void FinishPictures();
  /// Pictures registered as pending whose pixels are not in their textures yet.
  int pendingPictures() const { return static_cast<int>(pending_.size()); }
  /// Forgets `name` and frees its texture.
  void Remove(std::string_view name);
  /// The sprite `name`, or null.
  const Sprite* Find(std::string_view name) const;
  bool Has(std::string_view name) const { return Find(name) != nullptr; }
  /// Draws `name` over `rect`; false (nothing drawn) for an unknown name.
  bool Draw(std::string_view name, ShapeBatch& batch, const Rect& rect, Color tint,
            Vector2 uvOffset = {}) const;
  int size() const { return static_cast<int>(sprites_.size()); }

 private:
  struct Pending {
    std::string name;
    TextureId texture;  // the texture made for it (the name may have been replaced since)
    std::future<Image> pixels;
  };
  RenderDevice* device_;
  std::map<std::string, Sprite, std::less<>> sprites_;
  std::vector<Pending> pending_;  ///< last: its pictures are waited for before the rest goes
};

}  // namespace vorlix
