// The real program in a real window (under Xvfb): ten seconds of an autoplayed fight, then a
// screenshot that must show the fight and its heads-up display; a fight played offline loads
// neither the network's libraries, nor the built-in server, nor a sound library beside SDL.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "ServicesTestSupport.h"
#include "platform/image/Image.h"

namespace vorlix {
namespace {

bool HaveXvfb() {
  return std::system("command -v xvfb-run >/dev/null 2>&1") == 0;
}

Image ReadPng(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  Image img;
  std::string error;
  EXPECT_TRUE(DecodeImage(bytes, img, error)) << error;
  return img;
}

struct Rgb8 {
  int r, g, b;
};
Rgb8 At(const Image& img, int x, int y) {
  const std::uint8_t* p = img.Pixel(x, y);
  return {p[0], p[1], p[2]};
}

TEST(SmokeWindow, TenSecondsOfAnAutoplayedFightShowTheFightAndItsBars) {
  if (!HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed (scripts/setup installs it)";
  testing::TempDir dir;
  const auto shot = dir.path() / "smoke.png";
  // The dynamic loader lists what each program loads (LD_DEBUG=files), one file per process.
  const std::string cmd = "LD_DEBUG=files LD_DEBUG_OUTPUT='" + (dir.path() / "ld").string() +
                          "' SDL_AUDIODRIVER=dummy xvfb-run -a -s '-screen 0 1280x720x24' '" VORLIX_BINARY
                          "' --data-dir '" +
                          dir.path().string() +
                          "' --scene GamePlay --hero GOKU0 --enemy Frieza --map 1 --seed 2 --autoplay"
                          " --screenshot '" +
                          shot.string() + "' --after 10 >'" + (dir.path() / "out.txt").string() + "' 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << testing::ReadText(dir.path() / "out.txt");
  const Image img = ReadPng(shot);
  ASSERT_EQ(img.width, 1280);
  ASSERT_EQ(img.height, 720);

  // Not blank: many colours over the picture.
  std::set<int> colours;
  for (int y = 0; y < img.height; y += 6)
    for (int x = 0; x < img.width; x += 6) {
      const Rgb8 c = At(img, x, y);
      colours.insert((c.r / 16) << 8 | (c.g / 16) << 4 | (c.b / 16));
    }
  EXPECT_GT(colours.size(), 60u);

  // The player's health bar fills from the left in green, the opponent's from the right in red.
  const Rgb8 mine = At(img, 165, 72);
  EXPECT_GT(mine.g, mine.r + 60);
  EXPECT_GT(mine.g, mine.b + 60);
  const Rgb8 theirs = At(img, 1115, 72);
  EXPECT_GT(theirs.r, theirs.g + 80);
  EXPECT_GT(theirs.r, theirs.b + 80);

  // The stage: the sunset sky above and the grass floor below are not one colour.
  const Rgb8 sky = At(img, 560, 10), floor = At(img, 640, 700);
  EXPECT_GT(sky.r, sky.b);
  EXPECT_GT(floor.g, floor.r);

#ifdef VORLIX_LEAN_PROGRAM
  std::string loaded;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
    if (entry.path().filename().string().rfind("ld.", 0) == 0) loaded += testing::ReadText(entry.path());
  EXPECT_NE(loaded.find("libSDL2-2.0"), std::string::npos) << "the game's own loading was not traced";
  for (const char* library : {"vorlix-backend.so", "libcurl", "libssl"})
    EXPECT_EQ(loaded.find(library), std::string::npos) << library << " was loaded";
#endif
}

}  // namespace
}  // namespace vorlix
