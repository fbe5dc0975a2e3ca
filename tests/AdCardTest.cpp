// The house advert card on screen: a rewarded card pays once when watched to its end and nothing
// when closed early, an interstitial's close button refuses until its moment, clicks reach the
// network, the overlay covers every scene, runs at time scale 0, holds the player's input, and
// hides when the advert ends.
#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "ServicesTestSupport.h"
#include "platform/input/Input.h"
#include "platform/render/Canvas.h"
#include "platform/render/Display.h"
#include "platform/render/UIButton.h"
#include "platform/render/UIImage.h"
#include "platform/render/UIRect.h"
#include "platform/render/UIText.h"
#include "platform/render/UiSystem.h"
#include "platform/sdk/HouseAdNetwork.h"
#include "platform/sdk/UrlOpener.h"
#include "scenes/AdCardOverlay.h"
#include "services/AdManager.h"
#include "services/PromoCatalog.h"
#include "ui/AdCard.h"

namespace vorlix {
namespace {

using testing::GameRun;
using testing::TempDir;

// Short times in seconds for the rewarded video and for the wait before an interstitial may be
// closed. The countdown texts and step lengths below are worked out from them.
constexpr float kVideo = 3, kCloseWait = 1.5f;
constexpr const char* kLink = "market://details?id=com.vorlix.inkknights";

class AdCardTest : public ::testing::Test {
 protected:
  AdCardTest() {
    GameConfig config;
    // The promoted game is the second entry of the catalogue below, so a card that simply took the
    // first one would show the wrong title.
    config.promotedPackages = {"com.vorlix.inkknights"};
    run.emplace(dir.path(), config);
    // The ad manager refuses interstitials until this flag is stored.
    run->store->SetInt("first_open", 1);
    display = Display::InstallHeadless(engine());
    engine().Provide(std::make_shared<PromoCatalog>(PromoCatalog::Parse(R"({"games": [
      {"package": "com.vorlix.skyrunner", "video": "promo/sky", "title": "Sky Runner",
       "tagline": "Leap the rooftops.", "colors": ["#1d3557", "#f4a261"], "seconds": 6},
      {"package": "com.vorlix.inkknights", "video": "promo/ink", "title": "Ink Knights",
       "tagline": "Draw your sword. Hold the line.", "colors": ["#2b2d42", "#ef233c"], "seconds": 6}]})",
                                                                        "moregames.json")));
    HouseAdOptions options;
    options.loadSeconds = 0.5f;
    options.videoSeconds = kVideo;
    options.interstitialCloseSeconds = kCloseWait;
    options.clickUrl = kLink;
    house = std::make_shared<HouseAdNetwork>(engine(), options, run->twins.links.get());
    // The network has to be in place before the ad manager is first asked for, because the manager
    // initialises its network and starts loading when it is created.
    engine().Provide<AdNetwork>(house);
    InstallAdCardOverlay(engine(), *house);
    ads = &AdManager::GetInstance(engine());
    // 0.6 s is just over the load time of 0.5 s.
    engine().StepSeconds(0.6f);  // both adverts loaded
  }

  Engine& engine() { return run->engine; }
  Input& input() { return display->input(); }
  AdCard& card() { return *engine().FindObjectOfType<AdCard>(); }
  // Relies on Find passing over hidden objects. A misspelt name also reads as not visible, so a
  // check for false needs the exact name.
  bool Visible(const char* name) { return engine().Find(name) != nullptr; }
  std::string Countdown() { return card().countdownText->text; }

  /// Presses the visible button `name` from code; false when it is missing or refuses.
  bool Press(const char* name) {
    // A frame is run even when the click is refused, so the card has caught up with the network
    // before the caller looks at it.
    GameObject* obj = engine().Find(name);
    bool clicked = obj && obj->GetComponent<UIButton>()->Click();
    engine().Step();
    return clicked;
  }
  /// Taps the middle of the visible object `name` with the mouse, as the player would.
  void Tap(const char* name) {
    GameObject* obj = engine().Find(name);
    ASSERT_NE(obj, nullptr) << name;
    TapAt(ScreenCenter(*obj));
  }
  void TapAt(Vector2 pixel) {
    input().Tap(pixel);
    // Gives the interface a frame for the press and one for the release.
    engine().StepFrames(2);
  }
  Vector2 ScreenCenter(GameObject& obj) {
    // The layout is brought up to date first, because an object that has just appeared may not
    // have its final bounds yet. The centre is then turned from canvas units into the pixels the
    // mouse uses.
    display->ui().LayoutAll();
    const Canvas* canvas = obj.GetComponentInParent<Canvas>();
    return canvas->CanvasToScreen(obj.GetComponent<UIRect>()->CanvasBounds().center());
  }
  /// A scene control in the middle of the screen, under where the cards draw.
  UIRect& SceneControl(Canvas& canvas) {
    // Only the area and its image are made here; each test adds its own button and listener.
    UIRect& r = CreateUiObject(run->scene(), "btSkill", canvas.gameObject());
    r.Place({0.5f, 0.5f}, {}, {300, 200});
    r.gameObject().AddComponent<UIImage>();
    return r;
  }
  int Count(std::string_view event) const {
    return static_cast<int>(run->twins.analytics->Events(event).size());
  }

  // Declared before `run`, so the directory exists before the game run opens it and is removed
  // only after the run is gone.
  TempDir dir;
  std::optional<GameRun> run;
  std::shared_ptr<Display> display;
  std::shared_ptr<HouseAdNetwork> house;
  AdManager* ads = nullptr;
};

