// Moving progress between data folders: `vorlix store export` and `store import` on real stores,
// a round trip of every kind of value, and refusals that leave the progress exactly as it was.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <climits>
#include <fstream>
#include <sstream>

#include "platform/core/Log.h"
#include "platform/store/SqliteStore.h"
#include "platform/store/StoreTransfer.h"
#include "support/RunVorlix.h"

namespace vorlix {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps the bytes as they are on disk, and a file that can't be opened reads as an
// empty string.
std::string Slurp(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

class StoreTransfer : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "vorlix-transfer-XXXXXX").string();
    // mkdtemp writes the generated name over the X's in place, so it needs a mutable string, and
    // `dir` may be set from it only afterwards.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir = pattern;
    log.SetQuiet(true);
  }
  void TearDown() override { fs::remove_all(dir); }

  testing::Outcome Vorlix(std::vector<std::string> args) { return testing::RunVorlix(std::move(args), dir); }
  fs::path Data(const char* name) {
    fs::create_directories(dir / name);
    return dir / name;
  }
  // The store is a temporary that lasts only for the return statement, so no handle stays open
  // when the next command works on the same file.
  std::vector<SettingsStore::Entry> Entries(const fs::path& data) {
    return OpenSqliteStore(StoreFile(data), log)->List();
  }
  // Picks the setter by the type each value holds. A value that is neither int nor float must be a
  // string, or std::get throws. The store closes on return, before a command opens the file.
  void Fill(const fs::path& data, const std::vector<SettingsStore::Entry>& entries) {
    auto store = OpenSqliteStore(StoreFile(data), log);
    for (const auto& e : entries) {
      if (auto* n = std::get_if<int>(&e.value))
        store->SetInt(e.key, *n);
      else if (auto* f = std::get_if<float>(&e.value))
        store->SetFloat(e.key, *f);
      else
        store->SetString(e.key, std::get<std::string>(e.value));
    }
  }
  // The trailing dot leaves out a plain "progress.db" but catches every longer name, a leftover
  // "progress.db.import" included.
  std::vector<fs::path> Aside(const fs::path& data) {
    std::vector<fs::path> found;
    for (const auto& e : fs::directory_iterator(data))
      if (e.path().filename().string().starts_with("progress.db.")) found.push_back(e.path());
    return found;
  }

  fs::path dir;
  Log log{"test"};
};

// Tests compare this list whole, so its order must be the one List() returns: by key, capitals
// before small letters. 0.1f and 1e-30f have no exact binary form and show whether floats survive
// being written as text. The count (7) and the number 123456 are both relied on below.
const std::vector<SettingsStore::Entry> kEveryKind = {
    {"CurrentVang", 123456},
    {"HighScore", 0.1f},
    {"MinInt", INT_MIN},
    {"Tiny", 1e-30f},
    {"data_tracking", std::string("{\"total\":3,\"totalWin\":2}\n\ttab")},
    {"fb_name", std::string("Kai \"K\" O'Neil; DROP TABLE settings; -- 孙悟空")},
    {"value_open_story", 1},
};

TEST_F(StoreTransfer, ExportThenImportCarriesEveryValueWithItsTypeAndKeepsTheOldProgressAside) {
  const fs::path from = Data("from"), to = Data("to");
  Fill(from, kEveryKind);
  // "OnlyHere" is missing from the export, so the exact comparison below fails if the import
  // merges into the old progress instead of replacing it.
  Fill(to, {{"CurrentVang", 5}, {"OnlyHere", std::string("old")}});
  const fs::path file = dir / "progress.json";

  testing::Outcome out = Vorlix({"--data-dir", from.string(), "store", "export", file.string()});
  ASSERT_EQ(out.exitCode, 0) << out.err;
  EXPECT_NE(out.out.find("exported 7 values"), std::string::npos) << out.out;
  testing::Outcome in = Vorlix({"--data-dir", to.string(), "store", "import", file.string()});
  ASSERT_EQ(in.exitCode, 0) << in.err;

  EXPECT_EQ(Entries(to), kEveryKind);
  const auto aside = Aside(to);
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_TRUE(aside[0].filename().string().starts_with("progress.db.before-import-")) << aside[0];
  // The file set aside must itself open as a store and hold both old entries, with "OnlyHere"
  // second in key order.
  const auto old = OpenSqliteStore(aside[0], log)->List();
  ASSERT_EQ(old.size(), 2u);
  EXPECT_EQ(old[1].value, SettingsStore::Value(std::string("old")));
}

