// Reachability: the desktop service probing a loopback server, and the twin tests use.
#include <gtest/gtest.h>

#include <optional>

#include "LoopbackServer.h"
#include "platform/core/Log.h"
#include "platform/net/HeadlessReachability.h"
#include "platform/net/HttpClient.h"
#include "platform/net/Reachability.h"

namespace vorlix {
namespace {

using Status = Reachability::Status;
using testing::PollUntil;

// Runs the real HTTP client against a server on this machine. Nothing arrives by itself: both the
// client and the service move on only when a test polls them, so the tests decide when a callback
// can run.
class DesktopReachabilityTest : public ::testing::Test {
 protected:
  void SetUp() override {
    log_.SetQuiet(true);
    log_.StartCapture();
    // The one route of this server; any other path gets the server's own error page.
    server_.server.Get("/generate_204",
                       [](const httplib::Request&, httplib::Response& res) { res.status = 204; });
    ASSERT_TRUE(server_.Start());
    http_ = MakeCurlHttpClient(log_);
  }

  // The client goes first, so that an answer it completes can be passed on by the service in the
  // same round.
  void PollBoth(Reachability& r) {
    http_->Poll();
    r.Poll();
  }

  // The log comes first because the client is built on it, and the client last so that it is
  // destroyed first, ahead of the server and the log.
  Log log_{"reachability-test"};
  testing::LoopbackServer server_;
  std::unique_ptr<HttpClient> http_;
};

TEST_F(DesktopReachabilityTest, AnyHttpAnswerCountsAsReachableAndATransportFailureDoesNot) {
  struct Case {
    const char* name;
    std::string url;
    Status expected;
  } cases[] = {
      {"page answers", server_.Url("/generate_204"), Status::ReachableViaNetwork},
      {"error page still proves the network", server_.Url("/nowhere"), Status::ReachableViaNetwork},
      {"nothing listens", "http://127.0.0.1:" + std::to_string(testing::ClosedLoopbackPort()) + "/",
       Status::NotReachable},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Creating the service already starts a probe. The Probe call below joins it, so a single
    // request answers both.
    auto reach = MakeDesktopReachability(*http_, log_, {c.url});
    EXPECT_EQ(reach->Current(), Status::NotReachable);  // nothing seen yet
    std::optional<Status> answered;
    reach->Probe(this, [&](Status s) { answered = s; });
    ASSERT_TRUE(PollUntil([&] { PollBoth(*reach); }, [&] { return answered.has_value(); }));
    EXPECT_EQ(*answered, c.expected);
    EXPECT_EQ(reach->Current(), c.expected);
    EXPECT_EQ(http_->Pending(), 0);  // the probe joined the one started at creation
  }
}

TEST_F(DesktopReachabilityTest, CancelledOwnersAndDestroyedServicesCallNothing) {
  auto reach = MakeDesktopReachability(*http_, log_, {server_.Url("/generate_204")});
  // An owner is known only by its address, so two plain integers can stand for two screens.
  int menu = 0, splash = 0;
  int menuCalls = 0, splashCalls = 0;
  reach->Probe(&menu, [&](Status) { ++menuCalls; });
  reach->Probe(&splash, [&](Status) { ++splashCalls; });
  reach->CancelOwner(&menu);
  // The callback of `splash` shows that the shared answer has come in; only then does a zero for
  // `menu` mean that it was cancelled and not merely late.
  ASSERT_TRUE(PollUntil([&] { PollBoth(*reach); }, [&] { return splashCalls == 1; }));
  EXPECT_EQ(menuCalls, 0);

  auto shortLived = MakeDesktopReachability(*http_, log_, {server_.Url("/generate_204")});
  shortLived->Probe(this, [&](Status) { ++menuCalls; });
  EXPECT_EQ(http_->Pending(), 1);
  // Destroying the service must withdraw its request from the client, which lives on and would
  // otherwise call into a destroyed object.
  shortLived.reset();
  EXPECT_EQ(http_->Pending(), 0);  // its probe went with it
  // Gives a late answer twenty chances to show up before the count is checked.
  for (int i = 0; i < 20; ++i) http_->Poll();
  EXPECT_EQ(menuCalls, 0);
}

TEST_F(DesktopReachabilityTest, StaleResultIsServedWhileANewProbeRuns) {
  // The 0 is the age at which a result counts as stale, so every stored result is out of date at
  // once.
  auto reach = MakeDesktopReachability(*http_, log_, {server_.Url("/generate_204"), 0});
  // Waits for the probe started at creation, so that there is a result to serve.
  ASSERT_TRUE(PollUntil([&] { PollBoth(*reach); }, [&] { return http_->Pending() == 0; }));
  EXPECT_EQ(reach->Current(), Status::ReachableViaNetwork);  // answers at once from the cache ...
  EXPECT_EQ(http_->Pending(), 1);                            // ... and refreshes it in the background
  EXPECT_EQ(reach->Current(), Status::ReachableViaNetwork);
  EXPECT_EQ(http_->Pending(), 1);  // one probe at a time
}

TEST_F(DesktopReachabilityTest, WithoutAProbePageTheNetworkIsTakenAsReachable) {
  // An empty address means there is nothing to ask, so no request is ever pending.
  auto reach = MakeDesktopReachability(*http_, log_, {""});
  EXPECT_EQ(reach->Current(), Status::ReachableViaNetwork);
  std::optional<Status> answered;
  reach->Probe(this, [&](Status s) { answered = s; });
  // The answer is known already but still waits for Poll, so the callback does not run inside the
  // Probe call itself.
  EXPECT_FALSE(answered.has_value());
  reach->Poll();
  EXPECT_EQ(answered, Status::ReachableViaNetwork);
  EXPECT_EQ(http_->Pending(), 0);
}

TEST(HeadlessReachability, ReportsWhatTheTestSetsAndAnswersProbesOnPoll) {
  HeadlessReachability reach(Status::NotReachable);
  int menu = 0, other = 0;
  std::vector<Status> got;
  // The callback changes the list it is being called from: it cancels the other owner and asks
  // again. The cancelled one must not run in this Poll, and the new question has to wait for the
  // next.
  reach.Probe(&menu, [&](Status s) {
    got.push_back(s);
    reach.CancelOwner(&other);
    reach.Probe(&menu, [&](Status again) { got.push_back(again); });
  });
  reach.Probe(&other, [&](Status s) { got.push_back(s); });
  // Set after both probes were asked: they report the state at the time of Poll, not at the time
  // of asking.
  reach.Set(Status::ReachableViaNetwork);
  EXPECT_EQ(reach.Current(), Status::ReachableViaNetwork);

  reach.Poll();
  EXPECT_EQ(got, std::vector<Status>{Status::ReachableViaNetwork});  // the cancelled one never ran
  reach.Set(Status::NotReachable);
  reach.Poll();
  EXPECT_EQ(got, (std::vector<Status>{Status::ReachableViaNetwork, Status::NotReachable}));
  // Two from `menu` and one from `other`; the cancelled probe is counted too.
  EXPECT_EQ(reach.Probes(), 3);
}

}  // namespace
}  // namespace vorlix
