/*
 * Gives each server test a real server on a free local port, backed by an empty database of its
 * own. SetUp asks FreshDatabase for a SQLite file in the test's temporary directory or a new
 * database in a PostgreSQL cluster shared by the whole process, then starts the server on a
 * background thread. Tests talk to it over HTTP through Protocol and PostOnline, and reach its
 * backend directly where HTTP offers no way. AddPlayer has to come before a post that needs a
 * token, since it creates the player and obtains one.
 */
#include "ServerTestSupport.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <pqxx/pqxx>

#include "Handlers.h"

namespace fs = std::filesystem;

namespace vorlix::server::test {

TempDir::TempDir() {
  std::string pattern = (fs::temp_directory_path() / "vorlix-server-XXXXXX").string();
  // mkdtemp overwrites the X characters in place, so it needs a writable string and not a literal.
  path_ = mkdtemp(pattern.data());
}

TempDir::~TempDir() {
  // The overload with an error code does not throw on a failed removal, which matters in a
  // destructor.
  std::error_code ignored;
  fs::remove_all(path_, ignored);
}

std::string DbName(const testing::TestParamInfo<DbKind>& info) {
  return info.param == DbKind::Sqlite ? "Sqlite" : "Postgres";
}

namespace {

// Returns 0 only when the command ran and succeeded. Its output is thrown away, so callers have to
// word their own failure message.
int Run(const std::string& command) {
  return std::system((command + " >/dev/null 2>&1").c_str());
}

// Tries newer versions first and looks for initdb itself, as a directory alone does not prove that
// the server programs are there.
std::string FindPgBin() {
  for (const char* version : {"17", "16", "15", "14", "13"}) {
    std::string bin = std::string("/usr/lib/postgresql/") + version + "/bin";
    if (fs::exists(bin + "/initdb")) return bin;
  }
  return "";
}

}  // namespace

PostgresCluster& PostgresCluster::Instance() {
  // Built on first use and destroyed at process exit, so a run with only SQLite tests starts no
  // cluster and the PostgreSQL tests share one.
  static PostgresCluster cluster;
  return cluster;
}

// Failures are kept in failure_ instead of being thrown. adminUrl_ is set only once a server can
// be used, so an empty adminUrl_ is how NewDatabase knows that there is none.
PostgresCluster::PostgresCluster() {
  if (const char* url = std::getenv("VORLIX_TEST_POSTGRES"); url && *url) {
    adminUrl_ = url;
    return;
  }
  std::string bin = FindPgBin();
  if (bin.empty()) {
    failure_ = "PostgreSQL is not installed (no /usr/lib/postgresql/*/bin/initdb); scripts/setup installs it";
    return;
  }
  std::string pattern = "/tmp/vorlix-pg-XXXXXX";
  root_ = mkdtemp(pattern.data());
  dataDir_ = root_ + "/data";
  // PostgreSQL refuses to run as root: as root, the cluster belongs to the postgres system user.
  std::string as = geteuid() == 0 ? "runuser -u postgres -- " : "";
  // mkdtemp makes the directory accessible to its owner alone, so the postgres user could not
  // create the data directory in it without this.
  if (geteuid() == 0 && Run("chown postgres " + root_) != 0) {
    failure_ = "cannot hand " + root_ + " to the postgres user";
    return;
  }
  if (Run(as + bin + "/initdb -D " + dataDir_ + " -A trust -U postgres --no-sync") != 0) {
    failure_ = "initdb failed in " + dataDir_;
    return;
  }
  // -w waits until the server is up, so the first connection does not race its start. It listens
  // only on a Unix socket inside root_, which avoids port clashes between runs. Turning fsync off
  // costs nothing here, as the data is deleted afterwards.
  if (Run(as + bin + "/pg_ctl -D " + dataDir_ + " -w -l " + root_ + "/log -o \"-k " + root_ +
          " -c listen_addresses='' -c fsync=off\" start") != 0) {
    failure_ = "the PostgreSQL server did not start (see " + root_ + "/log)";
    return;
  }
  // Kept apart from the database name so that NewDatabase can put any name in front of it.
  socketBase_ = "?host=" + root_ + "&user=postgres";
  adminUrl_ = "postgresql:///postgres" + socketBase_;
}

PostgresCluster::~PostgresCluster() {
  // dataDir_ is set only for a cluster started here, so a server given through the environment is
  // left running.
  if (dataDir_.empty()) return;
  std::string as = geteuid() == 0 ? "runuser -u postgres -- " : "";
  Run(as + FindPgBin() + "/pg_ctl -D " + dataDir_ + " -m immediate stop");
  std::error_code ignored;
  fs::remove_all(root_, ignored);
}

// On failure returns an empty string and puts the reason in why; otherwise returns a URL for a
// new, empty database.
std::string PostgresCluster::NewDatabase(std::string* why) {
  if (adminUrl_.empty()) {
    *why = failure_;
    return "";
  }
  // The process id keeps parallel test runs on one shared server apart, and the counter keeps
  // tests within a run apart, as in vorlix_test_4711_2.
  std::string name = "vorlix_test_" + std::to_string(getpid()) + "_" + std::to_string(++databases_);
  try {
    pqxx::connection admin(adminUrl_);
    // PostgreSQL refuses CREATE DATABASE inside a transaction block, hence nontransaction.
    pqxx::nontransaction work(admin);
    work.exec("CREATE DATABASE " + name);
  } catch (const std::exception& e) {
    *why = std::string("cannot create a PostgreSQL database: ") + e.what();
    return "";
  }
  if (!socketBase_.empty()) return "postgresql:///" + name + socketBase_;
  // A given server URL: swap its database name.
  std::string url = adminUrl_;
  size_t slash = url.find('/', url.find("://") + 3);
  size_t query = url.find('?', slash);
  return url.substr(0, slash + 1) + name + (query == std::string::npos ? "" : url.substr(query));
}

// The SQLite file lives inside dir, so dir must outlast the server that uses it.
std::string FreshDatabase(DbKind kind, const TempDir& dir, std::string* why) {
  if (kind == DbKind::Sqlite) return "sqlite:" + dir.path() + "/server.db";
  return PostgresCluster::Instance().NewDatabase(why);
}

RunningServer::RunningServer(const ServerOptions& options) {
  std::string error;
  Server::Failure failure;
  server_ = Server::Create(options, &error, &failure);
  if (!server_) throw std::runtime_error(error);
  // The thread captures this, so the object must stay at its address while the server runs.
  thread_ = std::thread([this] { server_->Run(); });
  // Returning earlier would let a test send requests before the server can answer them.
  server_->WaitUntilReady();
}

RunningServer::~RunningServer() {
  // Stop has to come before join, which would otherwise wait for a Run that has no reason to
  // return.
  server_->Stop();
  thread_.join();
}

httplib::Client RunningServer::Client() const {
  httplib::Client client("127.0.0.1", port());
  // The limits turn a hanging server into a failed request after seconds instead of a stuck test
  // run.
  client.set_connection_timeout(5, 0);
  client.set_read_timeout(10, 0);
  return client;
}

std::string FormBody(const std::vector<std::pair<std::string, std::string>>& fields) {
  std::string body;
  for (const auto& [key, value] : fields) {
    if (!body.empty()) body += '&';
    body += httplib::detail::encode_query_param(key) + "=" + httplib::detail::encode_query_param(value);
  }
  return body;
}

void ServerTest::SetUp() {
  std::string why;
  database_ = FreshDatabase(GetParam(), dir_, &why);
  // Skipping in SetUp also skips the test body, which matters because running_ is still null at
  // this point.
  if (database_.empty()) GTEST_SKIP() << "PostgreSQL case skipped: " << why;
  ServerOptions options;
  options.database = database_;
  // Port 0 lets the system choose a free one, so tests can run side by side.
  options.port = 0;
  options.threads = 8;
  options.pollIntervalSeconds = 0;
  // Called last, so a derived fixture can override the settings above before the server starts.
  Adjust(options);
  running_ = std::make_unique<RunningServer>(options);
}

httplib::Result ServerTest::Protocol(const std::vector<std::pair<std::string, std::string>>& fields,
                                     const std::string& token) {
  auto client = running_->Client();
  httplib::Headers headers;
  if (!token.empty()) headers.emplace("Authorization", "Bearer " + token);
  return client.Post("/pellar/Quarnet/vorlix.php", headers, FormBody(fields),
                     "application/x-www-form-urlencoded");
}

// The player is written straight to storage, but the token comes from the real device flow:
// request a code, approve it in process as the user would, then exchange it. Tests therefore hold
// a token the server issued itself.
SignedIn ServerTest::AddPlayer(const std::string& name, const std::string& country) {
  Backend& backend = running_->backend();
  Player player;
  player.id = Backend::NewPlayerId();
  player.name = name;
  player.country = country;
  player.created = Backend::NowMicros();
  EXPECT_TRUE(backend.storage->CreatePlayer(player, ""));
  // The row went in behind the backend's back, so it has to be told to pick the player up.
  backend.Refresh(player.id);
  auto client = running_->Client();
  auto start = client.Post("/oauth/device_authorization", "client_id=vorlix-desktop",
                           "application/x-www-form-urlencoded");
  EXPECT_TRUE(start && start->status == 200);
  auto grant = nlohmann::json::parse(start->body);
  EXPECT_TRUE(DecideDeviceCode(backend, grant["user_code"], player.id, true));
  auto token = client.Post("/oauth/token",
                           FormBody({{"grant_type", "urn:ietf:params:oauth:grant-type:device_code"},
                                     {"device_code", grant["device_code"]},
                                     {"client_id", "vorlix-desktop"}}),
                           "application/x-www-form-urlencoded");
  EXPECT_TRUE(token && token->status == 200) << (token ? token->body : "no answer");
  return {player.id, nlohmann::json::parse(token->body)["access_token"]};
}

int ServerTest::PostOnline(const SignedIn& who, int total, int wins, const std::string& top) {
  auto res = Protocol({{"action", "post_online_mode"},
                       {"userID", who.id},
                       {"total", std::to_string(total)},
                       {"totalwin", std::to_string(wins)},
                       {"top_character", top}},
                      who.token);
  // No reply gives -1, which cannot be mistaken for an HTTP status.
  return res ? res->status : -1;
}

}  // namespace vorlix::server::test
