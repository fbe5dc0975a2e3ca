/*
 * Turns the skins document into Skin records and looks them up by name. Load and Parse differ just
 * in where the text comes from: both pass a ContentNode to ReadSkins, which reads each entry with
 * ReadSkin and then checks the required names. The small readers for colours, ranges and enum
 * names report bad content through the node they were reading, so the message can point at the
 * place. The name tables work in both directions, for parsing and for the public name functions.
 */
#include <algorithm>
#include <cctype>

#include "art/Skin.h"
#include "platform/core/ContentReader.h"

namespace vorlix {

namespace {

// The strings are the spelling used in content, so changing one breaks the skins that use it. An
// enumerator without a row cannot be loaded, and its name comes back empty.
constexpr std::pair<HairShape, std::string_view> kHair[] = {
    {HairShape::None, "none"},
    {HairShape::Bald, "bald"},
    {HairShape::Spiky, "spiky"},
    {HairShape::SpikyGold, "spiky-gold"},
    {HairShape::LongSpiky, "long-spiky"},
    {HairShape::WidowPeak, "widow-peak"},
    {HairShape::Wild, "wild"},
    {HairShape::FlatTop, "flat-top"},
    {HairShape::Mohawk, "mohawk"},
    {HairShape::Short, "short"},
    {HairShape::Antenna, "antenna"},
    {HairShape::Tentacle, "tentacle"},
    {HairShape::Horns, "horns"},
    {HairShape::Crest, "crest"},
    {HairShape::Dome, "dome"},
    {HairShape::LongStraight, "long-straight"},
    {HairShape::Ponytail, "ponytail"},
    {HairShape::Bob, "bob"},
};

constexpr std::pair<AccessoryKind, std::string_view> kAccessories[] = {
    {AccessoryKind::Tail, "tail"},
    {AccessoryKind::Cape, "cape"},
    {AccessoryKind::Halo, "halo"},
    {AccessoryKind::Scouter, "scouter"},
    {AccessoryKind::Helmet, "helmet"},
    {AccessoryKind::Turban, "turban"},
    {AccessoryKind::Hat, "hat"},
    {AccessoryKind::Headband, "headband"},
    {AccessoryKind::Beard, "beard"},
    {AccessoryKind::Mustache, "mustache"},
    {AccessoryKind::ArmorPlates, "armor-plates"},
    {AccessoryKind::Shell, "shell"},
    {AccessoryKind::Earrings, "earrings"},
    {AccessoryKind::Wristbands, "wristbands"},
    {AccessoryKind::Scarf, "scarf"},
    {AccessoryKind::Sash, "sash"},
    {AccessoryKind::Vest, "vest"},
    {AccessoryKind::LongCoat, "long-coat"},
    {AccessoryKind::Collar, "collar"},
    {AccessoryKind::Spots, "spots"},
    {AccessoryKind::Fur, "fur"},
    {AccessoryKind::Wings, "wings"},
    {AccessoryKind::Ears, "ears"},
    {AccessoryKind::ThirdEye, "third-eye"},
    {AccessoryKind::ForeheadDots, "forehead-dots"},
    {AccessoryKind::EyePatch, "eye-patch"},
    {AccessoryKind::Glasses, "glasses"},
    {AccessoryKind::Scar, "scar"},
    {AccessoryKind::FaceMarks, "face-marks"},
    {AccessoryKind::Emblem, "emblem"},
    {AccessoryKind::Sword, "sword"},
    {AccessoryKind::Staff, "staff"},
};

constexpr std::pair<BodyBuild, std::string_view> kBuilds[] = {{BodyBuild::Slim, "slim"},
                                                              {BodyBuild::Normal, "normal"},
                                                              {BodyBuild::Bulky, "bulky"},
                                                              {BodyBuild::Round, "round"}};

// Takes the array by reference so that its length is deduced, which lets one function serve all
// three tables. A value without a row gives an empty view.
template <typename E, std::size_t N>
std::string_view NameOf(const std::pair<E, std::string_view> (&table)[N], E value) {
  for (const auto& [v, name] : table)
    if (v == value) return name;
  return {};
}

// The reverse of NameOf: matches the text under `key` exactly, including case. `what` is the word
// for the kind of value in the error message. Nothing is returned after the last line, so this
// relies on Fail not coming back.
template <typename E, std::size_t N>
E ValueOf(const std::pair<E, std::string_view> (&table)[N], const ContentNode& where, const std::string& key,
          const char* what) {
  const std::string text = where.String(key);
  for (const auto& [v, name] : table)
    if (name == text) return v;
  // Collects the accepted names for the message; for the builds that is "slim, normal, bulky,
  // round".
  std::string known;
  for (const auto& [v, name] : table) known += (known.empty() ? "" : ", ") + std::string(name);
  where.Fail("unknown " + std::string(what) + " \"" + text + "\" (one of: " + known + ")");
}

// Gives 0 to 15 for a digit in either case, and -1 for anything else; 'c' and 'C' both give 12.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  const char l = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (l >= 'a' && l <= 'f') return l - 'a' + 10;
  return -1;
}

// "#rrggbb" or "#rrggbbaa".
Color ReadColor(const ContentNode& where, const std::string& key) {
  const std::string text = where.String(key);
  // The length test comes first, so text[0] is not read from an empty string. It also leaves an
  // even number of digits, which the loop below needs to read them in pairs.
  if ((text.size() != 7 && text.size() != 9) || text[0] != '#')
    where.Fail("colour \"" + key + "\" must be written #rrggbb or #rrggbbaa, not \"" + text + "\"");
  // Alpha keeps its 1 when the text has just six digits, so such a colour is opaque.
  float ch[4] = {1, 1, 1, 1};
  // `i` steps over the digit pairs after the '#', and `c` counts the channels, 3 or 4 of them.
  // "#ff8000" gives 1, 128 / 255 = about 0.5, and 0.
  for (std::size_t i = 1, c = 0; i < text.size(); i += 2, ++c) {
    const int hi = HexDigit(text[i]), lo = HexDigit(text[i + 1]);
    if (hi < 0 || lo < 0)
      where.Fail("colour \"" + key + "\" has a digit that is not hexadecimal: \"" + text + "\"");
    ch[c] = static_cast<float>(hi * 16 + lo) / 255.f;
  }
  return Color{ch[0], ch[1], ch[2], ch[3]};
}

// Both bounds are accepted. The function itself does not demand a positive number; that comes from
// the bounds passed in.
float PositiveFloat(const ContentNode& node, const char* key, float lo, float hi) {
  const float v = node.Float(key, 1);
  if (v < lo || v > hi)
    node.Fail(std::string(key) + " must lie between " + std::to_string(lo) + " and " + std::to_string(hi));
  return v;
}

Skin ReadSkin(const ContentNode& node, const std::string& name) {
  // Refuses keys outside this list, so a misspelt optional key is reported instead of being
  // silently ignored.
  node.AllowOnly({"colors", "headSize", "height", "build", "hair", "accessories"});
  Skin s;
  s.name = name;
  const ContentNode colors = node.Child("colors");
  colors.AllowOnly({"skin", "body", "legs", "belt", "boots", "gloves", "hair", "outline", "aura"});
  SkinColors& c = s.colors;
  c.skin = ReadColor(colors, "skin");
  c.body = ReadColor(colors, "body");
  // Legs fall back on the body colour and gloves on the skin colour, so body and skin must be read
  // before them.
  c.legs = colors.Has("legs") ? ReadColor(colors, "legs") : c.body;
  c.belt = ReadColor(colors, "belt");
  c.boots = ReadColor(colors, "boots");
  c.gloves = colors.Has("gloves") ? ReadColor(colors, "gloves") : c.skin;
  c.hair = ReadColor(colors, "hair");
  c.outline = ReadColor(colors, "outline");
  c.aura = ReadColor(colors, "aura");
  s.headSize = PositiveFloat(node, "headSize", 0.5f, 2.f);
  s.height = PositiveFloat(node, "height", 0.5f, 1.6f);
  s.build = ValueOf(kBuilds, node, "build", "build");
  s.hair = ValueOf(kHair, node, "hair", "hair shape");
  if (node.Has("accessories")) {
    const ContentNode list = node.Child("accessories");
    for (std::size_t i = 0; i < list.Size(); ++i) {
      const ContentNode a = list.At(i);
      a.AllowOnly({"kind", "color"});
      Accessory acc{ValueOf(kAccessories, a, "kind", "accessory"), ReadColor(a, "color")};
      // Compares with the accessories stored so far, so the check must come before push_back. Each
      // kind therefore appears at most once, and Find has a single possible match.
      if (s.Has(acc.kind))
        a.Fail("accessory \"" + std::string(AccessoryName(acc.kind)) + "\" is listed twice");
      s.accessories.push_back(acc);
    }
  }
  return s;
}

// Adds to `skins` as it reads and checks the required names last. When Fail throws on the way, the
// half-filled map belongs to a local library in Load or Parse and is dropped with it.
void ReadSkins(const ContentNode& doc, const std::vector<std::string>& required,
               std::map<std::string, Skin, std::less<>>& skins) {
  doc.AllowOnly({"skins"});
  const ContentNode list = doc.Child("skins");
  if (!list.IsObject()) list.Fail("expected an object of skins by name");
  // The name is both the map key and the skin's own name, so the two agree.
  for (const std::string& name : list.Keys()) skins.emplace(name, ReadSkin(list.Child(name), name));
  for (const std::string& name : required)
    if (!skins.count(name)) list.Fail("missing skin \"" + name + "\"");
}

}  // namespace

