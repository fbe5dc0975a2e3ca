// The country flags: at least sixty distinct lower-case codes, looked up in any case, with the neutral
// flag for codes without their own.
#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <string>

#include "art/FlagArt.h"

namespace vorlix {
namespace {

TEST(Flags, SixtyDistinctLowerCaseCodesAtLeast) {
  std::set<std::string> codes;
  for (const FlagEntry& f : FlagTable()) {
    const std::string code = f.code;
    ASSERT_EQ(code.size(), 2u) << code;
    EXPECT_TRUE(std::islower(static_cast<unsigned char>(code[0])) &&
                std::islower(static_cast<unsigned char>(code[1])))
        << code;
    EXPECT_TRUE(codes.insert(code).second) << code << " twice";
  }
  EXPECT_GE(codes.size(), 60u);
  for (const char* common : {"us", "vn", "br", "in", "id", "ph", "ru", "mx", "th", "tr", "de", "fr"})
    EXPECT_EQ(codes.count(common), 1u) << common;
}

TEST(Flags, ACodeInCapitalsFindsTheSameFlagAndUnknownCodesTheNeutralOne) {
  EXPECT_EQ(&FlagFor("VN"), &FlagFor("vn"));
  EXPECT_EQ(&FlagFor("Br"), &FlagFor("br"));
  EXPECT_NE(&FlagFor("vn"), &FlagFor("jp"));
  EXPECT_EQ(&FlagFor("zz"), &FlagFor(""));
  EXPECT_EQ(&FlagFor("zz"), &FlagFor("xk"));
  EXPECT_NE(&FlagFor("zz"), &FlagFor("us"));
}

}  // namespace
}  // namespace vorlix