TEST_F(AdCardTest, ARewardedCardWatchedToItsEndPaysOnceEvenWithTheGameStopped) {
  // The countdown, the reward delay and the closing all have to work with game time standing
  // still.
  engine().time().timeScale = 0;  // a revive offer stops the fight
  int paid = 0;
  ads->ShowRewardVideo([&] { ++paid; }, "revive");
  engine().Step();
  ASSERT_TRUE(card().shown());
  EXPECT_TRUE(Visible("adRewarded"));
  EXPECT_FALSE(Visible("adInterstitial"));
  EXPECT_EQ(Countdown(), "Reward in 3 s");
  // After 1.2 of 3 s, 1.8 s are left, which the text rounds up to 2, and the bar stands at 1.2 / 3
  // = 0.4.
  engine().StepSeconds(1.2f);
  EXPECT_EQ(Countdown(), "Reward in 2 s");
  EXPECT_NEAR(card().progressFill->fillAmount(), 0.4f, 0.02f);

  // Up to 100 frames, or 2 s, cover the 1.8 s that remain.
  ASSERT_TRUE(engine().StepUntil([&] { return house->view().rewardEarned; }, 100));
  EXPECT_EQ(Countdown(), "Reward earned!");
  engine().StepSeconds(0.1f);
  EXPECT_EQ(paid, 0) << "the reward waits 0.2 s of real time";
  // 0.1 s and 0.12 s together pass the 0.2 s delay.
  engine().StepSeconds(0.12f);
  EXPECT_EQ(paid, 1);
  EXPECT_TRUE(card().shown()) << "the finished card waits for the player to close it";

  Tap("btnAdClose");  // closes at once now: nothing is lost
  EXPECT_FALSE(card().confirming());
  EXPECT_FALSE(house->view().showing);
  EXPECT_FALSE(card().shown());
  EXPECT_FALSE(Visible("adCard"));
  // Runs on after the close to show that closing does not pay a second time.
  engine().StepSeconds(1);
  EXPECT_EQ(paid, 1);
  EXPECT_EQ(run->store->GetInt("CountRewardAdsSuccess"), 1);
}

