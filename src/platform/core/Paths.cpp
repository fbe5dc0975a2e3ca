/*
 * Chooses the folders for user data and authored content from the caller's argument, the
 * environment, SDL or a built-in value.
 */
#include "platform/core/Paths.h"

#include <SDL.h>

#include <cstdlib>

namespace vorlix {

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

std::filesystem::path ContentDir() {
  if (const char* env = std::getenv("VORLIX_CONTENT")) return env;
  return VORLIX_CONTENT_DIR;
}

}  // namespace vorlix
