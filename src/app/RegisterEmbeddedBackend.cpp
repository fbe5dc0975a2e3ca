// How the game program starts its backend server: with the server linked in, or from the backend
// module, loaded the first time a server is started (see app/lean/EmbeddedBackendModule.cpp).
#include "app/EmbeddedBackend.h"
#include "platform/core/Paths.h"

#ifdef VORLIX_BACKEND_MODULE
#include "app/lean/EmbeddedBackendModule.h"
#endif

namespace vorlix {
namespace {

std::unique_ptr<LocalBackend> Start(const LocalBackendOptions& options, std::string& error) {
#ifdef VORLIX_BACKEND_MODULE
  return StartBackendFromModule(options, ContentDir(), error);
#else
  return StartEmbeddedBackend(options, ContentDir(), error);
#endif
}

}  // namespace

void RegisterEmbeddedBackend() {
  RegisterLocalBackend(&Start);
}

}  // namespace vorlix
