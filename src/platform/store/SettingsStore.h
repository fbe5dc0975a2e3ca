#pragma once
// The player's persistent key-value settings: integers, floats and texts by key.
#include <filesystem>
#include <functional>
#include <memory>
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
  /// Stores and commits at once (a NaN float is refused and the old value kept). A write that
  /// does not commit (disk full, read-only file) keeps the old value, is logged, and shows in
  /// LastWriteError and the write-failure handler; the next write is tried again as usual.
  virtual void SetInt(std::string_view key, int value) = 0;
  virtual void SetFloat(std::string_view key, float value) = 0;
  virtual void SetString(std::string_view key, std::string_view value) = 0;
  /// Whether any value is stored under `key`.
  virtual bool HasKey(std::string_view key) const = 0;
  /// Every stored entry, ordered by key.
  virtual std::vector<Entry> List() const = 0;

  /// Whether the most recent Set* committed (true before any write).
  bool LastWriteCommitted() const { return !failing_; }
  /// Why the most recent write that did not commit failed ("disk full"); empty when none failed.
  const std::string& LastWriteError() const { return lastWriteError_; }
  /// How many Set* calls since the store was opened did not commit.
  int FailedWrites() const { return failedWrites_; }
  /// Runs `handler` with the reason on a write that fails when the one before it committed (or
  /// was the first): once per run of failures, not on every write of it. Main thread only.
  void SetWriteFailureHandler(std::function<void(std::string_view reason)> handler) {
    writeFailed_ = std::move(handler);
  }

 protected:
  /// Backends report each write attempt: `error` empty when it committed.
  void WriteDone(std::string error) {
    const bool wasFailing = failing_;
    failing_ = !error.empty();
    if (!failing_) return;
    lastWriteError_ = std::move(error);
    ++failedWrites_;
    if (!wasFailing && writeFailed_) writeFailed_(lastWriteError_);
  }

 private:
  bool failing_ = false;
  std::string lastWriteError_;
  int failedWrites_ = 0;
  std::function<void(std::string_view)> writeFailed_;
};

/// Opens (or creates) the SQLite store at `file`. A file that SQLite reads and finds not to be a
/// database, or damaged, or another program's database, is moved aside under a timestamped name,
/// reported in `log`, and a fresh store is made. Any other failure (read-only folder or file, a
/// companion -wal that cannot be opened, no file handles left, disk full) touches nothing and
/// throws std::runtime_error naming the file and the cause. The store holds the file for its whole
/// life: a second open of it (by another program or in this one) throws. `log` must outlive the store.
std::unique_ptr<SettingsStore> OpenSqliteStore(const std::filesystem::path& file, Log& log);

/// A store that lives only in memory (headless simulations that keep nothing).
std::unique_ptr<SettingsStore> MakeMemoryStore();

}  // namespace vorlix
