#pragma once
// Text labels rendered once into textures with SDL2_ttf and kept while they are drawn. The font is
// WenQuanYi Micro Hei, found on the machine at run time (it covers Latin and Chinese); without it a
// clear log line is written and labels draw nothing.
#include <filesystem>
#include <map>
#include <string>
#include <string_view>

#include "platform/render/RenderTypes.h"

namespace vorlix {

class Log;
class RenderDevice;

/// A rendered label: white glyphs (tinted when drawn), a black outline when asked for.
struct TextTexture {
  TextureId texture = kNoTexture;
  int width = 0, height = 0;  ///< pixels
};

class TextCache {
 public:
  /// A cache drawing with `fontFile` (FindUiFont() by default) into textures of `device`.
  TextCache(RenderDevice& device, Log& log, std::filesystem::path fontFile = FindUiFont());
  ~TextCache();
  TextCache(const TextCache&) = delete;
  TextCache& operator=(const TextCache&) = delete;

  /// Whether a font was opened (false: every label is empty).
  bool available() const { return available_; }
  const std::filesystem::path& fontFile() const { return fontFile_; }

  /// The texture of UTF-8 `text` at `pixelSize` (1..400) with an `outline` of that many pixels;
  /// rendered on first use, reused after. Lines split at '\n' are aligned by `align`. Empty text or
  /// no font gives an entry without a texture.
  const TextTexture& Get(std::string_view text, int pixelSize, int outline = 0, HAlign align = HAlign::Left);
  /// Ends a frame: labels not drawn for a few seconds of frames are freed.
  void EndFrame();
  /// Labels held now.
  int size() const { return static_cast<int>(entries_.size()); }

  /// The WenQuanYi Micro Hei file on this machine (fontconfig first, then Debian's path), or an
  /// empty path when it is not installed.
  static std::filesystem::path FindUiFont();

 private:
  struct Key {
    std::string text;
    int size, outline, align;
  };
  struct KeyView {
    std::string_view text;
    int size, outline, align;
  };
  struct Less {
    using is_transparent = void;
    template <typename A, typename B>
    bool operator()(const A& a, const B& b) const {
      if (a.size != b.size) return a.size < b.size;
      if (a.outline != b.outline) return a.outline < b.outline;
      if (a.align != b.align) return a.align < b.align;
      return std::string_view(a.text) < std::string_view(b.text);
    }
  };
  struct Entry {
    TextTexture tex;
    long long lastUsed = 0;
  };
  void* FontFor(int pixelSize);  // TTF_Font*
  TextTexture Render(std::string_view text, int pixelSize, int outline, HAlign align);

  RenderDevice& device_;
  Log& log_;
  std::filesystem::path fontFile_;
  bool available_ = false;
  std::map<int, void*> fonts_;
  std::map<Key, Entry, Less> entries_;
  long long frame_ = 0;
  TextTexture empty_;
};

}  // namespace vorlix