TEST_F(StoreTransfer, ABadFileIsRefusedWithItsReasonAndChangesNothing) {
  const fs::path source = Data("source");
  Fill(source, kEveryKind);
  std::string error;
  ASSERT_TRUE(ExportProgress(*OpenSqliteStore(StoreFile(source), log), dir / "good.json", error)) << error;
  const std::string good = Slurp(dir / "good.json");
  // Changes the first match only, in a copy of the good export. EXPECT is used because ASSERT
  // can't return from a lambda that yields a value; a missing `from` still ends the test, since
  // replace throws on npos.
  const auto replace = [&](std::string from, std::string to) {
    std::string text = good;
    const auto at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return text.replace(at, from.size(), to);
  };
  struct Case {
    const char* name;
    std::string bytes;
    const char* reason;
  };
  // "altered" swaps six digits for six others, so the length stays the same and only the checksum
  // can tell. "newer" keeps the old checksum too, yet must be refused for its version. An empty
  // file counts as cut short.
  const std::vector<Case> cases = {
      {"truncated", good.substr(0, good.size() / 2), "cut short"},
      {"altered", replace("123456", "999999"), "checksum does not match"},
      {"newer", replace("\"version\": 1", "\"version\": 2"), "newer version of the game"},
      {"foreign", "{\"entries\": []}", "not a progress file"},
      {"empty", "", "cut short"},
  };
  const fs::path target = Data("target");
  const std::vector<SettingsStore::Entry> before = {{"CurrentVang", 77}};
  Fill(target, before);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The temporary stream closes at the end of the statement, so the bytes are on disk before the
    // command reads them.
    std::ofstream(dir / "bad.json", std::ios::binary | std::ios::trunc) << c.bytes;
    testing::Outcome run =
        Vorlix({"--data-dir", target.string(), "store", "import", (dir / "bad.json").string()});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.err.find(c.reason), std::string::npos) << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << "one line: " << run.err;
    // All cases share one target, so a change made by one refusal would also show in the cases
    // after it.
    EXPECT_EQ(Entries(target), before);
    EXPECT_TRUE(Aside(target).empty());
  }
}

TEST_F(StoreTransfer, AStoreHeldByTheGameIsNotReplaced) {
  const fs::path data = Data("data");
  std::string error;
  {
    // The block closes this store before the one under test is opened. Its value 1 differs from
    // the 40 and 41 used below, so the final read tells which progress the file holds.
    auto other = OpenSqliteStore(StoreFile(Data("other")), log);
    other->SetInt("CurrentVang", 1);
    ASSERT_TRUE(ExportProgress(*other, dir / "other.json", error)) << error;
  }
  auto game = OpenSqliteStore(StoreFile(data), log);
  game->SetInt("CurrentVang", 40);
  auto entries = ReadProgressExport(dir / "other.json", error);
  ASSERT_TRUE(entries) << error;
  // `game` is still open here, which is what must cause the refusal.
  EXPECT_FALSE(ReplaceStoreFile(StoreFile(data), *entries, dir / "aside.db", log, error));
  EXPECT_NE(error.find("another program has it open"), std::string::npos) << error;
  EXPECT_FALSE(fs::exists(dir / "aside.db"));
  EXPECT_FALSE(fs::exists(StoreFile(data).string() + ".import"));
  // Had the file been swapped under the open store, this write would miss the new file and the
  // last read would not give 41. The reset closes the store first, so the value comes from disk.
  game->SetInt("CurrentVang", 41);
  game.reset();
  EXPECT_EQ(OpenSqliteStore(StoreFile(data), log)->GetInt("CurrentVang"), 41);
}

}  // namespace
}  // namespace vorlix
