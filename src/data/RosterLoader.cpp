/*
 * Turns the roster JSON into a HeroDataStore and refuses it at the first fault. LoadRoster walks
 * the rows in file order and hands each to ReadRow, which checks keys, ranges and enumeration
 * names; LoadRoster then checks what one row cannot show, repeated and absent characters. Faults
 * leave as exceptions from the content reader, so no half-filled store is returned.
 */
#include "data/RosterLoader.h"

#include <array>
#include <optional>
#include <string>

#include "platform/core/ContentReader.h"
#include "platform/core/Paths.h"

namespace vorlix {
namespace {

constexpr std::string_view kListKey = "listHero";

// Looks up the name with the converter passed in. There is no return after FailAt, so this relies
// on FailAt throwing.
template <typename E>
E ReadEnum(const ContentNode& row, std::string_view key, std::optional<E> (*fromName)(std::string_view),
           std::string_view kind) {
  const std::string name = row.String(key);
  if (auto value = fromName(name)) return *value;
  row.FailAt(key, "unknown " + std::string(kind) + " \"" + name + "\"");
}

HeroDataBase ReadRow(const ContentNode& row) {
  // Refusing other keys matters most for the optional displayName: misspelt in the default row, it
  // would otherwise be ignored.
  row.AllowOnly({"heroType", "rank", "baseHp", "baseSp", "baseDamage", "ultimate1Damage", "ultimate1Sp",
                 "ultimate2Damage", "ultimate2Sp", "ultimate1Index", "ultimate2Index", "effectStyle",
                 "displayName"});
  constexpr int kBig = 1'000'000;
  constexpr int kSpMax = 100;  // a fighter's energy ceiling: a dearer skill could never be paid
  HeroDataBase h;
  h.heroType = ReadEnum<CHARACTER_TYPE>(row, "heroType", CharacterFromName, "character");
  h.rank = row.IntIn("rank", 1, 10);
  h.baseHp = row.IntIn("baseHp", 1, kBig);
  h.baseSp = row.IntIn("baseSp", 0, kSpMax);
  h.baseDamage = row.IntIn("baseDamage", 0, kBig);
  h.ultimate1Damage = row.IntIn("ultimate1Damage", 0, kBig);
  h.ultimate1Sp = row.IntIn("ultimate1Sp", 0, kSpMax);
  h.ultimate2Damage = row.IntIn("ultimate2Damage", 0, kBig);
  h.ultimate2Sp = row.IntIn("ultimate2Sp", 0, kSpMax);
  h.ultimate1Index = ReadEnum<ULTIMATE_TYPE1>(row, "ultimate1Index", Ultimate1FromName, "first ultimate");
  h.ultimate2Index = ReadEnum<ULTIMATE_TYPE2>(row, "ultimate2Index", Ultimate2FromName, "second ultimate");
  h.effectStyle = ReadEnum<EFFECT_STYLE>(row, "effectStyle", EffectStyleFromName, "effect colour");
  // Every character has the name the player reads, in both languages; the default row has none.
  if (h.heroType != MAX || row.Has("displayName")) {
    // Reported at heroType, as there is no displayName node to point to.
    if (!row.Has("displayName")) row.FailAt("heroType", "has no \"displayName\" {\"en\": ..., \"zh\": ...}");
    const ContentNode name = row.Child("displayName");
    name.AllowOnly({"en", "zh"});
    h.nameEn = name.String("en");
    h.nameZh = name.String("zh");
    if (h.nameEn.empty()) name.FailAt("en", "is empty");
    if (h.nameZh.empty()) name.FailAt("zh", "is empty");
  }
  return h;
}

}  // namespace

std::filesystem::path DefaultRosterPath() {
  return ContentDir() / "roster.json";
}

HeroDataStore LoadRoster(const std::filesystem::path& file) {
  const ContentNode root = ContentNode::Load(file);
  root.AllowOnly({kListKey});
  const ContentNode list = root.Child(kListKey);
  if (!list.IsArray()) list.Fail("expected an array");

  HeroDataStore store;
  store.listHero.reserve(list.Size());
  // Where each character (and the default row) was first seen, to reject repeats.
  std::array<std::optional<std::string>, MAX + 1> seenAt{};
  for (std::size_t i = 0; i < list.Size(); ++i) {
    const ContentNode row = list.At(i);
    HeroDataBase h = ReadRow(row);
    // The enumeration value is the index: characters take slots 0 to MAX - 1 and the default row
    // slot MAX, hence the extra element in the array.
    auto& seen = seenAt[h.heroType];
    if (seen)
      row.FailAt("heroType",
                 "\"" + std::string(CharacterName(h.heroType)) + "\" already has a row at " + *seen);
    seen = row.Path();
    store.listHero.push_back(h);
  }

  std::string missing;
  // Stops short of MAX, which leaves the default row optional. The absent names are gathered
  // first, so one run reports the whole list.
  for (int t = 0; t < MAX; ++t) {
    if (seenAt[t]) continue;
    if (!missing.empty()) missing += ", ";
    missing += CharacterName(static_cast<CHARACTER_TYPE>(t));
  }
  if (!missing.empty()) list.Fail("no row for " + missing);
  return store;
}

}  // namespace vorlix
