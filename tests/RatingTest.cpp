// Store rating and more games: the rating popup, the more-games button and its promo clips, the
// like button, the objects hidden in the restricted iOS mode, and the links the game may open.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <chrono>
#include <optional>
#include <thread>

#include "ServicesTestSupport.h"
#include "data/Manager.h"
#include "platform/core/ContentReader.h"
#include "platform/core/Paths.h"
#include "platform/sdk/PackageCheck.h"
#include "platform/sdk/UrlOpener.h"
#include "services/BtLike.h"
#include "services/IOSDisable.h"
#include "services/MoreGame.h"
#include "services/PopupRate.h"
#include "services/PromoCatalog.h"
#include "services/PromoVideoPlayer.h"
#include "services/QuendraConstant.h"
#include "services/RemoteConfigControl.h"

namespace vorlix {
namespace {

using testing::GameRun;
using testing::TempDir;
using Strings = std::vector<std::string>;

// Cards a and c last one second each, which the alternation test relies on when it samples the
// button every second.
constexpr const char* kCatalog = R"({"games": [
  {"package": "com.vorlix.a", "video": "promo/a", "title": "A", "colors": ["#000000", "#ffffff"], "seconds": 1},
  {"package": "com.vorlix.b", "video": "promo/b", "title": "B", "colors": ["#101010", "#efefef"], "seconds": 2},
  {"package": "com.vorlix.c", "video": "promo/c", "title": "C", "colors": ["#202020", "#dfdfdf"], "seconds": 1}
]})";

// A test calls Begin first, since `run` is empty until then and both opened() and run-> need it.
// Settings go in through the GameConfig, and effects are read back from the store and from the
// twins that stand in for the platform services.
class RatingTest : public ::testing::Test {
 protected:
  void Begin(GameConfig config = {}) {
    run.emplace(dir.path(), config);
    // Provided before any button is built, because BuildButton dereferences the catalog it finds
    // in the engine.
    run->engine.Provide(std::make_shared<PromoCatalog>(PromoCatalog::Parse(kCatalog, "moregames.json")));
  }
  Strings& opened() { return run->twins.links->opened; }

  TempDir dir;
  std::optional<GameRun> run;
};

TEST_F(RatingTest, FourOrFiveStarsOpenTheStoreAndAreKeptFewerOnlyClose) {
  GameConfig config;
  config.appPackage = "com.vorlix.game";
  Begin(config);
  // All cases share one store, so `storedAfter` is the running result: 1 star leaves 0, 4 stores
  // 4, 3 keeps the 4, 5 stores 5 and 2 keeps the 5.
  struct Case {
    int stars;
    int storedAfter;
    bool opensStore;
  };
  // In this order: a low rating leaves the earlier 4 in place.
  for (const Case& c :
       {Case{1, 0, false}, Case{4, 4, true}, Case{3, 4, false}, Case{5, 5, true}, Case{2, 5, false}}) {
    SCOPED_TRACE(c.stars);
    // A new panel for each case, because the click before has hidden the last one. `popup` is not
    // set here, and the object that carries the component is the one that hides.
    GameObject& panel = run->scene().Create("PopupRate");
    auto& popup = panel.AddComponent<PopupRate>();
    // Cleared so that the comparison below sees only the links of this click.
    opened().clear();
    popup.OnRateClick(c.stars);
    EXPECT_EQ(run->store->GetInt("is_rate"), c.storedAfter);
    EXPECT_EQ(opened(), c.opensStore ? Strings{"market://details?id=com.vorlix.game"} : Strings{});
    EXPECT_FALSE(panel.activeSelf());
  }
  // The other arrangement: the component sits on a child and `popup` names the panel to hide.
  // Going back closes it just as a rating does.
  GameObject& panel = run->scene().Create("Panel");
  auto& popup = run->scene().Create("Buttons", &panel).AddComponent<PopupRate>();
  popup.popup = &panel;
  popup.OnBackClick();
  EXPECT_FALSE(panel.activeSelf());
  EXPECT_TRUE(run->twins.analytics->entries.empty());  // ratings are not reported
}

// A menu with a more-games button whose video surface is a child of it.
struct MenuButton {
  GameObject* button;
  MoreGame* moreGame;
  PromoVideoPlayer* surface;
};

// Builds and wires the whole button before the caller steps the first frame, where showing or
// hiding is decided. The surface is a child of the button and so disappears with it. The returned
// pointers are borrowed from the scene.
MenuButton BuildButton(Scene& scene, Engine& engine) {
  GameObject& button = scene.Create("BtMoreGame");
  auto& surface = scene.Create("Video", &button).AddComponent<PromoVideoPlayer>();
  auto& more = button.AddComponent<MoreGame>();
  // Configure alone fills the package and path lists; no frame has to pass for that.
  more.Configure(GameConfig::Of(engine), *engine.Find<PromoCatalog>());
  more.videoSurface = &surface;
  return {&button, &more, &surface};
}

