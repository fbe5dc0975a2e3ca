/*
 * Turns events and user properties into JSON objects and appends each as one line. Both kinds pass
 * through Dump and WriteLine, which opens the file on demand and flushes after each line. A line
 * that cannot be written is dropped, not queued, and the next one tries the file again.
 */
#include "platform/sdk/JsonlAnalytics.h"

#include <nlohmann/json.hpp>

#include "platform/core/BuildInfo.h"
#include "platform/core/Clock.h"
#include "platform/core/Log.h"

namespace vorlix {
namespace {

using Json = nlohmann::ordered_json;

// Indent -1 keeps the object on one line, and newlines inside strings are escaped. Invalid UTF-8
// is replaced instead of making dump() throw.
std::string Dump(const Json& j) {
  return j.dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace

JsonlAnalytics::JsonlAnalytics(std::filesystem::path dataDir, std::string userId, const Clock& clock,
                               Log& log)
    : file_(std::move(dataDir) / "analytics.jsonl"), userId_(std::move(userId)), clock_(clock), log_(log) {}

// The folder must already exist; it is not created here. Append mode keeps the lines of earlier
// runs.
bool JsonlAnalytics::Open() {
  if (out_.is_open()) return true;
  if (file_.parent_path().empty() || !std::filesystem::is_directory(file_.parent_path())) return false;
  out_.open(file_, std::ios::app);
  return out_.is_open();
}

void JsonlAnalytics::CheckDependencies(DependencyCallback done) {
  const bool ok = Open();
  if (!ok) log_.Error("analytics: cannot append to {}", file_.string());
  if (done) done(ok ? DependencyStatus::Available : DependencyStatus::UnavailableOther);
}

void JsonlAnalytics::SetUserId(std::string_view id) {
  userId_ = std::string(id);
}

void JsonlAnalytics::LogEvent(std::string_view name) {
  LogEvent(name, {});
}

void JsonlAnalytics::LogEvent(std::string_view name, const AnalyticsParams& params) {
  Json line;
  line["time"] = clock_.Now().ToString();
  line["user"] = userId_;
  line["app_version"] = BuildVersion();
  line["event"] = std::string(name);
  Json p = Json::object();
  // The ordered JSON type keeps the order of insertion. A repeated name keeps its first place but
  // takes the last value.
  for (const auto& [k, v] : params) p[k] = v;
  line["params"] = std::move(p);
  WriteLine(Dump(line));
}

void JsonlAnalytics::SetUserProperty(std::string_view name, std::string_view value) {
  Json line;
  line["time"] = clock_.Now().ToString();
  line["user"] = userId_;
  line["app_version"] = BuildVersion();
  line["property"] = std::string(name);
  line["value"] = std::string(value);
  WriteLine(Dump(line));
}

void JsonlAnalytics::WriteLine(const std::string& line) {
  if (!Open()) {
    // failed_ limits a run of failures to one log entry; a successful write re-arms it.
    if (!failed_) log_.Error("analytics: cannot append to {}; events are lost until it can", file_.string());
    failed_ = true;
    return;
  }
  out_ << line << '\n';
  out_.flush();
  if (!out_) {
    if (!failed_) log_.Error("analytics: writing {} failed", file_.string());
    failed_ = true;
    // Closing makes the next Open() open the file afresh instead of reusing the failed stream.
    out_.close();
    out_.clear();
    return;
  }
  failed_ = false;
}

}  // namespace vorlix
