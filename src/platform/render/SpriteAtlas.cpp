/*
 * Keeps one entry per name, either a drawing function or a device texture, and Draw uses whichever
 * the entry holds. The registering methods remove the old entry first, which frees its texture. A
 * pending picture also joins a queue that FinishPictures empties, matching each result to its
 * entry by name and texture.
 */
#include "platform/render/SpriteAtlas.h"

#include <exception>
#include <vector>

#include "platform/image/Image.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/ShapeBatch.h"

namespace vorlix {

SpriteAtlas::~SpriteAtlas() {
  for (Pending& p : pending_) p.pixels.wait();  // their threads read nothing of the atlas
  if (!device_) return;
  for (auto& [name, s] : sprites_)
    if (s.texture != kNoTexture) device_->DestroyTexture(s.texture);
}

void SpriteAtlas::Register(std::string name, DrawFunction draw) {
  // Needed because emplace leaves an existing key as it is: without this the old sprite would
  // stay.
  Remove(name);
  Sprite s;
  s.draw = std::move(draw);
  sprites_.emplace(std::move(name), std::move(s));
}

bool SpriteAtlas::RegisterImage(std::string name, const Image& image) {
  // Checked before Remove, so an empty image leaves the sprite already under this name in place.
  if (image.Empty()) return false;
  Remove(name);
  Sprite s;
  s.size = {image.width, image.height};
  if (device_) s.texture = device_->CreateTexture(image.width, image.height, image.rgba.data());
  sprites_.emplace(std::move(name), std::move(s));
  return true;
}

void SpriteAtlas::RegisterPending(std::string name, PixelSize size, std::future<Image> pixels) {
  Remove(name);
  Sprite s;
  s.size = size;
  if (device_) {
    // Clear until the pixels come; they always come before the texture is first shown.
    const std::vector<std::uint8_t> clear(static_cast<std::size_t>(size.w) * size.h * 4, 0);
    s.texture = device_->CreateTexture(size.w, size.h, clear.data());
  }
  // Copies the name, so this must come before the next line moves it away.
  pending_.push_back({name, s.texture, std::move(pixels)});
  sprites_.emplace(std::move(name), std::move(s));
}

void SpriteAtlas::FinishPictures() {
  std::vector<Pending> pending;
  // Emptied up front, so pendingPictures() is 0 afterwards even when this throws; each future can
  // be read only once.
  pending.swap(pending_);
  std::exception_ptr failure;  // a painter that threw: the first one reaches the caller
  for (Pending& p : pending) {
    Image image;
    try {
      image = p.pixels.get();
    } catch (...) {
      // The image stays empty, so the size check below removes this sprite while the loop goes on
      // to the others.
      if (!failure) failure = std::current_exception();
    }
    const Sprite* s = Find(p.name);
    if (!s || s->texture != p.texture) continue;  // replaced or removed meanwhile
    // The texture was made at the registered size: a 32x32 result for a 64x64 entry is dropped,
    // not uploaded.
    if (image.Empty() || image.width != s->size.w || image.height != s->size.h) {
      Remove(p.name);  // never shown clear
      continue;
    }
    if (device_ && s->texture != kNoTexture)
      device_->UpdateTexture(s->texture, {0, 0, image.width, image.height}, image.rgba.data());
  }
  if (failure) std::rethrow_exception(failure);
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
    // Without a texture nothing is drawn, yet the result is true because the name is known.
    batch.TexturedRectScrolled(s->texture, rect, uvOffset, tint);
  }
  return true;
}

}  // namespace vorlix
