// The game program does not name SDL2, its companions or curl among the libraries the system loads
// before main(): together they pull in more than a hundred others (sound servers, X11, Wayland, TLS,
// Kerberos), and loading those cost a `vorlix match` more than its whole fight. Each of their
// functions the game calls is an entry of LazyFunctions.S; the first call of one loads its library
// here. A command that opens no window, plays no sound and sends no request loads none of them.
// Only the game program is built so; the tests, benchmarks and tools link the libraries as usual.
#include <dlfcn.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace {

/// One function's slot, as LazyFunctions.S lays it out.
struct LazySlot {
  void* target;  // the resolver until the first call, then the function
  const char* name;
  std::uintptr_t library;  // index into kLibraries
};

#define LAZY_LIBRARY(index, soname) soname,
#define LAZY_FUNCTION(library, name)
constexpr const char* kLibraries[] = {
#include "app/lean/LazyFunctions.def"
};
#undef LAZY_LIBRARY
#undef LAZY_FUNCTION
constexpr std::size_t kLibraryCount = sizeof(kLibraries) / sizeof(kLibraries[0]);

std::mutex loading;
void* handles[kLibraryCount] = {};

[[noreturn]] void Fail(const char* what, const char* detail) {
  // As the system's loader would have refused to start the program without the library.
  std::fprintf(stderr, "vorlix: %s: %s\n", what, detail ? detail : "unknown error");
  std::_Exit(127);
}

}  // namespace

/// Loads the library of `slot` (once), points the slot at its function and returns the function.
extern "C" void* vorlix_lazy_resolve(LazySlot* slot) {
  std::lock_guard lock(loading);
  if (slot->library >= kLibraryCount) Fail("no such library for", slot->name);
  void*& handle = handles[slot->library];
  if (!handle) {
    handle = dlopen(kLibraries[slot->library], RTLD_LAZY | RTLD_LOCAL);
    if (!handle) Fail(kLibraries[slot->library], dlerror());
  }
  void* target = dlsym(handle, slot->name);
  if (!target) Fail(slot->name, dlerror());
  __atomic_store_n(&slot->target, target, __ATOMIC_RELEASE);
  return target;
}
