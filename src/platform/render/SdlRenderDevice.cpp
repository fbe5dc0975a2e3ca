// The SDL2 render devices: a game window with an accelerated renderer, and a software renderer on
// an in-memory surface for offscreen drawing.
#include <SDL.h>
#include <SDL_image.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <system_error>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/core/Log.h"
#include "platform/image/Image.h"
#include "platform/render/RenderDevice.h"

namespace vorlix {
namespace {

// DrawGeometry casts a Vertex array straight to SDL_Vertex instead of copying it, so size and
// field offsets must agree. A field added to or moved in Vertex stops the build here rather than
// garbling triangles.
static_assert(sizeof(Vertex) == sizeof(SDL_Vertex));
static_assert(offsetof(Vertex, x) == offsetof(SDL_Vertex, position));
static_assert(offsetof(Vertex, r) == offsetof(SDL_Vertex, color));
static_assert(offsetof(Vertex, u) == offsetof(SDL_Vertex, tex_coord));

// Alpha leaves the switch and shares the final return, so a value outside the enum also blends
// normally.
SDL_BlendMode ToSdl(BlendMode b) {
  switch (b) {
    case BlendMode::Additive:
      return SDL_BLENDMODE_ADD;
    case BlendMode::Opaque:
      return SDL_BLENDMODE_NONE;
    case BlendMode::Alpha:
      break;
  }
  return SDL_BLENDMODE_BLEND;
}

class SdlRenderDevice final : public RenderDevice {
 public:
  // Takes over the window, renderer and surface, which the destructor releases. A window device
  // passes a null surface, an offscreen one a null window. With `ownsVideo` the destructor also
  // quits the video subsystem.
  SdlRenderDevice(Log& log, SDL_Window* window, SDL_Renderer* renderer, SDL_Surface* surface, bool ownsVideo)
      : log_(log), window_(window), renderer_(renderer), surface_(surface), ownsVideo_(ownsVideo) {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_RendererInfo info{};
    // SDL's own software renderer samples the nearest texel: shapes stay triangles there.
    filters_ =
        SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) == 0 && !surface_;
    // A renderer on OpenGL starts rasterising a frame's first part when asked (see Flush).
    if (filters_ && window_ && std::string_view(info.name).rfind("opengl", 0) == 0)
      glFlush_ = reinterpret_cast<void (*)()>(SDL_GL_GetProcAddress("glFlush"));
  }
  // The order matters: textures belong to the renderer, and the renderer draws into the window or
  // surface, so each goes before what it depends on.
  ~SdlRenderDevice() override {
    for (auto& [id, tex] : textures_) SDL_DestroyTexture(tex);
    SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
    if (window_) SDL_DestroyWindow(window_);
    if (ownsVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }

  PixelSize OutputSize() const override {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return {w, h};
  }

  // Starts the frame's counters and clip afresh before filling, so a Clear in mid-frame also drops
  // the draw calls counted so far.
  void Clear(Color c) override {
    BeginFrame();
    SDL_SetRenderDrawColor(renderer_, ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a));
    SDL_RenderClear(renderer_);
  }

  // The frame count runs on for the device's whole life, while the other statistics describe one
  // frame; it is carried across the reset.
  void BeginFrame() override {
    const long long frames = stats_.frames;
    stats_ = {};
    stats_.frames = frames;
    SetClip(nullptr);
  }

