/*
 * Queues each started operation as a closure that reads its outcome when Tick runs it, so a test
 * can still change the success flags or the graph answer until then.
 */
#include "platform/sdk/SocialLogin.h"

namespace vorlix {

void ScriptedSocialLogin::Init(Done done) {
  calls.push_back("Init");
  due_.push_back([this, done = std::move(done)] {
    if (initializeSucceeds) initialized = true;
    if (done) done();
  });
}

void ScriptedSocialLogin::LogInWithReadPermissions(std::vector<std::string> permissions, Done done) {
  std::string call = "LogIn";
  for (const auto& p : permissions) call += ":" + p;
  calls.push_back(call);
  due_.push_back([this, done = std::move(done)] {
    if (loginSucceeds) loggedIn = true;
    if (done) done();
  });
}

void ScriptedSocialLogin::GraphGet(std::string query, GraphDone done) {
  calls.push_back("GraphGet:" + query);
  due_.push_back([this, done = std::move(done)] {
    if (!done) return;
    if (!loggedIn)
      done(GraphResult{"not logged in", "{}"});
    else
      done(graph);
  });
}

void ScriptedSocialLogin::Tick(float) {
  // Taking the queue out first lets a completion start another call safely: that one lands in due_
  // and waits for the next Tick.
  auto due = std::move(due_);
  due_.clear();
  for (auto& fn : due) fn();
}

}  // namespace vorlix
