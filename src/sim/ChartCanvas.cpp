#include "sim/ChartCanvas.h"

#include "platform/core/Log.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/ShapeBatch.h"
#include "platform/render/TextCache.h"

namespace vorlix {

ChartCanvas::ChartCanvas(PixelSize size) : log_(std::make_unique<Log>("chart")) {
  device_ = MakeSdlSoftwareDevice(*log_, size);
  if (!device_) return;
  batch_ = std::make_unique<ShapeBatch>();
  text_ = std::make_unique<TextCache>(*device_, *log_);
  device_->Clear({1, 1, 1, 1});
}

ChartCanvas::~ChartCanvas() {
  // The labels' textures belong to the device: they go first.
  text_.reset();
  batch_.reset();
  device_.reset();
}

void ChartCanvas::Fill(const Rect& r, Color c) {
  batch_->FillRect(r, c);
}

void ChartCanvas::Line(Vector2 a, Vector2 b, float width, Color c) {
  batch_->Line(a, b, width, c);
}

int ChartCanvas::TextWidth(const std::string& text, int pixelSize) {
  return text_->Get(text, pixelSize).width;
}

void ChartCanvas::Text(float x, float y, const std::string& text, int pixelSize, Color c, bool alignRight,
                       bool vertical) {
  const TextTexture& t = text_->Get(text, pixelSize);
  if (t.texture == kNoTexture) return;
  const float w = static_cast<float>(t.width), h = static_cast<float>(t.height);
  const Vector2 uvs[4] = {{t.u0, t.v1}, {t.u1, t.v1}, {t.u1, t.v0}, {t.u0, t.v0}};
  Vector2 corners[4];
  if (!vertical) {
    const float left = alignRight ? x - w : x, top = y - h / 2;
    corners[0] = {left, top + h};
    corners[1] = {left + w, top + h};
    corners[2] = {left + w, top};
    corners[3] = {left, top};
  } else {
    // Slanted 60 degrees up to the right from (x, y), its middle line through that point. A label
    // turned a whole quarter would be an axis-aligned rectangle, which SDL's software renderer
    // copies unturned.
    const float cs = 0.5f, sn = 0.8660254f;
    const Vector2 along{cs, -sn}, up{-sn, -cs};
    const Vector2 start{x - up.x * h / 2, y - up.y * h / 2};
    corners[0] = start;
    corners[1] = {start.x + along.x * w, start.y + along.y * w};
    corners[2] = {corners[1].x + up.x * h, corners[1].y + up.y * h};
    corners[3] = {start.x + up.x * h, start.y + up.y * h};
  }
  batch_->TexturedQuad(t.texture, corners, uvs, c);
}

bool ChartCanvas::Save(const std::filesystem::path& file) {
  if (!device_) return false;
  batch_->Flush(*device_);
  return device_->SaveScreenshot(file);
}

}  // namespace vorlix