  // Empty input and an unknown texture id draw nothing and are not counted. A draw SDL refuses is
  // still counted, but only the first failure is logged, so a broken renderer does not fill the
  // log on each frame.
  void DrawGeometry(const Vertex* vertices, int vertexCount, const int* indices, int indexCount,
                    TextureId texture, BlendMode blend, const PixelRect* clip) override {
    if (vertexCount <= 0 || indexCount <= 0) return;
    SDL_Texture* tex = nullptr;
    if (texture != kNoTexture) {
      auto it = textures_.find(texture);
      if (it == textures_.end()) return;
      tex = it->second;
      // SDL takes the blend mode from the texture when there is one and from the renderer
      // otherwise, hence the two branches.
      SDL_SetTextureBlendMode(tex, ToSdl(blend));
    } else {
      SDL_SetRenderDrawBlendMode(renderer_, ToSdl(blend));
    }
    SetClip(clip);
    if (SDL_RenderGeometry(renderer_, tex, reinterpret_cast<const SDL_Vertex*>(vertices), vertexCount,
                           indices, indexCount) != 0 &&
        !reportedGeometryError_) {
      reportedGeometryError_ = true;
      log_.Error("render: drawing triangles failed: {}", SDL_GetError());
    }
    ++stats_.drawCalls;
    stats_.vertices += vertexCount;
    stats_.indices += indexCount;
  }

  // Expects tightly packed rows of w * 4 bytes. Bad sizes, null pixels and a failed creation give
  // kNoTexture.
  TextureId CreateTexture(int w, int h, const std::uint8_t* rgba) override {
    if (w <= 0 || h <= 0 || !rgba) return kNoTexture;
    SDL_Texture* tex = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, w, h);
    if (!tex) {
      log_.Error("render: cannot make a {}x{} texture: {}", w, h, SDL_GetError());
      return kNoTexture;
    }
    SDL_UpdateTexture(tex, nullptr, rgba, w * 4);
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    // Ids count up and are not handed out again after DestroyTexture, so a stale id finds nothing
    // in the map instead of another picture.
    const TextureId id = nextId_++;
    textures_.emplace(id, tex);
    return id;
  }

  // `rgba` holds just the area's pixels, in rows of area.w * 4 bytes. The area must lie wholly
  // inside the texture: x 60 with w 8 reaches 68 and is refused on a texture 64 wide.
  bool UpdateTexture(TextureId texture, const PixelRect& area, const std::uint8_t* rgba) override {
    auto it = textures_.find(texture);
    if (it == textures_.end() || !rgba || area.w <= 0 || area.h <= 0) return false;
    int w = 0, h = 0;
    SDL_QueryTexture(it->second, nullptr, nullptr, &w, &h);
    if (area.x < 0 || area.y < 0 || area.x + area.w > w || area.y + area.h > h) return false;
    const SDL_Rect r{area.x, area.y, area.w, area.h};
    if (SDL_UpdateTexture(it->second, &r, rgba, area.w * 4) != 0) {
      log_.Error("render: cannot update a texture: {}", SDL_GetError());
      return false;
    }
    return true;
  }

  void DestroyTexture(TextureId texture) override {
    auto it = textures_.find(texture);
    if (it == textures_.end()) return;
    SDL_DestroyTexture(it->second);
    textures_.erase(it);
  }

  // SDL queues draw commands itself, so its queue goes to OpenGL first and glFlush then sends it
  // to the driver; the other way round this part of the frame would stay behind. Without glFlush
  // the call does nothing.
  void Flush() override {
    if (!glFlush_) return;
    SDL_RenderFlush(renderer_);
    glFlush_();
    ++stats_.flushes;
  }

  void Present() override {
    SDL_RenderPresent(renderer_);
    ++stats_.frames;
  }

