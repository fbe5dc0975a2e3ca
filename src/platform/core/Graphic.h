#pragma once
// What animation clips and tweens may drive on a drawn thing, whatever draws it (a sprite, an
// interface image, a text label, a skeleton). Drawing components implement these.
#include "platform/core/Math.h"

namespace vorlix {

/// Something with a colour and an alpha.
class Tintable {
 public:
  virtual ~Tintable() = default;
  virtual Color GetColor() const = 0;
  virtual void SetColor(Color c) = 0;
};

/// Something whose texture scrolls (the slot machine's reels).
class TextureScroller {
 public:
  virtual ~TextureScroller() = default;
  virtual Vector2 GetTextureOffset() const = 0;
  virtual void SetTextureOffset(Vector2 offset) = 0;
};

}  // namespace vorlix
