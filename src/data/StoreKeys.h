#pragma once
// The value type of every key the game keeps in the progress store.
#include <string_view>

namespace vorlix {

enum class StoreKeyType { Int, Float, String, Unknown };

/// The type the game reads `key` with: exact keys, then the families built from a prefix and a
/// name or number ("UnlockHero_" + character, "REWARD_STORY_LEVEL" + level, ...); Unknown otherwise.
StoreKeyType KeyType(std::string_view key);

/// "int", "float", "text" or "unknown".
std::string_view KeyTypeName(StoreKeyType type);

}  // namespace vorlix
