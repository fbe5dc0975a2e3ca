#pragma once
// The desktop form of the social login: the OAuth 2.0 device authorization grant (RFC 8628) against the
// game's backend. A login asks the backend for a user code, shows it with the address to visit (through
// the prompt listener, and by opening the address in the browser), polls the token endpoint at the pace
// the server sets and completes when the player approves in the browser, or fails when the code expires
// or the prompt is closed. The access token is kept in a file only the user may read, so a later start
// is logged in without asking again. Profile GETs go to the backend's /me with the token.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "platform/sdk/SocialLogin.h"

namespace vorlix {

class HttpClient;
class Log;

struct DeviceGrantOptions {
  std::string baseUrl;  ///< the backend, scheme://host[:port], no trailing slash
  std::string clientId = "vorlix-desktop";
  std::filesystem::path tokenFile;  ///< where the token is kept (mode 0600); empty keeps none
};

/// What the player must do to approve a login.
struct DevicePrompt {
  std::string userCode;                 ///< the code to type on the page
  std::string verificationUri;          ///< the page
  std::string verificationUriComplete;  ///< the page with the code filled in (may be empty)
  float expiresIn = 0;                  ///< seconds the code stays valid
};

class DeviceGrantLogin final : public SocialLogin {
 public:
  /// Opens a page in the desktop's browser.
  using PageOpener = std::function<void(const std::string& url)>;
  /// `http` and `log` must outlive this object; `openPage` may be empty.
  DeviceGrantLogin(HttpClient& http, PageOpener openPage, Log& log, DeviceGrantOptions options);
  ~DeviceGrantLogin() override;

  /// Shown when a login waits for the player's approval; `onPromptEnd` when it no longer does.
  std::function<void(const DevicePrompt&)> onPrompt;
  std::function<void()> onPromptEnd;

  bool IsInitialized() const override { return initialized_; }
  void Init(Done done = {}) override;
  void ActivateApp() override {}
  bool IsLoggedIn() const override;
  void LogInWithReadPermissions(std::vector<std::string> permissions, Done done) override;
  std::string AccessTokenUserId() const override;
  std::string AccessTokenString() const override;
  void GraphGet(std::string query, GraphDone done) override;
  void Tick(float realSeconds) override;

  /// The player closed the prompt: the waiting login ends, not logged in.
  void CancelLogin();
  /// Whether a login waits for approval.
  bool Waiting() const { return state_ != State::Idle; }
  /// The prompt of the waiting login.
  const DevicePrompt& prompt() const { return prompt_; }

 private:
  enum class State { Idle, Authorizing, Polling, Profile };
  void LoadToken();
  bool SaveToken();
  void PollToken();
  void FetchUserId();
  void Finish(bool loggedIn);
  void ForgetToken();

  HttpClient& http_;
  PageOpener openPage_;
  Log& log_;
  DeviceGrantOptions options_;
  bool initialized_ = false;
  std::vector<Done> initDone_;
  State state_ = State::Idle;
  Done loginDone_;
  DevicePrompt prompt_;
  std::string deviceCode_;
  float interval_ = 5;
  float untilPoll_ = 0;
  float codeLeft_ = 0;
  bool tokenRequestOut_ = false;
  std::string token_;
  std::string userId_;
  long long expiresAt_ = 0;  ///< seconds since the epoch; 0: no expiry known
  std::string pendingToken_;
  long long pendingExpiry_ = 0;
};

/// Writes `text` to `file` readable and writable by the user only (mode 0600), replacing it whole.
bool WritePrivateFile(const std::filesystem::path& file, const std::string& text, std::string& error);

}  // namespace vorlix