  // Gives RGBA rows from top to bottom without padding. On failure `out` is emptied, so a caller
  // cannot mistake the zeroed buffer for a black frame.
  bool ReadPixels(Image& out) override {
    const PixelSize size = OutputSize();
    out.width = size.w;
    out.height = size.h;
    out.rgba.assign(static_cast<std::size_t>(size.w) * size.h * 4, 0);
    SetClip(nullptr);
    if (size.w <= 0 || size.h <= 0 ||
        SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, out.rgba.data(), size.w * 4) != 0) {
      log_.Error("render: cannot read the frame's pixels: {}", SDL_GetError());
      out = {};
      return false;
    }
    return true;
  }

  bool SaveScreenshot(const std::filesystem::path& path) override {
    Image frame;
    if (!ReadPixels(frame)) return false;
    // The surface borrows the pixels in `frame` rather than copying them, so `frame` must live
    // until the surface is freed.
    SDL_Surface* surf = SDL_CreateRGBSurfaceWithFormatFrom(frame.rgba.data(), frame.width, frame.height, 32,
                                                           frame.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surf) {
      log_.Error("render: screenshot surface failed: {}", SDL_GetError());
      return false;
    }
    // Written beside the target first, so a failed write never leaves half a picture behind.
    std::filesystem::path partial = path;
    // The suffix goes after the full name, so shot.png is first written as shot.png.part in the
    // same folder and then renamed.
    partial += ".part";
    const bool ok = IMG_SavePNG(surf, partial.string().c_str()) == 0;
    SDL_FreeSurface(surf);
    std::error_code ec;
    if (ok) std::filesystem::rename(partial, path, ec);
    if (!ok || ec) {
      // `ok` with an error code means the PNG was written but the rename failed. The message is
      // built before the remove below, which overwrites `ec`.
      log_.Error("render: cannot write the screenshot {}: {}", path.string(),
                 ok ? ec.message() : IMG_GetError());
      std::filesystem::remove(partial, ec);
      return false;
    }
    log_.Info("render: screenshot saved to {}", path.string());
    return true;
  }

  void SetFullscreen(bool on) override {
    if (!window_ || on == IsFullscreen()) return;
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
      log_.Warn("render: cannot switch full screen: {}", SDL_GetError());
  }

  // The desktop flag includes SDL's plain full-screen bit, so this test is true for both kinds of
  // full screen.
  bool IsFullscreen() const override {
    return window_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  }

  const RenderStats& Stats() const override { return stats_; }
  bool FiltersTextures() const override { return filters_; }
  bool RastersInBackground() const override { return glFlush_ != nullptr; }

 private:
  // Remembers the clip last given to SDL and skips calls that would change nothing, since draws in
  // a row often share one. Clip changes must go through here, or the remembered state goes stale.
  void SetClip(const PixelRect* clip) {
    if (!clip) {
      if (clipped_) SDL_RenderSetClipRect(renderer_, nullptr);
      clipped_ = false;
      return;
    }
    if (clipped_ && *clip == clip_) return;
    const SDL_Rect r{clip->x, clip->y, clip->w, clip->h};
    SDL_RenderSetClipRect(renderer_, &r);
    clip_ = *clip;
    clipped_ = true;
  }

  Log& log_;
  SDL_Window* window_;
  SDL_Renderer* renderer_;
  SDL_Surface* surface_;
  bool ownsVideo_;
  std::unordered_map<TextureId, SDL_Texture*> textures_;
  TextureId nextId_ = 1;
  RenderStats stats_;
  // Meaningful only while clipped_ is true.
  PixelRect clip_;
  bool clipped_ = false;
  bool reportedGeometryError_ = false;
  bool filters_ = false;
  // Null unless the window's renderer runs on OpenGL and the function was found; Flush and
  // RastersInBackground both go by it.
  void (*glFlush_)() = nullptr;
};

}  // namespace

