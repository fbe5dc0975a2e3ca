#pragma once
// The drawing device: a window with an accelerated renderer, an offscreen software surface, or a
// headless twin that draws nothing and counts what it was given. Everything above it draws through
// ShapeBatch, which hands whole batches of triangles to DrawGeometry.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/RenderTypes.h"

namespace vorlix {

class Log;
struct Image;

class RenderDevice {
 public:
  virtual ~RenderDevice() = default;
  /// The drawable size in pixels (follows window resizes).
  virtual PixelSize OutputSize() const = 0;
  /// Starts a frame: fills the whole output with `color` and resets the frame counters.
  virtual void Clear(Color color) = 0;
  /// Starts a frame without filling it, for a frame whose drawing covers every pixel (filling the
  /// screen only to paint over it costs a software rasteriser a whole pass): resets the counters.
  virtual void BeginFrame() = 0;
  /// Draws `indexCount` indices of triangles over `vertices` (indices relative to `vertices`), with
  /// `texture` (kNoTexture for plain colour) and `blend`, limited to `clip` when it is not null.
  virtual void DrawGeometry(const Vertex* vertices, int vertexCount, const int* indices, int indexCount,
                            TextureId texture, BlendMode blend, const PixelRect* clip) = 0;
  /// Makes a texture of `w` x `h` pixels from RGBA bytes (rows top to bottom); kNoTexture on failure.
  virtual TextureId CreateTexture(int w, int h, const std::uint8_t* rgba) = 0;
  /// Frees a texture made here; unknown ids are ignored.
  virtual void DestroyTexture(TextureId texture) = 0;
  /// Replaces the pixels of `area` of `texture` with RGBA bytes (rows top to bottom, `area.w` wide);
  /// false for an unknown texture or an area outside it.
  virtual bool UpdateTexture(TextureId texture, const PixelRect& area, const std::uint8_t* rgba) = 0;
  /// Starts rasterising what was drawn so far while the caller prepares the rest of the frame (a
  /// software rasteriser then fills the backdrop while the fighters and controls are set up).
  virtual void Flush() {}
  /// Whether Flush lets the rasteriser work while the caller goes on.
  virtual bool RastersInBackground() const { return false; }
  /// Shows the frame drawn since Clear.
  virtual void Present() = 0;
  /// Copies what was drawn since Clear into `out` (RGBA). False when the device keeps no pixels.
  virtual bool ReadPixels(Image& out) = 0;
  /// Writes what was drawn since Clear as a PNG at `path` (call before Present). False with a log
  /// line on failure.
  virtual bool SaveScreenshot(const std::filesystem::path& path) = 0;
  /// Switches between a window and the whole screen; a device without a window ignores it.
  virtual void SetFullscreen(bool on) = 0;
  virtual bool IsFullscreen() const = 0;
  /// Counters of the current frame.
  virtual const RenderStats& Stats() const = 0;
  /// Whether textures are sampled smoothly when scaled (then shapes are drawn as stamped quads).
  virtual bool FiltersTextures() const { return false; }
};

/// A device without pixels for tests and simulations: it counts draw calls, vertices and textures.
class HeadlessRenderDevice : public RenderDevice {
 public:
  /// `filters`: behave like a window's device, so the game sends what it would send a screen.
  explicit HeadlessRenderDevice(PixelSize size = {1280, 720}, bool filters = false)
      : size_(size), filters_(filters) {}
  PixelSize OutputSize() const override { return size_; }
  void Clear(Color color) override;
  void BeginFrame() override;
  void DrawGeometry(const Vertex* vertices, int vertexCount, const int* indices, int indexCount,
                    TextureId texture, BlendMode blend, const PixelRect* clip) override;
  TextureId CreateTexture(int w, int h, const std::uint8_t* rgba) override;
  void DestroyTexture(TextureId texture) override;
  bool UpdateTexture(TextureId texture, const PixelRect& area, const std::uint8_t* rgba) override;
  void Flush() override { ++stats_.flushes; }
  void Present() override { ++stats_.frames; }
  bool ReadPixels(Image& out) override;
  bool SaveScreenshot(const std::filesystem::path& path) override;
  void SetFullscreen(bool on) override { fullscreen_ = on; }
  bool IsFullscreen() const override { return fullscreen_; }
  const RenderStats& Stats() const override { return stats_; }
  bool FiltersTextures() const override { return filters_; }

  /// Pretends the window was resized to `size`.
  void Resize(PixelSize size) { size_ = size; }
  /// Textures alive now.
  int LiveTextures() const { return static_cast<int>(textures_.size()); }
  /// The size of a live texture, {0,0} for unknown ids.
  PixelSize TextureSize(TextureId id) const;
  /// Whether the frame was started by Clear (false: by BeginFrame).
  bool Cleared() const { return cleared_; }
  /// Submissions of this frame that used each blend mode / a clip rectangle.
  int AdditiveCalls() const { return additiveCalls_; }
  int ClippedCalls() const { return clippedCalls_; }

 private:
  struct Tex {
    TextureId id;
    PixelSize size;
  };
  PixelSize size_;
  RenderStats stats_;
  std::vector<Tex> textures_;
  TextureId nextId_ = 1;
  int additiveCalls_ = 0;
  int clippedCalls_ = 0;
  bool fullscreen_ = false;
  bool filters_ = false;
  bool cleared_ = false;
};

/// How the game window opens.
struct WindowOptions {
  std::string title = "Vorlix";
  int width = 1280;
  int height = 720;
  bool resizable = true;
  bool fullscreen = false;
  bool vsync = true;
};

/// Opens a window with an accelerated, vsynced renderer (a software renderer when none is
/// available). Returns nullptr with the reason in the log when no window can be made.
std::unique_ptr<RenderDevice> MakeSdlWindowDevice(Log& log, const WindowOptions& options = {});

/// A window opened before there is a log to write to (it opens while the game that owns the log
/// is being built): it holds the window and its renderer, or why they could not be made, and
/// closes them if it is dropped without becoming a device.
class OpenedWindow;
struct OpenedWindowCloser {
  void operator()(OpenedWindow* window) const;
};
using OpenedWindowHandle = std::unique_ptr<OpenedWindow, OpenedWindowCloser>;
/// The first half of MakeSdlWindowDevice: opens the window and its renderer and writes nothing.
/// Call it on the thread that will draw and read input; never null.
OpenedWindowHandle OpenSdlWindow(const WindowOptions& options);
/// The second half: writes to `log` what the opening did (the renderer chosen, or why it failed)
/// and makes the device, or returns nullptr when no window could be made.
std::unique_ptr<RenderDevice> MakeSdlWindowDevice(Log& log, OpenedWindowHandle opened);

/// A software renderer drawing into a surface of `size` in memory: real pixels with no display
/// (tests, offscreen screenshots). Returns nullptr with the reason in the log on failure.
std::unique_ptr<RenderDevice> MakeSdlSoftwareDevice(Log& log, PixelSize size);

}  // namespace vorlix
