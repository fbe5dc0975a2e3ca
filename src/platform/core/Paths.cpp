#include "platform/core/Paths.h"

#include <SDL.h>

#include <cstdlib>
#include <system_error>

namespace vorlix {
namespace {

std::filesystem::path& ContentOverride() {
  static std::filesystem::path dir;
  return dir;
}

// An installed game keeps its content in share/vorlix/content beside the bin (or games) folder that
// holds the program; a build tree has none there and uses the source tree's content.
std::filesystem::path InstalledContentDir() {
  std::error_code error;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return {};
  std::filesystem::path dir = exe.parent_path().parent_path() / "share/vorlix/content";
  if (std::filesystem::is_directory(dir / ".", error)) return dir;
  return {};
}

}  // namespace

std::filesystem::path DefaultDataDir() {
  std::filesystem::path dir;
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && !*xdg) unsetenv("XDG_DATA_HOME");  // an empty value would make SDL answer "/Vorlix/vorlix/"
  if (char* pref = SDL_GetPrefPath("Vorlix", "vorlix")) {
    dir = pref;
    // SDL allocated the string, so it is freed here once the path holds its own copy.
    SDL_free(pref);
  } else {
    const char* home = std::getenv("HOME");
    dir = std::filesystem::path(home ? home : ".") / ".local/share/Vorlix/vorlix";
  }
  // An existing folder is no error; a failure to create one throws
  // std::filesystem::filesystem_error.
  std::filesystem::create_directories(dir);
  return dir;
}

std::filesystem::path ResolveDataDir(const std::string& dir) {
  if (dir.empty()) return DefaultDataDir();
  std::filesystem::path p(dir);
  std::filesystem::create_directories(p);
  return p;
}

void OverrideContentDir(const std::filesystem::path& dir) {
  ContentOverride() = dir;
}

std::filesystem::path ContentDir() {
  if (!ContentOverride().empty()) return ContentOverride();
  if (const char* env = std::getenv("VORLIX_CONTENT"); env && *env) return env;
  static const std::filesystem::path installed = InstalledContentDir();
  if (!installed.empty()) return installed;
  return VORLIX_CONTENT_DIR;
}

}  // namespace vorlix
