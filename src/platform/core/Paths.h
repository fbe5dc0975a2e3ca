#pragma once
#include <filesystem>
#include <string>

namespace vorlix {

/// The per-user folder SDL reports for the game's data (created when missing).
std::filesystem::path DefaultDataDir();

/// `dir` when given, else DefaultDataDir(); the folder is created when missing.
std::filesystem::path ResolveDataDir(const std::string& dir);

/// The folder of the authored content (content/ of the source tree, or VORLIX_CONTENT).
std::filesystem::path ContentDir();

}  // namespace vorlix
