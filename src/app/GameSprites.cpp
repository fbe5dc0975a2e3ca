#include "app/GameSprites.h"

#include <memory>
#include <string>

#include "art/FlagArt.h"
#include "art/IconArt.h"
#include "art/Skin.h"
#include "art/StickFigureLooks.h"
#include "data/CharacterType.h"
#include "data/HeroData.h"
#include "data/Manager.h"
#include "data/SpriteLookup.h"
#include "modes/StoryMode.h"
#include "platform/core/Engine.h"
#include "platform/render/Display.h"
#include "platform/render/ShapeBatch.h"
#include "platform/render/SpriteAtlas.h"
#include "platform/render/SpriteBaker.h"

namespace vorlix {
namespace {

constexpr PixelSize kAvatarSize{128, 128};
constexpr PixelSize kIconSize{128, 128};
// Three square cells of 128 stacked on each other, matching the thirds that DrawReel works in.
// Changing one side alone would stretch the symbols' cells.
constexpr PixelSize kReelSize{128, 384};

/// The slot machine's reel: three symbol cells stacked bottom to top (y up), a character, a coin
/// and a pet, so that a vertical texture offset of 0, 1/3 or 2/3 brings each one to the bottom.
void DrawReel(ShapeBatch& b, const Skin* hero, const Rect& r) {
  // Sizes below are fractions of this height, so the symbols scale with the reel; at 384 high a
  // cell is 128. Only the seam and the whiskers have fixed widths.
  const float cell = r.h / 3;
  for (int i = 0; i < 3; ++i) {
    // Cell 0 is the bottom one because y points up. The order character, coin, pet is tied to the
    // texture offsets, so whoever stops the reel depends on it.
    const Rect c{r.x, r.y + i * cell, r.w, cell};
    b.FillRectGradient(c, Rgb(236, 230, 214), Rgb(236, 230, 214), Rgb(255, 252, 240), Rgb(255, 252, 240));
    b.FillRect({c.x, c.y, c.w, 3}, Rgb(180, 170, 150));  // the seam between two cells
  }
  // Leaves 12 percent free on each side: in a cell of 128 the margin is about 15 and the portrait
  // about 97 wide.
  const float m = cell * 0.12f;
  // A character: a fighter's portrait.
  DrawPortrait(b, hero, {r.x + m, r.y + m, r.w - 2 * m, cell - 2 * m}, {1, 1, 1, 1});
  // A coin.
  const Vector2 coin{r.x + r.w / 2, r.y + cell * 1.5f};
  // Painted from back to front: dark rim, bright face, inner ring, then a small highlight up and
  // to the left. Another order would hide the smaller parts.
  b.FillCircle(coin, cell * 0.36f, Rgb(200, 140, 30));
  b.FillCircle(coin, cell * 0.31f, Rgb(255, 214, 90));
  b.Ring(coin, cell * 0.2f, cell * 0.05f, Rgb(220, 160, 40));
  b.FillCircle(coin + Vector2{-cell * 0.12f, cell * 0.12f}, cell * 0.06f, Rgb(255, 245, 200));
  // A pet: a small blue cat's face.
  const Vector2 pet{r.x + r.w / 2, r.y + cell * 2.45f};
  const Color fur = Rgb(110, 170, 240), dark = Rgb(30, 40, 70);
  // Half the face's rough width, and the unit for its features. The ears rise 1.35 h, or 0.405 of
  // a cell, above the centre and the chin drops 0.27 below it. With the centre at 2.45 the face
  // spans 2.18 to 2.855 and stays inside the top cell.
  const float h = cell * 0.3f;
  const Vector2 leftEar[3] = {pet + Vector2{-h, h * 0.2f}, pet + Vector2{-h * 0.85f, h * 1.35f},
                              pet + Vector2{-h * 0.2f, h * 0.8f}};
  const Vector2 rightEar[3] = {pet + Vector2{h, h * 0.2f}, pet + Vector2{h * 0.85f, h * 1.35f},
                               pet + Vector2{h * 0.2f, h * 0.8f}};
  // The ears come before the face, whose ellipse then covers their lower corners.
  b.FillPolygon(leftEar, fur);
  b.FillPolygon(rightEar, fur);
  b.FillEllipse(pet, h * 1.05f, h * 0.9f, fur);
  b.FillEllipse(pet + Vector2{0, -h * 0.35f}, h * 0.55f, h * 0.38f, Rgb(235, 245, 255));
  // Draws the left and right half with one set of numbers, where side flips the x offset. The
  // white glint sits at 0.36 h against 0.4 h for the eye, so in both eyes it lies slightly towards
  // the nose.
  for (float side : {-1.f, 1.f}) {
    b.FillEllipse(pet + Vector2{side * h * 0.4f, h * 0.15f}, h * 0.14f, h * 0.2f, dark);
    b.FillCircle(pet + Vector2{side * h * 0.36f, h * 0.22f}, h * 0.05f, {1, 1, 1, 1});
    b.Line(pet + Vector2{side * h * 0.35f, -h * 0.3f}, pet + Vector2{side * h * 1.2f, -h * 0.2f}, 2.5f, dark);
  }
  b.FillCircle(pet + Vector2{0, -h * 0.2f}, h * 0.08f, Rgb(240, 110, 130));
}

/// The atlas as the game logic asks it (the global manager's avatar and flag lookups).
class AtlasLookup final : public SpriteLookup {
 public:
  // Keeps a reference, not a copy, so the atlas has to outlive the lookup.
  explicit AtlasLookup(const SpriteAtlas& atlas) : atlas_(atlas) {}
  // Asks the atlas at the time of the call, so sprites registered later are found too.
  bool HasSprite(std::string_view name) const override { return atlas_.Has(name); }

