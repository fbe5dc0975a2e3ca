// The ranking popup against a real loopback backend: rows in the order received with medals for ranks
// 1 to 3 and numbers after, the player's own row apart (hidden for a player who never logged in), and
// one request per menu visit however often the popup opens.
#include <gtest/gtest.h>

#include "BackendTestServer.h"
#include "ServicesTestSupport.h"
#include "data/Manager.h"
#include "platform/core/GameObject.h"
#include "platform/net/HeadlessReachability.h"
#include "platform/net/HttpClient.h"
#include "platform/render/UIImage.h"
#include "platform/render/UIText.h"
#include "platform/sdk/SocialLogin.h"
#include "services/OnlineSetup.h"
#include "ui/MenuOnline.h"
#include "ui/UIRankingManager.h"

namespace vorlix {
namespace {

using testing::BackendTestServer;

/// A row with every part, as the popup's template makes it.
UIRankingItem& MakeRow(GameObject& parent) {
  // Only the row itself is parented under `parent`. The text, image and medal objects below are
  // created loose in the same scene, and the row reaches them through its pointers alone.
  Scene& s = parent.scene();
  GameObject& row = s.Create("ItemRanking");
  row.transform().SetParent(&parent.transform());
  auto& item = row.AddComponent<UIRankingItem>();
  auto text = [&](const char* name) { return &s.Create(name).AddComponent<UIText>(); };
  auto image = [&](const char* name) { return &s.Create(name).AddComponent<UIImage>(); };
  item.textName = text("textName");
  item.textTotal = text("textTotal");
  item.textWinrate = text("textWinrate");
  item.textIndexRanking = text("textIndexRanking");
  item.imgFlag = image("imgFlag");
  // The starting sprite doubles as the fallback: a row whose country has no sprite is expected to
  // still show it, as Bo ("zz") and Cy (no code) do.
  item.imgFlag->sprite = "flag_neutral";
  item.imgTopCharacter = image("imgTopCharacter");
  item.imgAvatar = image("imgAvatar");
  // Medals start inactive and are stored in rank order, so index 0 belongs to position 1 and index
  // 2 to position 3.
  for (int i = 0; i < 3; ++i) {
    GameObject& medal = s.Create("medal");
    medal.SetActive(false);
    item.indexRanking.push_back(&medal);
  }
  return item;
}

class Ranking : public ::testing::Test {
 public:
  void SetUp() override {
    // Each entry covers a different case: Ana is complete, Bo has an unmatched country and
    // character, Cy lacks all optional fields, and Di is the first rank past the medals. Country
    // codes arrive in upper case while the sprite names are lower case, so "VN" has to end up as
    // "vn".
    server.rankingJson = R"({"user":{"userName":"Me","positionOnline":12,"onlineTotal":9,"onlineWinrate":44},
      "online":[{"userName":"Ana","position":1,"onlineTotal":80,"onlineWinrate":57,"countryCode":"VN","topCharacter":"Vegeta"},
                {"userName":"Bo","position":2,"countryCode":"zz","topCharacter":"Nobody"},
                {"userName":"Cy","position":3},{"userName":"Di","position":4,"countryCode":"US"}]})";
    // A fatal failure here makes gtest skip the test body but still run TearDown, where resetting
    // a null `run` does nothing.
    ASSERT_TRUE(server.Start());
    run = std::make_unique<testing::GameRun>(dir.path());
    http = MakeCurlHttpClient(run->engine.log());
    run->engine.Provide<Reachability>(std::make_shared<HeadlessReachability>());
    ProvideHeadlessOnlineServices(run->engine, *http, server.BaseUrl(),
                                  std::make_shared<ScriptedSocialLogin>());
    Manager& m = Manager::Instance(run->engine);
    // Flags and portraits are looked up in the same small set, so any name outside "vn", "us" and
    // "Vegeta" counts as a missing picture.
    m.flagAtlas = &sprites;
    m.characterAtlas = &sprites;
    BuildPopup();
  }
  // The engine's services were given `*http` by reference. Since `http` is declared after `run`,
  // plain member destruction would free the client first; resetting `run` here ends the engine
  // while the client still exists.
  void TearDown() override { run.reset(); }
  void BuildPopup() {
    GameObject& menu = run->scene().Create("MenuOnline");
    GameObject& popup = run->scene().Create("popupRanking");
    GameObject& list = run->scene().Create("contentOnline");
    popup.SetActive(false);
    online = &menu.AddComponent<MenuOnline>();
    online->popupRanking = &popup;
    ranking = &list.AddComponent<UIRankingManager>();
    ranking->contentOnline = &list;
    ranking->itemTemplate = MakeRow;
    // The player's row is built like the others but is not counted in `ranking->rows`. It starts
    // hidden, so a test that finds it active knows the reply switched it on.
    own = &MakeRow(list);
    own->gameObject().SetActive(false);
    ranking->userOnline = own;
    online->ranking = ranking;
  }
  void Settle() {
    // Polling and stepping alternate because a frame may start a request or use a reply that has
    // just arrived. The 30 steps of 0.02 add up to 0.6 s of game time.
    for (int i = 0; i < 30; ++i) {
      testing::PollUntil([&] { http->Poll(); }, [&] { return http->Pending() == 0; }, 200);
      run->engine.Step(0.02f);
    }
  }

