/*
 * Passes each line to one spdlog logger, which drops lines below its own level and offers the rest
 * to its sinks, each filtering again by its own level. The constructor attaches the terminal sink,
 * while OpenFile and StartCapture append theirs, so a sink receives only lines written after it
 * was added. Captured, Contains and Count read the lines held by the capture sink.
 */
#include "platform/core/Log.h"

#include <spdlog/logger.h>
#include <spdlog/sinks/base_sink.h>
#include <spdlog/sinks/rotating_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>

#include <mutex>

namespace vorlix {
namespace {

class CaptureSink : public spdlog::sinks::base_sink<std::mutex> {
 public:
  std::vector<std::string> lines;

 protected:
  // Runs with the base sink's mutex held. The prefix is spdlog's level name, so a Warn line "low
  // fuel" is stored as "warning: low fuel".
  void sink_it_(const spdlog::details::log_msg& msg) override {
    std::string text = std::string(spdlog::level::to_string_view(msg.level).data()) + ": " +
                       std::string(msg.payload.data(), msg.payload.size());
    lines.push_back(std::move(text));
  }
  void flush_() override {}
};

spdlog::level::level_enum ToSpd(Log::Level level) {
  switch (level) {
    case Log::Level::Debug:
      return spdlog::level::debug;
    case Log::Level::Info:
      return spdlog::level::info;
    case Log::Level::Warn:
      return spdlog::level::warn;
    case Log::Level::Error:
      return spdlog::level::err;
  }
  return spdlog::level::info;
}

}  // namespace

struct Log::Impl {
  std::shared_ptr<spdlog::sinks::stderr_color_sink_mt> console;
  std::shared_ptr<CaptureSink> capture;
  std::unique_ptr<spdlog::logger> logger;
};

Log::Log(std::string name) : impl_(std::make_unique<Impl>()) {
  impl_->console = std::make_shared<spdlog::sinks::stderr_color_sink_mt>();
  impl_->console->set_pattern("[%H:%M:%S.%e] %^%l%$ %v");
  impl_->console->set_level(spdlog::level::warn);
  impl_->logger = std::make_unique<spdlog::logger>(std::move(name), impl_->console);
  impl_->logger->set_level(spdlog::level::info);
}

Log::~Log() = default;

void Log::Write(Level level, std::string_view line) {
  // The line goes in as an argument, not as the format string, so braces in its text are printed
  // as they are.
  impl_->logger->log(ToSpd(level), "{}", line);
}

void Log::SetQuiet(bool quiet) {
  impl_->console->set_level(quiet ? spdlog::level::off : spdlog::level::warn);
}

bool Log::OpenFile(const std::filesystem::path& file, std::size_t maxBytes, std::size_t keep) {
  try {
    auto sink = std::make_shared<spdlog::sinks::rotating_file_sink_mt>(file.string(), maxBytes, keep, false);
    sink->set_pattern("[%Y-%m-%d %H:%M:%S.%e] %l %v");
    sink->set_level(spdlog::level::info);
    // Added only once the file sink is built, so a failed open leaves the logger's sinks as they
    // were.
    impl_->logger->sinks().push_back(std::move(sink));
    return true;
  } catch (const spdlog::spdlog_ex& ex) {
    Write(Level::Warn, fmt::format("log: cannot write {}: {}", file.string(), ex.what()));
    return false;
  }
}

void Log::StartCapture() {
  // A repeated call keeps the lines gathered so far and avoids a second sink that would store
  // everything twice.
  if (impl_->capture) return;
  impl_->capture = std::make_shared<CaptureSink>();
  impl_->capture->set_level(spdlog::level::trace);
  impl_->logger->sinks().push_back(impl_->capture);
  // The logger starts at info and would drop debug lines before the capture saw them. The terminal
  // and file keep their own stricter levels.
  impl_->logger->set_level(spdlog::level::debug);
}

std::vector<std::string> Log::Captured() const {
  return impl_->capture ? impl_->capture->lines : std::vector<std::string>{};
}

bool Log::Contains(std::string_view text) const {
  return Count(text) > 0;
}

// Counts lines, not occurrences: a line holding the text twice adds one. Without a capture the
// answer is 0.
int Log::Count(std::string_view text) const {
  if (!impl_->capture) return 0;
  int n = 0;
  for (const auto& l : impl_->capture->lines)
    if (l.find(text) != std::string::npos) ++n;
  return n;
}

}  // namespace vorlix
