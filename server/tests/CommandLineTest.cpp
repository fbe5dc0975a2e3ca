// vorlix-server as an operator starts it: help, version, and a clear exit for each kind of failure.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <thread>

#include "ServerTestSupport.h"
#include "Storage.h"

namespace vorlix::server::test {
namespace {

// The exit code is -1 if the process did not exit normally, for example when a signal ended it.
struct Outcome {
  int exitCode;
  std::string output;
};

// Goes through a shell, so arguments may contain quotes, and error output is merged into the
// captured text. Reading lasts until the output closes; use it just for arguments that make the
// server exit.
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
  for (const char* option :
       {"--listen", "--database", "--threads", "--poll-interval", "--device-code-seconds"}) {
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
  // The field says is a fragment expected somewhere in the output, and what labels the case in a
  // failure message.
  struct Case {
    const char* what;
    std::string arguments;
    int exitCode;
    const char* says;
  };
  // Rows that get as far as a database also name an address, and port 0 leaves the choice of port
  // to the system. The PostgreSQL URL is in single quotes because the shell would treat its
  // question mark as a pattern.
  const std::vector<Case> cases = {
      {"unknown option", "--colour red", 109, "colour"},
      {"bad listen address", "--listen nowhere", 2, "HOST:PORT"},
      {"bad thread count", "--threads 0", 105, "threads"},
      {"unknown database kind", "--database mysql://x --listen 127.0.0.1:0", 3, "unknown database"},
      {"unreachable database", "--database 'postgresql:///x?host=/nonexistent' --listen 127.0.0.1:0", 3,
       "PostgreSQL"},
      {"port in use", "--database sqlite:" + dir.path() + "/s.db --listen 127.0.0.1:" + std::to_string(taken),
       4, "cannot listen"},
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

// A port that was free a moment ago.
int FreePort() {
  // The address starts zeroed, so bind asks for port 0 and the system picks one; getsockname reads
  // back which. Closing the socket frees it for the server.
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
  getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  close(fd);
  return ntohs(address.sin_port);
}

// Every answered write is committed: a server killed right after answering loses nothing.
TEST(CommandLineTest, AKilledServerKeepsWhatItAnswered) {
  TempDir dir;
  std::string database = "sqlite:" + dir.path() + "/kill.db";
  int port = FreePort();
  pid_t child = fork();
  if (child == 0) {
    std::string listen = "127.0.0.1:" + std::to_string(port);
    execl(VORLIX_SERVER_BINARY, VORLIX_SERVER_BINARY, "--listen", listen.c_str(), "--database",
          database.c_str(), static_cast<char*>(nullptr));
    // Reached only if execl fails. _exit ends the child at once, without running the test
    // process's exit handlers or going on with the test.
    _exit(127);
  }
  httplib::Client client("127.0.0.1", port);
  client.set_connection_timeout(2, 0);
  client.set_read_timeout(10, 0);
  auto page = client.Get("/device");
  // Retries while the server starts: up to 100 pauses of 50 ms, about 5 seconds plus the time of
  // the requests.
  for (int attempt = 0; attempt < 100 && !page; ++attempt) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    page = client.Get("/device");
  }
  ASSERT_TRUE(page) << "the server did not start";
  std::string cookie = page->get_header_value("Set-Cookie");
  // Cuts the attributes off, so "a=b; Path=/" leaves "a=b" to send back. The part after the equals
  // sign goes into the form's csrf field, which the server expects along with the cookie.
  cookie = cookie.substr(0, cookie.find(';'));
  std::string csrf = cookie.substr(cookie.find('=') + 1);
  auto created = client.Post("/device/signup", {{"Cookie", cookie}},
                             httplib::MultipartFormDataItems{{"csrf", csrf, "", ""},
                                                             {"name", "Survivor", "", ""},
                                                             {"country", "VN", "", ""},
                                                             {"password", "long enough", "", ""}});
  ASSERT_TRUE(created);
  EXPECT_EQ(created->status, 303);
  // SIGKILL cannot be caught, so no shutdown code gets a chance to finish pending writes.
  kill(child, SIGKILL);
  int status = 0;
  // Waits until the process is gone, so its hold on the database file has ended before the file is
  // opened again.
  waitpid(child, &status, 0);
  std::string error;
  // Reads the file through a fresh Storage, so the player can only come from what the killed
  // server had committed.
  auto storage = Storage::Open(database, &error);
  ASSERT_TRUE(storage) << error;
  EXPECT_TRUE(storage->FindPlayerByName("Survivor"));
}

}  // namespace
}  // namespace vorlix::server::test
