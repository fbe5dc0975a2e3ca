// The progress store when the machine works against it: a healthy store that cannot be opened is
// never taken for a damaged one, a write the disk refuses is never reported as saved, and a process
// killed at any moment keeps every write it was told had committed.
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
#include <spawn.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/GameSetup.h"
#include "data/Constant.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/sdk/DeviceToast.h"
#include "platform/store/SqliteStore.h"

namespace vorlix {
namespace {

namespace fs = std::filesystem;

constexpr uid_t kNobody = 65534;

std::string ReadFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Every entry of `dir` with its bytes (or its kind), to show that nothing was touched.
std::map<std::string, std::string> Snapshot(const fs::path& dir) {
  std::map<std::string, std::string> out;
  for (const auto& e : fs::directory_iterator(dir)) {
    std::string name = e.path().filename().string();
    out[name] = e.is_regular_file() ? ReadFile(e.path()) : "<folder>";
  }
  return out;
}

void Say(int fd, const std::string& line) {
  const std::string text = line + "\n";
  ssize_t ignored = ::write(fd, text.data(), text.size());
  (void)ignored;
}

struct ChildRun {
  std::vector<std::string> lines;  // what the child said, one line each
  int status = 0;

  bool Has(const std::string& line) const {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }
  std::string Joined() const {
    std::string all;
    for (const auto& l : lines) all += l + "\n";
    return all;
  }
};

// Runs `body` in a child process (limits and lost privileges stay there) and collects its lines.
ChildRun InChild(const std::function<void(int fd)>& body) {
  int pipeFds[2];
  if (::pipe(pipeFds) != 0) return {};
  pid_t child = ::fork();
  if (child == 0) {
    ::close(pipeFds[0]);
    try {
      body(pipeFds[1]);
    } catch (const std::exception& e) {
      Say(pipeFds[1], std::string("exception: ") + e.what());
    }
    ::close(pipeFds[1]);
    ::_exit(0);
  }
  ::close(pipeFds[1]);
  ChildRun run;
  std::string text;
  char buffer[4096];
  ssize_t n;
  while ((n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0)
    text.append(buffer, static_cast<std::size_t>(n));
  ::close(pipeFds[0]);
  ::waitpid(child, &run.status, 0);
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) run.lines.push_back(line);
  return run;
}

// In a child only: run on as the unprivileged user, so file permissions apply (root ignores them).
bool DropToNobody() {
  if (::getuid() != 0) return true;
  return ::setgroups(0, nullptr) == 0 && ::setgid(kNobody) == 0 && ::setuid(kNobody) == 0;
}

// Runs the built vorlix with `args`; returns its exit code and what it wrote to stderr.
std::pair<int, std::string> Vorlix(std::vector<std::string> args, const fs::path& errFile) {
  args.insert(args.begin(), VORLIX_BINARY);
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = 0;
  int code = -1;
  if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
    int status = 0;
    waitpid(pid, &status, 0);
    code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  posix_spawn_file_actions_destroy(&actions);
  return {code, ReadFile(errFile)};
}

class StoreFolderFaults : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "vorlix-storefault-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root = pattern;
    ::chmod(root.c_str(), 0755);  // an unprivileged child must reach the data folder
    data = root / "data";
    fs::create_directory(data);
    log.SetQuiet(true);
  }
  void TearDown() override {
    std::error_code ec;
    fs::permissions(data, fs::perms::owner_all, ec);
    fs::remove_all(root, ec);
  }

  fs::path File() const { return StoreFile(data); }

  // A store holding 1234 coins, closed cleanly, or (keepLog) killed with the write still in its -wal.
  void MakeHealthyStore(bool keepLog) {
    ChildRun run = InChild([&](int) {
      Log quiet("child");
      quiet.SetQuiet(true);
      auto store = OpenSqliteStore(File(), quiet);
      store->SetInt("CurrentVang", 1234);
      if (keepLog) ::raise(SIGKILL);
      store.reset();
    });
    ASSERT_TRUE(fs::exists(File()));
    if (keepLog) {
      ASSERT_GT(fs::file_size(File().string() + "-wal"), 0u);
    }
  }

