#pragma once
// Reading the authored roster (content/roster.json).
#include <filesystem>

#include "data/HeroData.h"

namespace vorlix {

/// The roster file of the content folder.
std::filesystem::path DefaultRosterPath();

/// Reads and checks the roster at `file`: one row per character (every one of the 54, each once)
/// and at most one `MAX` default row, in file order. Throws ContentError naming the file, the
/// path inside it and what was wrong.
HeroDataStore LoadRoster(const std::filesystem::path& file);

}  // namespace vorlix
