// The progress store: typed values, defaults, keys as data, survival of a killed process, and
// recovery from a damaged file; both backends keep the same rules.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cmath>
#include <fstream>
#include <functional>
#include <optional>
#include <random>
#include <sstream>

#include "platform/core/Log.h"
#include "platform/store/SqliteStore.h"
#include "support/RunVorlix.h"

namespace vorlix {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps the bytes exact for the before and after comparisons. A file that cannot be
// opened gives an empty string rather than an error, the same as an empty file.
std::string ReadFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Replaces whatever the file held. The stream is a temporary, so it is flushed and closed by the
// end of the statement and the store can open the file on the next line.
void WriteFile(const fs::path& file, std::string_view bytes) {
  std::ofstream(file, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The same seed gives the same bytes on each run, so a failure can be repeated. Different seeds
// keep two damaged files distinguishable.
std::string RandomBytes(std::size_t n, unsigned seed) {
  std::mt19937 gen(seed);
  std::string bytes(n, '\0');
  for (char& c : bytes) c = static_cast<char>(gen() & 0xff);
  return bytes;
}

// Runs `sql` on `file` with SQLite itself, bypassing the store (to build foreign or damaged files).
void RawSql(const fs::path& file, const char* sql) {
  // sqlite3_open creates a file that does not exist, which is how the foreign databases come into
  // being.
  sqlite3* db = nullptr;
  // A fatal assertion leaves this helper only; the calling test goes on.
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  char* error = nullptr;
  EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
  // SQLite allocated the message, so SQLite must free it; a null pointer is accepted when there
  // was no error.
  sqlite3_free(error);
  sqlite3_close(db);
}

// Gives each test an empty folder of its own and a silent log whose lines are captured, so that a
// test can check both what lies beside the store and what was reported about it.
class StoreFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the six X characters in place, so it needs a writable string, which
    // afterwards holds the real path.
    std::string pattern = (fs::temp_directory_path() / "vorlix-store-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir = pattern;
    log.SetQuiet(true);
    // Capture starts before a test opens a store, so the warnings of a first open are among the
    // lines LastWarning searches.
    log.StartCapture();
  }
  void TearDown() override { fs::remove_all(dir); }

  fs::path File() const { return StoreFile(dir); }

  // The files moved aside, without their WAL companions.
  std::vector<fs::path> Aside() const {
    std::vector<fs::path> found;
    for (const auto& e : fs::directory_iterator(dir)) {
      std::string name = e.path().filename().string();
      // A damaged file and the log moved with it count as one: a name ending in -wal or -shm is
      // skipped. Directory order is unspecified, so callers must not rely on which file comes
      // first.
      if (name.starts_with("progress.db.corrupt-") && !name.ends_with("-wal") && !name.ends_with("-shm"))
        found.push_back(e.path());
    }
    return found;
  }

  // Searches from the newest line back, so earlier cases of the same test do not hide the latest
  // warning. Gives an empty string when there is none.
  std::string LastWarning() const {
    auto lines = log.Captured();
    for (auto it = lines.rbegin(); it != lines.rend(); ++it)
      if (it->starts_with("warning")) return *it;
    return "";
  }

  fs::path dir;
  Log log{"test"};
};

// ---- The rules both backends keep ----

enum class Backend { Memory, Sqlite };
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Backend;
// without it a failure would print the raw bytes of the value.
void PrintTo(Backend backend, std::ostream* os) {
  *os << (backend == Backend::Memory ? "Memory" : "Sqlite");
}

// Runs each TEST_P below once per backend on the same expectations, so a rule that holds for one
// store and not for the other shows up as a failure.
class StoreContract : public StoreFolder, public ::testing::WithParamInterface<Backend> {
 protected:
  void SetUp() override {
    // The folder and the log must exist before Reopen can open a file there.
    StoreFolder::SetUp();
    Reopen();
  }
  void TearDown() override {
    // The store is closed before its folder is deleted.
    store.reset();
    StoreFolder::TearDown();
  }
  // The SQLite store is closed and opened again, so what is checked is what the file keeps.
  void Reopen() {
    if (GetParam() == Backend::Memory) {
      // A memory store has no file to come back from, so replacing it would lose the values under
      // test; it is made once and then kept.
      if (!store) store = MakeMemoryStore();
      return;
    }
    // Without this reset the new store would be opened first and the old one destroyed only by the
    // assignment, leaving two stores on one file.
    store.reset();
    store = OpenSqliteStore(File(), log);
  }

  // Opened with the log of the base class, which is destroyed after this member.
  std::unique_ptr<SettingsStore> store;
};

// One way of writing "k" and the results of the three typed reads. Each case fills in one of the
// three results; the other two reads must fall back to the default.
struct TypeCase {
  const char* name;
  std::function<void(SettingsStore&)> write;
  // What each typed read of "k" gives; nothing means it gives the caller's default.
  std::optional<int> asInt;
  std::optional<float> asFloat;
  std::optional<std::string> asText;
};

// The cases share one store and one key without clearing it, so each write also has to replace the
// value, and often the type, left by the case before.
TEST_P(StoreContract, ValuesKeepTheTypeTheyWereWrittenWith) {
  const std::vector<TypeCase> cases = {
      {"int", [](SettingsStore& s) { s.SetInt("k", 7); }, 7, {}, {}},
      {"int extremes", [](SettingsStore& s) { s.SetInt("k", INT_MIN); }, INT_MIN, {}, {}},
      {"float", [](SettingsStore& s) { s.SetFloat("k", 0.1f); }, {}, 0.1f, {}},
      {"float infinity", [](SettingsStore& s) { s.SetFloat("k", INFINITY); }, {}, INFINITY, {}},
      {"digits as text stay text", [](SettingsStore& s) { s.SetString("k", "12"); }, {}, {}, "12"},
      {"empty text is a value", [](SettingsStore& s) { s.SetString("k", ""); }, {}, {}, ""},
      {"overwrite changes the type",
       [](SettingsStore& s) {
         s.SetInt("k", 5);
         s.SetString("k", "five");
       },
       {},
       {},
       "five"},
      {"NaN keeps the old value",
       [](SettingsStore& s) {
         // The first write gives the NaN something to overwrite: 2.5 must still be there after the
         // second call.
         s.SetFloat("k", 2.5f);
         s.SetFloat("k", NAN);
       },
       {},
       2.5f,
       {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    c.write(*store);
    Reopen();
    EXPECT_TRUE(store->HasKey("k"));
    // The defaults -99, -99.5 and "default" are written by no case, so getting one back shows that
    // the read fell back. For the text "12", GetInt must give -99 and not 12.
    EXPECT_EQ(store->GetInt("k", -99), c.asInt.value_or(-99));
    EXPECT_EQ(store->GetFloat("k", -99.5f), c.asFloat.value_or(-99.5f));
    EXPECT_EQ(store->GetString("k", "default"), c.asText.value_or("default"));
    ASSERT_EQ(store->List().size(), 1u);
    // The index is the position of the type in the stored variant: 0 for int, 1 for float, 2 for
    // text. The empty text has neither asInt nor asFloat, so it expects 2.
    EXPECT_EQ(store->List()[0].value.index(), c.asInt ? 0u : c.asFloat ? 1u : 2u);
  }
}

TEST_P(StoreContract, MissingKeysReadTheGivenDefault) {
  // Another key is present, so the defaults below come from a missing key and not from an empty
  // store; "othe" then checks that a prefix does not match.
  store->SetInt("other", 1);
  EXPECT_FALSE(store->HasKey("CurrentVang"));
  EXPECT_EQ(store->GetInt("CurrentVang"), 0);
  EXPECT_EQ(store->GetInt("remove_ads_count", 2), 2);
  EXPECT_EQ(store->GetFloat("HighScore"), 0.0f);
  EXPECT_EQ(store->GetString("fb_userID"), "");
  EXPECT_EQ(store->GetString("fb_name", "YOU"), "YOU");
  EXPECT_FALSE(store->HasKey("othe"));
}

TEST_P(StoreContract, KeysAndTextsAreDataNeverSql) {
  // Quotes, statement ends, the LIKE wildcards and non-ASCII text. Each value repeats its key, so
  // the same characters pass through as a value too.
  const std::vector<std::string> keys = {
      "it's", "\"; DROP TABLE settings; --", "x'); DELETE FROM settings; --", "%", "_", "玩家 名字", "a;b;c",
  };
  for (std::size_t i = 0; i < keys.size(); ++i) store->SetString(keys[i], keys[i] + " value");
  store->SetInt("plain", 3);
  Reopen();
  for (const auto& key : keys) EXPECT_EQ(store->GetString(key), key + " value") << key;
  EXPECT_EQ(store->GetInt("plain"), 3);
  // The extra one is "plain". Had a DELETE or DROP inside a key been executed, entries would be
  // gone.
  EXPECT_EQ(store->List().size(), keys.size() + 1);
  EXPECT_FALSE(store->HasKey("it"));  // no pattern matching on keys
}

TEST_P(StoreContract, ListIsOrderedByKeyWithTypedValues) {
  store->SetString("b", "text");
  // The capital sorts first because keys are ordered by byte value: "C" is 0x43 and "a" is 0x61.
  // An order that ignores case would put it last.
  store->SetFloat("C", 1.25f);
  store->SetInt("a", 1);
  store->SetInt("a", 2);
  Reopen();
  auto entries = store->List();
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].key, "C");
  EXPECT_EQ(entries[0].value, SettingsStore::Value(1.25f));
  EXPECT_EQ(entries[1].key, "a");
  EXPECT_EQ(entries[1].value, SettingsStore::Value(2));
  EXPECT_EQ(entries[2].key, "b");
  EXPECT_EQ(entries[2].value, SettingsStore::Value(std::string("text")));
}

INSTANTIATE_TEST_SUITE_P(Backends, StoreContract, ::testing::Values(Backend::Memory, Backend::Sqlite),
                         [](const auto& test) {
                           // These become part of the test names, which must be unique and made of
                           // letters, digits and underscores.
                           return test.param == Backend::Memory ? "Memory" : "Sqlite";
                         });

// ---- The SQLite file ----

using SqliteStoreFile = StoreFolder;

TEST_F(SqliteStoreFile, WritesSurviveAProcessKilledRightAfterThem) {
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    Log childLog("child");
    childLog.SetQuiet(true);
    auto store = OpenSqliteStore(File(), childLog);
    store->SetInt("CurrentVang", 100);
    // The same key twice, so the replay must also end on the later value.
    store->SetInt("CurrentVang", 4200);
    store->SetFloat("HighScore", 812.5f);
    store->SetString("fb_name", "Kai");
    store->SetString("data_tracking", R"({"win":3,"lose":1})");
    raise(SIGKILL);  // no destructor, no close, no checkpoint
    // Reached only if the signal did not end the child; the check on the status in the parent then
    // fails. _exit keeps the child from running on into the rest of the test program.
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
  // The writes are still only in the write-ahead log: reopening must replay it.
  EXPECT_GT(fs::file_size(File().string() + "-wal"), 0u);

  auto store = OpenSqliteStore(File(), log);
  EXPECT_EQ(store->GetInt("CurrentVang"), 4200);
  EXPECT_EQ(store->GetFloat("HighScore"), 812.5f);
  EXPECT_EQ(store->GetString("fb_name"), "Kai");
  EXPECT_EQ(store->GetString("data_tracking"), R"({"win":3,"lose":1})");
  // A log left behind by a killed process is ordinary and must not be reported as damage.
  EXPECT_EQ(log.Count("warning"), 0);
}

struct DamageCase {
  const char* name;
  std::function<void(const fs::path&)> make;
  // False means the file is taken as it is, with no warning and nothing left beside it.
  bool movedAside;
};

TEST_F(SqliteStoreFile, AnUnusableFileIsMovedAsideReportedAndReplaced) {
  // The header case passes the length 16 because the text contains a zero byte, where a plain C
  // string would end; with 4080 random bytes the file is 4096 long.
  const std::vector<DamageCase> cases = {
      {"random bytes", [](const fs::path& f) { WriteFile(f, RandomBytes(8192, 7)); }, true},
      {"database header then garbage",
       [](const fs::path& f) { WriteFile(f, std::string("SQLite format 3\0", 16) + RandomBytes(4080, 8)); },
       true},
      {"another program's database",
       [](const fs::path& f) { RawSql(f, "CREATE TABLE players (id INTEGER PRIMARY KEY, name TEXT)"); },
       true},
      {"settings table of another shape",
       [](const fs::path& f) { RawSql(f, "CREATE TABLE settings (name TEXT, amount INTEGER)"); }, true},
      {"random bytes with a log of its own beside",
       [](const fs::path& f) {
         WriteFile(f, RandomBytes(4096, 9));
         WriteFile(f.string() + "-wal", RandomBytes(4152, 10));
       },
       true},
      {"an empty file is a new store", [](const fs::path& f) { WriteFile(f, ""); }, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    c.make(File());
    // Contents are taken before the store is opened, since opening is what moves the files away.
    std::string before = fs::is_regular_file(File()) ? ReadFile(File()) : "";
    const fs::path wal = File().string() + "-wal";
    std::optional<std::string> walBefore;
    if (fs::exists(wal)) walBefore = ReadFile(wal);
    // The log runs on through all cases, so only the difference counts.
    int warningsBefore = log.Count("warning");

    // The temporary store closes at the end of this statement. The second open therefore meets the
    // replacement file and must find it healthy, holding just the new value.
    OpenSqliteStore(File(), log)->SetInt("CurrentVang", 55);
    auto reopened = OpenSqliteStore(File(), log);
    EXPECT_EQ(reopened->GetInt("CurrentVang"), 55);
    EXPECT_EQ(reopened->List().size(), 1u);

    auto aside = Aside();
    if (!c.movedAside) {
      EXPECT_TRUE(aside.empty());
      EXPECT_EQ(log.Count("warning"), warningsBefore);
    } else {
      ASSERT_EQ(aside.size(), 1u);
      std::string name = aside[0].filename().string();
      EXPECT_EQ(log.Count("warning"), warningsBefore + 1);  // one line, only on the first open
      std::string warning = LastWarning();
      EXPECT_NE(warning.find(File().string()), std::string::npos) << warning;
      EXPECT_NE(warning.find("moved it aside to " + name), std::string::npos) << warning;
      if (fs::is_regular_file(aside[0])) {
        // Compared inside EXPECT_TRUE so that a failure does not print thousands of raw bytes.
        EXPECT_TRUE(ReadFile(aside[0]) == before) << "nothing of it is lost";
      }
      if (walBefore) {
        EXPECT_TRUE(ReadFile(aside[0].string() + "-wal") == *walBefore) << "its log goes with it";
      }
    }
    reopened.reset();
    // The entries are copied into a vector first, because what a directory iterator shows of files
    // removed during the walk is unspecified. The next case starts from an empty folder.
    for (const auto& e : std::vector<fs::directory_entry>(fs::directory_iterator(dir), {})) fs::remove_all(e);
  }
}

TEST_F(SqliteStoreFile, ASecondDamagedFileNeverReplacesTheFirst) {
  WriteFile(File(), RandomBytes(4096, 1));
  OpenSqliteStore(File(), log);
  // Overwrites the fresh store that replaced the first damaged file, so the second open has to
  // find an unused name for its move.
  WriteFile(File(), RandomBytes(4096, 2));
  OpenSqliteStore(File(), log);
  auto aside = Aside();
  ASSERT_EQ(aside.size(), 2u);
  EXPECT_TRUE(ReadFile(aside[0]) != ReadFile(aside[1]));
  EXPECT_EQ(log.Count("moved it aside"), 2);
}

TEST_F(SqliteStoreFile, AnUnreadableRecordReadsAsMissingAndIsLogged) {
  // Lets the store create its own table, so the raw inserts below spoil single records in a file
  // that is otherwise valid.
  OpenSqliteStore(File(), log)->SetInt("CurrentVang", 10);
  RawSql(File(),
         "INSERT INTO settings VALUES ('CurrentHero', x'00ff'), ('CurrentPet', NULL), ('CountBattle', "
         "5000000000)");
  auto store = OpenSqliteStore(File(), log);
  EXPECT_EQ(store->GetInt("CurrentHero", 3), 3);
  EXPECT_FALSE(store->HasKey("CurrentPet"));
  // 5000000000 is above the largest int, 2147483647, so it must read as missing rather than be cut
  // down to a wrong number.
  EXPECT_EQ(store->GetInt("CountBattle", -1), -1);
  // Counted after a single read of the key and before List goes over the same records.
  EXPECT_EQ(log.Count("CurrentHero is unreadable"), 1);
  ASSERT_EQ(store->List().size(), 1u);
  EXPECT_EQ(store->List()[0].key, "CurrentVang");
  EXPECT_TRUE(Aside().empty()) << "a bad record is not a bad file";
}

TEST_F(SqliteStoreFile, AFolderThatCannotHoldTheStoreIsAnErrorNotAMove) {
  // A regular file stands where the folder should be, so no store can be created below it.
  WriteFile(dir / "notafolder", "keep me");
  EXPECT_THROW(OpenSqliteStore(StoreFile(dir / "notafolder"), log), std::runtime_error);
  EXPECT_EQ(ReadFile(dir / "notafolder"), "keep me");
  EXPECT_TRUE(Aside().empty());
}

// ---- The store commands of the vorlix program ----

using testing::Outcome;

// Runs the real program against a store in a subfolder, while OpenData looks at the same file from
// inside the test.
class StoreCommand : public StoreFolder {
 protected:
  Outcome Vorlix(std::vector<std::string> args) const { return testing::RunVorlix(std::move(args), dir); }

  fs::path Data() const { return dir / "data"; }
  // The caller owns the store and must release it before running a command on the same folder, or
  // the command finds the store in use and exits with 1.
  std::unique_ptr<SettingsStore> OpenData() {
    fs::create_directories(Data());
    return OpenSqliteStore(StoreFile(Data()), log);
  }
};

TEST_F(StoreCommand, SetThenGetGoesThroughTheFileWithTheKeysType) {
  const std::string data = Data().string();
  const std::string tricky = "Kai \"K\" O'Neil; DROP TABLE settings; --";
  struct Case {
    std::vector<std::string> set;
    std::string key, printed;
  };
  // --data-dir is accepted before the commands, between them and after them.
  const std::vector<Case> cases = {
      {{"--data-dir", data, "store", "set", "CurrentVang", "-250"}, "CurrentVang", "-250\n"},
      {{"store", "--data-dir", data, "set", "HighScore", "812.25"}, "HighScore", "812.25\n"},
      {{"store", "set", "fb_name", tricky, "--data-dir", data}, "fb_name", tricky + "\n"},
      {{"store", "set", "UnlockHero_Vegeta", "1", "--data-dir", data}, "UnlockHero_Vegeta", "1\n"},
      {{"store", "set", "--type", "text", "mod_note", "12", "--data-dir", data}, "mod_note", "12\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    Outcome set = Vorlix(c.set);
    EXPECT_EQ(set.exitCode, 0) << set.err;
    // Set and get are separate processes, so the value can only travel through the file. 812.25
    // has an exact binary form, so it prints back unchanged.
    Outcome get = Vorlix({"--data-dir", data, "store", "get", c.key});
    EXPECT_EQ(get.exitCode, 0) << get.err;
    EXPECT_EQ(get.out, c.printed);
  }
  // What the game reads from the same file, typed.
  auto store = OpenData();
  EXPECT_EQ(store->GetInt("CurrentVang"), -250);
  EXPECT_EQ(store->GetFloat("HighScore"), 812.25f);
  EXPECT_EQ(store->GetString("fb_name"), tricky);
  EXPECT_EQ(store->GetInt("UnlockHero_Vegeta"), 1);
  EXPECT_EQ(store->GetString("mod_note"), "12");
  // The digits were stored with --type text, so an int read must give the default and not 12.
  EXPECT_EQ(store->GetInt("mod_note", -1), -1);
}

TEST_F(StoreCommand, ARefusedValueWritesNothing) {
  OpenData()->SetInt("CurrentVang", 7);
  const std::string data = Data().string();
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  // 2147483648 is one above the largest int. The last case shows that --type cannot override the
  // type of a known key; it serves keys without one, such as mod_note above.
  const std::vector<Case> cases = {
      {{"CurrentVang", "abc"}, "\"CurrentVang\" needs a whole number"},
      {{"CurrentVang", "12abc"}, "needs a whole number"},
      {{"CurrentVang", "2147483648"}, "needs a whole number"},
      {{"CurrentVang", ""}, "needs a whole number"},
      {{"HighScore", "nan"}, "\"HighScore\" needs a finite decimal number"},
      {{"HighScore", "1.5x"}, "needs a finite decimal number"},
      {{"made_up_key", "1"}, "unknown key \"made_up_key\": give --type"},
      {{"HighScore", "3", "--type", "int"}, "\"HighScore\" holds float values, not int"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = {"--data-dir", data, "store", "set"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    Outcome run = Vorlix(args);
    SCOPED_TRACE(c.args[0] + " " + c.args[1]);
    // Refused input exits with 2, unlike the 1 for a missing key or a store in use.
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
  }
  auto entries = OpenData()->List();
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].key, "CurrentVang");
  EXPECT_EQ(entries[0].value, SettingsStore::Value(7));
}

TEST_F(StoreCommand, ListAndGetReportWhatIsStored) {
  {
    // The block closes the store before the commands need the file.
    auto store = OpenData();
    store->SetInt("CurrentVang", 5000);
    store->SetFloat("HighScore", 0.5f);
    store->SetString("data_tracking", "{\"a\":1}\n\tend");
  }
  const std::string data = Data().string();
  Outcome list = Vorlix({"--data-dir", data, "store", "list"});
  EXPECT_EQ(list.exitCode, 0) << list.err;
  // Fields are separated by tabs and records by line ends, so a line end or tab inside a text is
  // printed escaped and the record stays on one line.
  EXPECT_EQ(list.out,
            "CurrentVang\tint\t5000\n"
            "HighScore\tfloat\t0.5\n"
            "data_tracking\ttext\t{\"a\":1}\\n\\tend\n");
  Outcome missing = Vorlix({"--data-dir", data, "store", "get", "CurrentPet"});
  EXPECT_EQ(missing.exitCode, 1);
  EXPECT_EQ(missing.out, "(missing)\n");
}

TEST_F(StoreCommand, AStoreInUseIsReportedAndLeftAlone) {
  auto game = OpenData();  // the running game holds its progress
  game->SetInt("CurrentVang", 40);
  Outcome run = Vorlix({"--data-dir", Data().string(), "store", "set", "CurrentVang", "999999"});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.err.find("another program has it open"), std::string::npos) << run.err;
  for (const auto& e : fs::directory_iterator(Data()))
    EXPECT_FALSE(e.path().filename().string().starts_with("progress.db.corrupt-")) << e.path();
  EXPECT_EQ(game->GetInt("CurrentVang"), 40);
  // The refused command must not have cost the holder its ability to write.
  game->SetInt("CurrentVang", 41);
  // Closed first, so that the value 41 is read back from the file and not from the store that
  // wrote it.
  game.reset();
  EXPECT_EQ(OpenData()->GetInt("CurrentVang"), 41);
}

}  // namespace
}  // namespace vorlix
