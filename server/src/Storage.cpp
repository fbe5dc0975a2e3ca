/*
 * Keeps players, scores, avatars, sessions and device codes in an SQL database through a driver
 * chosen by the database string. Construction migrates the schema, so the other methods can rely
 * on the current tables. Single statements go through Storage::Exec, which takes the mutex;
 * multi-statement methods hold the mutex themselves and talk to the driver directly between Begin
 * and Commit, rolling back on an exception. Values travel as text both ways, and the row helpers
 * turn them back into structs by column position. Times are passed in by the caller.
 */
#include "Storage.h"

#include <mutex>
#include <stdexcept>

#include "Base64.h"

namespace vorlix::server {
namespace {

// Each entry moves the schema one version up; the same text runs on SQLite and PostgreSQL.
const std::vector<std::vector<std::string>> kMigrations = {
    {
        "CREATE TABLE players (id TEXT PRIMARY KEY, name TEXT NOT NULL, name_key TEXT NOT NULL UNIQUE,"
        " email TEXT NOT NULL, country TEXT NOT NULL, password_hash TEXT NOT NULL, created BIGINT NOT NULL,"
        " score BIGINT NOT NULL DEFAULT 0, online_total BIGINT NOT NULL DEFAULT 0,"
        " online_wins BIGINT NOT NULL DEFAULT 0, top_character TEXT NOT NULL DEFAULT '')",
        "CREATE TABLE avatars (player_id TEXT PRIMARY KEY REFERENCES players(id), png_base64 TEXT NOT NULL)",
        "CREATE TABLE scores (player_id TEXT NOT NULL REFERENCES players(id), score BIGINT NOT NULL,"
        " posted BIGINT NOT NULL)",
        "CREATE INDEX scores_player ON scores(player_id)",
        "CREATE TABLE sessions (token_hash TEXT PRIMARY KEY, player_id TEXT NOT NULL REFERENCES players(id),"
        " kind TEXT NOT NULL, expires BIGINT NOT NULL)",
        "CREATE TABLE device_codes (device_code_hash TEXT PRIMARY KEY, user_code TEXT NOT NULL UNIQUE,"
        " client_id TEXT NOT NULL, expires BIGINT NOT NULL, poll_interval BIGINT NOT NULL,"
        " last_poll BIGINT NOT NULL, status TEXT NOT NULL, player_id TEXT NOT NULL)",
    },
};

// PlayerFromRow reads these by position, so both must change together. Queries must alias players
// as p. The count is "0" or "1", because player_id is the primary key of avatars.
const char* kPlayerColumns =
    "p.id, p.name, p.email, p.country, p.score, p.online_total, p.online_wins, p.top_character, p.created,"
    " (SELECT COUNT(*) FROM avatars a WHERE a.player_id = p.id)";

Player PlayerFromRow(const std::vector<std::string>& r) {
  Player p;
  p.id = r[0];
  p.name = r[1];
  p.email = r[2];
  p.country = r[3];
  p.score = std::stoll(r[4]);
  p.onlineTotal = std::stoll(r[5]);
  p.onlineWins = std::stoll(r[6]);
  p.topCharacter = r[7];
  p.created = std::stoll(r[8]);
  p.hasAvatar = r[9] != "0";
  return p;
}

// Folds ASCII letters only: "MAI" and "Mai" both give "mai", while bytes outside A-Z stay as they
// are. Inserts and lookups share this function; changing the folding would leave stored name_key
// values that lookups no longer match.
std::string NameKey(const std::string& name) {
  std::string key = name;
  for (char& c : key) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return key;
}

// These words are stored in sessions.kind, so changing one makes existing sessions of that kind
// unfindable.
const char* KindText(SessionKind kind) {
  return kind == SessionKind::Web ? "web" : "access";
}

DeviceCode DeviceFromRow(const std::vector<std::string>& r) {
  DeviceCode d;
  d.deviceCodeHash = r[0];
  d.userCode = r[1];
  d.clientId = r[2];
  d.expires = std::stoll(r[3]);
  d.interval = std::stoll(r[4]);
  d.lastPoll = std::stoll(r[5]);
  d.status = r[6];
  d.playerId = r[7];
  return d;
}

// This order serves the SELECTs read by DeviceFromRow and also the INSERT in AddDeviceCode; all
// three must agree.
const char* kDeviceColumns =
    "device_code_hash, user_code, client_id, expires, poll_interval, last_poll, status, player_id";

}  // namespace

struct Storage::Impl {
  std::unique_ptr<SqlDriver> driver;
  std::mutex mutex;  // one statement or transaction at a time on the one connection
};

// An exception from Migrate leaves no Storage behind, and unwinding impl_ destroys the driver.
// Open turns that exception into an error text.
Storage::Storage(std::unique_ptr<SqlDriver> driver) : impl_(std::make_unique<Impl>()) {
  impl_->driver = std::move(driver);
  Migrate();
}

Storage::~Storage() = default;

std::unique_ptr<Storage> Storage::Open(const std::string& database, std::string* error) {
  std::unique_ptr<SqlDriver> driver;
  if (database.rfind("sqlite:", 0) == 0) {
    // Drops the 7 characters of "sqlite:", so "sqlite:/tmp/a.db" opens "/tmp/a.db". PostgreSQL
    // gets its URL whole.
    driver = OpenSqliteDriver(database.substr(7), error);
  } else if (database.rfind("postgresql://", 0) == 0 || database.rfind("postgres://", 0) == 0) {
    driver = OpenPostgresDriver(database, error);
  } else {
    *error = "unknown database \"" + database + "\" (use sqlite:PATH or postgresql://...)";
    return nullptr;
  }
  if (!driver) return nullptr;
  try {
    return std::make_unique<Storage>(std::move(driver));
  } catch (const std::exception& e) {
    *error = std::string("cannot prepare the database: ") + e.what();
    return nullptr;
  }
}

// The mutex is not recursive. A method that already holds it must call the driver's Exec, not this
// one, or it would deadlock.
SqlRows Storage::Exec(const std::string& sql, const std::vector<std::string>& params) {
  std::lock_guard lock(impl_->mutex);
  return impl_->driver->Exec(sql, params);
}

// Runs the pending entries of kMigrations in one transaction. A new database starts at version 0,
// runs entry 0 and records 1; the next start reads 1 and, with one entry, has nothing to do.
// Entries must therefore only be appended: a database past an entry will not run it again.
void Storage::Migrate() {
  std::lock_guard lock(impl_->mutex);
  SqlDriver& db = *impl_->driver;
  db.Begin();
  try {
    // Locked before the version is read, so two servers starting together cannot both see the old
    // version and apply the same entry.
    db.LockSchema();
    db.Exec("CREATE TABLE IF NOT EXISTS schema_version (version BIGINT NOT NULL)", {});
    auto rows = db.Exec("SELECT version FROM schema_version", {});
    int version = 0;
    if (rows.empty()) {
      db.Exec("INSERT INTO schema_version (version) VALUES (0)", {});
    } else {
      version = std::stoi(rows[0][0]);
    }
    // A database migrated by a newer server is refused, because its tables may not fit these
    // queries.
    if (version > static_cast<int>(kMigrations.size())) {
      throw std::runtime_error("the database's schema version " + std::to_string(version) +
                               " is newer than this server's");
    }
    for (size_t v = static_cast<size_t>(version); v < kMigrations.size(); ++v) {
      for (const auto& statement : kMigrations[v]) db.Exec(statement, {});
      db.Exec("UPDATE schema_version SET version = $1", {std::to_string(v + 1)});
    }
    db.Commit();
  } catch (...) {
    // Undoes the table changes together with the version number, so a failed migration can be
    // retried from where it began.
    db.Rollback();
    throw;
  }
}

std::string Storage::Kind() const {
  return impl_->driver->Kind();
}

bool Storage::Healthy(std::string* why) {
  try {
    Exec("SELECT 1", {});
    return true;
  } catch (const std::exception& e) {
    *why = e.what();
    return false;
  }
}

int Storage::SchemaVersion() {
  // Migrate inserts the row when it is absent; without one, at() throws.
  return std::stoi(Exec("SELECT version FROM schema_version", {}).at(0).at(0));
}

std::optional<Player> Storage::FindPlayer(const std::string& id) {
  auto rows = Exec(std::string("SELECT ") + kPlayerColumns + " FROM players p WHERE p.id = $1", {id});
  if (rows.empty()) return std::nullopt;
  return PlayerFromRow(rows[0]);
}

std::optional<Player> Storage::FindPlayerByName(const std::string& name) {
  auto rows = Exec(std::string("SELECT ") + kPlayerColumns + " FROM players p WHERE p.name_key = $1",
                   {NameKey(name)});
  if (rows.empty()) return std::nullopt;
  return PlayerFromRow(rows[0]);
}

// Gives "" for an unknown id and also for players added by CreatePlayers, who are stored with an
// empty hash.
std::string Storage::PasswordHash(const std::string& id) {
  auto rows = Exec("SELECT password_hash FROM players WHERE id = $1", {id});
  return rows.empty() ? std::string() : rows[0][0];
}

bool Storage::CreatePlayer(const Player& p, const std::string& passwordHash) {
  std::lock_guard lock(impl_->mutex);
  SqlDriver& db = *impl_->driver;
  db.Begin();
  try {
    // The check and the insert share one transaction and the mutex. The UNIQUE constraint on
    // name_key still stands behind them and would surface as an exception, not as false.
    if (!db.Exec("SELECT id FROM players WHERE name_key = $1", {NameKey(p.name)}).empty()) {
      // Without this the connection would stay inside the transaction and the next Begin would
      // fail.
      db.Rollback();
      return false;
    }
    db.Exec(
        "INSERT INTO players (id, name, name_key, email, country, password_hash, created, score, "
        "online_total,"
        " online_wins, top_character) VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9, $10, $11)",
        {p.id, p.name, NameKey(p.name), p.email, p.country, passwordHash, std::to_string(p.created),
         std::to_string(p.score), std::to_string(p.onlineTotal), std::to_string(p.onlineWins),
         p.topCharacter});
    db.Commit();
    return true;
  } catch (...) {
    db.Rollback();
    throw;
  }
}

// One taken name breaks the UNIQUE constraint and undoes the whole batch. The password hash is a
// literal '' here, so placeholders after country are one lower than in CreatePlayer.
void Storage::CreatePlayers(const std::vector<Player>& players) {
  std::lock_guard lock(impl_->mutex);
  SqlDriver& db = *impl_->driver;
  db.Begin();
  try {
    for (const Player& p : players) {
      db.Exec(
          "INSERT INTO players (id, name, name_key, email, country, password_hash, created, score, "
          "online_total,"
          " online_wins, top_character) VALUES ($1, $2, $3, $4, $5, '', $6, $7, $8, $9, $10)",
          {p.id, p.name, NameKey(p.name), p.email, p.country, std::to_string(p.created),
           std::to_string(p.score), std::to_string(p.onlineTotal), std::to_string(p.onlineWins),
           p.topCharacter});
    }
    db.Commit();
  } catch (...) {
    db.Rollback();
    throw;
  }
}

// Adds a history row and raises the player's best score, both or neither. With a best of 500,
// posting 300 adds a row and leaves 500; posting 700 makes it 700. An unknown id fails on the
// foreign key of scores.
void Storage::PostScore(const std::string& id, int64_t score, int64_t now) {
  std::lock_guard lock(impl_->mutex);
  SqlDriver& db = *impl_->driver;
  db.Begin();
  try {
    db.Exec("INSERT INTO scores (player_id, score, posted) VALUES ($1, $2, $3)",
            {id, std::to_string(score), std::to_string(now)});
    db.Exec("UPDATE players SET score = CASE WHEN score > $2 THEN score ELSE $2 END WHERE id = $1",
            {id, std::to_string(score)});
    db.Commit();
  } catch (...) {
    db.Rollback();
    throw;
  }
}

// Replaces the counters instead of adding to them, so callers pass full totals. An unknown id
// changes no row and raises no error.
void Storage::PostOnline(const std::string& id, int64_t total, int64_t wins,
                         const std::string& topCharacter) {
  Exec("UPDATE players SET online_total = $2, online_wins = $3, top_character = $4 WHERE id = $1",
       {id, std::to_string(total), std::to_string(wins), topCharacter});
}

// The query has no ORDER BY, so callers that need a ranking must sort.
std::vector<Player> Storage::AllPlayers() {
  std::vector<Player> players;
  for (const auto& row : Exec(std::string("SELECT ") + kPlayerColumns + " FROM players p", {})) {
    players.push_back(PlayerFromRow(row));
  }
  return players;
}

int64_t Storage::CountScores(const std::string& id) {
  return std::stoll(Exec("SELECT COUNT(*) FROM scores WHERE player_id = $1", {id}).at(0).at(0));
}

std::optional<std::string> Storage::Avatar(const std::string& id) {
  auto rows = Exec("SELECT png_base64 FROM avatars WHERE player_id = $1", {id});
  if (rows.empty()) return std::nullopt;
  return Base64Decode(rows[0][0]);
}

void Storage::SetAvatar(const std::string& id, const std::string& png) {
  // Pictures are stored as Base64 because the drivers carry values as text. The conflict clause
  // makes a second upload replace the first.
  Exec(
      "INSERT INTO avatars (player_id, png_base64) VALUES ($1, $2)"
      " ON CONFLICT (player_id) DO UPDATE SET png_base64 = excluded.png_base64",
      {id, Base64Encode(png)});
}

void Storage::AddSession(const std::string& tokenHash, const std::string& playerId, SessionKind kind,
                         int64_t expires) {
  Exec("INSERT INTO sessions (token_hash, player_id, kind, expires) VALUES ($1, $2, $3, $4)",
       {tokenHash, playerId, KindText(kind), std::to_string(expires)});
}

std::string Storage::SessionPlayer(const std::string& tokenHash, SessionKind kind, int64_t now) {
  // The comparison is strict: a session with expires 1000 works at 999 and no longer at 1000, the
  // same moment from which PurgeExpired may delete it. A token of the other kind finds nothing.
  auto rows = Exec("SELECT player_id FROM sessions WHERE token_hash = $1 AND kind = $2 AND expires > $3",
                   {tokenHash, KindText(kind), std::to_string(now)});
  return rows.empty() ? std::string() : rows[0][0];
}

void Storage::AddDeviceCode(const DeviceCode& d) {
  Exec(std::string("INSERT INTO device_codes (") + kDeviceColumns +
           ") VALUES ($1, $2, $3, $4, $5, $6, $7, $8)",
       {d.deviceCodeHash, d.userCode, d.clientId, std::to_string(d.expires), std::to_string(d.interval),
        std::to_string(d.lastPoll), d.status, d.playerId});
}

// Returns the row whatever its status or expiry, so callers must check both.
std::optional<DeviceCode> Storage::FindDeviceCode(const std::string& deviceCodeHash) {
  auto rows = Exec(std::string("SELECT ") + kDeviceColumns + " FROM device_codes WHERE device_code_hash = $1",
                   {deviceCodeHash});
  if (rows.empty()) return std::nullopt;
  return DeviceFromRow(rows[0]);
}

std::optional<DeviceCode> Storage::FindDeviceCodeByUser(const std::string& userCode) {
  auto rows =
      Exec(std::string("SELECT ") + kDeviceColumns + " FROM device_codes WHERE user_code = $1", {userCode});
  if (rows.empty()) return std::nullopt;
  return DeviceFromRow(rows[0]);
}

// The caller's copy may be older than the row. Writing just these two columns keeps a poll from
// undoing an approval made since the copy was read.
void Storage::RecordPoll(const DeviceCode& d) {
  Exec("UPDATE device_codes SET poll_interval = $2, last_poll = $3 WHERE device_code_hash = $1",
       {d.deviceCodeHash, std::to_string(d.interval), std::to_string(d.lastPoll)});
}

bool Storage::MoveDeviceCode(const std::string& deviceCodeHash, const std::string& from,
                             const std::string& to, const std::string& playerId) {
  // Exec reports rows, not a count of changes, so RETURNING supplies one row when the update
  // matched. If two requests move a code from "approved" to "used", the second finds the status
  // already changed and gets an empty result.
  return !Exec(
              "UPDATE device_codes SET status = $3, player_id = $4 WHERE device_code_hash = $1 AND status = "
              "$2"
              " RETURNING device_code_hash",
              {deviceCodeHash, from, to, playerId})
              .empty();
}

void Storage::PurgeExpired(int64_t now) {
  Exec("DELETE FROM sessions WHERE expires <= $1", {std::to_string(now)});
  // The times are in seconds, 86400 to a day. At now = 200000, codes with expires up to 113600 go;
  // later ones stay findable although they have expired.
  Exec("DELETE FROM device_codes WHERE expires <= $1", {std::to_string(now - 86400)});
}

std::string Storage::DumpAllText() {
  std::string all;
  // A new table must be added to this list, or tests searching the dump will miss it. Avatars
  // appear in their Base64 form.
  for (const char* table : {"players", "avatars", "scores", "sessions", "device_codes"}) {
    for (const auto& row : Exec(std::string("SELECT * FROM ") + table, {})) {
      for (const auto& value : row) all += value + "\n";
    }
  }
  return all;
}

}  // namespace vorlix::server
