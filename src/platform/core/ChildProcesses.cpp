/*
 * Spawns programs and keeps their ids in children_ until a Reap, run by each Start and by the
 * destructor, finds them finished.
 */
#include "platform/core/ChildProcesses.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

extern char** environ;

namespace vorlix {

pid_t ChildProcesses::Start(const std::string& program, std::vector<std::string> args, bool searchPath,
                            std::string& error) {
  Reap();
  // Points into this call's own copy of args; the list must end in a null pointer.
  std::vector<char*> argv;
  argv.reserve(args.size() + 1);
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  const int rc = searchPath ? posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ)
                            : posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ);
  // The spawn functions return the error number itself.
  if (rc != 0) {
    error = std::strerror(rc);
    return -1;
  }
  children_.push_back(pid);
  return pid;
}

void ChildProcesses::Reap() {
  std::erase_if(children_, [](pid_t pid) {
    int status = 0;
    const pid_t r = waitpid(pid, &status, WNOHANG);
    // ECHILD means no such child is left to wait for, so its id goes too.
    return r == pid || (r < 0 && errno == ECHILD);
  });
}

}  // namespace vorlix
