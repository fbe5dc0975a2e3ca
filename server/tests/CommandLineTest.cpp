// vorlix-server as an operator starts it: help, version, and a clear exit for each kind of failure.
#include <gtest/gtest.h>
#include <httplib.h>

#include <array>
#include <cstdio>
#include <sys/wait.h>

#include "ServerTestSupport.h"

namespace vorlix::server::test {
namespace {

struct Outcome {
  int exitCode;
  std::string output;
};

Outcome RunServer(const std::string& arguments) {
  std::string command = std::string(VORLIX_SERVER_BINARY) + " " + arguments + " 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  std::string output;
  std::array<char, 4096> buffer;
  while (size_t n = fread(buffer.data(), 1, buffer.size(), pipe)) output.append(buffer.data(), n);
  int status = pclose(pipe);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

TEST(CommandLineTest, HelpAndVersion) {
  auto help = RunServer("--help");
  EXPECT_EQ(help.exitCode, 0);
  for (const char* option : {"--listen", "--database", "--threads", "--poll-interval", "--device-code-seconds"}) {
    EXPECT_NE(help.output.find(option), std::string::npos) << option;
  }
  auto version = RunServer("--version");
  EXPECT_EQ(version.exitCode, 0);
  EXPECT_NE(version.output.find("vorlix-server"), std::string::npos);
}

TEST(CommandLineTest, EachFailureHasItsMessageAndExitCode) {
  TempDir dir;
  // Hold a port so the server finds it taken.
  httplib::Server holder;
  int taken = holder.bind_to_any_port("127.0.0.1");
  ASSERT_GT(taken, 0);
  struct Case {
    const char* what;
    std::string arguments;
    int exitCode;
    const char* says;
  };
  const std::vector<Case> cases = {
      {"unknown option", "--colour red", 109, "colour"},
      {"bad listen address", "--listen nowhere", 2, "HOST:PORT"},
      {"bad thread count", "--threads 0", 105, "threads"},
      {"unknown database kind", "--database mysql://x --listen 127.0.0.1:0", 3, "unknown database"},
      {"unreachable database", "--database 'postgresql:///x?host=/nonexistent' --listen 127.0.0.1:0", 3,
       "PostgreSQL"},
      {"port in use", "--database sqlite:" + dir.path() + "/s.db --listen 127.0.0.1:" + std::to_string(taken), 4,
       "cannot listen"},
  };
  for (const auto& c : cases) {
    auto outcome = RunServer(c.arguments);
    EXPECT_NE(outcome.exitCode, 0) << c.what;
    if (c.exitCode < 100) {  // codes of 100 and more are CLI11's own: only "not zero" is ours to check
      EXPECT_EQ(outcome.exitCode, c.exitCode) << c.what << ": " << outcome.output;
    }
    EXPECT_NE(outcome.output.find(c.says), std::string::npos) << c.what << ": " << outcome.output;
  }
}

}  // namespace
}  // namespace vorlix::server::test
