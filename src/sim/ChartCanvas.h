#pragma once
// An offscreen picture drawn with the game's own renderer (the software device, the shape batch
// and the text cache), saved as a PNG: the simulators' charts.
#include <filesystem>
#include <memory>
#include <string>

#include "platform/core/Math.h"
#include "platform/render/RenderTypes.h"

namespace vorlix {

class Log;
class RenderDevice;
class ShapeBatch;
class TextCache;

class ChartCanvas {
 public:
  /// A white picture of `size` pixels; y grows downwards.
  explicit ChartCanvas(PixelSize size);
  ~ChartCanvas();
  /// Whether the offscreen device could be made.
  bool ready() const { return device_ != nullptr; }
  void Fill(const Rect& r, Color c);
  void Line(Vector2 a, Vector2 b, float width, Color c);
  /// A label with its left end at `x` (right end when `alignRight`), centred on `y`; `vertical`
  /// slants it 60 degrees upwards, starting at (x, y).
  void Text(float x, float y, const std::string& text, int pixelSize, Color c, bool alignRight = false,
            bool vertical = false);
  /// The label's width in pixels.
  int TextWidth(const std::string& text, int pixelSize);
  /// Draws everything queued and writes the picture; false when it could not be written.
  bool Save(const std::filesystem::path& file);

 private:
  std::unique_ptr<Log> log_;
  std::unique_ptr<RenderDevice> device_;
  std::unique_ptr<ShapeBatch> batch_;
  std::unique_ptr<TextCache> text_;
};

}  // namespace vorlix
