/*
 * Stands in for a real device by counting draw calls and remembering texture ids and sizes,
 * without keeping any pixels. A frame starts with BeginFrame or Clear, which reset the counters
 * that DrawGeometry then raises. Reading pixels or saving a screenshot reports failure.
 */
#include <algorithm>

#include "platform/image/Image.h"
#include "platform/render/RenderDevice.h"

namespace vorlix {

PixelRect PixelRect::Intersect(const PixelRect& p, const PixelRect& q) {
  const int x0 = std::max(p.x, q.x), y0 = std::max(p.y, q.y);
  const int x1 = std::min(p.x + p.w, q.x + q.w), y1 = std::min(p.y + p.h, q.y + q.h);
  // Rectangles that merely touch count as empty. {0,0,10,10} and {6,4,10,10} overlap in {6,4,4,6}.
  if (x1 <= x0 || y1 <= y0) return {x0, y0, 0, 0};
  return {x0, y0, x1 - x0, y1 - y0};
}

void HeadlessRenderDevice::Clear(Color) {
  // Must come first, since BeginFrame sets cleared_ back to false.
  BeginFrame();
  cleared_ = true;
}

void HeadlessRenderDevice::BeginFrame() {
  cleared_ = false;
  // The frame count is carried over the reset; the other statistics are per frame.
  const long long frames = stats_.frames;
  stats_ = {};
  stats_.frames = frames;
  additiveCalls_ = 0;
  clippedCalls_ = 0;
}

void HeadlessRenderDevice::DrawGeometry(const Vertex*, int vertexCount, const int*, int indexCount, TextureId,
                                        BlendMode blend, const PixelRect* clip) {
  ++stats_.drawCalls;
  stats_.vertices += vertexCount;
  stats_.indices += indexCount;
  if (blend == BlendMode::Additive) ++additiveCalls_;
  if (clip) ++clippedCalls_;
}

TextureId HeadlessRenderDevice::CreateTexture(int w, int h, const std::uint8_t*) {
  if (w <= 0 || h <= 0) return kNoTexture;
  textures_.push_back({nextId_, {w, h}});
  // Ids only count up and are not reused, so the id of a destroyed texture cannot come to mean a
  // newer one.
  return nextId_++;
}

// Nothing is stored; the result tells whether the area is non-empty and lies wholly inside the
// texture.
bool HeadlessRenderDevice::UpdateTexture(TextureId texture, const PixelRect& area, const std::uint8_t* rgba) {
  const PixelSize size = TextureSize(texture);
  return rgba && area.x >= 0 && area.y >= 0 && area.w > 0 && area.h > 0 && area.x + area.w <= size.w &&
         area.y + area.h <= size.h;
}

void HeadlessRenderDevice::DestroyTexture(TextureId texture) {
  std::erase_if(textures_, [&](const Tex& t) { return t.id == texture; });
}

PixelSize HeadlessRenderDevice::TextureSize(TextureId id) const {
  for (const Tex& t : textures_)
    if (t.id == id) return t.size;
  return {};
}

bool HeadlessRenderDevice::ReadPixels(Image& out) {
  out = {};
  return false;
}

bool HeadlessRenderDevice::SaveScreenshot(const std::filesystem::path&) {
  return false;
}

}  // namespace vorlix
