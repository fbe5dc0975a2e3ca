#pragma once
#include <filesystem>
#include <string>

namespace vorlix {

/// The per-user folder SDL reports for the game's data (created when missing).
std::filesystem::path DefaultDataDir();

/// `dir` when given, else DefaultDataDir(); the folder is created when missing.
std::filesystem::path ResolveDataDir(const std::string& dir);

/// The folder of the authored content: the one given to OverrideContentDir (--content), else
/// VORLIX_CONTENT, else share/vorlix/content of an installed game, else content/ of the source tree.
std::filesystem::path ContentDir();

/// Makes ContentDir() answer `dir` from now on (the --content option); call before content is read.
void OverrideContentDir(const std::filesystem::path& dir);

}  // namespace vorlix
