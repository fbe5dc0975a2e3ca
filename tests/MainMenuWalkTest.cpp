// A player's walk through the main menu, run by the game program itself with no window: every
// button of the walk must be there to click when the player reaches it, and the menu is still
// the scene at the end. The screenshots of the walk are kept for a look at both screen shapes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "ServicesTestSupport.h"
#include "support/RunVorlix.h"

namespace vorlix {
namespace {

namespace fs = std::filesystem;

// The first start: the gift, then the rating prompt; the hero shop with a locked hero on the
// stand; a locked pet looked at; versus and back; the quests, the trophies, the calendar, the free
// coins, the hero offer and the settings opened and closed. A screenshot is of the next frame, so
// a short wait follows each before the walk goes on.
constexpr const char* kWalk = R"(wait 0.5
click btnGiftOk
click btnRateLater
wait 0.5
click btnShop
wait 0.6
click BtHero_Vegeta
wait 1
screenshot @shop.png
wait 0.1
click btnShopBack
wait 0.6
click btnPetShop
wait 0.6
click BtPet_Kolin
wait 0.5
click btnPetShopBack
wait 0.6
click btnPlay
wait 0.4
click btnChallenges
click btnVersus
wait 1.2
screenshot @versus.png
wait 0.1
click btnVersusBack
wait 0.6
click btnCloseSelectMode
wait 0.6
click btnQuest
wait 0.5
click popupQuestClose
wait 0.5
click btnAchievement
wait 0.5
click popupAchievementClose
wait 0.5
click btn7Day
wait 0.5
click btnLoginClose
wait 0.5
click btnFreeCoin
wait 0.5
click btnFreeCoinClose
wait 0.5
click ButtonPopupSaleTruck
click btnCloseTruck
click btnSetting
wait 0.3
click btnBack
wait 1
screenshot @menu.png
expect-scene Menu
)";

struct Screen {
  const char* width;
  const char* height;
  friend void PrintTo(const Screen& s, std::ostream* os) { *os << s.width << "x" << s.height; }
};

class MenuWalk : public ::testing::TestWithParam<Screen> {};

TEST_P(MenuWalk, EveryButtonOfTheWalkIsThereWhenThePlayerReachesIt) {
  testing::TempDir dir;
  const fs::path script = dir.path() / "walk.txt";
  // The screenshots go to the test's folder.
  std::string walk = kWalk;
  for (std::size_t at = walk.find('@'); at != std::string::npos; at = walk.find('@'))
    walk.replace(at, 1, dir.path().string() + "/");
  testing::WriteText(script, walk);
  const testing::Outcome run = testing::RunVorlix(
      {"--headless", "--scene", "Menu", "--width", GetParam().width, "--height", GetParam().height,
       "--script", script.string(), "--data-dir", (dir.path() / "data").string()},
      dir.path());
  EXPECT_EQ(run.exitCode, 0) << run.err;
  for (const char* shot : {"shop.png", "versus.png", "menu.png"})
    EXPECT_TRUE(fs::exists(dir.path() / shot)) << shot;
  if (const char* keep = std::getenv("VORLIX_KEEP_SHOTS"))
    for (const char* shot : {"shop.png", "versus.png", "menu.png"})
      fs::copy_file(dir.path() / shot, fs::path(keep) / (std::string(GetParam().width) + "_" + shot),
                    fs::copy_options::overwrite_existing);
}

INSTANTIATE_TEST_SUITE_P(Screens, MenuWalk, ::testing::Values(Screen{"1280", "720"}, Screen{"800", "600"}),
                         [](const auto& screen) {
                           return std::string(screen.param.width) + "x" + screen.param.height;
                         });

}  // namespace
}  // namespace vorlix
