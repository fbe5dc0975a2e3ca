/*
 * Times the first presented frame of each newly named scene. NoteMainStarted() sets the reference;
 * then BeforeFrame() raises pending_ when the scene's name changes, and AfterFrame() prints once a
 * frame has really been presented. Unless the environment variable is set, both return at once.
 */
#include "app/StartupReport.h"

#include <time.h>

#include <cstdlib>
#include <fstream>
#include <iomanip>
#include <ostream>

#include "platform/core/Engine.h"
#include "platform/render/RenderDevice.h"

namespace vorlix {
namespace {

double mainStartedMs = 0;

/// A line of /proc/self/status such as "VmRSS:  1234 kB", in MiB; 0 when unknown.
double StatusMiB(const std::string& key) {
  std::ifstream status("/proc/self/status");
  // Only a match at the line's start counts; strtod skips the blanks and stops at the unit, so
  // "VmRSS: 2048 kB" gives 2.0.
  for (std::string line; std::getline(status, line);)
    if (line.rfind(key + ":", 0) == 0) return std::strtod(line.c_str() + key.size() + 1, nullptr) / 1024.0;
  return 0;
}

}  // namespace

double StartupReport::WallMs() {
  timespec t{};
  clock_gettime(CLOCK_REALTIME, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

void NoteMainStarted() {
  mainStartedMs = StartupReport::WallMs();
}

StartupReport::StartupReport() {
  const char* value = std::getenv("VORLIX_STARTUP_REPORT");
  enabled_ = value != nullptr;
  if (value) quitScene_ = value;
}

void StartupReport::BeforeFrame(const Engine& engine) {
  if (!enabled_) return;
  // A scene loaded during a frame replaces the old one after that frame was drawn.
  const Scene* scene = engine.activeScene();
  drawn_ = scene ? scene->name() : std::string();
  // Names are compared, so loading a scene of the same name again starts no new report.
  if (drawn_ != lastScene_) {
    lastScene_ = drawn_;
    pending_ = true;
  }
}

bool StartupReport::AfterFrame(const RenderDevice& device, std::ostream& err) {
  if (!enabled_) return false;
  const std::string& name = drawn_;
  const long long frames = device.Stats().frames;
  // The device's frame count must have grown: with 10 before and 10 now nothing new was shown, and
  // pending_ waits for a later frame.
  const bool presented = frames > presented_;
  presented_ = frames;
  if (!pending_ || !presented) return false;
  pending_ = false;
  const double now = WallMs();
  err << std::fixed << std::setprecision(3) << "startup: first frame of " << name << " at " << now << " ms ("
      << now - mainStartedMs << " ms after main)\n";
  return name == quitScene_;
}

void StartupReport::PrintMemory(std::ostream& err) {
  err << std::fixed << std::setprecision(1) << "startup: rss " << StatusMiB("VmRSS") << " MiB, peak "
      << StatusMiB("VmHWM") << " MiB\n";
}

}  // namespace vorlix