std::string_view HairShapeName(HairShape shape) {
  return NameOf(kHair, shape);
}
std::string_view AccessoryName(AccessoryKind kind) {
  return NameOf(kAccessories, kind);
}
std::string_view BuildName(BodyBuild build) {
  return NameOf(kBuilds, build);
}

bool Skin::Has(AccessoryKind kind) const {
  return Find(kind) != nullptr;
}

// The pointer leads into the accessories vector, so it is good until that vector changes or the
// skin goes away.
const Accessory* Skin::Find(AccessoryKind kind) const {
  for (const Accessory& a : accessories)
    if (a.kind == kind) return &a;
  return nullptr;
}

SkinLibrary SkinLibrary::Load(const std::filesystem::path& file, const std::vector<std::string>& required) {
  SkinLibrary lib;
  ReadSkins(ContentNode::Load(file), required, lib.skins_);
  return lib;
}

SkinLibrary SkinLibrary::Parse(std::string_view text, std::string fileName,
                               const std::vector<std::string>& required) {
  SkinLibrary lib;
  ReadSkins(ContentNode::Parse(text, std::move(fileName)), required, lib.skins_);
  return lib;
}

// The map's transparent comparison finds a string_view without building a string. The pointer
// refers to a skin owned by the library and must not outlive it.
const Skin* SkinLibrary::Find(std::string_view name) const {
  auto it = skins_.find(name);
  return it == skins_.end() ? nullptr : &it->second;
}

// The map iterates in key order, which gives the name order. The pointers, like Find's, belong to
// the library.
std::vector<const Skin*> SkinLibrary::All() const {
  std::vector<const Skin*> out;
  for (const auto& [name, skin] : skins_) out.push_back(&skin);
  return out;
}

}  // namespace vorlix
