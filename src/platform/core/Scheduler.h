#pragma once
// Runs the routines and the delayed calls of one engine context. Both belong to a component and
// end with it; neither allocates once its tables are warm.
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "platform/core/Routine.h"

namespace vorlix {

class Component;
struct Time;

/// Identifies a started routine; stays safe to use after the routine ended.
struct RoutineHandle {
  uint32_t slot = UINT32_MAX;
  uint32_t generation = 0;
  bool Valid() const { return slot != UINT32_MAX; }
};

class Scheduler {
 public:
  explicit Scheduler(const Time& time);
  ~Scheduler();
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;

  /// Runs `routine` for `owner` at once up to its first wait. An invalid routine is ignored.
  RoutineHandle Start(Component* owner, Routine routine);
  /// Stops one routine (safe for an ended one and from inside the routine itself).
  void Stop(RoutineHandle h);
  /// Stops every routine of `owner`.
  void StopAll(const Component* owner);
  /// Whether the routine is still running.
  bool IsRunning(RoutineHandle h) const;
  /// Routines currently alive.
  int RoutineCount() const;

  /// Calls `fn` after `delay` seconds of game time, then every `repeat` seconds when `repeat` > 0.
  void Invoke(Component* owner, std::string_view name, float delay, float repeat, std::function<void()> fn);
  /// Cancels the pending calls of `owner` named `name` (every one of them when `name` is empty).
  void CancelInvoke(const Component* owner, std::string_view name);
  /// Whether `owner` has a pending call named `name` (any call when `name` is empty).
  bool IsInvoking(const Component* owner, std::string_view name) const;

  /// Forgets everything owned by `owner` (it is being disabled or destroyed).
  void Forget(const Component* owner);

  /// The frame's routine phase: resumes every routine whose wait has ended, then fires due calls.
  void Tick();

  // Used by the wait awaiters.
  void Suspend(uint32_t slot, std::coroutine_handle<> h, WaitKind kind, float seconds, bool (*pred)(void*),
               void* ctx);

 private:
  struct Slot {
    Routine::Handle root;
    std::coroutine_handle<> current;
    Component* owner = nullptr;
    uint32_t generation = 0;
    WaitKind kind = WaitKind::None;
    double resumeAt = 0;
    long long frame = 0;
    bool (*pred)(void*) = nullptr;
    void* ctx = nullptr;
    bool alive = false;
    bool stopRequested = false;
  };
  struct Call {
    Component* owner = nullptr;
    char name[40] = {};
    double dueAt = 0;
    long long frame = 0;
    float repeat = 0;
    bool alive = false;
    std::function<void()> fn;
  };

  void Resume(uint32_t index);
  void Release(uint32_t index);
  // The owner of a routine that ends or is asked to stop, or of a call that ends, holds one fewer.
  static void Disown(Slot& s);
  static void Disown(Call& c);
  bool Due(const Slot& s) const;

  const Time& time_;
  std::vector<Slot> slots_;
  std::vector<uint32_t> freeSlots_;
  std::vector<Call> calls_;
  uint32_t running_ = UINT32_MAX;
};

}  // namespace vorlix
