/*
 * Turns the pool document into checked PoolDef records. Load parses the file and hands the root to
 * Read, which goes down through ReadPool, ReadItem and ReadLook, checking names, ranges and
 * duplicates on the way. The first bad value ends the read through Fail, so a caller gets either
 * the complete content or an error, not a partial result.
 */
#include "platform/pool/PoolContent.h"

#include <array>
#include <set>

namespace vorlix {

namespace {

// Indexed by PoolLookKind in both directions, so the order must match the enum: "ball" sits at 2,
// as Ball does. A new kind also needs the array size and the message in ReadKind changed.
constexpr std::array<std::string_view, 8> kKindNames = {"bolt",  "beam",  "ball", "disc",
                                                        "blast", "flash", "aura", "effect"};

PoolLookKind ReadKind(const ContentNode& look) {
  const std::string text = look.String("kind");
  for (std::size_t i = 0; i < kKindNames.size(); ++i)
    if (kKindNames[i] == text) return static_cast<PoolLookKind>(i);
  look.Fail("kind: \"" + text + "\" is not one of bolt, beam, ball, disc, blast, flash, aura, effect");
}

Color ReadColour(const ContentNode& look) {
  const std::vector<float> c = look.FloatArray("colour");
  // The length is checked before c[0] to c[2] are read; three numbers such as [1, 0.5, 0] get
  // alpha 1.
  if (c.size() != 3 && c.size() != 4) look.Fail("colour: expected 3 or 4 numbers (r, g, b[, a])");
  for (float v : c)
    if (v < 0 || v > 1) look.Fail("colour: every channel must lie in [0, 1]");
  return Color{c[0], c[1], c[2], c.size() == 4 ? c[3] : 1.f};
}

PoolItemLook ReadLook(const ContentNode& look) {
  look.AllowOnly({"kind", "colour", "size"});
  PoolItemLook out;
  out.kind = ReadKind(look);
  out.colour = ReadColour(look);
  const std::vector<float> size = look.FloatArray("size", 2);
  if (size[0] <= 0 || size[1] <= 0) look.Fail("size: both extents must be above 0");
  out.size = {size[0], size[1]};
  return out;
}

PoolItemDef ReadItem(const ContentNode& node) {
  node.AllowOnly({"name", "template", "preload", "look", "settings"});
  PoolItemDef item;
  item.name = node.String("name");
  if (item.name.empty()) node.Fail("name: must not be empty");
  item.templateName = node.String("template", item.name);
  item.preload = node.Int("preload");
  if (item.preload < 0 || item.preload > 256) node.Fail("preload: expected 0 to 256 instances");
  item.look = ReadLook(node.Child("look"));
  // Only the node's type is checked here. Without the key the optional stays empty, which differs
  // from an empty object.
  if (node.Has("settings")) {
    ContentNode settings = node.Child("settings");
    if (!settings.IsObject()) settings.Fail("expected an object");
    item.settings = std::move(settings);
  }
  return item;
}

PoolDef ReadPool(const ContentNode& node) {
  node.AllowOnly({"name", "items"});
  PoolDef pool;
  pool.name = node.String("name");
  if (pool.name.empty()) node.Fail("name: must not be empty");
  const ContentNode items = node.Child("items");
  std::set<std::string, std::less<>> seen;
  for (std::size_t i = 0; i < items.Size(); ++i) {
    const ContentNode itemNode = items.At(i);
    PoolItemDef item = ReadItem(itemNode);
    // The set is per pool, so two pools may share an item name. The insert copies the name and has
    // to come before item is moved away.
    if (!seen.insert(item.name).second) itemNode.Fail("item \"" + item.name + "\" is declared twice");
    pool.items.push_back(std::move(item));
  }
  return pool;
}

}  // namespace

std::string_view PoolLookKindName(PoolLookKind kind) {
  return kKindNames[static_cast<std::size_t>(kind)];
}

// The pointer refers into items and is good only until that vector changes.
const PoolItemDef* PoolDef::FindItem(std::string_view itemName) const {
  for (const PoolItemDef& item : items)
    if (item.name == itemName) return &item;
  return nullptr;
}

const PoolDef* PoolContent::FindPool(std::string_view poolName) const {
  for (const PoolDef& pool : pools)
    if (pool.name == poolName) return &pool;
  return nullptr;
}

PoolContent PoolContent::Load(const std::filesystem::path& file) {
  return Read(ContentNode::Load(file));
}

PoolContent PoolContent::Read(const ContentNode& root) {
  root.AllowOnly({"pools"});
  const ContentNode pools = root.Child("pools");
  PoolContent out;
  std::set<std::string, std::less<>> seen;
  for (std::size_t i = 0; i < pools.Size(); ++i) {
    const ContentNode poolNode = pools.At(i);
    PoolDef pool = ReadPool(poolNode);
    if (!seen.insert(pool.name).second) poolNode.Fail("pool \"" + pool.name + "\" is declared twice");
    out.pools.push_back(std::move(pool));
  }
  return out;
}

}  // namespace vorlix
