#pragma once
// Sprites by name: a procedural drawing function (icons, avatars, flags drawn from data) or a
// picture held as a texture (a downloaded avatar). Interface images and scene sprites ask it by name.
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "platform/render/RenderTypes.h"

namespace vorlix {

class RenderDevice;
class ShapeBatch;
struct Image;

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
  RenderDevice* device_;
  std::map<std::string, Sprite, std::less<>> sprites_;
};

}  // namespace vorlix
