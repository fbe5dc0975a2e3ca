#pragma once
// The authored pool declarations (content/pools.json): every pool, its items, how many instances
// each item makes at load, and the look the renderer draws it with. Gameplay settings of an item
// (a projectile's speed, damage kind, end effect, ...) travel untouched as an optional "settings"
// node for the code that builds the item's template.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/ContentReader.h"
#include "platform/core/Math.h"

namespace vorlix {

/// What kind of glowing shape a pool item is drawn as.
enum class PoolLookKind { Bolt, Beam, Ball, Disc, Blast, Flash, Aura, Effect };

/// The name of `kind` as written in content ("bolt", "beam", ...).
std::string_view PoolLookKindName(PoolLookKind kind);

struct PoolItemLook {
  PoolLookKind kind = PoolLookKind::Effect;
  Color colour;
  Vector2 size{1, 1};  ///< world units: length x thickness for bolts and beams, diameter otherwise
};

struct PoolItemDef {
  std::string name;          ///< the item name game code spawns
  std::string templateName;  ///< the engine template its instances are built from (the item name by default)
  int preload = 0;           ///< inactive instances made when the pool loads
  PoolItemLook look;
  std::optional<ContentNode> settings;  ///< the item's gameplay settings, read by its template builder
};

struct PoolDef {
  std::string name;
  std::vector<PoolItemDef> items;
  /// The item named `name`, or nullptr.
  const PoolItemDef* FindItem(std::string_view name) const;
};

struct PoolContent {
  std::vector<PoolDef> pools;

  /// The pool named `name`, or nullptr.
  const PoolDef* FindPool(std::string_view name) const;
  /// Reads and checks `file`; throws ContentError naming the file and the path inside it.
  static PoolContent Load(const std::filesystem::path& file);
  /// Checks an already parsed document (the root object of pools.json).
  static PoolContent Read(const ContentNode& root);
};

}  // namespace vorlix
