#pragma once
// A multicast event: listeners added once (at start-up or when a screen is built), raised many
// times without allocating. A listener may add or remove listeners, itself included, while the
// event is being raised: an added one first hears the next raise, a removed one is silenced at once.
#include <deque>
#include <functional>
#include <memory>
#include <utility>

namespace vorlix {

template <typename... Args>
class Event;

/// Removes its listener when it goes (a component keeps one per event it listens to). Outliving
/// the event is harmless.
class Subscription {
 public:
  Subscription() = default;
  Subscription(std::weak_ptr<void> state, void (*remove)(void*, int), int id)
      : state_(std::move(state)), remove_(remove), id_(id) {}
  Subscription(Subscription&& o) noexcept { *this = std::move(o); }
  Subscription& operator=(Subscription&& o) noexcept {
    if (this != &o) {
      Reset();
      state_ = std::move(o.state_);
      remove_ = o.remove_;
      id_ = o.id_;
      o.remove_ = nullptr;
    }
    return *this;
  }
  Subscription(const Subscription&) = delete;
  Subscription& operator=(const Subscription&) = delete;
  ~Subscription() { Reset(); }

  /// Removes the listener now (nothing when already gone).
  void Reset() {
    if (!remove_) return;
    if (auto state = state_.lock()) remove_(state.get(), id_);
    remove_ = nullptr;
    state_.reset();
  }

 private:
  std::weak_ptr<void> state_;
  void (*remove_)(void*, int) = nullptr;
  int id_ = 0;
};

template <typename... Args>
class Event {
 public:
  Event() : state_(std::make_shared<State>()) {}
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;

  /// Adds a listener; returns its id for Remove.
  int Add(std::function<void(Args...)> fn) {
    State& s = *state_;
    // A deque keeps the listener being called where it is while another one is added.
    s.listeners.push_back({s.nextId, std::move(fn)});
    return s.nextId++;
  }
  /// Adds a listener that stays until the returned subscription goes.
  [[nodiscard]] Subscription Subscribe(std::function<void(Args...)> fn) {
    const int id = Add(std::move(fn));
    return Subscription(std::weak_ptr<void>(state_), &RemoveFrom, id);
  }
  /// Removes the listener `id` (nothing when there is none).
  void Remove(int id) { RemoveFrom(state_.get(), id); }
  bool HasListeners() const {
    for (const auto& l : state_->listeners)
      if (l.fn) return true;
    return false;
  }
  void Invoke(Args... args) const {
    State& s = *state_;
    // Listeners added during this raise wait for the next one.
    const std::size_t count = s.listeners.size();
    ++s.raising;
    for (std::size_t i = 0; i < count; ++i)
      if (s.listeners[i].fn && !s.listeners[i].removed) s.listeners[i].fn(args...);
    if (--s.raising == 0 && s.pendingRemovals) Compact(s);
  }
  void Clear() {
    State& s = *state_;
    if (s.raising > 0) {
      for (auto& l : s.listeners) l.removed = true;
      s.pendingRemovals = true;
      return;
    }
    s.listeners.clear();
  }

 private:
  struct Listener {
    int id;
    std::function<void(Args...)> fn;
    bool removed = false;
  };
  struct State {
    std::deque<Listener> listeners;
    int nextId = 0;
    int raising = 0;  // nesting depth of Invoke
    bool pendingRemovals = false;
  };

  static void RemoveFrom(void* state, int id) {
    State& s = *static_cast<State*>(state);
    for (auto& l : s.listeners) {
      if (l.id != id) continue;
      // The listener may be the one running: it is only dropped once the raise is over.
      if (s.raising > 0) {
        l.removed = true;
        s.pendingRemovals = true;
      } else {
        l.fn = nullptr;
        l.removed = true;
        Compact(s);
      }
      return;
    }
  }
  static void Compact(State& s) {
    s.pendingRemovals = false;
    std::erase_if(s.listeners, [](const Listener& l) { return l.removed; });
  }

  std::shared_ptr<State> state_;
};

}  // namespace vorlix