TEST_F(AdCardTest, ARewardedCardClosedEarlyAsksFirstAndPaysNothing) {
  int paid = 0;
  ads->ShowRewardVideo([&] { ++paid; }, "x2_coin");
  // One second into a video of three, so closing now would lose the reward.
  engine().StepSeconds(1);

  Tap("btnAdClose");
  EXPECT_TRUE(card().confirming());
  EXPECT_TRUE(Visible("adConfirm"));
  EXPECT_TRUE(house->view().showing) << "the question comes before the close";
  EXPECT_TRUE(Press("btnAdKeepWatching"));
  EXPECT_FALSE(Visible("adConfirm"));
  EXPECT_TRUE(house->view().showing);

  // Having kept watching once does not remove the question; the close button asks again.
  ASSERT_TRUE(Press("btnAdClose"));
  ASSERT_TRUE(Visible("btnAdConfirmClose"));
  Tap("btnAdConfirmClose");
  EXPECT_FALSE(house->view().showing);
  EXPECT_FALSE(card().shown());
  EXPECT_FALSE(Visible("adCard"));
  // Runs for longer than the whole video, so a countdown still going behind the closed card would
  // show up as a payment.
  engine().StepSeconds(kVideo + 1);
  EXPECT_EQ(paid, 0);
  EXPECT_EQ(Count("RewardedVideoAdRewardedEvent"), 0);
  EXPECT_EQ(Count("RewardedVideoAdClosedEvent"), 1);
}

// A player with only a keyboard or a controller gets past a card too: Escape (B) is its close
// button, the question answered with Enter (A) to keep watching or Escape (B) again to close.
TEST_F(AdCardTest, EscapeOrBClosesACardAsItsCloseButtonDoes) {
  input().ConnectController(0);
  auto key = [&](const char* name) {
    input().TapKey(name);
    engine().StepFrames(2);
  };
  // Press and release each get their own frame, so the button is seen going down and coming up.
  auto pad = [&](int button) {
    input().PadButton(0, button, true);
    engine().Step();
    input().PadButton(0, button, false);
    engine().Step();
  };
  int paused = 0;
  Canvas& hud = CreateCanvas(run->scene(), "Hud", 50);
  UIButton& pause = SceneControl(hud).gameObject().AddComponent<UIButton>();
  // The game's pause button listens to the same key as the card's close button, so a key press
  // that got through to the game would be counted in `paused`.
  pause.hotkey = "Escape";
  pause.onClick.AddListener([&] { ++paused; });
  int paid = 0;
  ads->ShowRewardVideo([&] { ++paid; }, "x2_coin");
  engine().StepSeconds(1);
  key("Escape");
  EXPECT_TRUE(card().confirming()) << "an unfinished video asks first";
  key("Return");
  EXPECT_FALSE(card().confirming());
  EXPECT_TRUE(house->view().showing) << "Enter keeps watching";
  // The first B raises the question and the second one confirms the close.
  pad(SDL_CONTROLLER_BUTTON_B);
  ASSERT_TRUE(card().confirming());
  pad(SDL_CONTROLLER_BUTTON_B);
  EXPECT_FALSE(house->view().showing) << "B twice closes it";
  EXPECT_EQ(paid, 0);

  // Shown directly through the network, which leaves out the ad manager's pacing.
  house->ShowInterstitial();
  engine().Step();
  key("Escape");
  EXPECT_TRUE(house->view().showing) << "not before its moment";
  engine().StepSeconds(kCloseWait);
  key("Escape");
  EXPECT_FALSE(house->view().showing);
  EXPECT_FALSE(input().blockKeys) << "the game has its keys back";
  // Checked after the closing Escape has been released and its frames have run, so a press handed
  // on late would be caught as well.
  EXPECT_EQ(paused, 0) << "the Escape that closed the card is not the game's too";
  key("Escape");
  EXPECT_EQ(paused, 1);
}

