/*
 * Keeps a list of reminders in memory and mirrors it to a JSON file in the data folder, so the
 * list outlasts the process. The constructor loads the file once; after that each change edits the
 * list first and then rewrites the whole file. Both start calls go through Add and differ only in
 * the special flag. With an empty data folder the path stays empty, and loading and saving do
 * nothing.
 */
#include "platform/sdk/FileNotificationPlugin.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <system_error>

#include "platform/core/Log.h"

namespace vorlix {
namespace {

using Json = nlohmann::json;

// Fills `out` only after every check has passed, so a refused entry leaves it untouched.
bool ReadReminder(const Json& j, FileNotificationPlugin::Reminder& out) {
  if (!j.is_object()) return false;
  // The presence test must come first: indexing a const JSON object with a missing key is
  // undefined behaviour.
  for (const char* key : {"activity", "title", "text", "callback", "dueAt"})
    if (!j.contains(key) || !j[key].is_string()) return false;
  if (!j.contains("id") || !j["id"].is_number_integer() || !j.contains("delaySeconds") ||
      !j["delaySeconds"].is_number_integer() || !j.contains("special") || !j["special"].is_boolean())
    return false;
  auto due = LocalDateTime::Parse(j["dueAt"].get<std::string>());
  if (!due) return false;
  out.notification = {
      j["id"].get<int>(),           j["activity"].get<std::string>(), j["title"].get<std::string>(),
      j["text"].get<std::string>(), j["delaySeconds"].get<int>(),     j["callback"].get<std::string>(),
      j["special"].get<bool>()};
  // The due time comes from the file and is not worked out again from the delay, so a restart does
  // not postpone a reminder.
  out.dueAt = *due;
  return true;
}

}  // namespace

FileNotificationPlugin::FileNotificationPlugin(std::filesystem::path dataDir, const Clock& clock, Log& log)
    : file_(dataDir.empty() ? std::filesystem::path() : dataDir / "notifications.json"),
      clock_(clock),
      log_(log) {
  Read();
}

void FileNotificationPlugin::Read() {
  if (file_.empty()) return;
  std::ifstream in(file_);
  if (!in) return;  // nothing scheduled yet
  std::stringstream text;
  text << in.rdbuf();
  // Closed before the possible rename below, since Windows can refuse to rename an open file.
  in.close();
  // With exceptions off, malformed text gives a discarded value, which fails the object test and
  // takes the bad-file path.
  const Json j = Json::parse(text.str(), nullptr, false);
  // Gathered apart from the live list: one bad entry rejects the whole file.
  std::vector<Reminder> read;
  bool ok = j.is_object() && j.contains("reminders") && j["reminders"].is_array();
  if (ok) {
    for (const auto& item : j["reminders"]) {
      Reminder r;
      if (!ReadReminder(item, r)) {
        ok = false;
        break;
      }
      read.push_back(std::move(r));
    }
  }
  if (ok) {
    reminders_ = std::move(read);
    return;
  }
  // Moved aside so that the next Write does not replace the unreadable contents.
  auto aside = file_;
  aside += ".bad";
  std::error_code ec;
  std::filesystem::rename(file_, aside, ec);
  log_.Error("notifications: {} is not a reminder list; moved to {} and started empty", file_.string(),
             aside.string());
}

void FileNotificationPlugin::Write() {
  if (file_.empty()) return;
  Json list = Json::array();
  for (const auto& r : reminders_) {
    const auto& n = r.notification;
    list.push_back({{"id", n.id},
                    {"activity", n.activityClass},
                    {"title", n.title},
                    {"text", n.description},
                    {"delaySeconds", n.delaySeconds},
                    {"callback", n.callback},
                    {"special", n.special},
                    {"dueAt", r.dueAt.ToString()}});
  }
  const Json doc = {{"reminders", std::move(list)}};
  std::error_code ec;
  // The error is not checked here; without the folder the stream below cannot open, and the flush
  // test reports it.
  std::filesystem::create_directories(file_.parent_path(), ec);
  // Written beside the real file and renamed over it, so a failed write leaves the previous list
  // in place.
  auto temp = file_;
  temp += ".tmp";
  {
    std::ofstream out(temp, std::ios::trunc);
    // Invalid UTF-8 in a text is replaced; the default handler would throw.
    out << doc.dump(2, ' ', false, Json::error_handler_t::replace) << '\n';
    if (!out.flush()) {
      log_.Error("notifications: could not write {}", temp.string());
      return;
    }
  }
  std::filesystem::rename(temp, file_, ec);
  if (ec) log_.Error("notifications: could not replace {}: {}", file_.string(), ec.message());
}

void FileNotificationPlugin::Add(std::string_view activityClass, int id, std::string_view title,
                                 std::string_view description, int delaySeconds, std::string_view callback,
                                 bool special) {
  Reminder r;
  r.notification = {id,
                    std::string(activityClass),
                    std::string(title),
                    std::string(description),
                    delaySeconds,
                    std::string(callback),
                    special};
  // A negative delay counts as zero: at second 1000, a delay of 60 is due at 1060 and one of -5 at
  // 1000. The stored delay keeps its original value.
  r.dueAt = LocalDateTime::FromSeconds(clock_.Now().ToSeconds() + std::max(delaySeconds, 0));
  reminders_.push_back(std::move(r));
  Write();
}

void FileNotificationPlugin::Start(std::string_view activityClass, int id, std::string_view title,
                                   std::string_view description, int delaySeconds,
                                   std::string_view callback) {
  Add(activityClass, id, title, description, delaySeconds, callback, false);
}

void FileNotificationPlugin::StartSpecial(std::string_view activityClass, int id, std::string_view title,
                                          std::string_view description, int delaySeconds,
                                          std::string_view callback) {
  Add(activityClass, id, title, description, delaySeconds, callback, true);
}

// Add accepts repeated ids, so this removes every reminder with `id`; an unknown id leaves the
// file alone.
void FileNotificationPlugin::CancelScheduledNotification(int id) {
  const auto before = reminders_.size();
  reminders_.erase(std::remove_if(reminders_.begin(), reminders_.end(),
                                  [id](const Reminder& r) { return r.notification.id == id; }),
                   reminders_.end());
  if (reminders_.size() != before) Write();
}

// Removes only what is already due: at second 1000, a reminder due at 1000 goes and one due at
// 1001 stays.
void FileNotificationPlugin::ClearAllNotification() {
  const long long now = clock_.Now().ToSeconds();
  const auto before = reminders_.size();
  reminders_.erase(std::remove_if(reminders_.begin(), reminders_.end(),
                                  [now](const Reminder& r) { return r.dueAt.ToSeconds() <= now; }),
                   reminders_.end());
  if (reminders_.size() != before) Write();
}

}  // namespace vorlix
