#pragma once
// Moving the player's progress between machines: the whole store as one JSON document with a
// format version and a checksum, and its replacement by a checked document in one atomic step.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/store/SettingsStore.h"

namespace vorlix {

class Log;

/// The document format this build writes and the newest it reads.
inline constexpr int kProgressExportVersion = 1;

/// Writes every entry of `store` to `file` (replaced whole: written beside, then renamed in).
/// False with the reason in `error`.
bool ExportProgress(const SettingsStore& store, const std::filesystem::path& file, std::string& error);

/// Reads and checks a document written by ExportProgress: its format, version, checksum and every
/// entry. nullopt with a one-line reason in `error` for a truncated, altered or newer file.
std::optional<std::vector<SettingsStore::Entry>> ReadProgressExport(const std::filesystem::path& file,
                                                                    std::string& error);

/// Replaces the SQLite store at `storeFile` (which no program may hold open) by one holding exactly
/// `entries`. The new store is built and checked beside it first; the old file stays under
/// `movedAside` (a hard link made before the atomic rename), so at every moment the store file is
/// either the whole old progress or the whole new one. False with the reason in `error`, leaving
/// the store as it was.
bool ReplaceStoreFile(const std::filesystem::path& storeFile,
                      const std::vector<SettingsStore::Entry>& entries,
                      const std::filesystem::path& movedAside, Log& log, std::string& error);

}  // namespace vorlix
