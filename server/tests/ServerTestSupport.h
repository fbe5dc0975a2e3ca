#pragma once
// Real databases and a real server on 127.0.0.1 for the server's tests.
#include <gtest/gtest.h>
#include <httplib.h>

#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <thread>

#include "Server.h"

namespace vorlix::server::test {

/// A fresh folder under the system's temporary folder, removed with its contents.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

enum class DbKind { Sqlite, Postgres };
std::string DbName(const testing::TestParamInfo<DbKind>& info);
/// Cases print as the database they run on.
inline void PrintTo(DbKind kind, std::ostream* os) {
  *os << (kind == DbKind::Sqlite ? "Sqlite" : "Postgres");
}

/// A throw-away PostgreSQL cluster on a local socket, started once per test process and stopped at its exit.
/// VORLIX_TEST_POSTGRES (a postgresql:// URL of a server where databases may be created) is used instead when
/// set.
class PostgresCluster {
 public:
  static PostgresCluster& Instance();
  /// A new empty database's URL, or "" with *why when PostgreSQL cannot be started here.
  std::string NewDatabase(std::string* why);
  ~PostgresCluster();

 private:
  PostgresCluster();
  std::string adminUrl_;
  std::string socketBase_;  // the URL's tail for other databases
  std::string dataDir_;
  std::string root_;
  std::string failure_;
  int databases_ = 0;
};

/// The database URL of a fresh database of the kind, or "" when it cannot exist here (the test then skips).
std::string FreshDatabase(DbKind kind, const TempDir& dir, std::string* why);

/// A server on an ephemeral port of 127.0.0.1, run on a background thread.
class RunningServer {
 public:
  RunningServer(const ServerOptions& options);
  ~RunningServer();
  Server& server() { return *server_; }
  Backend& backend() { return server_->backend(); }
  int port() const { return server_->Port(); }
  httplib::Client Client() const;

 private:
  std::unique_ptr<Server> server_;
  std::thread thread_;
};

/// URL-encodes the fields in the given order.
std::string FormBody(const std::vector<std::pair<std::string, std::string>>& fields);

/// A player made straight in the database, with an access token from the device grant.
struct SignedIn {
  std::string id;
  std::string token;
};

/// Base fixture: one real server per test on a fresh database of the parameter's kind.
class ServerTest : public testing::TestWithParam<DbKind> {
 public:
  httplib::Result Protocol(const std::vector<std::pair<std::string, std::string>>& fields,
                           const std::string& token = "");

 protected:
  void SetUp() override;
  void TearDown() override { running_.reset(); }
  virtual void Adjust(ServerOptions&) {}

  /// Creates a player in the database (no password) and signs it in through the device grant.
  SignedIn AddPlayer(const std::string& name, const std::string& country = "VN");
  /// Posts online counters with the player's token; returns the HTTP status.
  int PostOnline(const SignedIn& who, int total, int wins, const std::string& top = "GOKU0");

  TempDir dir_;
  std::unique_ptr<RunningServer> running_;
  std::string database_;
};

}  // namespace vorlix::server::test
