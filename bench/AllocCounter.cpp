/*
 * Replaces the global operator new and delete with versions built on malloc, aligned_alloc and
 * free, and counts the requests. Each replaced new ends in AllocateOrThrow, the nothrow forms by
 * way of AllocateOrNull, and that one function raises the shared counter. The deletes leave the
 * counter alone, so it only grows, and the difference of two AllocCount readings is the number of
 * requests between them.
 */
#include "AllocCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace vorlix::bench {
namespace {

std::atomic<std::uint64_t> allocations{0};

void* Allocate(std::size_t size, std::size_t align) noexcept {
  // malloc(0) may return null, which AllocateOrThrow would take for a failed allocation.
  if (size == 0) size = 1;
  // malloc already meets alignments up to this one. Above it the size is rounded up: 100 bytes at
  // alignment 64 become 163 / 64 * 64 = 128.
  if (align <= alignof(std::max_align_t)) return std::malloc(size);
  // aligned_alloc wants a size that is a multiple of the alignment.
  return std::aligned_alloc(align, (size + align - 1) / align * align);
}

// The throwing forms retry through the new-handler, as the standard ones do.
void* AllocateOrThrow(std::size_t size, std::size_t align) {
  // Counted ahead of the loop, so a request that needs several tries, or fails in the end, counts
  // once.
  allocations.fetch_add(1, std::memory_order_relaxed);
  for (;;) {
    if (void* p = Allocate(size, align)) return p;
    std::new_handler handler = std::get_new_handler();
    if (!handler) throw std::bad_alloc();
    handler();
  }
}

// A new-handler may itself throw, and that ends as null here too.
void* AllocateOrNull(std::size_t size, std::size_t align) noexcept {
  try {
    return AllocateOrThrow(size, align);
  } catch (...) {
    return nullptr;
  }
}

constexpr std::size_t kPlain = alignof(std::max_align_t);

}  // namespace

std::uint64_t AllocCount() {
  return allocations.load(std::memory_order_relaxed);
}

void ReportAllocs(benchmark::State& state, std::uint64_t before) {
  // The right side is evaluated first, so the count is read before counters["allocs"] can allocate
  // its map entry.
  state.counters["allocs"] =
      benchmark::Counter(static_cast<double>(AllocCount() - before), benchmark::Counter::kAvgIterations);
}

}  // namespace vorlix::bench

using vorlix::bench::AllocateOrNull;
using vorlix::bench::AllocateOrThrow;
using vorlix::bench::kPlain;

void* operator new(std::size_t size) {
  return AllocateOrThrow(size, kPlain);
}
void* operator new[](std::size_t size) {
  return AllocateOrThrow(size, kPlain);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  return AllocateOrNull(size, kPlain);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  return AllocateOrNull(size, kPlain);
}
void* operator new(std::size_t size, std::align_val_t align) {
  return AllocateOrThrow(size, static_cast<std::size_t>(align));
}
void* operator new[](std::size_t size, std::align_val_t align) {
  return AllocateOrThrow(size, static_cast<std::size_t>(align));
}
void* operator new(std::size_t size, std::align_val_t align, const std::nothrow_t&) noexcept {
  return AllocateOrNull(size, static_cast<std::size_t>(align));
}
void* operator new[](std::size_t size, std::align_val_t align, const std::nothrow_t&) noexcept {
  return AllocateOrNull(size, static_cast<std::size_t>(align));
}

// malloc and aligned_alloc memory are both released by free.
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete[](void* p) noexcept {
  std::free(p);
}
// The size and alignment arguments go unused because free needs only the pointer.
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
  std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
  std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
  std::free(p);
}
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept {
  std::free(p);
}
