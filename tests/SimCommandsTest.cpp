// The three tools from a shell: vorlix simulate, replay and economy write their files, and a bad
// option or file is one line with its exit code.
#include <gtest/gtest.h>

#include <filesystem>

#include "ServicesTestSupport.h"
#include "support/RunVorlix.h"

namespace vorlix {
namespace {

namespace fs = std::filesystem;

// Counts newline characters, so text with no closing newline gives 0 and an error message counts
// as one line only when it ends in one.
size_t Lines(const std::string& s) {
  return static_cast<size_t>(std::count(s.begin(), s.end(), '\n'));
}

// gtest builds a new fixture object for each test, so no test finds files that another one left in
// dir.
class SimCommands : public ::testing::Test {
 protected:
  testing::Outcome Vorlix(std::vector<std::string> args) const {
    return testing::RunVorlix(std::move(args), dir.path());
  }
  testing::TempDir dir;
};

TEST_F(SimCommands, SimulateAndEconomyWriteTheirFiles) {
  const fs::path sim = dir.path() / "sim";
  // Pairs are ordered: GOKU0 against Frieza and Frieza against GOKU0 at one match each make the 2
  // matches looked for below.
  const auto s = Vorlix(
      {"simulate", "--heroes", "GOKU0,Frieza", "--per-pair", "1", "--threads", "2", "--out", sim.string()});
  // Stops the test here on failure, since fs::file_size throws for a file that was never written.
  ASSERT_EQ(s.exitCode, 0) << s.err;
  EXPECT_NE(s.out.find("2 matches"), std::string::npos) << s.out;
  for (const char* f : {"matches.csv", "winrates.csv", "summary.json", "winrates.png"})
    EXPECT_GT(fs::file_size(sim / f), 0u) << f;

  const fs::path eco = dir.path() / "eco";
  const auto e = Vorlix({"economy", "--days", "3", "--fights-per-day", "2", "--out", eco.string()});
  ASSERT_EQ(e.exitCode, 0) << e.err;
  for (const char* f : {"economy.csv", "unlocks.csv", "economy.png"})
    EXPECT_GT(fs::file_size(eco / f), 0u) << f;
  EXPECT_EQ(Lines(testing::ReadText(eco / "economy.csv")), 4u);  // the header and three days
}

TEST_F(SimCommands, AMatchIsListedVerifiedAndAnAlteredOneRefused) {
  const fs::path data = dir.path() / "data";
  ASSERT_EQ(Vorlix({"match", "GOKU0", "Frieza", "--seed", "4", "--data-dir", data.string()}).exitCode, 0);
  const auto list = Vorlix({"--data-dir", data.string(), "replay", "--list"});
  ASSERT_EQ(list.exitCode, 0) << list.err;
  EXPECT_NE(list.out.find("GOKU0 v Frieza"), std::string::npos) << list.out;
  EXPECT_NE(list.out.find("versus"), std::string::npos) << list.out;
  fs::path file;
  // Keeps the last entry visited. The data folder is new and one match was played into it, so the
  // order of the directory does not matter.
  for (const auto& f : fs::directory_iterator(data / "replays")) file = f.path();
  const auto ok = Vorlix({"replay", file.string(), "--headless", "--verify"});
  EXPECT_EQ(ok.exitCode, 0) << ok.err;
  EXPECT_NE(ok.out.find("the same fight"), std::string::npos) << ok.out;

  std::string bytes = testing::ReadText(file);
  // Flips the lowest bit of one byte near the end. The length stays the same, so a check of the
  // size alone would not notice. The file must hold at least five bytes or the index wraps.
  bytes[bytes.size() - 5] ^= 1;
  const fs::path altered = dir.path() / "altered.vxr";
  testing::WriteText(altered, bytes);
  const auto refused = Vorlix({"replay", altered.string(), "--headless", "--verify"});
  EXPECT_EQ(refused.exitCode, 1);
  EXPECT_EQ(Lines(refused.err), 1u) << refused.err;
  EXPECT_NE(refused.err.find("altered"), std::string::npos) << refused.err;
}

TEST_F(SimCommands, BadOptionsAreOneLineWithExitCodeTwo) {
  const std::vector<std::vector<std::string>> cases = {
      {"simulate", "--heroes", "GOKU0,Nobody", "--out", (dir.path() / "x").string()},
      {"simulate", "--heroes", "GOKU0"},
      {"simulate", "--threads", "0"},
      {"economy", "--win-rate", "2"},
      {"economy", "--days", "0"},
      {"replay"},
      {"replay", "x.vxr", "--headless"},
  };
  // The last case gives --headless without --verify and expects 2, the code for bad options, not
  // the 1 of an altered file.
  for (const auto& args : cases) {
    std::string line;
    for (const auto& a : args) line += a + " ";
    SCOPED_TRACE(line);
    const auto r = Vorlix(args);
    EXPECT_EQ(r.exitCode, 2) << r.err;
    EXPECT_EQ(Lines(r.err), 1u) << r.err;
  }
  // The first case named this folder as its output, so the heroes must be checked before anything
  // is created.
  EXPECT_FALSE(fs::exists(dir.path() / "x"));
}

}  // namespace
}  // namespace vorlix