/// What OpenSdlWindow made, and the lines it would have logged.
class OpenedWindow {
 public:
  // Releases whatever is still held, so a window opened halfway, or never turned into a device,
  // closes itself. MakeSdlWindowDevice empties the fields it hands over.
  ~OpenedWindow() {
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
    if (video) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
  void Note(Log::Level level, std::string line) { lines.emplace_back(level, std::move(line)); }

  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  bool video = false;  // the video subsystem was started here
  std::vector<std::pair<Log::Level, std::string>> lines;
};

void OpenedWindowCloser::operator()(OpenedWindow* window) const {
  delete window;
}

// Takes no log: messages are kept in `lines` until MakeSdlWindowDevice writes them. The handle is
// returned even on failure, and a null renderer is the sign that opening failed.
OpenedWindowHandle OpenSdlWindow(const WindowOptions& options) {
  OpenedWindowHandle o(new OpenedWindow());
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    o->Note(Log::Level::Error, fmt::format("render: no video: {}", SDL_GetError()));
    return o;
  }
  o->video = true;
  // SDL reads this hint when a texture is created, so it must be set before the first
  // CreateTexture.
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");  // text and sprites are scaled smoothly
  // Every picture is RGBA with a plain blend, which OpenGL's fixed pipeline draws exactly as SDL's
  // shaders do; without them the driver compiles and keeps none of SDL's dozen programs (about
  // 5 MiB on Mesa's software driver, and a quicker start). SDL_RENDER_OPENGL_SHADERS=1 turns them on.
  SDL_SetHint(SDL_HINT_RENDER_OPENGL_SHADERS, "0");
  Uint32 flags = SDL_WINDOW_SHOWN | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  o->window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               options.width, options.height, flags);
  if (!o->window) {
    o->Note(Log::Level::Error, fmt::format("render: cannot open a {}x{} window: {}", options.width,
                                           options.height, SDL_GetError()));
    return o;
  }
  Uint32 rflags = SDL_RENDERER_ACCELERATED | (options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
  o->renderer = SDL_CreateRenderer(o->window, -1, rflags);
  if (!o->renderer) {
    o->Note(Log::Level::Warn,
            fmt::format("render: no accelerated renderer ({}), drawing in software", SDL_GetError()));
    // The warning above is formatted before this second try, while SDL_GetError still tells why
    // the first failed.
    o->renderer = SDL_CreateRenderer(o->window, -1, SDL_RENDERER_SOFTWARE);
  }
  if (!o->renderer) {
    o->Note(Log::Level::Error, fmt::format("render: no renderer at all: {}", SDL_GetError()));
    return o;
  }
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(o->renderer, &info);
  o->Note(Log::Level::Info,
          fmt::format("render: window {}x{} on the {} renderer{}", options.width, options.height, info.name,
                      (info.flags & SDL_RENDERER_PRESENTVSYNC) ? " with vsync" : ""));
  return o;
}

// Writes the kept lines first, so they reach the log even when no device comes of it.
std::unique_ptr<RenderDevice> MakeSdlWindowDevice(Log& log, OpenedWindowHandle opened) {
  for (const auto& [level, line] : opened->lines) log.Write(level, line);
  if (!opened->renderer) return nullptr;  // closed as `opened` goes
  auto device = std::make_unique<SdlRenderDevice>(log, opened->window, opened->renderer, nullptr, true);
  // The device owns these now; left in place, they would be destroyed a second time when `opened`
  // goes. They are cleared only after make_unique has succeeded, so a throw there still leaves
  // them with one owner.
  opened->window = nullptr;
  opened->renderer = nullptr;
  opened->video = false;  // the device quits the video subsystem
  return device;
}

std::unique_ptr<RenderDevice> MakeSdlWindowDevice(Log& log, const WindowOptions& options) {
  return MakeSdlWindowDevice(log, OpenSdlWindow(options));
}

// Needs no window and starts no video subsystem, so the device is told not to quit one. It keeps
// the surface as the renderer's target and frees it after the renderer.
std::unique_ptr<RenderDevice> MakeSdlSoftwareDevice(Log& log, PixelSize size) {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, size.w, size.h, 32, SDL_PIXELFORMAT_RGBA32);
  if (!surface) {
    log.Error("render: cannot make a {}x{} surface: {}", size.w, size.h, SDL_GetError());
    return nullptr;
  }
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
  if (!renderer) {
    log.Error("render: no software renderer: {}", SDL_GetError());
    // No device owns the surface yet, so it is freed by hand.
    SDL_FreeSurface(surface);
    return nullptr;
  }
  return std::make_unique<SdlRenderDevice>(log, nullptr, renderer, surface, false);
}

}  // namespace vorlix
