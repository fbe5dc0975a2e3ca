#pragma once
// The looks of one character's stick figure (content/skins.json): colours, proportions, hair and
// accessories. The world art draws a skeleton with them; avatars are drawn from them too.
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/FigureLooks.h"
#include "platform/core/ContentReader.h"
#include "platform/core/Math.h"

namespace vorlix {

/// How thick the limbs and torso are drawn; `Round` is a wide belly (Buu, Dodoria, Santa).
enum class BodyBuild : std::uint8_t { Slim, Normal, Bulky, Round };

enum class HairShape : std::uint8_t {
  None,       ///< a plain head (helmets and hats cover it)
  Bald,       ///< a shiny scalp
  Spiky,      ///< Goku's black spikes
  SpikyGold,  ///< upright flame spikes of the Super Saiyan forms (the colour says which)
  LongSpiky,  ///< a mane down the back
  WidowPeak,  ///< Vegeta's tall flame over a widow's peak
  Wild,       ///< a big untamed mop
  FlatTop,    ///< a tall flat column
  Mohawk,
  Short,         ///< short neat hair
  Antenna,       ///< two Namekian antennae
  Tentacle,      ///< one head tentacle (Buu)
  Horns,         ///< two horns
  Crest,         ///< a pointed head crest (Cell)
  Dome,          ///< a smooth domed head (Frieza's final form)
  LongStraight,  ///< straight hair to the shoulders or below
  Ponytail,      ///< tied back, braided
  Bob            ///< a rounded bob
};

enum class AccessoryKind : std::uint8_t {
  Tail,
  Cape,
  Halo,
  Scouter,
  Helmet,
  Turban,
  Hat,
  Headband,
  Beard,
  Mustache,
  ArmorPlates,
  Shell,
  Earrings,
  Wristbands,
  Scarf,
  Sash,
  Vest,
  LongCoat,
  Collar,
  Spots,
  Fur,
  Wings,
  Ears,
  ThirdEye,
  ForeheadDots,
  EyePatch,
  Glasses,
  Scar,
  FaceMarks,
  Emblem,
  Sword,
  Staff
};

struct Accessory {
  AccessoryKind kind = AccessoryKind::Tail;
  Color color;
};

struct SkinColors {
  Color skin;  ///< face, hands and bare limbs
  Color body;  ///< torso: the gi top, suit or bare chest
  Color legs;  ///< trousers (the body colour when not given)
  Color belt;  ///< belt or sash
  Color boots;
  Color gloves;  ///< the skin colour when not given
  Color hair;
  Color outline;
  Color aura;  ///< charging aura and energy glow
};

/// A character's looks; its name and proportions (FigureLooks) are what the skeleton reads.
struct Skin : FigureLooks {
  SkinColors colors;
  BodyBuild build = BodyBuild::Normal;
  HairShape hair = HairShape::Spiky;
  std::vector<Accessory> accessories;

  /// Whether the skin wears `kind`.
  bool Has(AccessoryKind kind) const;
  /// The accessory `kind`, or nullptr.
  const Accessory* Find(AccessoryKind kind) const;
};

/// Content names ("spiky-gold", "armor-plates", "bulky"); used by the loader and by tools.
std::string_view HairShapeName(HairShape shape);
std::string_view AccessoryName(AccessoryKind kind);
std::string_view BuildName(BodyBuild build);

/// Every skin of content/skins.json by name.
class SkinLibrary : public FigureLooksLibrary {
 public:
  /// Reads `file`; every name of `required` must be among its skins. Throws ContentError.
  static SkinLibrary Load(const std::filesystem::path& file, const std::vector<std::string>& required = {});
  /// Reads skins from `text` (named `fileName` in messages), as Load does.
  static SkinLibrary Parse(std::string_view text, std::string fileName,
                           const std::vector<std::string>& required = {});

  /// The skin `name`, or nullptr.
  const Skin* Find(std::string_view name) const;
  const FigureLooks* FindLooks(std::string_view name) const override { return Find(name); }
  std::size_t size() const { return skins_.size(); }
  /// Every skin in name order.
  std::vector<const Skin*> All() const;

 private:
  std::map<std::string, Skin, std::less<>> skins_;
};

}  // namespace vorlix
