/*
 * Keeps sprites by name and owns the textures behind the picture ones: each is created on
 * registration and destroyed on removal, replacement or destruction of the atlas, so the device
 * has to outlive it. Both ways of registering call Remove first, because emplace would leave an
 * existing entry untouched and the old texture must be freed.
 */
#include "platform/render/SpriteAtlas.h"

#include "platform/image/Image.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/ShapeBatch.h"

namespace vorlix {

SpriteAtlas::~SpriteAtlas() {
  if (!device_) return;
  for (auto& [name, s] : sprites_)
    if (s.texture != kNoTexture) device_->DestroyTexture(s.texture);
}

void SpriteAtlas::Register(std::string name, DrawFunction draw) {
  Remove(name);
  Sprite s;
  s.draw = std::move(draw);
  sprites_.emplace(std::move(name), std::move(s));
}

bool SpriteAtlas::RegisterImage(std::string name, const Image& image) {
  // Tested before Remove, so an empty image leaves an earlier sprite of that name in place.
  if (image.Empty()) return false;
  Remove(name);
  Sprite s;
  s.size = {image.width, image.height};
  if (device_) s.texture = device_->CreateTexture(image.width, image.height, image.rgba.data());
  sprites_.emplace(std::move(name), std::move(s));
  return true;
}

void SpriteAtlas::Remove(std::string_view name) {
  auto it = sprites_.find(name);
  if (it == sprites_.end()) return;
  if (device_ && it->second.texture != kNoTexture) device_->DestroyTexture(it->second.texture);
  sprites_.erase(it);
}

const SpriteAtlas::Sprite* SpriteAtlas::Find(std::string_view name) const {
  auto it = sprites_.find(name);
  return it == sprites_.end() ? nullptr : &it->second;
}

bool SpriteAtlas::Draw(std::string_view name, ShapeBatch& batch, const Rect& rect, Color tint,
                       Vector2 uvOffset) const {
  const Sprite* s = Find(name);
  if (!s) return false;
  if (s->draw) {
    s->draw(SpriteDraw{batch, rect, tint, uvOffset});
  } else if (s->texture != kNoTexture) {
    batch.TexturedRectScrolled(s->texture, rect, uvOffset, tint);
  }
  // True means the name is known: a picture registered without a device has no texture and paints
  // nothing.
  return true;
}

}  // namespace vorlix
