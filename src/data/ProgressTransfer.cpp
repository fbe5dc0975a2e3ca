/*
 * Carries the player's progress between the settings store and a JSON file in the data folder.
 * Exporting reads the open store, while importing takes two runs: StagePlayerImport checks the
 * file and copies it under the pending name, and ApplyPendingImport swaps it in at the next start.
 * The pending file is the only link between the two steps, so both must be given the same data
 * folder.
 */
#include "data/ProgressTransfer.h"

#include <system_error>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/store/SqliteStore.h"
#include "platform/store/StoreTransfer.h"

namespace vorlix {

bool ExportPlayerProgress(Engine& engine, std::string& error) {
  const std::filesystem::path dir = engine.config().dataDir;
  const SettingsStore* store = engine.Find<SettingsStore>();
  if (dir.empty() || !store) {
    error = "this game keeps no data folder";
    return false;
  }
  return ExportProgress(*store, dir / kProgressFileName, error);
}

bool StagePlayerImport(Engine& engine, std::string& error) {
  const std::filesystem::path dir = engine.config().dataDir;
  if (dir.empty()) {
    error = "this game keeps no data folder";
    return false;
  }
  const std::filesystem::path file = dir / kProgressFileName;
  if (!ReadProgressExport(file, error)) return false;
  std::error_code ec;
  const std::filesystem::path staged = dir / kPendingImportName;
  const std::filesystem::path part = dir / (std::string(kPendingImportName) + ".part");
  // The copy goes to a side name first and takes the pending name by rename, so ApplyPendingImport
  // never finds a copy that broke off halfway.
  std::filesystem::copy_file(file, part, std::filesystem::copy_options::overwrite_existing, ec);
  if (!ec) std::filesystem::rename(part, staged, ec);
  if (ec) {
    std::filesystem::remove(part, ec);
    error = "cannot stage the import: " + ec.message();
    return false;
  }
  return true;
}

bool ApplyPendingImport(const std::filesystem::path& dataDir, Log& log) {
  if (dataDir.empty()) return false;
  const std::filesystem::path staged = dataDir / kPendingImportName;
  std::error_code ec;
  if (!std::filesystem::exists(staged, ec)) return false;
  std::string error;
  // Checked a second time, as the file may have changed on disk since it was staged.
  const auto entries = ReadProgressExport(staged, error);
  bool applied = false;
  if (!entries) {
    log.Warn("the staged progress import is unreadable and was dropped: {}", error);
  } else {
    const std::filesystem::path store = StoreFile(dataDir);
    std::filesystem::path aside = store;
    aside += ".before-import";
    std::filesystem::remove(aside, ec);
    applied = ReplaceStoreFile(store, *entries, aside, log, error);
    if (applied)
      log.Info("progress imported ({} entries); the old store is kept as {}", entries->size(),
               aside.string());
    else
      log.Warn("the progress import failed, the store is as it was: {}", error);
  }
  // Removed whether or not the import worked, so a bad file is not tried again at every start.
  std::filesystem::remove(staged, ec);
  return applied;
}

}  // namespace vorlix