TEST_F(RatingTest, TheMoreGamesButtonHidesAtTheFirstStartAndShowsFromTheSecond) {
  GameConfig config;
  // The order b, a is the reverse of the catalog's, so the lists expected below prove that the
  // configured order wins.
  config.promotedPackages = {"com.vorlix.b", "com.vorlix.a"};
  Begin(config);
  MenuButton first = BuildButton(run->scene(), run->engine);
  run->engine.StepFrames(1);
  EXPECT_EQ(first.moreGame->timeShow, 1);
  EXPECT_FALSE(first.button->activeSelf());
  EXPECT_FALSE(first.surface->isPlaying());

  // A second button in the same run counts as the second start, since the count is kept in the
  // store under "moregame".
  MenuButton second = BuildButton(run->scene(), run->engine);
  run->engine.StepFrames(1);
  EXPECT_EQ(run->store->GetInt("moregame"), 2);
  EXPECT_TRUE(second.button->activeSelf());
  EXPECT_EQ(second.moreGame->listAvaiableVideo, (Strings{"com.vorlix.b", "com.vorlix.a"}));
  EXPECT_EQ(second.moreGame->listPathVideo, (Strings{"promo/b", "promo/a"}));
  EXPECT_EQ(second.moreGame->currentPackageName, "com.vorlix.b");
  // Ends the test when no card is shown, since the next line dereferences it.
  ASSERT_TRUE(second.surface->card());
  EXPECT_EQ(second.surface->card()->title, "B");
}

TEST_F(RatingTest, WithEveryPromotedGameInstalledTheButtonHides) {
  GameConfig config;
  config.promotedPackages = {"com.vorlix.a", "com.vorlix.c"};
  config.installedPackages = {"com.vorlix.c", "com.vorlix.a"};
  Begin(config);
  // Well past the first start, so the installed games are the only reason left for hiding.
  run->store->SetInt("moregame", 5);
  MenuButton menu = BuildButton(run->scene(), run->engine);
  run->engine.StepFrames(1);
  EXPECT_FALSE(menu.button->activeSelf());
  EXPECT_TRUE(menu.moreGame->listAvaiableVideo.empty());
}

TEST_F(RatingTest, TwoGamesNotInstalledAlternateAndAClickOpensTheOnePlaying) {
  GameConfig config;
  config.installedPackages = {"com.vorlix.b"};  // no promoted list: every card of the catalog
  Begin(config);
  // One start is already counted, so this one is the second and the button shows.
  run->store->SetInt("moregame", 1);
  MenuButton menu = BuildButton(run->scene(), run->engine);
  std::vector<std::string> playing;
  std::vector<std::string> clicked;
  for (int second = 0; second < 4; ++second) {
    // Half a second before and half after each sample puts the samples at 0.5, 1.5, 2.5 and 3.5
    // seconds, in the middle of the one-second clips. Clip a runs in the first second, c in the
    // second, and then both repeat. Sampling at the full second would fall on the switch itself.
    run->engine.StepSeconds(0.5f);
    playing.push_back(menu.moreGame->currentPackageName);
    // Cleared so that at(0) below is the link of this very click.
    run->twins.links->opened.clear();
    menu.moreGame->OnClickBt();
    clicked.push_back(opened().at(0));
    run->engine.StepSeconds(0.5f);
  }
  EXPECT_EQ(playing, (Strings{"com.vorlix.a", "com.vorlix.c", "com.vorlix.a", "com.vorlix.c"}));
  // The equals sign inside the referrer is written %3D, so that utm_source stays part of the
  // referrer's value.
  EXPECT_EQ(clicked[1], "market://details?id=com.vorlix.c&referrer=utm_source%3Dvorlix1");
  const auto events = run->twins.analytics->Events("More_Game");
  // Checked before events[1] is read; each of the four clicks reports one event.
  ASSERT_EQ(events.size(), 4u);
  EXPECT_EQ(testing::ParamTexts(events[1].params), Strings{"packageName=com.vorlix.c"});
}

TEST_F(RatingTest, PromotedPackagesWithoutACardAreLeftOut) {
  GameConfig config;
  // The unknown package comes first, so leaving it out must not stop the known one after it from
  // being taken.
  config.promotedPackages = {"com.vorlix.zzz", "com.vorlix.c"};
  Begin(config);
  MenuButton menu = BuildButton(run->scene(), run->engine);
  EXPECT_EQ(menu.moreGame->packageName, Strings{"com.vorlix.c"});
  EXPECT_EQ(menu.moreGame->path, Strings{"promo/c"});
  EXPECT_TRUE(run->engine.log().Contains("com.vorlix.zzz has no promo card"));
}

