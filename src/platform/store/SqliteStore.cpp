#include "platform/store/SqliteStore.h"

#include <sqlite3.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstring>
#include <ctime>
#include <limits>
#include <optional>
#include <stdexcept>
#include <system_error>

#include "platform/core/Log.h"

namespace vorlix {
namespace {

namespace fs = std::filesystem;

struct DbCloser {
  void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct StmtFinalizer {
  void operator()(sqlite3_stmt* stmt) const { sqlite3_finalize(stmt); }
};
using Db = std::unique_ptr<sqlite3, DbCloser>;
using Stmt = std::unique_ptr<sqlite3_stmt, StmtFinalizer>;

// The value column has no declared type, so SQLite applies no affinity and keeps each value
// in the storage class it was written with: 1 stays an integer, "1" stays text.
constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS settings (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID";
constexpr const char* kSelectValue = "SELECT value FROM settings WHERE key = ?1";
constexpr const char* kUpsertValue =
    "INSERT INTO settings (key, value) VALUES (?1, ?2) ON CONFLICT (key) DO UPDATE SET value = "
    "excluded.value";
constexpr const char* kSelectAll = "SELECT key, value FROM settings ORDER BY key";

// Resets a cached statement when a use of it ends, so no read transaction stays open.
class StmtUse {
 public:
  explicit StmtUse(sqlite3_stmt* stmt) : stmt_(stmt) {}
  ~StmtUse() { sqlite3_reset(stmt_); }
  StmtUse(const StmtUse&) = delete;
  StmtUse& operator=(const StmtUse&) = delete;
  sqlite3_stmt* get() const { return stmt_; }

 private:
  sqlite3_stmt* stmt_;
};

// Why a file could not serve as the store, and whether moving it aside is the cure.
struct OpenProblem {
  std::string message;
  bool movable = false;
};

std::string Text(sqlite3_stmt* stmt, int col) {
  const unsigned char* text = sqlite3_column_text(stmt, col);
  return text ? std::string(reinterpret_cast<const char*>(text), sqlite3_column_bytes(stmt, col))
              : std::string();
}

std::string DbError(sqlite3* db) {
  return db ? sqlite3_errmsg(db) : "out of memory";
}

// SQLite's message with the system's reason behind it, when there is one ("unable to open database
// file (Too many open files)").
std::string DbErrorWithCause(sqlite3* db) {
  std::string message = DbError(db);
  const int err = db ? sqlite3_system_errno(db) : 0;
  if (err != 0) message += std::string(" (") + std::strerror(err) + ")";
  return message;
}

// Only a file SQLite has read and found not to be a database, or damaged, is cured by moving it
// aside. A file it could not open, or was not allowed to write, may be a healthy store: moving it
// would hide the player's progress.
bool IsDamage(int code) {
  int primary = code & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

std::optional<OpenProblem> Failed(sqlite3* db, int code) {
  const int primary = code & 0xff;
  if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED)
    return OpenProblem{"another program has it open; close it and try again", false};
  if (primary == SQLITE_READONLY) return OpenProblem{"it is read-only (" + DbError(db) + ")", false};
  return OpenProblem{DbErrorWithCause(db), IsDamage(code)};
}

// The short reason a write did not commit, as the player is told it.
std::string WriteFailure(sqlite3* db, int code) {
  const int err = sqlite3_system_errno(db);
  if ((code & 0xff) == SQLITE_FULL || err == ENOSPC || err == EDQUOT || err == EFBIG) return "disk full";
  if ((code & 0xff) == SQLITE_READONLY || err == EROFS || err == EACCES || err == EPERM)
    return "the save file is read-only";
  if ((code & 0xff) == SQLITE_BUSY || (code & 0xff) == SQLITE_LOCKED) return "the save file is busy";
  return DbErrorWithCause(db);
}

// What stops `path` from being written, or empty: checked before SQLite opens anything, so a
// read-only place says so in plain words.
std::string WriteBlock(const fs::path& path) {
  if (::access(path.c_str(), W_OK) == 0) return "";
  return std::strerror(errno);
}

// The folder and the files of the store must be writable, and the companion log openable, before
// anything is read: otherwise the open stops there and nothing is touched.
std::optional<OpenProblem> CheckPlace(const fs::path& file) {
  std::error_code ec;
  const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
  if (fs::is_directory(folder, ec)) {
    if (std::string why = WriteBlock(folder); !why.empty())
      return OpenProblem{"its folder " + folder.string() + " is read-only (" + why + ")", false};
  }
  if (fs::exists(fs::symlink_status(file, ec))) {
    if (!fs::is_regular_file(file, ec))
      return OpenProblem{"it is not a regular file (something else is in its place)", false};
    if (std::string why = WriteBlock(file); !why.empty())
      return OpenProblem{"the file is read-only (" + why + ")", false};
  }
  for (const char* suffix : {"-wal", "-shm"}) {
    const fs::path companion = file.string() + suffix;
    if (!fs::exists(fs::symlink_status(companion, ec))) continue;
    if (!fs::is_regular_file(companion, ec))
      return OpenProblem{"its log " + companion.filename().string() + " is not a regular file", false};
    if (::access(companion.c_str(), R_OK | W_OK) != 0)
      return OpenProblem{
          "its log " + companion.filename().string() + " cannot be opened (" + std::strerror(errno) + ")",
          false};
  }
  return std::nullopt;
}

// Runs `sql` and, when `firstText` is given, keeps the first column of its first row.
std::optional<OpenProblem> Exec(sqlite3* db, const char* sql, std::string* firstText = nullptr) {
  sqlite3_stmt* raw = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
  if (rc != SQLITE_OK) return Failed(db, rc);
  Stmt stmt(raw);
  bool first = true;
  while ((rc = sqlite3_step(raw)) == SQLITE_ROW) {
    if (first && firstText) {
      const unsigned char* text = sqlite3_column_text(raw, 0);
      *firstText = text ? reinterpret_cast<const char*>(text) : "";
    }
    first = false;
  }
  if (rc != SQLITE_DONE) return Failed(db, rc);
  return std::nullopt;
}

// Checks that an existing `settings` table is ours: exactly the columns key (the primary key) and value.
std::optional<OpenProblem> CheckTable(sqlite3* db) {
  std::string count;
  if (auto p =
          Exec(db, "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'settings'", &count))
    return p;
  if (count == "0") {
    std::string others;
    if (auto p = Exec(db, "SELECT count(*) FROM sqlite_master WHERE name NOT LIKE 'sqlite_%'", &others))
      return p;
    if (others != "0") return OpenProblem{"it holds another database, with no settings table", true};
    return std::nullopt;
  }
  sqlite3_stmt* raw = nullptr;
  int rc = sqlite3_prepare_v2(db, "SELECT name, pk FROM pragma_table_info('settings') ORDER BY cid", -1, &raw,
                              nullptr);
  if (rc != SQLITE_OK) return Failed(db, rc);
  Stmt stmt(raw);
  std::string shape;
  while ((rc = sqlite3_step(raw)) == SQLITE_ROW) {
    const unsigned char* name = sqlite3_column_text(raw, 0);
    shape += std::string(name ? reinterpret_cast<const char*>(name) : "") + ":" +
             std::to_string(sqlite3_column_int(raw, 1)) + ";";
  }
  if (rc != SQLITE_DONE) return Failed(db, rc);
  if (shape != "key:1;value:0;") return OpenProblem{"its settings table has the wrong columns", true};
  return std::nullopt;
}

// Opens `file` as the store: WAL journal, intact pages, our table (created when the file is new).
std::optional<OpenProblem> TryOpen(const fs::path& file, Db& out) {
  if (auto p = CheckPlace(file)) return p;
  sqlite3* raw = nullptr;
  int rc = sqlite3_open_v2(file.c_str(), &raw,
                           SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  Db db(raw);
  if (rc != SQLITE_OK) return Failed(raw, rc);
  sqlite3_extended_result_codes(raw, 1);
  // Until the file is known to be ours, closing must not checkpoint or delete a WAL beside it.
  sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  // SQLite quietly opens a file it may not write for reading only; the store must write.
  if (sqlite3_db_readonly(raw, "main") == 1) return OpenProblem{"the file is read-only", false};
  // One program at a time owns the progress: the lock is taken on the first read and kept until
  // close. That makes the game's unguarded read-modify-write of counters safe, spares the lock
  // calls of every statement, and needs no shared-memory index beside the WAL.
  if (auto p = Exec(raw, "PRAGMA locking_mode = EXCLUSIVE")) return p;
  sqlite3_busy_timeout(raw, 250);
  // Only reads until the file is known to be ours: a foreign file is moved aside untouched.
  std::string check;
  if (auto p = Exec(raw, "PRAGMA quick_check", &check)) return p;
  if (check != "ok") return OpenProblem{"it is damaged (" + check + ")", true};
  if (auto p = CheckTable(raw)) return p;
  std::string mode;
  if (auto p = Exec(raw, "PRAGMA journal_mode = WAL", &mode)) return p;
  if (mode != "wal") return OpenProblem{"its journal cannot be switched to WAL (" + mode + ")", false};
  // In WAL mode NORMAL never loses a committed write to a killed process (the write is in the
  // WAL file before the call returns); only a power cut may drop the last commits, never corrupt.
  if (auto p = Exec(raw, "PRAGMA synchronous = NORMAL")) return p;
  if (auto p = Exec(raw, kCreateTable)) return p;
  sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  out = std::move(db);
  return std::nullopt;
}

std::string Timestamp() {
  std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
  return text;
}

// Renames `file` (with its WAL companions) beside itself and returns the new name; never replaces a file.
fs::path MoveAside(const fs::path& file) {
  std::string base = file.filename().string() + ".corrupt-" + Timestamp();
  fs::path aside = file.parent_path() / base;
  std::error_code ec;
  for (int n = 2; fs::exists(aside, ec) || fs::exists(aside.string() + "-wal", ec); ++n)
    aside = file.parent_path() / (base + "-" + std::to_string(n));
  fs::rename(file, aside, ec);
  if (ec) throw std::runtime_error("cannot move " + file.string() + " aside: " + ec.message());
  // A stale WAL beside a fresh database would be replayed into it: it goes with its file, or
  // no fresh store is made. The shared-memory index is only a cache of the WAL.
  fs::path wal = file.string() + "-wal";
  if (fs::exists(wal, ec)) {
    fs::rename(wal, aside.string() + "-wal", ec);
    if (ec) throw std::runtime_error("cannot move " + wal.string() + " aside: " + ec.message());
  }
  fs::path shm = file.string() + "-shm";
  if (fs::exists(shm, ec)) fs::rename(shm, aside.string() + "-shm", ec);
  return aside;
}

class SqliteStore final : public SettingsStore {
 public:
  SqliteStore(Db db, fs::path file, Log& log) : db_(std::move(db)), file_(std::move(file)), log_(log) {
    select_ = Prepare(kSelectValue);
    upsert_ = Prepare(kUpsertValue);
    selectAll_ = Prepare(kSelectAll);
  }

  int GetInt(std::string_view key, int def) const override {
    auto v = Read(key);
    return v && std::holds_alternative<int>(*v) ? std::get<int>(*v) : def;
  }
  float GetFloat(std::string_view key, float def) const override {
    auto v = Read(key);
    return v && std::holds_alternative<float>(*v) ? std::get<float>(*v) : def;
  }
  std::string GetString(std::string_view key, std::string_view def) const override {
    auto v = Read(key);
    return v && std::holds_alternative<std::string>(*v) ? std::get<std::string>(std::move(*v))
                                                        : std::string(def);
  }
  void SetInt(std::string_view key, int value) override {
    Write(key, [value](sqlite3_stmt* s) { return sqlite3_bind_int(s, 2, value); });
  }
  void SetFloat(std::string_view key, float value) override {
    if (std::isnan(value)) {
      // SQLite would store NaN as NULL, which reads back as missing: keep the old value instead.
      log_.Warn("Progress store: refused to store NaN under {}", key);
      return;
    }
    Write(key, [value](sqlite3_stmt* s) { return sqlite3_bind_double(s, 2, value); });
  }
  void SetString(std::string_view key, std::string_view value) override {
    Write(key, [value](sqlite3_stmt* s) {
      return sqlite3_bind_text64(s, 2, value.data(), value.size(), SQLITE_STATIC, SQLITE_UTF8);
    });
  }
  bool HasKey(std::string_view key) const override { return Read(key).has_value(); }

  std::vector<Entry> List() const override {
    std::vector<Entry> entries;
    StmtUse use(selectAll_.get());
    int rc;
    while ((rc = sqlite3_step(use.get())) == SQLITE_ROW) {
      std::string key = Text(use.get(), 0);
      if (auto v = Column(use.get(), 1, key)) entries.push_back({std::move(key), std::move(*v)});
    }
    if (rc != SQLITE_DONE)
      log_.Error("Progress store {}: listing failed: {}", file_.string(), DbError(db_.get()));
    return entries;
  }

 private:
  Stmt Prepare(const char* sql) {
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v3(db_.get(), sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr) != SQLITE_OK)
      throw std::runtime_error("progress store " + file_.string() + ": " + DbError(db_.get()));
    return Stmt(raw);
  }

  static int BindKey(sqlite3_stmt* stmt, std::string_view key) {
    return sqlite3_bind_text64(stmt, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
  }

  // The value in column `col`, or nothing (logged) when it is not one of the three kinds we write.
  std::optional<Value> Column(sqlite3_stmt* stmt, int col, std::string_view key) const {
    switch (sqlite3_column_type(stmt, col)) {
      case SQLITE_INTEGER: {
        sqlite3_int64 n = sqlite3_column_int64(stmt, col);
        if (n >= std::numeric_limits<int>::min() && n <= std::numeric_limits<int>::max())
          return static_cast<int>(n);
        break;
      }
      case SQLITE_FLOAT:
        return static_cast<float>(sqlite3_column_double(stmt, col));
      case SQLITE_TEXT:
        return Text(stmt, col);
      default:
        break;
    }
    log_.Warn("Progress store: the value under {} is unreadable; treated as missing", key);
    return std::nullopt;
  }

  std::optional<Value> Read(std::string_view key) const {
    StmtUse use(select_.get());
    int rc = BindKey(use.get(), key);
    if (rc == SQLITE_OK) rc = sqlite3_step(use.get());
    if (rc == SQLITE_ROW) return Column(use.get(), 0, key);
    if (rc != SQLITE_DONE) log_.Error("Progress store: reading {} failed: {}", key, DbError(db_.get()));
    return std::nullopt;
  }

  template <typename BindValue>
  void Write(std::string_view key, BindValue bindValue) {
    StmtUse use(upsert_.get());
    int rc = BindKey(use.get(), key);
    if (rc == SQLITE_OK) rc = bindValue(use.get());
    if (rc == SQLITE_OK) rc = sqlite3_step(use.get());
    if (rc == SQLITE_DONE) {
      WriteDone("");
      return;
    }
    std::string reason = WriteFailure(db_.get(), rc);
    log_.Error("Progress store {}: writing {} failed: {}", file_.string(), key, reason);
    WriteDone(std::move(reason));
  }

  Db db_;
  fs::path file_;
  Log& log_;
  Stmt select_, upsert_, selectAll_;
};

}  // namespace

fs::path StoreFile(const fs::path& dataDir) {
  return dataDir / "progress.db";
}

std::unique_ptr<SettingsStore> OpenSqliteStore(const fs::path& file, Log& log) {
  Db db;
  auto problem = TryOpen(file, db);
  std::error_code ec;
  if (problem && problem->movable && fs::exists(fs::symlink_status(file, ec))) {
    fs::path aside = MoveAside(file);
    log.Warn("Progress store {} could not be used ({}): moved it aside to {} and started a fresh store",
             file.string(), problem->message, aside.filename().string());
    problem = TryOpen(file, db);
  }
  if (problem)
    throw std::runtime_error("cannot open the progress store " + file.string() + ": " + problem->message);
  return std::make_unique<SqliteStore>(std::move(db), file, log);
}

}  // namespace vorlix
