#pragma once
// The player's own copy of their progress, from the Settings page: an export to a fixed file in
// the data folder, and an import of that file. The running game keeps its store open (many parts
// hold it), so an import is checked at once and staged; the next start applies it before the store
// is opened, keeping the old store beside it.
#include <filesystem>
#include <string>

namespace vorlix {

class Engine;
class Log;

/// The file an export writes and an import reads, in the data folder.
inline constexpr const char* kProgressFileName = "vorlix-progress.json";
/// The staged import the next start applies.
inline constexpr const char* kPendingImportName = "vorlix-progress.pending.json";

/// Writes the whole store to kProgressFileName; false with the reason in `error`.
bool ExportPlayerProgress(Engine& engine, std::string& error);
/// Checks kProgressFileName and stages it for the next start; false with the reason in `error`
/// (a missing, altered or newer file is refused and nothing is staged).
bool StagePlayerImport(Engine& engine, std::string& error);
/// At start, before the store opens: replaces the store by a staged import, if any. The old store
/// is kept as "<store>.before-import". Returns whether an import was applied; a bad staged file is
/// logged and removed, the store left as it was.
bool ApplyPendingImport(const std::filesystem::path& dataDir, Log& log);

}  // namespace vorlix
