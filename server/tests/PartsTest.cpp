// The server's small parts whose faults would hide behind the HTTP tests.
#include <gtest/gtest.h>

#include <set>

#include "Country.h"
#include "Form.h"
#include "Handlers.h"
#include "Image.h"
#include "Leaderboard.h"
#include "Profiles.h"

namespace vorlix::server {
namespace {

// ValidUtf8 must decode, not just match byte patterns. C0 AF would give U+002F in two bytes where
// one is enough, ED A0 80 would give U+D800, and F4 90 80 80 would give U+110000, one past the
// last code point.
TEST(FormTest, Utf8Validity) {
  struct Case {
    const char* what;
    std::string text;
    bool valid;
  };
  const std::vector<Case> cases = {
      {"ASCII", "hello", true},
      {"Vietnamese", "Nguyễn", true},
      {"Chinese", "李小龍", true},
      {"emoji", "\xF0\x9F\x98\x80", true},
      {"lone continuation", "\x80", false},
      {"truncated", "\xE4\xB8", false},
      {"overlong slash", "\xC0\xAF", false},
      {"surrogate", "\xED\xA0\x80", false},
      {"past U+10FFFF", "\xF4\x90\x80\x80", false},
      {"bad lead byte", "\xFF", false},
  };
  for (const auto& c : cases) EXPECT_EQ(ValidUtf8(c.text), c.valid) << c.what;
}

// "+" must turn into a space and percent escapes into raw bytes, so E1 BB 85 becomes one letter. A
// key with nothing after "=" and a key without "=" are both accepted. The flag is checked with
// count because indexing would insert the missing key.
TEST(FormTest, ParsesEscapesAndRefusesBadBodies) {
  FormFields fields;
  std::string why;
  ASSERT_TRUE(ParseForm("action=get_online_new&name=Nguy%E1%BB%85n+An&empty=&flag", &fields, &why));
  EXPECT_EQ(fields["action"], "get_online_new");
  EXPECT_EQ(fields["name"], "Nguyễn An");
  EXPECT_EQ(fields["empty"], "");
  EXPECT_EQ(fields.count("flag"), 1u);
  // In order: an escape with no digits, one with a single digit, one with non-hex digits, a
  // repeated key, and an escape that is well formed but decodes to a byte that is not UTF-8.
  for (const char* bad : {"a=%", "a=%4", "a=%zz", "a=1&a=2", "a=%FF"}) {
    EXPECT_FALSE(ParseForm(bad, &fields, &why)) << bad;
  }
}

// Fifteen digits are accepted and sixteen refused, so length is bounded well below the overflow of
// a 64-bit integer. Signs, blanks, fractions and exponents are refused rather than parsed up to
// the first odd character.
TEST(FormTest, NonNegativeIntegers) {
  EXPECT_EQ(NonNegativeInteger("0"), 0);
  EXPECT_EQ(NonNegativeInteger("123456789012345"), 123456789012345);
  for (const char* bad : {"", "-1", "+1", "1.0", " 1", "1e3", "1234567890123456"}) {
    EXPECT_FALSE(NonNegativeInteger(bad)) << bad;
  }
}

TEST(CountryTest, RegionOfAcceptLanguage) {
  EXPECT_EQ(RegionOfAcceptLanguage("vi-VN,vi;q=0.9"), "VN");
  // The first language has no region, so the search goes on to the next one, and its lower-case
  // "br" comes back in upper case.
  EXPECT_EQ(RegionOfAcceptLanguage("en;q=0.9, pt-br;q=0.8"), "BR");
  EXPECT_EQ(RegionOfAcceptLanguage("zh-Hant-TW"), "");  // a script subtag, not a region, comes first
  EXPECT_EQ(RegionOfAcceptLanguage("fr"), "");
  EXPECT_EQ(RegionOfAcceptLanguage(""), "");
}

TEST(CountryTest, PublicAddressesComeFromTheGeoIpDatabaseAndLoopbackGetsTheDefault) {
  CountryLookup lookup("US");
  EXPECT_EQ(lookup.Find("127.0.0.1", ""), "US");
  EXPECT_EQ(lookup.Find("::1", ""), "US");
  // For a loopback caller the language's region goes before the configured default.
  EXPECT_EQ(lookup.Find("127.0.0.1", "ja-JP"), "JP");
  // A well-known public resolver address of Germany's Deutsche Telekom range; the database knows it.
  std::string germany = lookup.Find("80.156.0.1", "");
  EXPECT_EQ(germany, "DE");
}

// Case and separator do not matter on input, but the result has one spelling, so it can serve as a
// lookup key. Seven or nine letters, vowels and punctuation give an empty string.
TEST(UserCodeTest, Normalisation) {
  EXPECT_EQ(NormalizeUserCode("bcdf-ghjk"), "BCDF-GHJK");
  EXPECT_EQ(NormalizeUserCode("BCDF GHJK"), "BCDF-GHJK");
  EXPECT_EQ(NormalizeUserCode("BCDFGHJK"), "BCDF-GHJK");
  for (const char* bad : {"", "BCDF-GHJ", "BCDF-GHJKL", "AEIO-UUUU", "BCDF-GHJ'"}) {
    EXPECT_EQ(NormalizeUserCode(bad), "") << bad;
  }
}

// Both avatars carry the same name, so a difference in colour can come only from the id.
TEST(ImageTest, GeneratedAvatarsAreDiscsColouredByTheId) {
  Rgba a = GeneratedAvatar("111", "Ana Lee");
  Rgba b = GeneratedAvatar("222", "Ana Lee");
  ASSERT_EQ(a.width, kAvatarSize);
  EXPECT_EQ(a.pixels[3], 0) << "the corner is outside the disc";
  // Pixels are four bytes each in row order: row 10, column 60, with the alpha byte at offset 3.
  size_t centre = (static_cast<size_t>(10) * kAvatarSize + 60) * 4;  // inside the disc, above the letters
  EXPECT_EQ(a.pixels[centre + 3], 255);
  EXPECT_NE(std::vector<uint8_t>(a.pixels.begin() + centre, a.pixels.begin() + centre + 3),
            std::vector<uint8_t>(b.pixels.begin() + centre, b.pixels.begin() + centre + 3));
  Rgba decoded;
  std::string why;
  ASSERT_TRUE(DecodeImage(EncodePng(a), &decoded, &why)) << why;
  // PNG is lossless, so encoding and decoding must return the very same bytes.
  EXPECT_EQ(decoded.pixels, a.pixels);
}

// Only columns 100 to 199 of the 300 by 100 picture have red set, which is exactly its middle
// square. The first and last pixels of the result must both be red, so a crop shifted to either
// side fails.
TEST(ImageTest, SquareAvatarTakesTheCentre) {
  Rgba wide{300, 100, std::vector<uint8_t>(300 * 100 * 4, 0)};
  for (int y = 0; y < 100; ++y) {
    for (int x = 100; x < 200; ++x) wide.pixels[(static_cast<size_t>(y) * 300 + x) * 4] = 255;
  }
  Rgba square = SquareAvatar(wide);
  EXPECT_EQ(square.width, kAvatarSize);
  EXPECT_EQ(square.pixels[0], 255);
  EXPECT_EQ(square.pixels[(static_cast<size_t>(kAvatarSize) * kAvatarSize - 1) * 4], 255);
}

TEST(ProfilesTest, AFewHundredDistinctProfilesFromManyCountries) {
  const auto& profiles = GeneratedProfiles();
  std::set<std::string> names, countries;
  for (const auto& p : profiles) {
    names.insert(p.name);
    countries.insert(p.country);
  }
  EXPECT_GE(profiles.size(), 200u);
  EXPECT_EQ(names.size(), profiles.size());
  EXPECT_GE(countries.size(), 20u);
}

// BeginReload is called before the write, and its value tells Reload which entries changed since.
// Ana's stale row with 0 wins must lose to her 9, while Bob's 3 wins come in from the reload. If
// the stale row won, Bob would be first.
TEST(LeaderboardTest, ALateReloadDoesNotUndoANewerWrite) {
  Leaderboard board("http://x");
  Player ana;
  ana.id = "1";
  ana.name = "Ana";
  uint64_t since = board.BeginReload();
  ana.onlineTotal = ana.onlineWins = 9;
  board.Upsert(ana);  // written after the reload read the database
  Player stale = ana;
  stale.onlineTotal = stale.onlineWins = 0;
  Player bob;
  bob.id = "2";
  bob.name = "Bob";
  bob.onlineTotal = bob.onlineWins = 3;
  board.Reload({stale, bob}, since);
  EXPECT_EQ(board.PositionOf("1"), 1);
  EXPECT_EQ(board.PositionOf("2"), 2);
}

}  // namespace
}  // namespace vorlix::server
