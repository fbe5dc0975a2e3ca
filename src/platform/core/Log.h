#pragma once
// The diagnostic log: one per engine context, written through spdlog, with an optional
// capture that tests read back. The terminal shows warnings and errors; a log file, when opened,
// keeps every line from info up.
#include <fmt/core.h>

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vorlix {

class Log {
 public:
  enum class Level { Debug, Info, Warn, Error };

  /// A log named `name` that prints its warnings and errors to standard error unless made quiet.
  explicit Log(std::string name = "vorlix");
  ~Log();
  Log(const Log&) = delete;
  Log& operator=(const Log&) = delete;

  template <typename... A>
  void Debug(fmt::format_string<A...> f, A&&... a) {
    Write(Level::Debug, fmt::format(f, std::forward<A>(a)...));
  }
  template <typename... A>
  void Info(fmt::format_string<A...> f, A&&... a) {
    Write(Level::Info, fmt::format(f, std::forward<A>(a)...));
  }
  template <typename... A>
  void Warn(fmt::format_string<A...> f, A&&... a) {
    Write(Level::Warn, fmt::format(f, std::forward<A>(a)...));
  }
  template <typename... A>
  void Error(fmt::format_string<A...> f, A&&... a) {
    Write(Level::Error, fmt::format(f, std::forward<A>(a)...));
  }

  /// Writes one line at `level`.
  void Write(Level level, std::string_view line);
  /// Stops or resumes printing to standard error (the capture and the file keep working).
  void SetQuiet(bool quiet);
  /// Also writes every line from info up to the end of `file`, which rolls over to "name.1.ext"
  /// once it holds `maxBytes`, keeping `keep` old files. Returns false (and says why on the
  /// terminal) when the file cannot be opened.
  bool OpenFile(const std::filesystem::path& file, std::size_t maxBytes = 256 * 1024, std::size_t keep = 2);
  /// Starts keeping every line written from now on, for tests.
  void StartCapture();
  /// The captured lines, each as "level: text".
  std::vector<std::string> Captured() const;
  /// Whether any captured line contains `text`.
  bool Contains(std::string_view text) const;
  /// How many captured lines contain `text`.
  int Count(std::string_view text) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace vorlix
