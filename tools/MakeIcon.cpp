// vorlix_icon: draws the game's desktop icon with the game's own art (a fighter's portrait in a
// glowing ring on a dark tile) and writes it as PNG files, one per size, at build time.
//
//   vorlix_icon CONTENT_DIR OUT_DIR SIZE...     writes OUT_DIR/vorlix-SIZE.png for each SIZE
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>

#include "art/StickFigureLooks.h"
#include "art/Skin.h"
#include "platform/core/ContentReader.h"
#include "platform/core/Log.h"
#include "platform/image/Image.h"
#include "platform/render/ShapeBatch.h"
#include "platform/render/SpriteAtlas.h"
#include "platform/render/SpriteBaker.h"

namespace {

using namespace vorlix;

// The fighter on the box: the game's first fight is his.
constexpr const char* kIconSkin = "Gokuss4";

// The tile and the glowing ring behind the portrait.
void PaintTile(ShapeBatch& b, const Rect& r) {
  const float s = r.w;
  const Vector2 c{r.x + s / 2, r.y + s / 2};
  b.FillRect({r.x + s * 0.04f, r.y + s * 0.04f, s * 0.92f, s * 0.92f}, Rgb(24, 28, 48), s * 0.2f);
  b.Glow(c, s * 0.37f, s * 0.08f, Rgb(255, 170, 40));
  b.FillCircle(c, s * 0.38f, Rgb(255, 196, 70));
}

// Lays `top` over `base` with its top-left corner at (x, y), blending by its alpha.
void Over(Image& base, const Image& top, int x, int y) {
  for (int row = 0; row < top.height; ++row) {
    for (int col = 0; col < top.width; ++col) {
      const std::uint8_t* t = top.Pixel(col, row);
      std::uint8_t* d = base.rgba.data() + (static_cast<std::size_t>(row + y) * base.width + col + x) * 4;
      const float a = t[3] / 255.f;
      for (int k = 0; k < 3; ++k) d[k] = static_cast<std::uint8_t>(t[k] * a + d[k] * (1 - a) + 0.5f);
      d[3] = static_cast<std::uint8_t>(t[3] + d[3] * (1 - a) + 0.5f);
    }
  }
}

// The icon at `size` pixels: the tile, and the fighter's round portrait inside the ring.
bool DrawIcon(SpriteBaker& baker, const Skin* skin, int size, Image& icon) {
  if (!baker.Render({size, size}, PaintTile, false, icon)) return false;
  const int inner = static_cast<int>(size * 0.7f);
  Image portrait;
  const auto paint = [&](ShapeBatch& b, const Rect& r) { DrawPortrait(b, skin, r, {1, 1, 1, 1}); };
  if (!baker.Render({inner, inner}, paint, true, portrait)) return false;
  Over(icon, portrait, (size - inner) / 2, (size - inner) / 2);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::cerr << "usage: vorlix_icon CONTENT_DIR OUT_DIR SIZE...\n";
    return 2;
  }
  const std::filesystem::path content = argv[1], out = argv[2];
  Log log("vorlix_icon");
  try {
    const SkinLibrary skins = SkinLibrary::Load(content / "skins.json", {kIconSkin});
    const Skin* skin = skins.Find(kIconSkin);
    SpriteAtlas atlas;
    SpriteBaker baker(atlas, log);
    std::filesystem::create_directories(out);
    for (int i = 3; i < argc; ++i) {
      const int size = std::atoi(argv[i]);
      if (size < 16 || size > 1024) {
        std::cerr << "vorlix_icon: size " << argv[i] << " is not 16 to 1024\n";
        return 2;
      }
      Image image;
      if (!DrawIcon(baker, skin, size, image)) {
        std::cerr << "vorlix_icon: no drawing surface for " << size << " px\n";
        return 1;
      }
      std::string error;
      const auto file = out / ("vorlix-" + std::to_string(size) + ".png");
      if (!EncodePng(image, file, error)) {
        std::cerr << "vorlix_icon: " << file.string() << ": " << error << "\n";
        return 1;
      }
    }
  } catch (const ContentError& e) {
    std::cerr << "vorlix_icon: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
