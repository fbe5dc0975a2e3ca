// The PostgreSQL driver: one libpqxx connection, statements prepared once by name.
#include <pqxx/pqxx>
#include <stdexcept>
#include <unordered_map>

#include "Storage.h"

namespace vorlix::server {
namespace {

// Begin opens a transaction that later Exec calls join until Commit or Rollback ends it; outside
// one, each Exec commits on its own.
class PostgresDriver final : public SqlDriver {
 public:
  explicit PostgresDriver(std::unique_ptr<pqxx::connection> connection)
      : connection_(std::move(connection)) {}

  SqlRows Exec(const std::string& sql, const std::vector<std::string>& params) override {
    const std::string& name = Prepare(sql);
    if (work_) return Rows(work_->exec_prepared(name, pqxx::prepare::make_dynamic_params(params)));
    // If the statement throws, work is destroyed uncommitted and its changes are rolled back.
    pqxx::work work(*connection_);
    pqxx::result result = work.exec_prepared(name, pqxx::prepare::make_dynamic_params(params));
    work.commit();
    return Rows(result);
  }

  void Begin() override { work_ = std::make_unique<pqxx::work>(*connection_); }
  void Commit() override {
    work_->commit();
    work_.reset();
  }
  void Rollback() override {
    // The test lets Rollback run when no transaction is open.
    if (work_) work_->abort();
    work_.reset();
  }
  // Two servers starting on one database migrate one after the other.
  void LockSchema() override { work_->exec("SELECT pg_advisory_xact_lock(7242026)"); }
  std::string Kind() const override { return "postgresql"; }

 private:
  static SqlRows Rows(const pqxx::result& result) {
    SqlRows rows;
    rows.reserve(result.size());
    for (const auto& row : result) {
      std::vector<std::string> out;
      out.reserve(row.size());
      // NULL and an empty text both come out as an empty string, so callers cannot tell them
      // apart.
      for (const auto& field : row) out.emplace_back(field.is_null() ? "" : field.c_str());
      rows.push_back(std::move(out));
    }
    return rows;
  }

  const std::string& Prepare(const std::string& sql) {
    auto found = names_.find(sql);
    if (found != names_.end()) return found->second;
    // Names count up from s0 by the number already stored. The entry is added only after prepare
    // succeeds, so a failed one is tried again at the next call. The returned reference stays
    // valid when the map grows.
    std::string name = "s" + std::to_string(names_.size());
    connection_->prepare(name, sql);
    return names_.emplace(sql, name).first->second;
  }

  std::unique_ptr<pqxx::connection> connection_;
  // Declared after connection_ so that it is destroyed first; a transaction must end before its
  // connection.
  std::unique_ptr<pqxx::work> work_;
  std::unordered_map<std::string, std::string> names_;
};

}  // namespace

std::unique_ptr<SqlDriver> OpenPostgresDriver(const std::string& url, std::string* error) {
  try {
    auto connection = std::make_unique<pqxx::connection>(url);
    return std::make_unique<PostgresDriver>(std::move(connection));
  } catch (const std::exception& e) {
    *error = std::string("cannot reach the PostgreSQL database: ") + e.what();
    return nullptr;
  }
}

}  // namespace vorlix::server
