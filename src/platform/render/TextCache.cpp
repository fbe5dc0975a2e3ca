#include "platform/render/TextCache.h"

#include <SDL.h>
#include <SDL_ttf.h>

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
  return out;
}

std::filesystem::path LocateFont() {
  std::error_code ec;
  const std::filesystem::path fc = AskFontconfig();
  // fontconfig always answers with some font; only the Micro Hei file is the one we want.
  if (!fc.empty() && IsMicroHei(fc) && std::filesystem::is_regular_file(fc, ec)) return fc;
  if (std::filesystem::is_regular_file(kDebianFont, ec)) return kDebianFont;
  return {};
}

}  // namespace

std::filesystem::path TextCache::FindUiFont() {
  // The machine's fonts do not change while the game runs: ask once.
  static const std::filesystem::path found = LocateFont();
  return found;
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
  available_ = true;
  if (!FontFor(24)) {
    log_.Error("text: cannot open the font {}; labels will show no text", fontFile_.string());
    available_ = false;
    TTF_Quit();
  }
}

TextCache::~TextCache() {
  for (auto& [key, e] : entries_)
    if (e.tex.texture != kNoTexture) device_.DestroyTexture(e.tex.texture);
  for (auto& [size, font] : fonts_) TTF_CloseFont(static_cast<TTF_Font*>(font));
  if (available_) TTF_Quit();
}

void* TextCache::FontFor(int pixelSize) {
  auto it = fonts_.find(pixelSize);
  if (it != fonts_.end()) return it->second;
  TTF_Font* font = TTF_OpenFontIndex(fontFile_.string().c_str(), pixelSize, 0);
  if (!font) {
    log_.Error("text: cannot open {} at {} px: {}", fontFile_.string(), pixelSize, TTF_GetError());
    return nullptr;
  }
  TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
  fonts_.emplace(pixelSize, font);
  return font;
}

const TextTexture& TextCache::Get(std::string_view text, int pixelSize, int outline, HAlign align) {
  if (!available_ || text.empty()) return empty_;
  pixelSize = std::clamp(pixelSize, 1, 400);
  outline = std::clamp(outline, 0, 16);
  // Alignment only changes a picture with several lines.
  if (text.find('\n') == std::string_view::npos) align = HAlign::Left;
  const KeyView view{text, pixelSize, outline, static_cast<int>(align)};
  auto it = entries_.find(view);
  if (it == entries_.end()) {
    Entry e;
    e.tex = Render(text, pixelSize, outline, align);
    it = entries_.emplace(Key{std::string(text), pixelSize, outline, static_cast<int>(align)}, e).first;
  }
  it->second.lastUsed = frame_;
  return it->second.tex;
}

TextTexture TextCache::Render(std::string_view text, int pixelSize, int outline, HAlign align) {
  auto* font = static_cast<TTF_Font*>(FontFor(pixelSize));
  if (!font) return {};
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
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(rgba->w) * rgba->h * 4);
  SDL_LockSurface(rgba);
  for (int y = 0; y < rgba->h; ++y)
    std::copy_n(static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<std::ptrdiff_t>(y) * rgba->pitch,
                rgba->w * 4, bytes.data() + static_cast<std::ptrdiff_t>(y) * rgba->w * 4);
  SDL_UnlockSurface(rgba);
  TextTexture out;
  out.width = rgba->w;
  out.height = rgba->h;
  out.texture = device_.CreateTexture(rgba->w, rgba->h, bytes.data());
  SDL_FreeSurface(rgba);
  return out;
}

void TextCache::EndFrame() {
  ++frame_;
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (frame_ - it->second.lastUsed > kKeepFrames) {
      if (it->second.tex.texture != kNoTexture) device_.DestroyTexture(it->second.tex.texture);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace vorlix
