#include "platform/core/Scheduler.h"

#include <algorithm>
#include <cstring>

#include "platform/core/Component.h"
#include "platform/core/Time.h"

namespace vorlix {

namespace {
// Coroutine frames come from size-class free lists, so a warm game starts routines without
// touching the heap. A class that runs dry grows by as many frames as it already holds (at least
// four): a fight reaches its highest count of one kind of routine rarely (many hits at once), and
// each new high would otherwise cost an allocation in the middle of a frame.
constexpr std::size_t kGrain = 64;
constexpr std::size_t kClasses = 48;  // frames up to 3 KiB are recycled
constexpr std::size_t kFirstBatch = 4;
struct FreeNode {
  FreeNode* next;
};
// Each thread keeps its own lists (the simulator runs a game per thread); a thread that ends gives
// its free frames back to the heap.
struct FrameLists {
  FreeNode* free[kClasses] = {};
  std::size_t held[kClasses] = {};  // frames of each class, free or in use
  ~FrameLists() {
    for (FreeNode*& head : free)
      while (head) {
        FreeNode* next = head->next;
        ::operator delete(head);
        head = next;
      }
  }
};
thread_local FrameLists frames;

void Grow(std::size_t cls) {
  const std::size_t batch = frames.held[cls] < kFirstBatch ? kFirstBatch : frames.held[cls];
  for (std::size_t i = 0; i < batch; ++i) {
    auto* n = static_cast<FreeNode*>(::operator new(cls* kGrain));
    n->next = frames.free[cls];
    frames.free[cls] = n;
  }
  frames.held[cls] += batch;
}
}  // namespace

void Routine::ReserveFrames(std::size_t bytes, std::size_t count) {
  const std::size_t last = std::min((bytes + kGrain - 1) / kGrain, kClasses - 1);
  for (std::size_t cls = 1; cls <= last; ++cls)
    for (; frames.held[cls] < count; ++frames.held[cls]) {
      auto* n = static_cast<FreeNode*>(::operator new(cls* kGrain));
      n->next = frames.free[cls];
      frames.free[cls] = n;
    }
}

std::size_t Routine::FramesHeld(std::size_t bytes) {
  const std::size_t cls = (bytes + kGrain - 1) / kGrain;
  return cls < kClasses ? frames.held[cls] : 0;
}

void* Routine::promise_type::operator new(std::size_t size) {
  const std::size_t cls = (size + kGrain - 1) / kGrain;
  if (cls >= kClasses) return ::operator new(size);
  if (!frames.free[cls]) Grow(cls);
  FreeNode* n = frames.free[cls];
  frames.free[cls] = n->next;
  return n;
}

void Routine::promise_type::operator delete(void* p, std::size_t size) noexcept {
  const std::size_t cls = (size + kGrain - 1) / kGrain;
  if (cls < kClasses) {
    auto* n = static_cast<FreeNode*>(p);
    n->next = frames.free[cls];
    frames.free[cls] = n;
    return;
  }
  ::operator delete(p);
}

namespace detail {
void SuspendOn(Routine::Handle h, WaitKind kind, float seconds, bool (*pred)(void*), void* ctx) {
  auto& p = h.promise();
  if (p.scheduler) p.scheduler->Suspend(p.slot, h, kind, seconds, pred, ctx);
}
}  // namespace detail

Scheduler::Scheduler(const Time& time) : time_(time) {
  slots_.reserve(256);
  freeSlots_.reserve(256);
  calls_.reserve(256);
}

Scheduler::~Scheduler() {
  for (auto& s : slots_)
    if (s.alive && s.root) s.root.destroy();
}

RoutineHandle Scheduler::Start(Component* owner, Routine routine) {
  if (!routine.Valid()) return {};
  uint32_t index;
  if (!freeSlots_.empty()) {
    index = freeSlots_.back();
    freeSlots_.pop_back();
  } else {
    index = static_cast<uint32_t>(slots_.size());
    slots_.emplace_back();
  }
  Slot& s = slots_[index];
  s.root = routine.Release();
  s.current = s.root;
  s.owner = owner;
  if (owner) ++owner->routinesHeld_;
  s.alive = true;
  s.stopRequested = false;
  s.kind = WaitKind::None;
  s.root.promise().scheduler = this;
  s.root.promise().slot = index;
  const RoutineHandle handle{index, s.generation};
  Resume(index);
  return handle;
}

void Scheduler::Suspend(uint32_t index, std::coroutine_handle<> h, WaitKind kind, float seconds,
                        bool (*pred)(void*), void* ctx) {
  Slot& s = slots_[index];
  // With nested routines this is the innermost one, so the next resume goes straight to it while
  // root still owns the chain.
  s.current = h;
  s.kind = kind;
  s.frame = time_.frameCount;
  s.pred = pred;
  s.ctx = ctx;
  // Wait(0.5f) at game time 10 gives 10.5. NextFrame and Until also fill this in, but Due ignores
  // it for them.
  s.resumeAt = kind == WaitKind::RealTime ? time_.unscaledTime + seconds : time_.time + seconds;
}

void Scheduler::Resume(uint32_t index) {
  // A routine can start another while it runs, so Resume nests and must restore the outer index.
  const uint32_t outer = running_;
  running_ = index;
  std::coroutine_handle<> h = slots_[index].current;
  // None marks a routine that is executing; Suspend replaces it at the next wait, and StopAll
  // relies on it.
  slots_[index].kind = WaitKind::None;
  h.resume();
  running_ = outer;
  Slot& s = slots_[index];  // the table may have grown meanwhile
  if (s.root.done() || s.stopRequested) {
    // Copied out first, because Release destroys the promise that holds it; the slot is already
    // free when the exception reaches the caller.
    std::exception_ptr error = s.root.done() ? s.root.promise().error : nullptr;
    Release(index);
    if (error) std::rethrow_exception(error);
  }
}

void Scheduler::Disown(Slot& s) {
  if (s.owner && !s.stopRequested) --s.owner->routinesHeld_;
}

void Scheduler::Disown(Call& c) {
  if (c.owner) --c.owner->callsHeld_;
}

void Scheduler::Release(uint32_t index) {
  Slot& s = slots_[index];
  if (!s.alive) return;
  Disown(s);
  auto root = s.root;
  s.alive = false;
  s.root = {};
  s.current = {};
  s.owner = nullptr;
  ++s.generation;
  freeSlots_.push_back(index);
  if (root) root.destroy();
}

void Scheduler::Stop(RoutineHandle h) {
  if (!IsRunning(h)) return;
  if (h.slot == running_) {
    Disown(slots_[h.slot]);
    slots_[h.slot].stopRequested = true;  // ended when it next suspends
    return;
  }
  Release(h.slot);
}

void Scheduler::StopAll(const Component* owner) {
  // A routine asked to stop ends when it next suspends, so an owner holding none that still runs
  // has nothing here to stop.
  if (owner && owner->routinesHeld_ == 0) return;
  for (uint32_t i = 0; i < slots_.size(); ++i) {
    Slot& s = slots_[i];
    if (!s.alive || s.owner != owner) continue;
    if (i == running_ || s.kind == WaitKind::None) {
      Disown(s);
      s.stopRequested = true;  // running now (possibly the caller's own routine)
    } else {
      Release(i);
    }
  }
}

bool Scheduler::IsRunning(RoutineHandle h) const {
  return h.Valid() && h.slot < slots_.size() && slots_[h.slot].alive &&
         slots_[h.slot].generation == h.generation && !slots_[h.slot].stopRequested;
}

int Scheduler::RoutineCount() const {
  int n = 0;
  for (const auto& s : slots_) n += s.alive && !s.stopRequested;
  return n;
}

bool Scheduler::Due(const Slot& s) const {
  if (s.frame >= time_.frameCount) return false;  // never in the frame that started the wait
  switch (s.kind) {
    case WaitKind::GameTime:
      return time_.time >= s.resumeAt - 1e-7;
    case WaitKind::RealTime:
      return time_.unscaledTime >= s.resumeAt - 1e-7;
    case WaitKind::NextFrame:
      return true;
    case WaitKind::Until:
      return s.pred(s.ctx);
    case WaitKind::None:
      return false;
  }
  return false;
}

void Scheduler::Tick() {
  const std::size_t n = slots_.size();  // routines started during the tick wait for the next frame
  for (uint32_t i = 0; i < n; ++i) {
    if (!slots_[i].alive) continue;
    if (slots_[i].stopRequested) {
      Release(i);
      continue;
    }
    if (Due(slots_[i])) Resume(i);
  }
  const std::size_t m = calls_.size();
  for (std::size_t i = 0; i < m; ++i) {
    Call& c = calls_[i];
    if (!c.alive || c.frame >= time_.frameCount || time_.time < c.dueAt - 1e-7) continue;
    std::function<void()> fn;
    if (c.repeat > 0) {
      c.dueAt += c.repeat;
      c.frame = time_.frameCount;
      fn = c.fn;
    } else {
      Disown(c);
      c.alive = false;
      fn = std::move(c.fn);
      c.fn = nullptr;
    }
    fn();  // may schedule or cancel calls: calls_[i] is not touched after this
  }
}

void Scheduler::Invoke(Component* owner, std::string_view name, float delay, float repeat,
                       std::function<void()> fn) {
  Call* c = nullptr;
  for (auto& slot : calls_)
    if (!slot.alive) {
      c = &slot;
      break;
    }
  if (!c) c = &calls_.emplace_back();
  c->owner = owner;
  if (owner) ++owner->callsHeld_;
  const std::size_t len = std::min(name.size(), sizeof c->name - 1);
  std::memcpy(c->name, name.data(), len);
  c->name[len] = 0;
  c->dueAt = time_.time + delay;
  c->frame = time_.frameCount;
  c->repeat = repeat;
  c->alive = true;
  c->fn = std::move(fn);
}

void Scheduler::CancelInvoke(const Component* owner, std::string_view name) {
  if (owner && owner->callsHeld_ == 0) return;
  for (auto& c : calls_)
    if (c.alive && c.owner == owner && (name.empty() || name == c.name)) {
      Disown(c);
      c.alive = false;
      c.fn = nullptr;
    }
}

bool Scheduler::IsInvoking(const Component* owner, std::string_view name) const {
  if (owner && owner->callsHeld_ == 0) return false;
  for (const auto& c : calls_)
    if (c.alive && c.owner == owner && (name.empty() || name == c.name)) return true;
  return false;
}

void Scheduler::Forget(const Component* owner) {
  StopAll(owner);
  CancelInvoke(owner, {});
}

}  // namespace vorlix