 private:
  const SpriteAtlas& atlas_;
};

struct Icon {
  // The atlas key the game looks the icon up by; renaming one here breaks that lookup. It is read
  // as a C string, so the StoryMode names passed through data() must end in a zero character.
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
    // The marks of the shops and the calendar: a gold padlock on what is locked, a tick on what is claimed.
    {"icon_padlock", IconArt::Padlock, Rgb(230, 180, 60), Rgb(255, 226, 130)},
    {"icon_claimed", IconArt::Tick, Rgb(120, 230, 140), Rgb(220, 255, 225)},
};

}  // namespace

int RegisterGameSprites(Engine& engine) {
  SpriteAtlas* atlas = engine.Find<SpriteAtlas>();
  if (!atlas) return 0;
  // Each picture is drawn the first time it is shown: a start (and a headless run) waits only for
  // those its first screens show.
  // In a window each is painted on a thread of its own while the frame that first shows it is
  // prepared (a fight's first frame shows four).
  const Display* display = engine.Find<Display>();
  auto baker =
      std::make_shared<SpriteBaker>(*atlas, engine.log(),
                                    display && display->windowed() ? SpriteBaker::Painting::InBackground
                                                                   : SpriteBaker::Painting::WhenDrawn);
  auto bake = [&baker](const std::string& name, PixelSize size, SpriteBaker::Painter paint,
                       bool round = false) {
    SpriteBaker::BakeOnFirstDraw(baker, name, size, std::move(paint), round);
    return 1;
  };
  const SkinLibrary* skins = engine.Find<SkinLibrary>();
  int count = 0;

  for (int i = 0; i < MAX; ++i) {
    const auto type = static_cast<CHARACTER_TYPE>(i);
    const Skin* skin = skins ? skins->Find(HeroData::GetSkinName(type)) : nullptr;
    count += bake(
        std::string(CharacterName(type)), kAvatarSize,
        [skin](ShapeBatch& b, const Rect& r) {
          DrawPortrait(b, skin, r, {1, 1, 1, 1});
        },
        true);
  }
  // Nobody in particular: a dark silhouette.
  count += bake(
      std::string(Manager::kDefaultAvatar), kAvatarSize,
      [](ShapeBatch& b, const Rect& r) {
        DrawPortrait(b, nullptr, r, {0.35f, 0.38f, 0.45f, 1});
      },
      true);

  const Skin* reelHero = skins ? skins->Find(HeroData::GetSkinName(GOKU0)) : nullptr;
  count +=
      bake("slot_reel", kReelSize, [reelHero](ShapeBatch& b, const Rect& r) { DrawReel(b, reelHero, r); });

  for (int pet = OoLong; pet < Max; ++pet) {
    const std::string name(PetName(static_cast<PET_TYPE>(pet)));
    count += bake("pet_" + name, kIconSize,
                  [name](ShapeBatch& b, const Rect& r) { DrawCreatureIcon(b, name, r); });
  }

  for (const Icon& icon : kIcons)
    count += bake(
        icon.name, kIconSize,
        [icon](ShapeBatch& b, const Rect& r) { DrawIcon(b, icon.art, r, icon.main, icon.accent); }, true);

  count += RegisterFlagArt(*atlas, baker);

  auto lookup = std::make_shared<AtlasLookup>(*atlas);
  engine.Provide<AtlasLookup>(lookup);
  Manager& manager = Manager::Instance(engine);
  manager.characterAtlas = lookup.get();
  manager.flagAtlas = lookup.get();
  return count;
}

}  // namespace vorlix