// Accepts every link, as a phone does for the social network's own scheme.
struct PhoneOpener : UrlOpener {
  Strings opened;
  // Takes any scheme, where the twin from GameRun puts the fb link on its refused list.
  bool Open(std::string_view url) override {
    opened.emplace_back(url);
    return true;
  }
};

TEST_F(RatingTest, TheLikeButtonPrefersTheSocialAppAndFallsBackToTheWebPage) {
  GameConfig config;
  config.fbPageId = "1234567890";
  config.fbPageUrl = "https://www.facebook.com/vorlixgame";
  Begin(config);
  auto& like = run->scene().Create("BtLike").AddComponent<BtLike>();

  // With no social app installed the app link is not even tried, which is why the refused list
  // stays empty.
  like.Click();  // the app is not installed
  EXPECT_EQ(opened(), Strings{"https://www.facebook.com/vorlixgame"});
  EXPECT_TRUE(run->twins.links->refused.empty());

  run->twins.packages->installed = {"com.facebook.katana"};
  opened().clear();
  // The app link is tried first and refused, and only then does the web page follow, so one click
  // leaves an entry in each list.
  like.Click();  // installed, but a desktop opens no app link: the web page instead
  EXPECT_EQ(run->twins.links->refused, Strings{"fb://page/1234567890"});
  EXPECT_EQ(opened(), Strings{"https://www.facebook.com/vorlixgame"});

  auto phone = std::make_shared<PhoneOpener>();
  // Replaces the opener while the button already exists. The click below must reach the new one,
  // so the button has to look its opener up at the time of the click.
  run->engine.Provide<UrlOpener>(phone);
  like.Click();
  EXPECT_EQ(phone->opened, Strings{"fb://page/1234567890"});
}

TEST_F(RatingTest, ListedObjectsHideOnlyInTheRestrictedIosMode) {
  Begin();
  auto& remote = run->scene().Create("Remote").AddComponent<RemoteConfigControl>();
  Manager& manager = Manager::Instance(run->engine);
  // `ios` is the remote switch: 0 on an iOS device hides the objects, 1 shows them, and off iOS
  // even 0 hides nothing.
  struct Case {
    bool isIos;
    int ios;
    bool hidden;
  };
  for (const Case& c : {Case{true, 0, true}, Case{true, 1, false}, Case{false, 0, false}}) {
    SCOPED_TRACE(std::string(c.isIos ? "iOS" : "not iOS") + ", ios=" + std::to_string(c.ios));
    remote.ios = c.ios;
    manager.isIos = c.isIos;
    GameObject& online = run->scene().Create("BtOnline");
    GameObject& rank = run->scene().Create("BtRank");
    // The list can only be filled after AddComponent has returned the component. Building between
    // BeginBuild and EndBuild lets it be complete before the component acts on it; the result is
    // checked right after EndBuild, without a frame.
    run->engine.BeginBuild();
    GameObject& holder = run->scene().Create("IOSDisable");
    auto& disable = holder.AddComponent<IOSDisable>();
    // The empty slot stands between two objects, so it must be skipped without losing the one
    // behind it.
    disable.listObjDisable = {&online, nullptr, &rank};
    run->engine.EndBuild();
    EXPECT_EQ(online.activeSelf(), !c.hidden);
    EXPECT_EQ(rank.activeSelf(), !c.hidden);
  }
}

// CheckOpenUrl gives back an empty text for a link that may be opened and a non-empty one for a
// refusal, hence the comparison with empty() below.
TEST(UrlOpenerTest, OnlyWebAndStoreLinksAreOpened) {
  struct Case {
    std::string url;
    bool allowed;
  };
  // Besides the allowed schemes the table covers the form of a link: an upper-case scheme passes,
  // while a missing host, a blank, a line break, an empty text and a link of over 3000 characters
  // are refused. "--help" has no scheme and would read as an option to the command that is
  // started.
  const Case cases[] = {
      {"https://www.facebook.com/vorlixgame", true},
      {"http://example.com/a?b=c", true},
      {"market://details?id=com.vorlix.game&referrer=utm_source%3Dvorlix1", true},
      {"HTTPS://EXAMPLE.COM", true},
      {"fb://page/123", false},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"--help", false},
      {"https://", false},
      {"https://example.com/a b", false},
      {"https://example.com/\n", false},
      {"", false},
      {"https://example.com/" + std::string(3000, 'a'), false},
  };
  for (const Case& c : cases) EXPECT_EQ(CheckOpenUrl(c.url).empty(), c.allowed) << c.url;
}

