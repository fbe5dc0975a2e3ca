#pragma once
// The social network's login SDK as the game uses it: initialise, report activation, log in with read
// permissions, the current access token's user id, and a profile ("Graph") GET. Completions arrive on the
// main thread from the frame loop, never from inside the call that started them.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vorlix {

/// The answer of a profile GET: an error text (empty on success) and the returned fields as a JSON object.
struct GraphResult {
  std::string error;
  std::string fieldsJson = "{}";
};

class SocialLogin {
 public:
  using Done = std::function<void()>;
  using GraphDone = std::function<void(const GraphResult&)>;

  virtual ~SocialLogin() = default;
  /// Whether Init has completed.
  virtual bool IsInitialized() const = 0;
  /// Initialises the SDK; `done` (optional) runs once it has, from a later frame.
  virtual void Init(Done done = {}) = 0;
  /// Tells the SDK the application came to the front.
  virtual void ActivateApp() = 0;
  /// Whether a user is logged in (holds a usable access token).
  virtual bool IsLoggedIn() const = 0;
  /// Starts a login asking for `permissions`; `done` runs when it ends, logged in or not.
  virtual void LogInWithReadPermissions(std::vector<std::string> permissions, Done done) = 0;
  /// The user id of the current access token; empty when logged out.
  virtual std::string AccessTokenUserId() const = 0;
  /// The current access token itself, for the backend's authorised requests; empty when logged out.
  virtual std::string AccessTokenString() const = 0;
  /// A profile GET of `query` ("/me?fields=..."); `done` gets the fields or the error.
  virtual void GraphGet(std::string query, GraphDone done) = 0;
  /// Drives pending work by `realSeconds` of real time; called once per frame by the login client.
  virtual void Tick(float realSeconds) = 0;
};

/// The headless twin: every answer is scripted by the test, every call recorded.
class ScriptedSocialLogin final : public SocialLogin {
 public:
  bool initializeSucceeds = true;  ///< whether Init makes the SDK initialised
  bool loginSucceeds = true;       ///< whether a login ends logged in
  std::string userId = "10001";    ///< the token's user id once logged in
  std::string token = "scripted-token";
  GraphResult graph{{}, R"({"id":"10001","name":"Ana","email":"ana@example.com"})"};
  bool loggedIn = false;
  bool initialized = false;
  std::vector<std::string> calls;  ///< "Init", "ActivateApp", "LogIn:public_profile", "GraphGet:/me?..."

  bool IsInitialized() const override { return initialized; }
  void Init(Done done = {}) override;
  void ActivateApp() override { calls.push_back("ActivateApp"); }
  bool IsLoggedIn() const override { return loggedIn; }
  void LogInWithReadPermissions(std::vector<std::string> permissions, Done done) override;
  std::string AccessTokenUserId() const override { return loggedIn ? userId : std::string(); }
  std::string AccessTokenString() const override { return loggedIn ? token : std::string(); }
  void GraphGet(std::string query, GraphDone done) override;
  /// Runs the completions started so far (they never run inside the starting call).
  void Tick(float realSeconds) override;

 private:
  std::vector<std::function<void()>> due_;
};

}  // namespace vorlix