TEST_F(AdCardTest, TheQuestionGoesAwayWhenTheVideoEndsUnderIt) {
  int paid = 0;
  ads->ShowRewardVideo([&] { ++paid; }, "UnlockHero");
  // Half a second of the video is left when the question opens.
  engine().StepSeconds(kVideo - 0.5f);
  ASSERT_TRUE(Press("btnAdClose"));
  ASSERT_TRUE(card().confirming());
  // 0.5 s to the end of the video and 0.2 s of reward delay make 0.7 s, so the payment has arrived
  // by 0.8 s.
  engine().StepSeconds(0.8f);
  EXPECT_FALSE(card().confirming());
  EXPECT_FALSE(Visible("adConfirm"));
  EXPECT_EQ(paid, 1);
  // A single press is enough now: with the reward earned, the close button no longer asks.
  EXPECT_TRUE(Press("btnAdClose"));
  EXPECT_FALSE(card().shown());
}

TEST_F(AdCardTest, AnInterstitialRefusesToCloseBeforeItsMoment) {
  ASSERT_TRUE(house->IsInterstitialReady());
  house->ShowInterstitial();
  engine().Step();
  ASSERT_TRUE(card().shown());
  EXPECT_TRUE(Visible("adInterstitial"));
  EXPECT_FALSE(Visible("adRewarded"));
  // The wait of 1.5 s is rounded up to whole seconds.
  EXPECT_EQ(card().interstitialWaitText->text, "2");

  // The refusal must hold both for a click made from code and for a real tap with the mouse.
  EXPECT_FALSE(Press("btnAdClose"));
  Tap("btnAdClose");
  EXPECT_TRUE(house->view().showing);
  EXPECT_TRUE(card().shown());
  // With the few frames already run this comes to about 1.4 s, so a little of the wait is left and
  // the text rounds it up to 1.
  engine().StepSeconds(kCloseWait - 0.2f);
  EXPECT_TRUE(house->view().showing);
  EXPECT_EQ(card().interstitialWaitText->text, "1");

  // Another 0.2 s passes the 1.5 s mark, and the label with the remaining wait disappears.
  engine().StepSeconds(0.2f);
  EXPECT_TRUE(house->view().canClose);
  EXPECT_FALSE(Visible("wait"));
  Tap("btnAdClose");
  EXPECT_FALSE(house->view().showing);
  EXPECT_FALSE(Visible("adCard"));
  EXPECT_EQ(Count("InterstitialAdClosedEvent"), 1);
}

TEST_F(AdCardTest, TheInterstitialAdvertisesThePromotedGameAndItsClickAreasOpenItsPage) {
  house->ShowInterstitial();
  engine().Step();
  GameObject* panel = engine().Find("adCardPanel");
  ASSERT_NE(panel, nullptr);
  std::vector<UIText*> texts;
  panel->GetComponentsInChildren(texts);
  bool titled = false;
  // Any text on the panel may carry the title; the test does not depend on the panel's layout.
  for (const UIText* t : texts) titled = titled || t->text == "Ink Knights";
  EXPECT_TRUE(titled);

  // The button and the larger area are tapped once each, so the link must be opened twice and two
  // clicks counted.
  Tap("btnAdClick");
  Tap("adClickArea");
  EXPECT_EQ(run->twins.links->opened, (std::vector<std::string>{kLink, kLink}));
  EXPECT_EQ(run->store->GetInt("CountClickAds"), 2);
  EXPECT_TRUE(house->view().showing) << "a click leaves the card up";
}

