#include "app/lean/EmbeddedBackendModule.h"

#include <dlfcn.h>

#include <mutex>
#include <system_error>
#include <vector>

#include "app/EmbeddedBackend.h"

namespace vorlix {
namespace {

constexpr const char* kModuleFile = "vorlix-backend.so";

using Entry = decltype(&vorlix_start_embedded_backend);

struct Module {
  std::mutex mutex;
  bool tried = false;
  Entry entry = nullptr;
  std::string fault;  // why it could not be loaded
};

Module& TheModule() {
  static Module module;
  return module;
}

/// Where the module may be: beside the program (a build tree), and where the package installs it
/// (VORLIX_BACKEND_MODULE_DIR, relative to the program's folder).
std::vector<std::filesystem::path> Candidates() {
  std::error_code ec;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return {};
  const std::filesystem::path dir = self.parent_path();
  return {dir / kModuleFile, (dir / VORLIX_BACKEND_MODULE_DIR / kModuleFile).lexically_normal()};
}

void Load(Module& m) {
  m.tried = true;
  for (const auto& file : Candidates()) {
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) continue;
    void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
      m.fault = dlerror();
      return;
    }
    m.entry = reinterpret_cast<Entry>(dlsym(handle, "vorlix_start_embedded_backend"));
    if (!m.entry) m.fault = file.string() + " has no server in it";
    return;  // kept loaded: the servers it starts run its code until the game ends
  }
  m.fault =
      std::string("there is no ") + kModuleFile + " beside the game or in its " + VORLIX_BACKEND_MODULE_DIR;
}

}  // namespace

std::unique_ptr<LocalBackend> StartBackendFromModule(const LocalBackendOptions& options,
                                                     const std::filesystem::path& contentDir,
                                                     std::string& error) {
  Module& m = TheModule();
  Entry entry = nullptr;
  {
    std::lock_guard lock(m.mutex);
    if (!m.tried) Load(m);
    entry = m.entry;
    if (!entry) {
      error = "the game's server could not be loaded: " + m.fault;
      return nullptr;
    }
  }
  return std::unique_ptr<LocalBackend>(entry(&options, &contentDir, &error));
}

}  // namespace vorlix