  bool NoneMovedAside() const {
    for (const auto& e : fs::directory_iterator(data))
      if (e.path().filename().string().find(".corrupt-") != std::string::npos) return false;
    return true;
  }

  fs::path root, data;
  Log log{"test"};
};

// ---- A healthy store that cannot be opened is left alone ----

struct BlockedCase {
  const char* name;
  bool keepLog;                                     // the last write still only in the -wal
  std::function<bool(const fs::path& data)> block;  // false: cannot be set up on this machine
  bool asNobody;                                    // open it without root's free pass
  int fileHandles;                                  // > 0: the open runs with this many handles left
  const char* cause;                                // part of the message
  std::function<void(const fs::path& data)> unblock;
};

TEST_F(StoreFolderFaults, AHealthyStoreThatCannotBeOpenedIsReportedAndLeftAsItWas) {
  const fs::path wal = File().string() + "-wal";
  const auto giveToNobody = [](const fs::path& folder) {
    if (::getuid() != 0) return true;
    bool ok = ::chown(folder.c_str(), kNobody, kNobody) == 0;
    for (const auto& e : fs::directory_iterator(folder))
      ok = ok && ::chown(e.path().c_str(), kNobody, kNobody) == 0;
    return ok;
  };
  const std::vector<BlockedCase> cases = {
      {"a -wal that is a folder", false, [&](const fs::path&) { return fs::create_directory(wal); }, false, 0,
       "progress.db-wal is not a regular file", [&](const fs::path&) { fs::remove(wal); }},
      {"a -wal left by another user", true,
       [&](const fs::path& d) {
         // Only root can leave a file that another user cannot open.
         if (::getuid() != 0) return false;
         return giveToNobody(d) && ::chown(wal.c_str(), 0, 0) == 0 && ::chmod(wal.c_str(), 0600) == 0;
       },
       true, 0, "progress.db-wal cannot be opened (Permission denied)", [](const fs::path&) {}},
      {"no file handles left", true, [](const fs::path&) { return true; }, false, 1, "Too many open files",
       [](const fs::path&) {}},
      {"a read-only folder", false,
       [&](const fs::path& d) { return giveToNobody(d) && ::chmod(d.c_str(), 0555) == 0; }, true, 0,
       "is read-only", [](const fs::path& d) { ::chmod(d.c_str(), 0755); }},
      {"a read-only file", false,
       [&](const fs::path& d) { return giveToNobody(d) && ::chmod(StoreFile(d).c_str(), 0444) == 0; }, true,
       0, "the file is read-only", [](const fs::path& d) { ::chmod(StoreFile(d).c_str(), 0644); }},
  };
  for (const BlockedCase& c : cases) {
    SCOPED_TRACE(c.name);
    for (const auto& e : std::vector<fs::directory_entry>(fs::directory_iterator(data), {}))
      fs::remove_all(e);
    MakeHealthyStore(c.keepLog);
    if (!c.block(data)) {
      std::cout << "[ skipped case ] " << c.name << ": needs root\n";
      continue;
    }
    const auto before = Snapshot(data);
    ChildRun run = InChild([&](int fd) {
      if (c.asNobody && !DropToNobody()) return Say(fd, "could not drop privileges");
      Log quiet("child");
      quiet.SetQuiet(true);
      rlimit saved{};
      ::getrlimit(RLIMIT_NOFILE, &saved);
      if (c.fileHandles > 0) {
        // The lowest free handle number, plus the few allowed: every further open fails.
        const int next = ::dup(0);
        ::close(next);
        rlimit lim = saved;
        lim.rlim_cur = static_cast<rlim_t>(next + c.fileHandles - 1);
        ::setrlimit(RLIMIT_NOFILE, &lim);
      }
      try {
        OpenSqliteStore(File(), quiet);
        ::setrlimit(RLIMIT_NOFILE, &saved);
        Say(fd, "opened");
      } catch (const std::runtime_error& e) {
        ::setrlimit(RLIMIT_NOFILE, &saved);  // the sanitizers' own checks may need a handle
        Say(fd, e.what());
      }
    });
    ASSERT_EQ(run.lines.size(), 1u) << run.Joined();
    const std::string& message = run.lines[0];
    EXPECT_NE(message.find(File().string()), std::string::npos) << message;
    EXPECT_NE(message.find(c.cause), std::string::npos) << message;
    EXPECT_TRUE(NoneMovedAside());
    EXPECT_EQ(Snapshot(data), before) << "nothing is touched";
    c.unblock(data);
    EXPECT_EQ(OpenSqliteStore(File(), log)->GetInt("CurrentVang"), 1234) << "the progress is all there";
  }
}