TEST_F(AdCardTest, WhileACardShowsTheSceneBelowGetsNoPressesAndNoKeys) {
  int clicks = 0;
  Canvas& sceneCanvas = CreateCanvas(run->scene(), "Hud", 50);
  UIRect& box = SceneControl(sceneCanvas);
  UIButton& skill = box.gameObject().AddComponent<UIButton>();
  skill.hotkey = "Space";
  skill.onClick.AddListener([&] { ++clicks; });
  // Worked out before the card appears, so the same pixel can be tapped both with the card over it
  // and after it has gone.
  const Vector2 middle = ScreenCenter(box.gameObject());

  ads->ShowRewardVideo([] {}, "revive");
  engine().Step();
  TapAt(middle);
  input().PressKey("Space");
  engine().StepFrames(2);
  EXPECT_TRUE(input().blockKeys);
  // The key is physically down at this point, yet the game must read it as up.
  EXPECT_FALSE(input().GetKey("Space"));
  input().ReleaseKey("Space");
  engine().StepFrames(2);
  EXPECT_EQ(clicks, 0);

  // Ends the video at once, which spares the test its three seconds. The 0.3 s that follow cover
  // the reward delay.
  house->Finish();
  engine().StepSeconds(0.3f);
  ASSERT_TRUE(Press("btnAdClose"));
  EXPECT_FALSE(input().blockKeys);
  TapAt(middle);
  input().TapKey("Space");
  engine().StepFrames(3);
  // One click from the tap and one from the hotkey show that both ways in work again.
  EXPECT_EQ(clicks, 2);
}

TEST_F(AdCardTest, AKeyHeldWhenTheCardOpensLetsGoWithoutAClick) {
  int clicks = 0;
  Canvas& sceneCanvas = CreateCanvas(run->scene(), "Hud", 50);
  UIButton& shield = SceneControl(sceneCanvas).gameObject().AddComponent<UIButton>();
  shield.hotkey = "K";
  shield.onClick.AddListener([&] { ++clicks; });
  input().PressKey("K");
  engine().StepFrames(2);
  // The button must really be held before the card opens, or the checks below would prove nothing.
  ASSERT_TRUE(shield.isPressed());

  ads->ShowRewardVideo([] {}, "revive");
  engine().StepFrames(2);
  // The card takes the key away from the button. That counts as a cancelled press, since a normal
  // release would have clicked.
  EXPECT_FALSE(shield.isPressed());
  EXPECT_EQ(clicks, 0);
}

TEST_F(AdCardTest, TheOverlaySurvivesSceneLoadsAndStaysOnTop) {
  // The new scene's canvas has a high order of its own, so the overlay has to stay above it as
  // well as live through the load.
  engine().RegisterScene("Menu", [](Scene& s) { CreateCanvas(s, "MenuCanvas", 100); });
  ads->ShowRewardVideo([] {}, "ra_free_coin_menu");
  engine().LoadScene("Menu");
  engine().StepFrames(2);
  ASSERT_TRUE(card().shown());
  const auto& canvases = display->ui().canvases();
  ASSERT_FALSE(canvases.empty());
  // The last canvas in the list is the one on top.
  EXPECT_EQ(canvases.back()->gameObject().name, "AdCardOverlay");
  EXPECT_EQ(display->ui().HitTest({640, 360})->name, "adRewarded") << "the backdrop takes the press";

  InstallAdCardOverlay(engine(), *house);  // a second install keeps the one overlay
  int overlays = 0;
  // Counts the cards among the objects that outlive scene loads; each comparison adds 0 or 1.
  for (const auto& obj : engine().persistentScene().objects())
    overlays += obj->GetComponent<AdCard>() != nullptr;
  EXPECT_EQ(overlays, 1);
}

TEST(AdCardCountdown, ShowsTheWholeSecondsLeft) {
  // Seconds are rounded up, so 11.98 shows 12 and the last instant still shows 1. A tiny excess is
  // forgiven: 12.0001 shows 12 and not 13, so leftover float error does not make the text jump up.
  const struct {
    float seconds;
    const char* text;
  } cases[] = {{15, "Reward in 15 s"},
               {12.f + 1e-4f, "Reward in 12 s"},
               {11.98f, "Reward in 12 s"},
               {0.01f, "Reward in 1 s"},
               {0, "Reward in 0 s"}};
  for (const auto& c : cases) EXPECT_EQ(AdCard::CountdownText(c.seconds), c.text) << c.seconds;
}

}  // namespace
}  // namespace vorlix
