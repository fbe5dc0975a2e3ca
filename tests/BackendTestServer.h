/*
 * Registers its routes on a loopback server, and each handler records its request before
 * answering. The script, token, profile and health routes answer from public fields that a test
 * sets beforehand or changes through Set(). Handlers run on the server's threads while the test
 * reads from its own, so a mutex covers the record and the script, token and profile answers.
 * Start() has to come before the first request.
 */
#pragma once
// A backend for the online tests: a real HTTP server on 127.0.0.1 answering the game's script, the
// device sign-in, the profile and the probe page, recording every request it got.
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "LoopbackServer.h"

namespace vorlix::testing {

/// One request as the server saw it: its path, the form fields in order, its Authorization header.
struct SeenRequest {
  std::string path;
  std::vector<std::pair<std::string, std::string>> fields;
  std::string authorization;

  // Gives the first action field's value, or an empty string without one; the script route then
  // answers a plain "ok".
  std::string Action() const {
    for (const auto& [k, v] : fields)
      if (k == "action") return v;
    return {};
  }
  // Keeps arrival order and repeated names, so a test can check the order of the fields as well as
  // their presence.
  std::vector<std::string> Names() const {
    std::vector<std::string> out;
    for (const auto& f : fields) out.push_back(f.first);
    return out;
  }
  // A missing field reads as "<absent>", which keeps it apart from one sent with an empty value.
  // Of repeated names the first counts.
  std::string Field(const std::string& name) const {
    for (const auto& [k, v] : fields)
      if (k == name) return v;
    return "<absent>";
  }
};

inline std::string FormDecode(const std::string& s) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '+')
      out += ' ';
    else if (s[i] == '%' && i + 2 < s.size()) {
      // Each escape is one byte: ê arrives as %C3%AA and becomes the two bytes of its UTF-8 form.
      // A percent sign with fewer than two characters after it is kept as it is.
      out += static_cast<char>(std::stoi(s.substr(i + 1, 2), nullptr, 16));
      i += 2;
    } else
      out += s[i];
  }
  return out;
}

inline std::vector<std::pair<std::string, std::string>> SplitForm(const std::string& body) {
  std::vector<std::pair<std::string, std::string>> out;
  std::size_t start = 0;
  // An empty body gives no pairs. For "a=1&b" the first part ends at 3 and the next starts at 4;
  // "b" has no equals sign and gets an empty value, and start becomes 6, past the size of 5.
  while (start <= body.size() && !body.empty()) {
    std::size_t end = body.find('&', start);
    if (end == std::string::npos) end = body.size();
    std::string part = body.substr(start, end - start);
    std::size_t eq = part.find('=');
    // Decoding comes after splitting, so an escaped & or = inside a value does not cut it.
    out.emplace_back(FormDecode(part.substr(0, eq)),
                     eq == std::string::npos ? "" : FormDecode(part.substr(eq + 1)));
    start = end + 1;
  }
  return out;
}

class BackendTestServer {
 public:
  // What the script answers per action; tests change them before the request goes out.
  std::string countryCode = "VN";
  std::string opponentJson = R"({"name":"Linh","country":"VN","picture":""})";
  std::string rankingJson =
      R"({"user":{"userName":"Me","positionOnline":7,"onlineTotal":3},"online":[{"userName":"A","position":1},{"userName":"B","position":2}]})";
  int scriptStatus = 200;
  // Device sign-in.
  std::string tokenAnswer = R"({"error":"authorization_pending"})";
  // Together with tokenAnswer this says the player has not approved the sign-in yet; a test moves
  // it on by changing both.
  int tokenStatus = 400;
  std::string profileJson = R"({"id":"u-77","name":"Ana","email":"a@b.c"})";
  bool healthy = true;

  BackendTestServer() {
    auto& s = loop.server;
    s.Post("/pellar/Quarnet/vorlix.php", [this](const httplib::Request& req, httplib::Response& res) {
      // Must come before the lock below: Record() takes the same mutex, which a thread cannot lock
      // twice.
      SeenRequest seen = Record(req);
      const std::string action = seen.Action();
      std::lock_guard lock(mutex_);
      // The body is still chosen by action whatever the status, so a 500 carries a normal answer
      // too.
      res.status = scriptStatus;
      if (action == "get_countrycode")
        res.set_content(countryCode, "text/plain");
      else if (action == "get_opponent")
        res.set_content(opponentJson, "application/json");
      else if (action == "get_online_new")
        res.set_content(rankingJson, "application/json");
      else
        res.set_content("ok", "text/plain");
    });
    s.Post("/oauth/device_authorization", [this](const httplib::Request& req, httplib::Response& res) {
      Record(req);
      // The links are built per request, so the routes can be registered before the server starts.
      res.set_content(R"({"device_code":"dev-1","user_code":"WDJB-MJHT","verification_uri":")" +
                          loop.Url("/device") + R"(","verification_uri_complete":")" +
                          loop.Url("/device?user_code=WDJB-MJHT") + R"(","expires_in":600,"interval":1})",
                      "application/json");
    });
    s.Post("/oauth/token", [this](const httplib::Request& req, httplib::Response& res) {
      Record(req);
      std::lock_guard lock(mutex_);
      res.status = tokenStatus;
      res.set_content(tokenAnswer, "application/json");
    });
    s.Get("/me", [this](const httplib::Request& req, httplib::Response& res) {
      Record(req);
      std::lock_guard lock(mutex_);
      // The profile opens for one fixed token, so a tokenAnswer meant to lead here has to hand out
      // that one. Refused requests are recorded too.
      if (req.get_header_value("Authorization") != "Bearer tok-1") {
        res.status = 401;
        res.set_content(R"({"error":"invalid_token"})", "application/json");
        return;
      }
      res.set_content(profileJson, "application/json");
    });
    s.Get("/healthz", [this](const httplib::Request& req, httplib::Response& res) {
      Record(req);
      res.status = healthy ? 200 : 503;
      res.set_content("ok", "text/plain");
    });
  }

  bool Start() { return loop.Start(); }
  std::string BaseUrl() const { return loop.Url(""); }

  /// The script's requests, in the order they arrived.
  std::vector<SeenRequest> ScriptRequests() const { return On("/pellar/Quarnet/vorlix.php"); }
  // Returns copies made under the lock, so a test can go through them while further requests
  // arrive.
  std::vector<SeenRequest> On(const std::string& path) const {
    std::lock_guard lock(mutex_);
    std::vector<SeenRequest> out;
    for (const auto& r : seen_)
      if (r.path == path) out.push_back(r);
    return out;
  }
  std::size_t Count() const {
    std::lock_guard lock(mutex_);
    return seen_.size();
  }
  // The change runs with the lock held. It may assign the answer fields, but must not call
  // Count(), On() or ScriptRequests(), which lock the same mutex.
  void Set(const std::function<void(BackendTestServer&)>& change) {
    std::lock_guard lock(mutex_);
    change(*this);
  }

  LoopbackServer loop;

 private:
  SeenRequest Record(const httplib::Request& req) {
    SeenRequest r{req.path, SplitForm(req.body), req.get_header_value("Authorization")};
    std::lock_guard lock(mutex_);
    seen_.push_back(r);
    return r;
  }
  mutable std::mutex mutex_;
  std::vector<SeenRequest> seen_;
};

}  // namespace vorlix::testing
