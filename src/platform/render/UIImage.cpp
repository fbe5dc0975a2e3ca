/*
 * Draws an interface image as a sprite or a procedural shape, whole or cut down to its fill
 * amount. DrawUi works out the box and tinted colour, sets the batch transform, then tries
 * DrawSprite; when that returns false, it picks DrawShape or DrawFilledShape. Sprite and shape
 * paths share the same crop and start-angle helpers, so a fill covers the same part of the box
 * either way.
 */
#include "platform/render/UIImage.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/render/ShapeBatch.h"
#include "platform/render/SpriteAtlas.h"
#include "platform/render/UIRect.h"

namespace vorlix {
namespace {

// Keeps `amount` of the box along one axis, measured from the origin side. With x 0, width 200,
// amount 0.25 and origin 1, the width becomes 50 and x moves to 150, so the right edge stays put.
Rect LinearCrop(const Rect& r, FillMethod method, int origin, float amount) {
  Rect out = r;
  if (method == FillMethod::Horizontal) {
    out.w = r.w * amount;
    if (origin == 1) out.x = r.xMax() - out.w;
  } else if (method == FillMethod::Vertical) {
    out.h = r.h * amount;
    if (origin == 1) out.y = r.yMax() - out.h;
  }
  return out;
}

// Angles run counter-clockwise from the right, with y up. An origin outside the enum starts at the
// bottom.
float RadialStartDegrees(int origin) {
  switch (static_cast<FillOrigin360>(origin)) {
    case FillOrigin360::Right:
      return 0;
    case FillOrigin360::Top:
      return 90;
    case FillOrigin360::Left:
      return 180;
    case FillOrigin360::Bottom:
    default:
      return -90;
  }
}

// The pixel bounds of a local rectangle under the batch's transform.
PixelRect PixelBounds(const ShapeBatch& batch, const Rect& r) {
  // The batch must already hold this image's transform, which is why DrawUi sets it before
  // drawing. Edges are rounded rather than sizes, so two rectangles that share an edge also share
  // its pixel: 10.4 to 20.6 gives 10 to 21, a width of 11.
  const Affine2& m = batch.transform();
  const Rect b = TransformedBounds(m, r);
  const float x0 = b.x, y0 = b.y, x1 = b.xMax(), y1 = b.yMax();
  const int ix0 = static_cast<int>(std::floor(x0 + 0.5f)), iy0 = static_cast<int>(std::floor(y0 + 0.5f));
  const int ix1 = static_cast<int>(std::floor(x1 + 0.5f)), iy1 = static_cast<int>(std::floor(y1 + 0.5f));
  return {ix0, iy0, std::max(0, ix1 - ix0), std::max(0, iy1 - iy0)};
}

}  // namespace

UIRect* UIGraphic::rect() const {
  return gameObject().GetComponent<UIRect>();
}

void UIImage::SetFillAmount(float amount) {
  // NaN is turned into 0 first, since comparisons with NaN are false and a clamp could let it
  // through.
  fillAmount_ = Clamp01(std::isnan(amount) ? 0.f : amount);
}

void UIImage::DrawUi(UiDrawContext& ctx) {
  const UIRect* box = rect();
  // Without a UIRect the image falls back to a 100 by 100 box centred on its position.
  const Rect r = box ? box->LocalRect() : Rect{-50, -50, 100, 100};
  const Color c = Multiply(color, ctx.tint);
  // A clear image with an outline is a frame: only the outline is drawn.
  const bool frameOnly = c.a <= 0 && outlineWidth > 0 && outlineColor.a * ctx.tint.a > 0;
  if ((c.a <= 0 && !frameOnly) || r.w <= 0 || r.h <= 0) return;
  if (fillMethod != FillMethod::None && fillAmount_ <= 0) return;
  ctx.batch.SetTransform(ctx.LocalToPixels(transform()));
  // An empty or unknown sprite name, a null atlas, or a sprite with neither texture nor draw
  // function falls through to the shape. The alpha test keeps a frame-only image from drawing its
  // sprite.
  if (!sprite.empty() && c.a > 0 && DrawSprite(ctx, r, c)) return;
  if (fillMethod == FillMethod::None || fillAmount_ >= 1)
    DrawShape(ctx, r, c);
  else
    DrawFilledShape(ctx, r, c);
}

void UIImage::DrawShape(UiDrawContext& ctx, const Rect& r, Color c) {
  ShapeBatch& b = ctx.batch;
  const Color line = Multiply(outlineColor, ctx.tint);
  switch (shape) {
    case ImageShape::Rect:
    case ImageShape::RoundedRect:
    case ImageShape::Capsule: {
      const float radius = shape == ImageShape::Rect      ? 0.f
                           : shape == ImageShape::Capsule ? std::min(r.w, r.h) * 0.5f
                                                          : cornerRadius;
      // The fill is skipped at zero alpha so that a frame-only image still reaches the outline
      // below it.
      if (c.a > 0) b.FillRect(r, c, radius);
      if (outlineWidth > 0) b.StrokeRect(r, outlineWidth, line, radius);
      break;
    }
    case ImageShape::Circle: {
      const float radius = std::min(r.w, r.h) * 0.5f;
      if (c.a > 0) b.FillCircle(r.center(), radius, c);
      if (outlineWidth > 0) b.Ring(r.center(), radius, outlineWidth, line);
      break;
    }
    case ImageShape::Ring:
      // Half the thickness comes off the radius to keep the band inside the box: a 100 by 80 box
      // with thickness 6 passes 40 - 3 = 37.
      b.Ring(r.center(), std::min(r.w, r.h) * 0.5f - ringThickness * 0.5f, ringThickness, c);
      break;
  }
}

void UIImage::DrawFilledShape(UiDrawContext& ctx, const Rect& r, Color c) {
  ShapeBatch& b = ctx.batch;
  if (fillMethod == FillMethod::Radial360) {
    const float start = RadialStartDegrees(fillOrigin);
    // A negative sweep turns clockwise. A clockwise fill of 0.25 from the top starts at 90 degrees
    // and sweeps -90, ending at the right.
    const float sweep = (fillClockwise ? -360.f : 360.f) * fillAmount_;
    const float radius = std::min(r.w, r.h) * 0.5f;
    if (shape == ImageShape::Circle)
      b.FillPie(r.center(), radius, start, sweep, c);
    else if (shape == ImageShape::Ring)
      b.Arc(r.center(), radius - ringThickness * 0.5f, start, sweep, ringThickness, c);
    else
      b.FillRectRadial(r, fillAmount_, start, fillClockwise, c);
    return;
  }
  const Rect part = LinearCrop(r, fillMethod, fillOrigin, fillAmount_);
  if (shape == ImageShape::Rect || shape == ImageShape::RoundedRect || shape == ImageShape::Capsule) {
    // A bar keeps its rounded ends as it empties.
    const float radius = shape == ImageShape::Rect      ? 0.f
                         : shape == ImageShape::Capsule ? std::min(r.w, r.h) * 0.5f
                                                        : cornerRadius;
    // The radius comes from the full box, not from the cropped part, so the requested rounding
    // does not change with the fill amount.
    b.FillRect(part, c, radius);
    return;
  }
  // Circles and rings are drawn whole under a clip, so their curve stays that of the full shape
  // while the clip hides the unfilled part. The clip must be popped again before other graphics
  // draw.
  b.PushClip(PixelBounds(b, part));
  DrawShape(ctx, r, c);
  b.PopClip();
}

bool UIImage::DrawSprite(UiDrawContext& ctx, const Rect& r, Color c) {
  if (!ctx.atlas) return false;
  const SpriteAtlas::Sprite* s = ctx.atlas->Find(sprite);
  if (!s) return false;
  ShapeBatch& b = ctx.batch;
  const bool partial = fillMethod != FillMethod::None && fillAmount_ < 1;
  if (s->texture != kNoTexture) {
    if (!partial) {
      b.TexturedRectScrolled(s->texture, r, textureOffset_, c);
    } else if (fillMethod == FillMethod::Radial360) {
      // One buffer per thread lets its storage be reused between draws instead of allocated for
      // each radial sprite.
      static thread_local std::vector<Vector2> outline;
      ShapeBatch::RadialRectOutline(r, fillAmount_, RadialStartDegrees(fillOrigin), fillClockwise, outline);
      b.TexturedPolygon(s->texture, outline, r, c);
    } else {
      const Rect part = LinearCrop(r, fillMethod, fillOrigin, fillAmount_);
      const float u0 = (part.x - r.x) / r.w, u1 = (part.xMax() - r.x) / r.w;
      // Texture v runs downwards while canvas y runs up, hence the subtraction from 1. A vertical
      // fill of 0.25 from the bottom gives v0 = 1 and v1 = 0.75, which shows the lowest quarter of
      // the picture unsquashed.
      const float v0 = 1 - (part.y - r.y) / r.h, v1 = 1 - (part.yMax() - r.y) / r.h;
      const Vector2 corners[4] = {
          {part.x, part.y}, {part.xMax(), part.y}, {part.xMax(), part.yMax()}, {part.x, part.yMax()}};
      const Vector2 uvs[4] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
      b.TexturedQuad(s->texture, corners, uvs, c);
    }
    return true;
  }
  if (!s->draw) return false;
  if (partial && fillMethod != FillMethod::Radial360) {
    // A sprite drawn by a function has no texture coordinates to crop, so it draws at full size
    // under a clip.
    b.PushClip(PixelBounds(b, LinearCrop(r, fillMethod, fillOrigin, fillAmount_)));
    s->draw(SpriteDraw{b, r, c, textureOffset_});
    b.PopClip();
  } else {
    s->draw(SpriteDraw{b, r, c, textureOffset_});
  }
  return true;
}

}  // namespace vorlix
