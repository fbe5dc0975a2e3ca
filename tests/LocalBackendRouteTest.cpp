// The built-in server's door and the client that routes the game's requests to the server: the door
// answers the internet check itself, the server and the HTTP client are made only for the first
// request beyond it, and a server that cannot start makes the check fail as on a dead network.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/core/Log.h"
#include "platform/net/HeadlessHttpClient.h"
#include "platform/net/LoopbackDoor.h"
#include "services/OnDemandLocalBackend.h"

namespace vorlix {
namespace {

/// A server that is only an address: the requests it gets are the scripted client's to record.
class AddressOnly final : public LocalBackend {
 public:
  std::string BaseUrl() const override { return "http://127.0.0.1:4242"; }
  bool ApproveDeviceCode(const std::string&, const std::string&, const std::string&) override { return true; }
};

int gStarts = 0;
bool gStartFails = false;

std::unique_ptr<LocalBackend> StartAddressOnly(const LocalBackendOptions&, std::string& error) {
  ++gStarts;
  if (gStartFails) {
    error = "no database";
    return nullptr;
  }
  return std::make_unique<AddressOnly>();
}

class LocalBackendRoute : public ::testing::Test {
 protected:
  void SetUp() override {
    gStarts = 0;
    gStartFails = false;
    log.SetQuiet(true);
    std::string error;
    local = OnDemandLocalBackend::Open(StartAddressOnly, {}, log, error);
    ASSERT_NE(local, nullptr) << error;
    route = RouteToLocalBackend(
        [this] {
          ++made;
          auto client = MakeHeadlessHttpClient();
          http = client.get();
          return client;
        },
        local);
  }

  /// The answer to a GET of `url` through the route (status 0 and an error when none came).
  HttpResponse Get(const std::string& url) {
    bool answered = false;
    HttpResponse seen;
    route->GetText(this, url, [&](const HttpResponse& r) {
      answered = true;
      seen = r;
    });
    for (int i = 0; i < 2000 && !answered; ++i) {
      route->Poll();
      if (!answered) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_TRUE(answered) << url;
    return seen;
  }

  int DoorPort() const {
    const std::string url = local->BaseUrl();
    return std::stoi(url.substr(url.rfind(':') + 1));
  }

  Log log{"route-test"};
  std::shared_ptr<OnDemandLocalBackend> local;
  std::unique_ptr<HttpClient> route;
  HeadlessHttpClient* http = nullptr;
  int made = 0;
};

TEST_F(LocalBackendRoute, TheDoorAnswersTheProbeWithoutTheServerOrTheHttpClient) {
  const std::string door = local->BaseUrl();
  const HttpResponse probe = Get(door + "/healthz");
  EXPECT_EQ(probe.status, 200);
  EXPECT_TRUE(probe.error.empty()) << probe.error;
  EXPECT_EQ(gStarts, 0);
  EXPECT_EQ(made, 0);
  EXPECT_FALSE(local->Tried());
  EXPECT_EQ(route->Pending(), 0);

  // A probe cancelled before its answer is never answered.
  bool called = false;
  const RequestId id = route->GetText(this, door + "/healthz", [&](const HttpResponse&) { called = true; });
  EXPECT_EQ(route->Pending(), 1);
  route->Cancel(id);
  for (int i = 0; i < 20; ++i) route->Poll();
  EXPECT_FALSE(called);
  route->GetText(this, door + "/healthz", [&](const HttpResponse&) { called = true; });
  route->CancelOwner(this);
  for (int i = 0; i < 20; ++i) route->Poll();
  EXPECT_FALSE(called);
}

TEST_F(LocalBackendRoute, TheFirstOnlineRequestStartsTheServerOnceAndGoesToIt) {
  const std::string door = local->BaseUrl();
  struct Case {
    std::string url;       // as the game asks
    std::string expected;  // where it goes
  };
  const Case cases[] = {
      {door + "/pellar/Quarnet/vorlix.php", "http://127.0.0.1:4242/pellar/Quarnet/vorlix.php"},
      {door + "/me?fields=id", "http://127.0.0.1:4242/me?fields=id"},
      {door + "/healthz", "http://127.0.0.1:4242/healthz"},  // the check now asks the server itself
      {door + "0/healthz", door + "0/healthz"},              // another port is not the door
      {"https://example.org/avatar.png", "https://example.org/avatar.png"},
  };
  for (const Case& c : cases) route->PostForm(this, c.url, {{"action", "x"}}, nullptr);
  ASSERT_NE(http, nullptr);
  EXPECT_EQ(made, 1);
  EXPECT_EQ(gStarts, 1);
  ASSERT_EQ(http->Requests().size(), std::size(cases));
  for (std::size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(http->Requests()[i].url, cases[i].expected);
}

TEST_F(LocalBackendRoute, AServerThatDoesNotStartLeavesTheDoorAnsweringNothing) {
  gStartFails = true;
  const std::string door = local->BaseUrl();
  EXPECT_EQ(Get(door + "/healthz").status, 200);
  route->PostForm(this, door + "/pellar/Quarnet/vorlix.php", {}, nullptr);
  EXPECT_EQ(gStarts, 1);
  ASSERT_NE(http, nullptr);
  EXPECT_EQ(http->Requests().back().url, door + "/pellar/Quarnet/vorlix.php");
  EXPECT_TRUE(local->Start().empty());
  EXPECT_EQ(gStarts, 1) << "tried once";
  // The check now goes to the door through the client; asked directly, the door gives no answer.
  DoorProbe probe(DoorPort());
  int status = -1;
  std::string error;
  for (int i = 0; i < 2000 && !probe.Poll(status, error); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_EQ(status, 0);
  EXPECT_FALSE(error.empty());
}

/// The answer of a door probe to `port`: status (0 for none) and error.
std::pair<int, std::string> AskDoor(int port) {
  DoorProbe probe(port);
  int status = -1;
  std::string error;
  for (int i = 0; i < 2000 && !probe.Poll(status, error); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return {status, error};
}

// The probe made without the HTTP client tells a door that answers from one that is gone.
TEST(LoopbackDoor, TheProbeTellsAnAnsweringDoorFromAClosedPort) {
  std::string error;
  auto door = LoopbackDoor::Open(error);
  ASSERT_NE(door, nullptr) << error;
  const int port = door->Port();
  EXPECT_EQ(door->BaseUrl(), "http://127.0.0.1:" + std::to_string(port));
  EXPECT_EQ(AskDoor(port), std::make_pair(200, std::string()));
  door->Refuse();
  EXPECT_EQ(AskDoor(port).first, 0);
  door.reset();
  const auto [status, why] = AskDoor(port);
  EXPECT_EQ(status, 0);
  EXPECT_NE(why.find("Couldn't connect"), std::string::npos) << why;
}

}  // namespace
}  // namespace vorlix
