#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "ImageTestUtil.h"
#include "platform/image/Image.h"

namespace vorlix {
namespace {

using testing::GradientImage;
using testing::JpegBytes;
using testing::PngBytes;
using testing::SolidImage;

std::vector<std::uint8_t> ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(DecodeImage, PngRoundTripKeepsEveryPixelAndAlpha) {
  Image source = GradientImage(5, 3);
  std::vector<std::uint8_t> png = PngBytes(source);
  ASSERT_FALSE(png.empty());

  Image decoded;
  std::string error;
  ASSERT_TRUE(DecodeImage(png, decoded, error)) << error;
  EXPECT_EQ(decoded.width, 5);
  EXPECT_EQ(decoded.height, 3);
  EXPECT_EQ(decoded.rgba, source.rgba);
}

TEST(DecodeImage, JpegDecodesToItsSizeAndNearItsColour) {
  std::vector<std::uint8_t> jpeg = JpegBytes(SolidImage(16, 8, 200, 40, 90));
  ASSERT_FALSE(jpeg.empty());

  Image decoded;
  std::string error;
  ASSERT_TRUE(DecodeImage(jpeg, decoded, error)) << error;
  ASSERT_EQ(decoded.width, 16);
  ASSERT_EQ(decoded.height, 8);
  const std::uint8_t* p = decoded.Pixel(7, 3);
  EXPECT_NEAR(p[0], 200, 8);
  EXPECT_NEAR(p[1], 40, 8);
  EXPECT_NEAR(p[2], 90, 8);
  EXPECT_EQ(p[3], 255);
}

struct BadImageCase {
  const char* name;
  std::vector<std::uint8_t> bytes;
  const char* errorPart;
};

std::vector<BadImageCase> BadImages() {
  std::vector<std::uint8_t> png = PngBytes(GradientImage(4, 4));
  std::vector<std::uint8_t> jpeg = JpegBytes(SolidImage(8, 8, 1, 2, 3));
  std::string html = "<html>not found</html>";
  std::vector<std::uint8_t> overCap = png;
  overCap.resize(kMaxImageBytes + 1, 0);
  std::vector<std::uint8_t> truncated(png.begin(), png.begin() + png.size() / 2);
  // A JPEG frame header of 257x257 pixels (no zero byte, so the SVG sniffer reads on) followed by a
  // 257x257 SVG picture: not a JPEG at all, yet SDL_image's general loader draws it.
  std::vector<std::uint8_t> svgInJpeg = {0xFF, 0xD8, 0xFF, 0xC0, 0x01, 0x01,
                                         0x08, 0x01, 0x01, 0x01, 0x01, 0x01};
  const std::string svg =
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"257\" height=\"257\">"
      "<rect width=\"257\" height=\"257\" fill=\"red\"/></svg>";
  svgInJpeg.insert(svgInJpeg.end(), svg.begin(), svg.end());
  std::vector<std::uint8_t> garbled = png;
  for (std::size_t i = 40; i < garbled.size(); ++i) garbled[i] = static_cast<std::uint8_t>(i * 31);
  return {
      {"empty", {}, "empty"},
      {"html", {html.begin(), html.end()}, "neither PNG nor JPEG"},
      {"gif", {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0}, "neither PNG nor JPEG"},
      {"png signature only", {png.begin(), png.begin() + 8}, "IHDR"},
      {"png too wide", testing::WithPngSize(png, 5000, 10), "5000x10"},
      {"png too tall", testing::WithPngSize(png, 10, 4097), "10x4097"},
      {"png zero height", testing::WithPngSize(png, 10, 0), "10x0"},
      {"png huge both ways", testing::WithPngSize(png, 0xFFFFFFFFu, 0xFFFFFFFFu), "outside"},
      {"jpeg too large", testing::WithJpegSize(jpeg, 8, 60000), "8x60000"},
      {"jpeg without frame", {0xFF, 0xD8, 0xFF, 0xD9}, "no frame header"},
      {"svg behind a jpeg signature", svgInJpeg, "damaged JPEG"},
      {"over the byte cap", overCap, "byte limit"},
      {"truncated png", truncated, "damaged PNG"},
      {"garbled png data", garbled, "damaged PNG"},
  };
}

TEST(DecodeImage, RefusesWhatIsNotASmallPngOrJpegAndLeavesOutputEmpty) {
  for (const BadImageCase& c : BadImages()) {
    SCOPED_TRACE(c.name);
    Image out = GradientImage(2, 2);  // an earlier picture must not survive a failed decode
    std::string error;
    EXPECT_FALSE(DecodeImage(c.bytes, out, error));
    EXPECT_NE(error.find(c.errorPart), std::string::npos) << error;
    EXPECT_TRUE(out.Empty());
  }
}

class EncodePngFile : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("vorlix-image-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::filesystem::path dir_;
};

TEST_F(EncodePngFile, WritesAFileThatDecodesBackAndReplacesTheOldOne) {
  std::filesystem::path path = dir_ / "avatarfb.png";
  std::string error;
  ASSERT_TRUE(EncodePng(SolidImage(3, 3, 9, 9, 9), path, error)) << error;
  Image second = GradientImage(6, 2);
  ASSERT_TRUE(EncodePng(second, path, error)) << error;

  Image back;
  ASSERT_TRUE(DecodeImage(ReadFile(path), back, error)) << error;
  EXPECT_EQ(back.rgba, second.rgba);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_), std::filesystem::directory_iterator()),
            1);
}

TEST_F(EncodePngFile, FailedEncodeKeepsTheEarlierFile) {
  std::filesystem::path path = dir_ / "avatarfb.png";
  Image first = GradientImage(4, 4);
  std::string error;
  ASSERT_TRUE(EncodePng(first, path, error)) << error;
  std::vector<std::uint8_t> before = ReadFile(path);

  Image shortBuffer{4, 4, std::vector<std::uint8_t>(10)};
  struct Case {
    const char* name;
    Image image;
    const char* errorPart;
  } cases[] = {{"no pixels", Image{}, "no pixels"}, {"short buffer", shortBuffer, "expected 64"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    error.clear();
    EXPECT_FALSE(EncodePng(c.image, path, error));
    EXPECT_NE(error.find(c.errorPart), std::string::npos) << error;
    EXPECT_EQ(ReadFile(path), before);
  }
}

TEST_F(EncodePngFile, UnwritableFolderGivesAnErrorAndLeavesNothingBehind) {
  std::filesystem::path path = dir_ / "missing" / "avatarfb.png";
  std::string error;
  EXPECT_FALSE(EncodePng(GradientImage(2, 2), path, error));
  EXPECT_NE(error.find("cannot write"), std::string::npos) << error;
  EXPECT_FALSE(std::filesystem::exists(dir_ / "missing"));
}

}  // namespace
}  // namespace vorlix