// A script named xdg-open takes the place of the real command and writes down the number of its
// arguments and the first of them. PATH holds nothing but its directory while the opener runs, so
// no browser can start.
TEST(UrlOpenerTest, TheDesktopOpenerHandsTheLinkOverAsOneArgumentWithoutAShell) {
  TempDir dir;
  const auto bin = dir.path() / "bin";
  std::filesystem::create_directories(bin);
  const auto seen = dir.path() / "seen.txt";
  const auto script = bin / "xdg-open";
  // The first line names the shell by its full path, so the script still starts with the shortened
  // PATH.
  testing::WriteText(script, "#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > '" + seen.string() + "'\n");
  ::chmod(script.c_str(), 0755);
  const char* oldPath = std::getenv("PATH");
  // Copied before setenv, which may invalidate the pointer that getenv returned.
  const std::string saved = oldPath ? oldPath : "";
  ::setenv("PATH", bin.c_str(), 1);

  Log log;
  log.SetQuiet(true);
  auto opener = MakeDesktopUrlOpener(log);
  // The dollar sign with brackets, the backquotes, the ampersand and the semicolon would all be
  // acted on by a shell. If the link arrives unchanged as one argument, no shell has read it.
  const std::string url =
      "https://example.com/?q=$(touch%20" + (dir.path() / "pwned").string() + ")&x=`id`;true";
  const bool handed = opener->Open(url);
  const bool refused = !opener->Open("fb://page/1");
  ::setenv("PATH", saved.c_str(), 1);

  EXPECT_TRUE(handed);
  EXPECT_TRUE(refused);
  // The opener may return before the script has written its file, so this waits up to 500 times 5
  // ms, about 2.5 seconds.
  for (int i = 0; i < 500 && testing::ReadText(seen).empty(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  // The 1 before the bar is the argument count; a link split at any character would give a higher
  // count or a shorter text.
  EXPECT_EQ(testing::ReadText(seen), "1|" + url);
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "pwned"));
}

TEST(PromoCatalogTest, TheAuthoredCardsLoadAndBadOnesNameTheirPlace) {
  const PromoCatalog authored = PromoCatalog::Load(ContentDir() / "moregames.json");
  EXPECT_FALSE(authored.cards().empty());
  // Looking a card up by its package must lead back to the same clip, so two cards with one
  // package but different clips would fail here.
  for (const auto& card : authored.cards()) EXPECT_EQ(authored.FindPackage(card.package)->video, card.video);

  struct Case {
    const char* text;
    const char* message;
  };
  // Most messages carry the path of the faulty value within the JSON: /games/0/colors/1 is the
  // second colour of the first card. Only part of the message is compared, so a bare "extra" is
  // enough for the unknown key.
  const Case cases[] = {
      {R"({"games": [{"package": "p", "video": "v", "title": "t", "colors": ["#000000", "red"], "seconds": 1}]})",
       "moregames.json: /games/0/colors/1: expected a colour"},
      {R"({"games": [{"package": "p", "video": "v", "title": "t", "colors": ["#000000", "#000000"], "seconds": 0}]})",
       "moregames.json: /games/0: \"seconds\": expected seconds above 0"},
      {R"({"games": [{"package": "p", "video": "v", "title": "t", "colors": ["#000000", "#000000"], "seconds": 1},
                     {"package": "q", "video": "v", "title": "u", "colors": ["#000000", "#000000"], "seconds": 1}]})",
       "moregames.json: /games/1: \"video\": clip id \"v\" is used twice"},
      {R"({"games": [{"package": "p", "video": "v", "title": "t", "colors": [], "seconds": 1, "extra": 1}]})",
       "extra"},
      {R"({"games": [{"video": "v", "title": "t", "colors": ["#000000", "#000000"], "seconds": 1}]})",
       "missing key \"package\""},
  };
  for (const Case& c : cases) {
    try {
      // Only the exception matters, so the result is dropped. ADD_FAILURE records an accepted text
      // without ending the test, and the remaining cases still run.
      PromoCatalog::Parse(c.text, "moregames.json");
      ADD_FAILURE() << "accepted: " << c.text;
    } catch (const ContentError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
}

TEST(PackageCheckTest, TheCheckAnswersFromTheConfiguredList) {
  TempDir dir;
  GameConfig config;
  config.installedPackages = {"com.facebook.katana"};
  GameRun run(dir.path(), config);
  EXPECT_TRUE(Quendra::Constant::CheckInstallPackage(run.engine, "com.facebook.katana"));
  // The beginning of an installed name is not enough; the whole package name has to match.
  EXPECT_FALSE(Quendra::Constant::CheckInstallPackage(run.engine, "com.facebook"));
}

}  // namespace
}  // namespace vorlix
