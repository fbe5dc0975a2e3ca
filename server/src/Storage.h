#pragma once
// The server's storage: players, their online counters, posted scores, sessions and device codes.
// One implementation over an SQL driver; the drivers are SQLite and PostgreSQL.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vorlix::server {

struct Player {
  std::string id;
  std::string name;
  std::string email;
  std::string country;
  int64_t score = 0;
  int64_t onlineTotal = 0;
  int64_t onlineWins = 0;
  std::string topCharacter;
  bool hasAvatar = false;
  int64_t created = 0;  // microseconds since the epoch: who joined first wins a tie on the board
};

/// A pending, approved, denied or consumed device authorization.
struct DeviceCode {
  std::string deviceCodeHash;
  std::string userCode;
  std::string clientId;
  int64_t expires = 0;   // seconds since the epoch
  int64_t interval = 5;  // seconds between polls
  int64_t lastPoll = 0;  // milliseconds since the epoch, 0 before the first poll
  std::string status;    // "pending", "approved", "denied", "used"
  std::string playerId;
};

enum class SessionKind { Web, Access };

/// Rows of text values; the drivers return every column as text (NULL as "").
using SqlRows = std::vector<std::vector<std::string>>;

class SqlDriver {
 public:
  virtual ~SqlDriver() = default;
  /// Runs one statement with $1..$n bound to params (never spliced into the text).
  virtual SqlRows Exec(const std::string& sql, const std::vector<std::string>& params) = 0;
  virtual void Begin() = 0;
  virtual void Commit() = 0;
  virtual void Rollback() = 0;
  /// Serialises schema migrations between processes sharing one database.
  virtual void LockSchema() = 0;
  virtual std::string Kind() const = 0;  // "sqlite" or "postgresql"
};

class Storage {
 public:
  /// Opens "sqlite:PATH" or "postgresql://..." and migrates its schema; nullptr with *error on failure.
  static std::unique_ptr<Storage> Open(const std::string& database, std::string* error);
  explicit Storage(std::unique_ptr<SqlDriver> driver);
  ~Storage();

  std::string Kind() const;
  /// Runs a trivial query; false with *why when the database does not answer.
  bool Healthy(std::string* why);
  int SchemaVersion();

  std::optional<Player> FindPlayer(const std::string& id);
  std::optional<Player> FindPlayerByName(const std::string& name);
  std::string PasswordHash(const std::string& id);
  /// Adds a player; false when the name (case-insensitive) is taken.
  bool CreatePlayer(const Player& player, const std::string& passwordHash);
  /// Adds many players in one transaction (seeding a board); names must be free.
  void CreatePlayers(const std::vector<Player>& players);
  void PostScore(const std::string& id, int64_t score, int64_t now);
  void PostOnline(const std::string& id, int64_t total, int64_t wins, const std::string& topCharacter);
  std::vector<Player> AllPlayers();
  int64_t CountScores(const std::string& id);

  std::optional<std::string> Avatar(const std::string& id);  // PNG bytes
  void SetAvatar(const std::string& id, const std::string& png);

  void AddSession(const std::string& tokenHash, const std::string& playerId, SessionKind kind,
                  int64_t expires);
  /// The player of an unexpired session, or "".
  std::string SessionPlayer(const std::string& tokenHash, SessionKind kind, int64_t now);

  void AddDeviceCode(const DeviceCode& code);
  std::optional<DeviceCode> FindDeviceCode(const std::string& deviceCodeHash);
  std::optional<DeviceCode> FindDeviceCodeByUser(const std::string& userCode);
  /// Records a token poll: the code's interval and last poll time (never its status).
  void RecordPoll(const DeviceCode& code);
  /// Moves a code from status `from` to `to` (with the player) only if it is still in `from`; false if
  /// another request moved it first, so two polls racing for one approval get one token between them.
  bool MoveDeviceCode(const std::string& deviceCodeHash, const std::string& from, const std::string& to,
                      const std::string& playerId);

  /// Deletes sessions that have expired and device codes a day past their expiry.
  void PurgeExpired(int64_t now);

  /// Every column of every table as text, for tests that look for clear-text secrets.
  std::string DumpAllText();

 private:
  void Migrate();
  SqlRows Exec(const std::string& sql, const std::vector<std::string>& params);

  struct Impl;
  std::unique_ptr<Impl> impl_;
};

std::unique_ptr<SqlDriver> OpenSqliteDriver(const std::string& path, std::string* error);
std::unique_ptr<SqlDriver> OpenPostgresDriver(const std::string& url, std::string* error);

}  // namespace vorlix::server