TEST_F(StoreFolderFaults, AFolderInThePlaceOfTheFileIsReportedNotMoved) {
  fs::create_directory(File());
  fs::create_directory(File() / "inside");
  try {
    OpenSqliteStore(File(), log);
    ADD_FAILURE() << "opened a folder as the store";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("not a regular file"), std::string::npos) << e.what();
  }
  EXPECT_TRUE(fs::is_directory(File() / "inside"));
  EXPECT_TRUE(NoneMovedAside());
}

// ---- A full disk ----

// In a child only: gives `dir` a disk of its own of `bytes`, a tmpfs in a mount namespace of the
// child's own, so nothing of it is seen outside. False where this machine allows no mount.
bool SmallDisk(const fs::path& dir, std::size_t bytes) {
  if (::unshare(CLONE_NEWNS) != 0) return false;
  if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return false;
  const std::string size = "size=" + std::to_string(bytes);
  return ::mount("tmpfs", dir.c_str(), "tmpfs", 0, size.c_str()) == 0;
}

// Fills the disk of `dir` with one file; false when the disk would not fill.
bool FillDisk(const fs::path& dir) {
  const int fd = ::open((dir / "filler").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) return false;
  const std::string block(4096, 'x');
  for (int i = 0; i < 1 << 16; ++i) {
    if (::write(fd, block.data(), block.size()) < 0) {
      ::close(fd);
      return errno == ENOSPC;
    }
  }
  ::close(fd);
  return false;
}

TEST_F(StoreFolderFaults, AFullDiskIsNeverReportedAsASave) {
  ChildRun run = InChild([&](int fd) {
    if (!SmallDisk(data, 2u << 20)) return Say(fd, "no small disk");
    GameOptions options;
    options.dataDir = data.string();
    options.headless = true;
    options.sound = false;
    options.quietLog = true;
    options.seed = 7;
    auto game = Game::Create(options);
    Engine& e = game->engine();
    auto toast = std::make_shared<RecordingToast>();
    e.Provide<DeviceToast>(toast);
    SettingsStore& store = e.Get<SettingsStore>();
    store.SetInt("CurrentVang", 100);
    Say(fd, "saved before: " + std::to_string(store.LastWriteCommitted()));
    if (!FillDisk(data)) return Say(fd, "the disk did not fill");
    Constant::AddCoin(e, 50);
    Say(fd, "commit on a full disk: " + std::to_string(store.LastWriteCommitted()));
    Say(fd, "reason: " + store.LastWriteError());
    Constant::AddCoin(e, 50);
    store.SetString("data_tracking", std::string(64 * 1024, 'x'));
    Say(fd, "coins read back: " + std::to_string(Constant::GetCurrentCoin(e)));
    for (const auto& shown : toast->shown) Say(fd, "toast: " + shown);
    fs::remove(data / "filler");
    Constant::AddCoin(e, 7);
    Say(fd, "commit with room again: " + std::to_string(store.LastWriteCommitted()));
    Say(fd, "toasts: " + std::to_string(toast->shown.size()));
    game.reset();
    {
      Log quiet("child");
      quiet.SetQuiet(true);
      Say(fd,
          "coins kept: " + std::to_string(OpenSqliteStore(StoreFile(data), quiet)->GetInt("CurrentVang")));
    }
    // The command line on the same full disk.
    if (!FillDisk(data)) return Say(fd, "the disk did not fill again");
    auto [code, err] =
        Vorlix({"--data-dir", data.string(), "store", "set", "CurrentVang", "5"}, root / "err");
    Say(fd, "store set exit: " + std::to_string(code));
    Say(fd, "store set says disk full: " + std::to_string(err.find("disk full") != std::string::npos));
    auto [matchCode, matchErr] =
        Vorlix({"--data-dir", data.string(), "match", "GOKU0", "Vegeta", "--seed", "3"}, root / "err");
    Say(fd, "match exit: " + std::to_string(matchCode));
    Say(fd, "match says disk full: " + std::to_string(matchErr.find("disk full") != std::string::npos));
    fs::remove(data / "filler");
    Log quiet("child");
    quiet.SetQuiet(true);
    Say(fd, "coins at the end: " +
                std::to_string(OpenSqliteStore(StoreFile(data), quiet)->GetInt("CurrentVang")));
  });
  if (run.Has("no small disk")) GTEST_SKIP() << "this machine allows no private small disk (needs root)";
  const std::vector<std::string> expected = {
      "saved before: 1",
      "commit on a full disk: 0",
      "reason: disk full",
      "coins read back: 100",
      "toast: Could not save your progress: disk full",
      "commit with room again: 1",
      "toasts: 1",
      "coins kept: 107",
      "store set exit: 1",
      "store set says disk full: 1",
      "match exit: 1",
      "match says disk full: 1",
      "coins at the end: 107",
  };
  EXPECT_EQ(run.lines, expected) << run.Joined();
}

