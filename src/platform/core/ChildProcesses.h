#pragma once
// Programs the game starts beside itself (the browser opener, a replay's window). Each one is
// collected once it has finished, so none lingers as a zombie while the game runs; the ones still
// running when the game quits simply go on by themselves.
#include <sys/types.h>

#include <string>
#include <vector>

namespace vorlix {

class ChildProcesses {
 public:
  ChildProcesses() = default;
  ChildProcesses(const ChildProcesses&) = delete;
  ChildProcesses& operator=(const ChildProcesses&) = delete;
  ~ChildProcesses() { Reap(); }

  /// Starts `program` with `args` (args[0] is the name it sees). With `searchPath`, `program` is
  /// looked up on PATH. Returns the process id, or -1 with the system's reason in `error`.
  pid_t Start(const std::string& program, std::vector<std::string> args, bool searchPath, std::string& error);
  /// Collects the ones that have finished, without waiting for the others.
  void Reap();
  /// How many are still running (as of the last collection).
  std::size_t running() const { return children_.size(); }

 private:
  std::vector<pid_t> children_;
};

}  // namespace vorlix
