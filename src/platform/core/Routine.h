#pragma once
// Routines: timed sequences written as C++20 coroutines, owned by a component and stopped when
// it is disabled. A routine is created suspended; Component::StartRoutine runs it at once up to
// its first wait, and the engine resumes it in the frame its wait ends.
//
//   Routine Fighter::HitStop() {
//     float saved = time().timeScale;
//     time().timeScale = 0;
//     co_await WaitRealtime(0.03f);
//     time().timeScale = saved;
//   }
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <utility>

namespace vorlix {

class Scheduler;

class Routine {
 public:
  struct promise_type {
    Scheduler* scheduler = nullptr;
    uint32_t slot = 0;                     // scheduler slot of the outermost routine
    std::coroutine_handle<> continuation;  // the routine awaiting this one, if any
    std::exception_ptr error;

    static void* operator new(std::size_t size);
    static void operator delete(void* p, std::size_t size) noexcept;
    Routine get_return_object() noexcept {
      return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
        auto next = h.promise().continuation;
        return next ? next : std::noop_coroutine();
      }
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept { error = std::current_exception(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  /// Keeps at least `count` frames of every frame size up to `bytes` on this thread, so that many
  /// routines of each size run at once without touching the heap (a fight asks as it is built).
  static void ReserveFrames(std::size_t bytes, std::size_t count);
  /// Routine frames of the size of `bytes` this thread holds, free or in use.
  static std::size_t FramesHeld(std::size_t bytes);

  Routine() = default;
  explicit Routine(Handle h) : h_(h) {}
  Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      Reset();
      h_ = std::exchange(o.h_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  ~Routine() { Reset(); }

  /// Gives up ownership of the coroutine (the scheduler takes it).
  Handle Release() { return std::exchange(h_, {}); }
  bool Valid() const { return static_cast<bool>(h_); }

  // Awaiting a routine runs it as part of the awaiting one and resumes when it ends.
  bool await_ready() const noexcept { return !h_ || h_.done(); }
  std::coroutine_handle<> await_suspend(Handle parent) noexcept {
    h_.promise().continuation = parent;
    h_.promise().scheduler = parent.promise().scheduler;
    h_.promise().slot = parent.promise().slot;
    return h_;
  }
  void await_resume() {
    if (h_ && h_.promise().error) std::rethrow_exception(h_.promise().error);
  }

 private:
  void Reset() {
    if (h_) h_.destroy();
    h_ = {};
  }
  Handle h_;
};

/// How a suspended routine waits.
enum class WaitKind : uint8_t { None, GameTime, RealTime, NextFrame, Until };

namespace detail {
void SuspendOn(Routine::Handle h, WaitKind kind, float seconds, bool (*pred)(void*), void* ctx);
}

struct WaitAwaiter {
  WaitKind kind;
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) { detail::SuspendOn(h, kind, seconds, nullptr, nullptr); }
  void await_resume() const noexcept {}
};

/// Waits `seconds` of game time (stretched by the time scale).
inline WaitAwaiter Wait(float seconds) {
  return {WaitKind::GameTime, seconds};
}
/// Waits `seconds` of real time (runs on while time is stopped).
inline WaitAwaiter WaitRealtime(float seconds) {
  return {WaitKind::RealTime, seconds};
}
/// Waits until the next frame's routine phase.
inline WaitAwaiter NextFrame() {
  return {WaitKind::NextFrame, 0};
}

template <typename F>
struct UntilAwaiter {
  F pred;
  bool await_ready() { return pred(); }
  void await_suspend(Routine::Handle h) {
    detail::SuspendOn(
        h, WaitKind::Until, 0, [](void* self) { return static_cast<UntilAwaiter*>(self)->pred(); }, this);
  }
  void await_resume() const noexcept {}
};

/// Waits until `pred()` is true, checked once per frame.
template <typename F>
UntilAwaiter<F> WaitUntil(F pred) {
  return {std::move(pred)};
}

}  // namespace vorlix
