/*
 * Turns a string into a cached texture and draws it as one quad inside the label's box. Drawing
 * picks a pixel size from the canvas scale, refits text that is too wide, aligns the result in
 * local units and finally snaps it to the pixel grid. Measuring uses the same size rounding as
 * drawing but leaves out the refit.
 */
#include "platform/render/UIText.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/render/ShapeBatch.h"
#include "platform/render/TextCache.h"
#include "platform/render/UIRect.h"

namespace vorlix {
namespace {

// Text of size 32 at 1.5 pixels per unit is made at 48 pixels; the floor of 1 covers tiny scales.
int PixelSizeFor(float fontSize, float ppu) {
  return std::max(1, static_cast<int>(std::lround(fontSize * ppu)));
}

}  // namespace

Vector2 UIText::PreferredSize(TextCache& cache, float pixelsPerUnit) const {
  const int outlinePx =
      outline ? std::max(1, static_cast<int>(std::lround(outlineWidth * pixelsPerUnit))) : 0;
  const TextTexture& t = cache.Get(text, PixelSizeFor(fontSize, pixelsPerUnit), outlinePx, alignment);
  return {static_cast<float>(t.width) / pixelsPerUnit, static_cast<float>(t.height) / pixelsPerUnit};
}

void UIText::DrawUi(UiDrawContext& ctx) {
  if (!ctx.text || text.empty()) return;
  const Color c = Multiply(color, ctx.tint);
  if (c.a <= 0) return;
  const float ppu = ctx.pixelsPerUnit;
  const int outlinePx = outline ? std::max(1, static_cast<int>(std::lround(outlineWidth * ppu))) : 0;
  const UIRect* box = rect();
  const Rect r = box ? box->LocalRect() : Rect{};
  const TextTexture* found = &ctx.text->Get(text, PixelSizeFor(fontSize, ppu), outlinePx, alignment);
  // A text wider than its box is drawn smaller, so a longer word in one language stays inside.
  if (shrinkToFit && found->texture != kNoTexture && r.w > 0 &&
      static_cast<float>(found->width) > r.w * ppu) {
    // Size 32 in a box of 300 pixels with a texture 400 pixels wide becomes 24. The floor of 6
    // units means very long text can still overflow.
    const float fitted = std::max(6.f, fontSize * r.w * ppu / static_cast<float>(found->width));
    found = &ctx.text->Get(text, PixelSizeFor(fitted, ppu), outlinePx, alignment);
  }
  const TextTexture& t = *found;
  if (t.texture == kNoTexture) return;
  const float w = static_cast<float>(t.width) / ppu, h = static_cast<float>(t.height) / ppu;
  float x = alignment == HAlign::Left    ? r.x
            : alignment == HAlign::Right ? r.xMax() - w
                                         : r.center().x - w * 0.5f;
  float y = verticalAlignment == VAlign::Bottom ? r.y
            : verticalAlignment == VAlign::Top  ? r.yMax() - h
                                                : r.center().y - h * 0.5f;
  const Affine2 m = ctx.LocalToPixels(transform());
  // Unturned text lands on whole pixels so the glyphs stay sharp.
  if (std::fabs(m.b) < 1e-6f && std::fabs(m.c) < 1e-6f && std::fabs(m.a) > 1e-6f && std::fabs(m.d) > 1e-6f) {
    const Vector3 p = m.Apply(Vector3{x, y + h, 0});
    // The pixel error is divided by the scale to return to local units: at scale 2, a corner at
    // pixel 10.4 moves by -0.2. The zero checks above protect this division.
    x += (std::round(p.x) - p.x) / m.a;
    y += (std::round(p.y) - p.y) / m.d;
  }
  ctx.batch.SetTransform(m);
  const Vector2 corners[4] = {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
  // Corners start at the bottom left, so `v1` goes with the bottom edge and `v0` with the top.
  const Vector2 uvs[4] = {{t.u0, t.v1}, {t.u1, t.v1}, {t.u1, t.v0}, {t.u0, t.v0}};
  ctx.batch.TexturedQuad(t.texture, corners, uvs, c);
}

}  // namespace vorlix