  BackendTestServer server;
  testing::TempDir dir;
  NamedSpriteSet sprites{"vn", "us", "Vegeta"};
  std::unique_ptr<testing::GameRun> run;
  std::unique_ptr<HttpClient> http;
  MenuOnline* online = nullptr;
  UIRankingManager* ranking = nullptr;
  UIRankingItem* own = nullptr;
};

TEST_F(Ranking, RowsShowMedalsForTheFirstThreeAndNumbersAfter) {
  online->ShowPopupRanking();
  Settle();
  ASSERT_EQ(ranking->rows.size(), 4u);
  struct Want {
    const char* name;
    int medal;  // index of the medal shown, -1 for none
    const char* number;
    const char* flag;
  };
  // The medal index is position minus one, with an empty number beside it. Di at position 4 has
  // -1, which matches no `m` below, so all three medals must be off and the text reads "4".
  const Want want[] = {{"Ana", 0, "", "vn"},
                       {"Bo", 1, "", "flag_neutral"},
                       {"Cy", 2, "", "flag_neutral"},
                       {"Di", -1, "4", "us"}};
  for (std::size_t i = 0; i < 4; ++i) {
    const UIRankingItem& row = *ranking->rows[i];
    EXPECT_EQ(row.textName->text, want[i].name);
    for (int m = 0; m < 3; ++m)
      EXPECT_EQ(row.indexRanking[m]->activeSelf(), m == want[i].medal) << want[i].name;
    EXPECT_EQ(row.textIndexRanking->text, want[i].number) << want[i].name;
    EXPECT_EQ(row.imgFlag->sprite, want[i].flag) << want[i].name;
  }
  EXPECT_EQ(ranking->rows[0]->textTotal->text, "80");
  EXPECT_EQ(ranking->rows[0]->textWinrate->text, "57%");
  EXPECT_EQ(ranking->rows[0]->imgTopCharacter->sprite, "Vegeta");
  EXPECT_TRUE(ranking->rows[0]->imgTopCharacter->enabled());
  EXPECT_EQ(ranking->rows[1]->imgTopCharacter->sprite, "");  // no portrait under that name
  EXPECT_FALSE(ranking->rows[1]->imgTopCharacter->enabled()) << "an empty cell, not a blank tile";
  // The player's own row, with the own rank.
  EXPECT_TRUE(own->gameObject().activeSelf());
  EXPECT_EQ(own->textName->text, "Me");
  EXPECT_EQ(own->textIndexRanking->text, "12");
}

TEST_F(Ranking, APlayerWhoNeverLoggedInGetsNoOwnRow) {
  // The reply must be swapped before the popup opens, since opening it is what leads to the
  // request.
  server.Set([](auto& s) {
    s.rankingJson = R"({"user":{"userName":""},"online":[{"userName":"Ana","position":1}]})";
  });
  online->ShowPopupRanking();
  Settle();
  EXPECT_EQ(ranking->rows.size(), 1u);
  EXPECT_FALSE(own->gameObject().activeSelf());
  // With nobody logged in, the request carries just these two fields, in this order, and nothing
  // that identifies a player.
  EXPECT_EQ(server.ScriptRequests().at(0).Names(), (std::vector<std::string>{"action", "count"}));
}

TEST_F(Ranking, ReopeningThePopupInOneMenuVisitAsksOnce) {
  online->ShowPopupRanking();
  Settle();
  online->ClosePopupRanking();
  online->ShowPopupRanking();
  Settle();
  EXPECT_EQ(server.ScriptRequests().size(), 1u);
  // Still four rows: the second opening neither appends the list again nor clears it.
  EXPECT_EQ(ranking->rows.size(), 4u);
  EXPECT_TRUE(online->popupRanking->activeSelf());
}

TEST_F(Ranking, AFailedRequestLeavesThePopupEmptyForTheVisit) {
  // Only the status changes; the fixture's four entries stay configured, so the empty list below
  // comes from the failure.
  server.Set([](auto& s) { s.scriptStatus = 500; });
  online->ShowPopupRanking();
  Settle();
  online->ShowPopupRanking();
  Settle();
  EXPECT_TRUE(ranking->rows.empty());
  EXPECT_FALSE(own->gameObject().activeSelf());
  // The second opening did not retry: a failed request uses up the visit's one request just as a
  // successful one does.
  EXPECT_EQ(server.ScriptRequests().size(), 1u);
}

}  // namespace
}  // namespace vorlix
