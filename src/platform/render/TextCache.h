#pragma once
// Text labels rendered once into textures with SDL2_ttf and kept while they are drawn. The font is
// WenQuanYi Micro Hei, found on the machine at run time (it covers Latin and Chinese); without it a
// clear log line is written and labels draw nothing.
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/RenderTypes.h"

namespace vorlix {

class Log;
class RenderDevice;

/// A rendered label: white glyphs (tinted when drawn), a black outline when asked for.
struct TextTexture {
  TextureId texture = kNoTexture;
  int width = 0, height = 0;  ///< pixels
  /// Where the label lies in the texture (v = 0 is its top row): all of it, or its slot in a
  /// shared texture.
  float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
  bool shared = false;  ///< in the shared texture (not freed with the label)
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
  /// Packs new labels into `area` of `texture` (a texture of `size` made by someone else, such as
  /// the shape stamps), so labels and shapes are drawn in the same submissions. A label that does
  /// not fit gets a texture of its own; once the area is full, every label is dropped at the end of
  /// that frame and rendered again, packed afresh, when next asked for.
  void ShareTexture(TextureId texture, PixelSize size, PixelRect area);
  /// Stops using the shared texture (it is about to be freed) and drops the labels held there.
  void StopSharing();
  /// Labels held now.
  int size() const { return static_cast<int>(entries_.size()); }

  /// The WenQuanYi Micro Hei file on this machine (Debian's path first, then fontconfig's answer),
  /// or an empty path when it is not installed.
  static std::filesystem::path FindUiFont();
  /// Finds the font and loads and starts the text library once, stopping it again, so that the
  /// first cache made afterwards starts sooner: for a helper thread while the window opens. No
  /// cache may be in use meanwhile.
  static void PrepareAhead();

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
  /// Puts `w` x `h` RGBA pixels in the shared area, or in a texture of their own.
  TextTexture Place(const std::uint8_t* rgba, int w, int h);
  void DropAll();
  struct Shared {
    TextureId texture = kNoTexture;
    PixelSize size;
    PixelRect area;
    int x = 0, y = 0, shelf = 0;  // the packing cursor and the height of the current shelf
    bool full = false;            // a label found no room: repack at the end of the frame
  };

  RenderDevice& device_;
  Log& log_;
  std::filesystem::path fontFile_;
  // The font file mapped into memory, so a glyph is read without a seek and a read of the file.
  const void* fontBytes_ = nullptr;
  std::size_t fontLength_ = 0;
  bool available_ = false;
  // One face for every size, set to the size of the label being made: a face opened per size holds
  // its own copy of the font's tables and its own glyph cache (about 0.4 MiB each for this font).
  void* font_ = nullptr;  // TTF_Font*
  int fontSize_ = 0;
  std::map<Key, Entry, Less> entries_;
  long long frame_ = 0;
  Shared shared_;
  std::vector<std::uint8_t> slot_;  // scratch: a label with its clear border
  TextTexture empty_;
};

}  // namespace vorlix
