#pragma once
// The player's persistent key-value settings: integers, floats and texts by key.
#include <memory>
#include <filesystem>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace vorlix {

class Log;

class SettingsStore {
 public:
  using Value = std::variant<int, float, std::string>;
  struct Entry {
    std::string key;
    Value value;
    friend bool operator==(const Entry&, const Entry&) = default;
  };

  virtual ~SettingsStore() = default;
  /// The integer under `key`, or `def` when missing or of another type.
  virtual int GetInt(std::string_view key, int def = 0) const = 0;
  /// The float under `key`, or `def` when missing or of another type.
  virtual float GetFloat(std::string_view key, float def = 0) const = 0;
  /// The text under `key`, or `def` when missing or of another type.
  virtual std::string GetString(std::string_view key, std::string_view def = "") const = 0;
  /// Stores and commits at once (a NaN float is refused and the old value kept).
  virtual void SetInt(std::string_view key, int value) = 0;
  virtual void SetFloat(std::string_view key, float value) = 0;
  virtual void SetString(std::string_view key, std::string_view value) = 0;
  /// Whether any value is stored under `key`.
  virtual bool HasKey(std::string_view key) const = 0;
  /// Every stored entry, ordered by key.
  virtual std::vector<Entry> List() const = 0;
};

/// Opens (or creates) the SQLite store at `file`. A file that is not a readable store is
/// moved aside under a timestamped name, reported in `log`, and a fresh store is made.
/// The store holds the file for its whole life: a second open of it (by another program or in
/// this one) throws. `log` must outlive the store. Throws std::runtime_error when no store can be
/// made there (unwritable folder, disk full, file held by another program).
std::unique_ptr<SettingsStore> OpenSqliteStore(const std::filesystem::path& file, Log& log);

/// A store that lives only in memory (headless simulations that keep nothing).
std::unique_ptr<SettingsStore> MakeMemoryStore();

}  // namespace vorlix