// ---- Killed at any moment ----

// A child commits writes in a loop and acknowledges each on a pipe once its call returned (i for
// coins = i, -i for the tracking text of i); it is killed at a random moment. Every acknowledged
// write must be in the file afterwards (values only grow, so the stored one is at least the last
// acknowledged), and the file must open as the same healthy store.
TEST_F(StoreFolderFaults, EveryAcknowledgedWriteSurvivesAKillAtARandomMoment) {
  std::mt19937 random(20270103);
  int coins = 0, tracking = 0;  // what the file held after the last kill
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  int rounds = 0;
  for (; rounds < 40 && std::chrono::steady_clock::now() < deadline; ++rounds) {
    SCOPED_TRACE("round " + std::to_string(rounds));
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    const int start = coins + 1;
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(pipeFds[0]);
      Log quiet("child");
      quiet.SetQuiet(true);
      auto store = OpenSqliteStore(File(), quiet);
      const auto ack = [&](int value) {
        if (!store->LastWriteCommitted()) ::_exit(3);
        if (::write(pipeFds[1], &value, sizeof value) != sizeof value) ::_exit(4);
      };
      for (int i = start;; ++i) {
        store->SetInt("CurrentVang", i);
        ack(i);
        store->SetString("data_tracking", "{\"total\":" + std::to_string(i) + "}");
        ack(-i);
      }
    }
    ::close(pipeFds[1]);
    std::this_thread::sleep_for(std::chrono::microseconds(1000 + random() % 30000));
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself with " << WEXITSTATUS(status);
    int ackedCoins = coins, ackedTracking = tracking, value = 0;
    while (::read(pipeFds[0], &value, sizeof value) == sizeof value)
      (value > 0 ? ackedCoins : ackedTracking) = std::abs(value);
    ::close(pipeFds[0]);

    auto store = OpenSqliteStore(File(), log);
    coins = store->GetInt("CurrentVang");
    EXPECT_GE(coins, ackedCoins);
    EXPECT_LE(coins, ackedCoins + 1)
        << "only the write after the last acknowledged one may be there unacknowledged";
    const std::string text = store->GetString("data_tracking");
    if (ackedTracking > 0 || !text.empty()) {
      ASSERT_TRUE(text.starts_with("{\"total\":") && text.ends_with("}")) << text;
      tracking = std::stoi(text.substr(9));
      EXPECT_GE(tracking, ackedTracking);
      EXPECT_LE(tracking, coins);
    }
    ASSERT_TRUE(NoneMovedAside());
  }
  EXPECT_GE(rounds, 20);
  EXPECT_GT(coins, rounds) << "the writer committed between the kills";
}

}  // namespace
}  // namespace vorlix
