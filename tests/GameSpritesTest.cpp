// The game's baked sprites: every name the HUD and the menus ask for is in the atlas, becomes a
// picture drawn from the character's looks when first shown, and the global manager finds avatars and flags
// through it.
#include <gtest/gtest.h>

#include <string>

#include "ServicesTestSupport.h"
#include "app/GameSetup.h"
#include "app/GameSprites.h"
#include "art/StickFigureLooks.h"
#include "data/CharacterType.h"
#include "data/Manager.h"
#include "platform/core/Engine.h"
#include "platform/image/Image.h"
#include "platform/render/Display.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/ShapeBatch.h"
#include "platform/render/SpriteAtlas.h"
#include "platform/render/SpriteBaker.h"

namespace vorlix {
namespace {

class GameSprites : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir = new testing::TempDir();
    GameOptions o;
    o.dataDir = dir->path().string();
    o.headless = true;
    o.sound = false;
    o.quietLog = true;
    game = Game::Create(o).release();
    display = new std::shared_ptr<Display>(Display::InstallHeadless(game->engine()));
    registered = RegisterGameSprites(game->engine());
  }
  static void TearDownTestSuite() {
    // The display works on the game's engine: it goes first, the game after it.
    delete display;
    delete game;
    delete dir;
  }
  static SpriteAtlas& atlas() { return *game->engine().Find<SpriteAtlas>(); }

  static inline testing::TempDir* dir = nullptr;
  static inline Game* game = nullptr;
  static inline std::shared_ptr<Display>* display = nullptr;
  static inline int registered = 0;
};

TEST_F(GameSprites, EveryNameTheGameAsksForIsAPicture) {
  std::vector<std::string> names = {"char_default",     "ult1_KAME",       "ult1_LOC_XOAY",  "ult1_FLASH",
                                    "ult1_KAME_PURPLE", "ult2_SPIRITBOMB", "ult2_TARGET",    "ult2_DIABAY",
                                    "ult2_DARK_BALL",   "ult2_LIGHT_BALL", "ult2_EXPLOSION", "icon_skill1",
                                    "flag_us",          "flag_vn",         "flag_jp"};
  for (int i = 0; i < MAX; ++i) names.emplace_back(CharacterName(static_cast<CHARACTER_TYPE>(i)));
  // Each is drawn into a picture the first time it is shown, and is a picture from then on.
  ShapeBatch batch;
  for (const std::string& name : names) {
    const SpriteAtlas::Sprite* s = atlas().Find(name);
    ASSERT_NE(s, nullptr) << name;
    EXPECT_EQ(s->texture, kNoTexture) << name << " was baked before anything showed it";
    EXPECT_TRUE(atlas().Draw(name, batch, {0, 0, 64, 64}, {1, 1, 1, 1})) << name;
    s = atlas().Find(name);
    ASSERT_NE(s, nullptr) << name;
    EXPECT_NE(s->texture, kNoTexture) << name;
    EXPECT_GT(s->size.w, 0) << name;
    EXPECT_TRUE(atlas().Draw(name, batch, {0, 0, 64, 64}, {1, 1, 1, 1})) << name;
  }
  EXPECT_GE(registered, static_cast<int>(names.size()));
}

TEST_F(GameSprites, TheManagerFindsAvatarsAndFlagsInTheAtlas) {
  Manager& m = Manager::Instance(game->engine());
  EXPECT_EQ(m.GetAvatarSprite(Frieza), std::optional<std::string>("Frieza"));
  EXPECT_EQ(m.GetAvatarSprite(MAX), std::optional<std::string>("char_default"));
  // Flags are handed out by their bare lower-case code, which draws the same picture.
  const auto flag = m.GetFlagSprite("US");
  ASSERT_EQ(flag, std::optional<std::string>("us"));
  EXPECT_TRUE(atlas().Has(*flag));
  EXPECT_EQ(m.GetFlagSprite("zz"), std::nullopt);
}

TEST(PortraitPictures, AreRoundAndShowTheCharactersOwnLooks) {
  Log log;
  log.SetQuiet(true);
  SpriteAtlas atlas;
  SpriteBaker baker(atlas, log);
  const std::string text = R"({"skins": {
      "A": {"colors": {"skin": "#f5c99b", "body": "#f07820", "belt": "#1f4fa0", "boots": "#1c3b7a",
                       "hair": "#151515", "outline": "#1a1a1a", "aura": "#cfe8ff"},
            "headSize": 1.0, "height": 1.0, "build": "normal", "hair": "spiky", "accessories": []},
      "B": {"colors": {"skin": "#62b049", "body": "#5b2f86", "belt": "#3e6fd0", "boots": "#7a4a26",
                       "hair": "#4d8f38", "outline": "#1a1a1a", "aura": "#f1f7e8"},
            "headSize": 1.0, "height": 1.0, "build": "normal", "hair": "antenna", "accessories": []}}})";
  const SkinLibrary skins = SkinLibrary::Parse(text, "skins.json");
  auto portrait = [&](const char* name) {
    Image img;
    const Skin* skin = skins.Find(name);
    EXPECT_TRUE(baker.Render(
        {96, 96},
        [skin](ShapeBatch& b, const Rect& r) {
          DrawPortrait(b, skin, r, {1, 1, 1, 1});
        },
        true, img));
    return img;
  };
  const Image a = portrait("A"), b = portrait("B");
  ASSERT_EQ(a.width, 96);
  EXPECT_EQ(a.Pixel(1, 1)[3], 0);  // outside the circle
  // The cheek is the skin's colour, opaque: light for one, green for the other.
  const std::uint8_t* faceA = a.Pixel(51, 52);
  const std::uint8_t* faceB = b.Pixel(51, 52);
  EXPECT_GT(faceA[3], 240);
  EXPECT_GT(faceA[0], faceA[1]);
  EXPECT_GT(faceB[1], faceB[0]);
  EXPECT_NE(a.rgba, b.rgba);
}

}  // namespace
}  // namespace vorlix
