#include "app/GameSprites.h"

#include <memory>
#include <string>

#include "data/CharacterType.h"
#include "data/HeroData.h"
#include "data/Manager.h"
#include "data/SpriteLookup.h"
#include "modes/StoryMode.h"
#include "platform/anim/Skin.h"
#include "platform/core/Engine.h"
#include "platform/render/IconArt.h"
#include "platform/render/ShapeBatch.h"
#include "platform/render/SpriteAtlas.h"
#include "platform/render/SpriteBaker.h"
#include "platform/render/StickFigureLooks.h"

namespace vorlix {
namespace {

constexpr PixelSize kAvatarSize{128, 128};
constexpr PixelSize kIconSize{128, 128};
constexpr PixelSize kFlagSize{96, 64};

/// The atlas as the game logic asks it (the global manager's avatar and flag lookups).
class AtlasLookup final : public SpriteLookup {
 public:
  explicit AtlasLookup(const SpriteAtlas& atlas) : atlas_(atlas) {}
  bool HasSprite(std::string_view name) const override { return atlas_.Has(name); }

 private:
  const SpriteAtlas& atlas_;
};

struct Icon {
  const char* name;
  IconArt art;
  Color main, accent;
};

constexpr Icon kIcons[] = {
    {"ult1_KAME", IconArt::Beam, Rgb(80, 170, 255), Rgb(220, 245, 255)},
    {"ult1_LOC_XOAY", IconArt::Whirlwind, Rgb(250, 210, 70), Rgb(255, 250, 200)},
    {"ult1_FLASH", IconArt::Flash, Rgb(255, 240, 150), Rgb(255, 255, 255)},
    {"ult1_KAME_PURPLE", IconArt::Beam, Rgb(180, 100, 255), Rgb(240, 220, 255)},
    {"ult2_SPIRITBOMB", IconArt::Bomb, Rgb(120, 200, 255), Rgb(235, 250, 255)},
    {"ult2_TARGET", IconArt::Homing, Rgb(250, 230, 90), Rgb(255, 120, 80)},
    {"ult2_DIABAY", IconArt::Disc, Rgb(255, 210, 60), Rgb(255, 250, 210)},
    {"ult2_DARK_BALL", IconArt::DarkBall, Rgb(110, 40, 150), Rgb(230, 120, 255)},
    {"ult2_LIGHT_BALL", IconArt::LightBall, Rgb(255, 245, 200), Rgb(255, 255, 255)},
    {"ult2_EXPLOSION", IconArt::Explosion, Rgb(255, 130, 50), Rgb(255, 230, 120)},
    {"icon_skill1", IconArt::KiBlast, Rgb(80, 170, 255), Rgb(230, 245, 255)},
    {"icon_skill2", IconArt::Barrage, Rgb(120, 220, 140), Rgb(230, 255, 230)},
    {"icon_skill3", IconArt::Special, Rgb(190, 130, 250), Rgb(245, 230, 255)},
    {"icon_attack", IconArt::Fist, Rgb(240, 90, 70), Rgb(255, 220, 190)},
    {"icon_charge", IconArt::Charge, Rgb(250, 200, 60), Rgb(255, 250, 210)},
    {"icon_shield", IconArt::Shield, Rgb(90, 180, 255), Rgb(220, 240, 255)},
    // The story ladder's locked level and boss level.
    {StoryMode::kLockSprite.data(), IconArt::Padlock, Rgb(120, 128, 160), Rgb(175, 182, 210)},
    {StoryMode::kBossSprite.data(), IconArt::Crown, Rgb(255, 196, 60), Rgb(235, 60, 70)},
};

struct Flag {
  const char* code;
  FlagLook look;
};

constexpr Color kRed = Rgb(206, 32, 41), kWhite = Rgb(250, 250, 250), kBlue = Rgb(0, 56, 147),
                kGreen = Rgb(0, 146, 70), kYellow = Rgb(252, 209, 22), kBlack = Rgb(20, 20, 20),
                kOrange = Rgb(255, 136, 62), kSky = Rgb(108, 172, 228);
using E = FlagLook::Emblem;

const Flag kFlags[] = {
    {"us", {false, 3, {kRed, kWhite, kRed}, E::Canton, kBlue}},
    {"gb", {false, 3, {kBlue, kBlue, kBlue}, E::Cross, kRed}},
    {"vn", {false, 1, {kRed, kRed, kRed}, E::Star, kYellow}},
    {"jp", {false, 1, {kWhite, kWhite, kWhite}, E::Disc, kRed}},
    {"cn", {false, 1, {kRed, kRed, kRed}, E::Star, kYellow}},
    {"kr", {false, 1, {kWhite, kWhite, kWhite}, E::Disc, kRed}},
    {"fr", {true, 3, {kBlue, kWhite, kRed}, E::None, {}}},
    {"it", {true, 3, {kGreen, kWhite, kRed}, E::None, {}}},
    {"ie", {true, 3, {kGreen, kWhite, kOrange}, E::None, {}}},
    {"be", {true, 3, {kBlack, kYellow, kRed}, E::None, {}}},
    {"de", {false, 3, {kBlack, kRed, kYellow}, E::None, {}}},
    {"ru", {false, 3, {kWhite, kBlue, kRed}, E::None, {}}},
    {"nl", {false, 3, {kRed, kWhite, kBlue}, E::None, {}}},
    {"es", {false, 3, {kRed, kYellow, kRed}, E::None, {}}},
    {"id", {false, 2, {kRed, kWhite, kWhite}, E::None, {}}},
    {"pl", {false, 2, {kWhite, kRed, kRed}, E::None, {}}},
    {"ua", {false, 2, {kBlue, kYellow, kYellow}, E::None, {}}},
    {"th", {false, 3, {kRed, kBlue, kRed}, E::None, {}}},
    {"in", {false, 3, {kOrange, kWhite, kGreen}, E::Disc, kBlue}},
    {"br", {false, 1, {kGreen, kGreen, kGreen}, E::Disc, kYellow}},
    {"ar", {false, 3, {kSky, kWhite, kSky}, E::Disc, kYellow}},
    {"mx", {true, 3, {kGreen, kWhite, kRed}, E::Disc, Rgb(140, 90, 40)}},
    {"ca", {true, 3, {kRed, kWhite, kRed}, E::Star, kRed}},
    {"ph", {false, 2, {kBlue, kRed, kRed}, E::Triangle, kWhite}},
    {"my", {false, 3, {kRed, kWhite, kRed}, E::Canton, kBlue}},
    {"tr", {false, 1, {kRed, kRed, kRed}, E::Star, kWhite}},
    {"sa", {false, 1, {kGreen, kGreen, kGreen}, E::None, {}}},
    {"eg", {false, 3, {kRed, kWhite, kBlack}, E::None, {}}},
    {"au", {false, 1, {kBlue, kBlue, kBlue}, E::Star, kWhite}},
    {"cz", {false, 2, {kWhite, kRed, kRed}, E::Triangle, kBlue}},
    {"se", {false, 1, {kBlue, kBlue, kBlue}, E::Cross, kYellow}},
    {"pt", {true, 2, {kGreen, kRed, kRed}, E::Disc, kYellow}},
};

}  // namespace

int RegisterGameSprites(Engine& engine) {
  SpriteAtlas* atlas = engine.Find<SpriteAtlas>();
  if (!atlas) return 0;
  SpriteBaker baker(*atlas, engine.log());
  const SkinLibrary* skins = engine.Find<SkinLibrary>();
  int count = 0;

  for (int i = 0; i < MAX; ++i) {
    const auto type = static_cast<CHARACTER_TYPE>(i);
    const Skin* skin = skins ? skins->Find(HeroData::GetSkinName(type)) : nullptr;
    count += baker.Bake(std::string(CharacterName(type)), kAvatarSize,
                        [skin](ShapeBatch& b, const Rect& r) { DrawPortrait(b, skin, r, {1, 1, 1, 1}); }, true);
  }
  // Nobody in particular: a dark silhouette.
  count += baker.Bake(std::string(Manager::kDefaultAvatar), kAvatarSize,
                      [](ShapeBatch& b, const Rect& r) { DrawPortrait(b, nullptr, r, {0.35f, 0.38f, 0.45f, 1}); },
                      true);

  for (const Icon& icon : kIcons)
    count += baker.Bake(icon.name, kIconSize,
                        [icon](ShapeBatch& b, const Rect& r) { DrawIcon(b, icon.art, r, icon.main, icon.accent); }, true);

  for (const Flag& flag : kFlags) {
    const std::string name = std::string("flag_") + flag.code;
    if (!baker.Bake(name, kFlagSize, [&flag](ShapeBatch& b, const Rect& r) {
          DrawFlag(b, flag.look, {r.x + 2, r.y + 2, r.w - 4, r.h - 4});
        }))
      continue;
    ++count;
    // The global manager hands out flags by their bare code: that name draws the same picture.
    atlas->Register(flag.code, [atlas, name](const SpriteDraw& d) { atlas->Draw(name, d.batch, d.rect, d.tint); });
  }

  auto lookup = std::make_shared<AtlasLookup>(*atlas);
  engine.Provide<AtlasLookup>(lookup);
  Manager& manager = Manager::Instance(engine);
  manager.characterAtlas = lookup.get();
  manager.flagAtlas = lookup.get();
  return count;
}

}  // namespace vorlix
