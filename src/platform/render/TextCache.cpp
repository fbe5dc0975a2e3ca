/*
 * Turns strings into textures of white glyphs and hands the same texture out again while a label
 * keeps being asked for. Get looks a label up by text, size, outline and alignment; on a miss
 * Render rasterises it with the one font that FontFor resizes, and Place puts the pixels in the
 * shared texture or in one of their own. EndFrame advances the clock that ages labels and carries
 * out the repack that Place can only request. Changing or leaving the shared texture drops every
 * label first, since stored coordinates refer to the old area.
 */
#include "platform/render/TextCache.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <vector>

#include "platform/core/Log.h"
#include "platform/render/RenderDevice.h"

namespace vorlix {
namespace {

constexpr long long kKeepFrames = 300;  // six seconds at 50 frames a second
constexpr const char* kDebianFont = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

// Looks at the file name alone, in lower case, so "WQY-MicroHei.ttc" matches in whatever directory
// it lies.
bool IsMicroHei(const std::filesystem::path& p) {
  std::string name = p.filename().string();
  std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
  return name.find("wqy-microhei") != std::string::npos;
}

std::filesystem::path AskFontconfig() {
  // A fixed command: nothing from outside reaches it.
  FILE* pipe = popen("fc-match -f '%{file}' 'WenQuanYi Micro Hei' 2>/dev/null", "r");
  if (!pipe) return {};
  std::array<char, 1024> buf{};
  std::string out;
  while (std::fgets(buf.data(), static_cast<int>(buf.size()), pipe)) out += buf.data();
  pclose(pipe);
  // The format given to fc-match has no newline, so the output is the bare path and needs no
  // trimming.
  return out;
}

std::filesystem::path LocateFont() {
  std::error_code ec;
  // Debian's package puts the font here; asking fontconfig costs a process, so only elsewhere.
  if (std::filesystem::is_regular_file(kDebianFont, ec)) return kDebianFont;
  const std::filesystem::path fc = AskFontconfig();
  // fontconfig always answers with some font; only the Micro Hei file is the one we want.
  if (!fc.empty() && IsMicroHei(fc) && std::filesystem::is_regular_file(fc, ec)) return fc;
  return {};
}

/// Maps `file` read-only into memory; returns nullptr when it cannot.
const void* MapFile(const std::filesystem::path& file, std::size_t& length) {
  const int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return nullptr;
  struct stat st {};
  void* at = MAP_FAILED;
  // An empty file cannot be mapped, so it takes the failure path with `at` still MAP_FAILED.
  if (fstat(fd, &st) == 0 && st.st_size > 0) {
    length = static_cast<std::size_t>(st.st_size);
    at = mmap(nullptr, length, PROT_READ, MAP_PRIVATE, fd, 0);
  }
  // A mapping outlives its descriptor, so the file need not stay open.
  close(fd);
  return at == MAP_FAILED ? nullptr : at;
}

}  // namespace

std::filesystem::path TextCache::FindUiFont() {
  // The machine's fonts do not change while the game runs: ask once.
  static const std::filesystem::path found = LocateFont();
  return found;
}

void TextCache::PrepareAhead() {
  if (FindUiFont().empty()) return;
  // Its first start loads the library and those it uses; a later one costs next to nothing.
  if (TTF_Init() == 0) TTF_Quit();
}

TextCache::TextCache(RenderDevice& device, Log& log, std::filesystem::path fontFile)
    : device_(device), log_(log), fontFile_(std::move(fontFile)) {
  if (fontFile_.empty()) {
    log_.Error(
        "text: the font WenQuanYi Micro Hei is not installed (Debian package fonts-wqy-microhei); "
        "labels will show no text");
    return;
  }
  if (TTF_Init() != 0) {
    log_.Error("text: SDL_ttf failed to start: {}; labels will show no text", TTF_GetError());
    return;
  }
  // Set before the font is tried and cleared again beside TTF_Quit on failure, so it is true
  // exactly while a TTF_Quit is owed.
  available_ = true;
  // A null mapping is no failure here: FontFor then opens the font by its path.
  fontBytes_ = MapFile(fontFile_, fontLength_);
  if (!FontFor(24)) {
    log_.Error("text: cannot open the font {}; labels will show no text", fontFile_.string());
    available_ = false;
    TTF_Quit();
  }
}

TextCache::~TextCache() {
  for (auto& [key, e] : entries_)
    if (e.tex.texture != kNoTexture && !e.tex.shared) device_.DestroyTexture(e.tex.texture);
  // The order matters: the font reads from the mapping and needs the library, so it is closed
  // first and the mapping goes last.
  if (font_) TTF_CloseFont(static_cast<TTF_Font*>(font_));
  if (available_) TTF_Quit();
  if (fontBytes_) munmap(const_cast<void*>(fontBytes_), fontLength_);
}

void* TextCache::FontFor(int pixelSize) {
  if (font_) {
    if (pixelSize != fontSize_) {
      if (TTF_SetFontSize(static_cast<TTF_Font*>(font_), pixelSize) != 0) {
        log_.Error("text: cannot size {} to {} px: {}", fontFile_.string(), pixelSize, TTF_GetError());
        return nullptr;
      }
      fontSize_ = pixelSize;
    }
    return font_;
  }
  // The 1 makes SDL_ttf close the SDL_RWops with the font; the mapped bytes stay ours to unmap.
  // The final 0 picks the first face of the file.
  TTF_Font* font = fontBytes_
                       ? TTF_OpenFontIndexRW(SDL_RWFromConstMem(fontBytes_, static_cast<int>(fontLength_)), 1,
                                             pixelSize, 0)
                       : TTF_OpenFontIndex(fontFile_.string().c_str(), pixelSize, 0);
  if (!font) {
    log_.Error("text: cannot open {} at {} px: {}", fontFile_.string(), pixelSize, TTF_GetError());
    return nullptr;
  }
  TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
  font_ = font;
  fontSize_ = pixelSize;
  return font;
}

const TextTexture& TextCache::Get(std::string_view text, int pixelSize, int outline, HAlign align) {
  if (!available_ || text.empty()) return empty_;
  // Clamped before the key is built, so sizes 400 and 500 share one entry.
  pixelSize = std::clamp(pixelSize, 1, 400);
  outline = std::clamp(outline, 0, 16);
  // Alignment only changes a picture with several lines.
  if (text.find('\n') == std::string_view::npos) align = HAlign::Left;
  // The lookup borrows the caller's text; a string is copied only when a new entry is made.
  const KeyView view{text, pixelSize, outline, static_cast<int>(align)};
  auto it = entries_.find(view);
  if (it == entries_.end()) {
    Entry e;
    // A failed render is stored as well, so a label that cannot be drawn is not tried and logged
    // again on every call.
    e.tex = Render(text, pixelSize, outline, align);
    it = entries_.emplace(Key{std::string(text), pixelSize, outline, static_cast<int>(align)}, e).first;
  }
  it->second.lastUsed = frame_;
  // Map nodes do not move, so the reference survives later insertions, but not the removal of its
  // entry by EndFrame or DropAll.
  return it->second.tex;
}

TextTexture TextCache::Render(std::string_view text, int pixelSize, int outline, HAlign align) {
  auto* font = static_cast<TTF_Font*>(FontFor(pixelSize));
  if (!font) return {};
  // SDL_ttf needs a terminating null, which a string_view does not promise.
  const std::string str(text);
  TTF_SetFontWrappedAlign(font, align == HAlign::Center  ? TTF_WRAPPED_ALIGN_CENTER
                                : align == HAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                         : TTF_WRAPPED_ALIGN_LEFT);
  TTF_SetFontOutline(font, 0);
  SDL_Surface* fill = TTF_RenderUTF8_Blended_Wrapped(font, str.c_str(), SDL_Color{255, 255, 255, 255}, 0);
  if (!fill) {
    log_.Warn("text: cannot render a label of {} bytes: {}", text.size(), TTF_GetError());
    return {};
  }
  SDL_Surface* picture = fill;
  // The outline is a larger black rendering laid beneath the white one. Its glyphs grow by
  // `outline` pixels on each side, hence the offset of the fill. If it fails, the label goes out
  // plain.
  if (outline > 0) {
    TTF_SetFontOutline(font, outline);
    SDL_Surface* back = TTF_RenderUTF8_Blended_Wrapped(font, str.c_str(), SDL_Color{0, 0, 0, 255}, 0);
    TTF_SetFontOutline(font, 0);
    if (back) {
      SDL_Rect at{outline, outline, fill->w, fill->h};
      SDL_SetSurfaceBlendMode(fill, SDL_BLENDMODE_BLEND);
      SDL_BlitSurface(fill, nullptr, back, &at);
      SDL_FreeSurface(fill);
      picture = back;
    }
  }
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(picture, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(picture);
  if (!rgba) {
    log_.Warn("text: cannot convert a label: {}", SDL_GetError());
    return {};
  }
  // Rows are copied one by one because a surface's pitch may be wider than its pixels.
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(rgba->w) * rgba->h * 4);
  SDL_LockSurface(rgba);
  for (int y = 0; y < rgba->h; ++y)
    std::copy_n(static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<std::ptrdiff_t>(y) * rgba->pitch,
                rgba->w * 4, bytes.data() + static_cast<std::ptrdiff_t>(y) * rgba->w * 4);
  SDL_UnlockSurface(rgba);
  const TextTexture out = Place(bytes.data(), rgba->w, rgba->h);
  SDL_FreeSurface(rgba);
  return out;
}

TextTexture TextCache::Place(const std::uint8_t* rgba, int w, int h) {
  TextTexture out;
  out.width = w;
  out.height = h;
  // In the shared area each label keeps a clear border, so smooth sampling never picks up a
  // neighbour.
  constexpr int kBorder = 2;
  Shared& s = shared_;
  const int sw = w + 2 * kBorder, sh = h + 2 * kBorder;
  if (s.texture != kNoTexture && sw <= s.area.w && !s.full) {
    // Labels fill shelves from left to right. In an area 256 wide, slots of 104 by 24 start at x 0
    // and 104; a third would end at 312, so it opens a new shelf 24 lower.
    if (s.x + sw > s.area.w) {
      s.x = 0;
      s.y += s.shelf;
      s.shelf = 0;
    }
    if (s.y + sh <= s.area.h) {
      // The zeroed border is uploaded with the label, which also wipes what an earlier label left
      // there before a repack.
      slot_.assign(static_cast<std::size_t>(sw) * sh * 4, 0);
      for (int row = 0; row < h; ++row)
        std::copy_n(rgba + static_cast<std::ptrdiff_t>(row) * w * 4, w * 4,
                    slot_.data() + (static_cast<std::ptrdiff_t>(row + kBorder) * sw + kBorder) * 4);
      const PixelRect at{s.area.x + s.x, s.area.y + s.y, sw, sh};
      // The cursor moves only after a successful upload; otherwise the label falls through to a
      // texture of its own.
      if (device_.UpdateTexture(s.texture, at, slot_.data())) {
        const float tw = static_cast<float>(s.size.w), th = static_cast<float>(s.size.h);
        out.texture = s.texture;
        out.shared = true;
        out.u0 = static_cast<float>(at.x + kBorder) / tw;
        out.v0 = static_cast<float>(at.y + kBorder) / th;
        out.u1 = static_cast<float>(at.x + kBorder + w) / tw;
        out.v1 = static_cast<float>(at.y + kBorder + h) / th;
        s.x += sw;
        s.shelf = std::max(s.shelf, sh);
        return out;
      }
    } else {
      // Nothing is dropped yet, because labels already handed out this frame still point into the
      // area. Until EndFrame, new labels get their own textures.
      s.full = true;
    }
  }
  out.texture = device_.CreateTexture(w, h, rgba);
  return out;
}

void TextCache::ShareTexture(TextureId texture, PixelSize size, PixelRect area) {
  DropAll();
  shared_ = {};
  shared_.texture = texture;
  shared_.size = size;
  shared_.area = area;
}

void TextCache::StopSharing() {
  DropAll();
  shared_ = {};
}

void TextCache::DropAll() {
  for (auto& [key, e] : entries_)
    if (e.tex.texture != kNoTexture && !e.tex.shared) device_.DestroyTexture(e.tex.texture);
  entries_.clear();
  shared_.x = shared_.y = shared_.shelf = 0;
  shared_.full = false;
}

void TextCache::EndFrame() {
  ++frame_;
  if (shared_.full) {
    // The shared area is full of labels long gone: start it again (live labels are rendered
    // anew as they are next asked for).
    DropAll();
    return;
  }
  for (auto it = entries_.begin(); it != entries_.end();) {
    // A label last used in frame 100 is kept at frame 400 and freed at 401.
    if (frame_ - it->second.lastUsed > kKeepFrames) {
      if (it->second.tex.texture != kNoTexture && !it->second.tex.shared)
        device_.DestroyTexture(it->second.tex.texture);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace vorlix
