// Programs started beside the game are collected once they finish: none is left a zombie, and a
// program that cannot start says why.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <thread>

#include "platform/core/ChildProcesses.h"

namespace vorlix {
namespace {

TEST(ChildProcesses, FinishedOnesAreCollectedAndTheRunningOneIsKept) {
  ChildProcesses children;
  std::string error;
  std::vector<pid_t> quick;
  for (int i = 0; i < 3; ++i) quick.push_back(children.Start("true", {"true"}, true, error));
  const pid_t slow = children.Start("/bin/sleep", {"sleep", "30"}, false, error);
  for (pid_t p : quick) ASSERT_GT(p, 0) << error;
  ASSERT_GT(slow, 0) << error;
  // Give the quick ones a moment to end (at most ten seconds, never a timing assertion).
  for (int i = 0; i < 1000 && children.running() > 1; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    children.Reap();
  }
  EXPECT_EQ(children.running(), 1u);
  for (pid_t p : quick) {
    errno = 0;
    EXPECT_EQ(waitpid(p, nullptr, WNOHANG), -1) << "process " << p << " was left uncollected";
    EXPECT_EQ(errno, ECHILD);
  }
  kill(slow, SIGKILL);
  waitpid(slow, nullptr, 0);
}

TEST(ChildProcesses, AProgramThatCannotStartSaysWhy) {
  ChildProcesses children;
  std::string error;
  EXPECT_EQ(children.Start("/nonexistent/vorlix-helper", {"x"}, false, error), -1);
  EXPECT_NE(error, "");
  EXPECT_EQ(children.running(), 0u);
}

}  // namespace
}  // namespace vorlix
