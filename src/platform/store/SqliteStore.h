#pragma once
// The SQLite backend of the settings store: one database file in the player's data folder.
#include <filesystem>

#include "platform/store/SettingsStore.h"

namespace vorlix {

/// The store file of the data folder `dataDir`: "progress.db" inside it.
std::filesystem::path StoreFile(const std::filesystem::path& dataDir);

}  // namespace vorlix
