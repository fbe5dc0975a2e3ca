// The SQLite driver: one connection in WAL mode, statements prepared once and kept.
#include <sqlite3.h>

#include <stdexcept>
#include <unordered_map>

#include "Storage.h"

namespace vorlix::server {
namespace {

// "$1" placeholders become SQLite's numbered "?1" so one statement text serves both databases.
std::string SqliteText(const std::string& sql) {
  std::string out;
  out.reserve(sql.size());
  for (size_t i = 0; i < sql.size(); ++i) {
    // Only the dollar sign changes; the digits are then copied as they are, so "$10" becomes
    // "?10". A dollar sign and digit inside a quoted literal would be rewritten too.
    if (sql[i] == '$' && i + 1 < sql.size() && sql[i + 1] >= '0' && sql[i + 1] <= '9') {
      out += '?';
    } else {
      out += sql[i];
    }
  }
  return out;
}

// Owns the connection and the statements prepared on it. Calls with the same text share one
// statement and its bindings, so callers must take turns; Storage holds its mutex around each use.
class SqliteDriver final : public SqlDriver {
 public:
  explicit SqliteDriver(sqlite3* db) : db_(db) {}
  ~SqliteDriver() override {
    // Statements go first: sqlite3_close refuses to close a connection that still has unfinalized
    // ones.
    for (auto& [text, statement] : statements_) sqlite3_finalize(statement);
    sqlite3_close(db_);
  }

  SqlRows Exec(const std::string& sql, const std::vector<std::string>& params) override {
    sqlite3_stmt* statement = Prepare(sql);
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    for (size_t i = 0; i < params.size(); ++i) {
      // SQLITE_TRANSIENT makes SQLite copy the text, so the kept statement holds no pointer into
      // params after Exec returns.
      sqlite3_bind_text(statement, static_cast<int>(i + 1), params[i].data(),
                        static_cast<int>(params[i].size()), SQLITE_TRANSIENT);
    }
    SqlRows rows;
    for (;;) {
      int rc = sqlite3_step(statement);
      if (rc == SQLITE_DONE) break;
      if (rc != SQLITE_ROW) {
        // The message is copied before the reset, since later calls on the connection may replace
        // it.
        std::string message = sqlite3_errmsg(db_);
        sqlite3_reset(statement);
        throw std::runtime_error("sqlite: " + message);
      }
      std::vector<std::string> row;
      int columns = sqlite3_column_count(statement);
      for (int c = 0; c < columns; ++c) {
        // The text is fetched before its byte count: sqlite3_column_text may convert the value,
        // and the count then matches the converted form.
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, c));
        row.emplace_back(text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(statement, c)))
                              : std::string());
      }
      rows.push_back(std::move(row));
    }
    sqlite3_reset(statement);
    return rows;
  }

  // Taking the write lock at the start lets a transaction read and then write without failing
  // halfway on a lock upgrade.
  void Begin() override { Exec("BEGIN IMMEDIATE", {}); }
  void Commit() override { Exec("COMMIT", {}); }
  void Rollback() override {
    // SQLite ends the transaction itself on some errors, and a ROLLBACK would then fail. Nothing
    // is thrown here, so the exception that led to the rollback reaches the caller.
    if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
  }
  void LockSchema() override {}  // BEGIN IMMEDIATE already holds the write lock
  std::string Kind() const override { return "sqlite"; }

 private:
  sqlite3_stmt* Prepare(const std::string& sql) {
    auto found = statements_.find(sql);
    if (found != statements_.end()) return found->second;
    sqlite3_stmt* statement = nullptr;
    std::string text = SqliteText(sql);
    if (sqlite3_prepare_v2(db_, text.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
      throw std::runtime_error(std::string("sqlite: ") + sqlite3_errmsg(db_));
    }
    statements_.emplace(sql, statement);
    return statement;
  }

  sqlite3* db_;
  std::unordered_map<std::string, sqlite3_stmt*> statements_;
};

}  // namespace

std::unique_ptr<SqlDriver> OpenSqliteDriver(const std::string& path, std::string* error) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                      nullptr) != SQLITE_OK) {
    *error = "cannot open the SQLite database " + path + ": " + (db ? sqlite3_errmsg(db) : "out of memory");
    // A failed open can still hand back a handle that must be closed; closing null does nothing.
    sqlite3_close(db);
    return nullptr;
  }
  // Waits up to 5000 ms for another connection's lock before a statement fails as busy.
  sqlite3_busy_timeout(db, 5000);
  // WAL with synchronous=FULL: every answered write is on disk before the answer goes out.
  const char* setup = "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL; PRAGMA foreign_keys=ON;";
  char* message = nullptr;
  if (sqlite3_exec(db, setup, nullptr, nullptr, &message) != SQLITE_OK) {
    *error = "cannot use the SQLite database " + path + ": " + (message ? message : "");
    sqlite3_free(message);
    sqlite3_close(db);
    return nullptr;
  }
  return std::make_unique<SqliteDriver>(db);
}

}  // namespace vorlix::server
