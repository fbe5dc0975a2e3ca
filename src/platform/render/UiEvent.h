#pragma once
// Interface events: listener lists that buttons and controls invoke, and the pointer handler
// interface through which the interface system routes presses, drags and wheel turns.
#include <cstddef>
#include <functional>
#include <vector>

#include "platform/core/Math.h"

namespace vorlix {

/// A list of callbacks run in the order they were added.
template <typename... Args>
class UiEvent {
 public:
  /// Adds `fn` to run on every Invoke.
  void AddListener(std::function<void(Args...)> fn) { listeners_.push_back(std::move(fn)); }
  void RemoveAllListeners() { listeners_.clear(); }
  int ListenerCount() const { return static_cast<int>(listeners_.size()); }
  /// Runs every listener; listeners added while it runs wait for the next Invoke, and a listener
  /// removed while it runs is not called.
  void Invoke(Args... args) {
    const std::size_t n = listeners_.size();
    for (std::size_t i = 0; i < n && i < listeners_.size(); ++i) {
      if (!listeners_[i]) continue;
      // A copy runs, so a listener may clear the list it belongs to.
      const std::function<void(Args...)> fn = listeners_[i];
      fn(args...);
    }
  }

 private:
  std::vector<std::function<void(Args...)>> listeners_;
};

/// One pointer (mouse or finger) as an interface control sees it, in canvas units.
struct PointerEvent {
  long long pointerId = 0;
  Vector2 position;       ///< canvas units, origin bottom-left, y up
  Vector2 pressPosition;  ///< where this pointer went down
  Vector2 delta;          ///< movement since the previous frame
  bool isTouch = false;
};

/// A control that takes pointers: the topmost one under a press receives it and keeps it until
/// the pointer is released.
class PointerHandler {
 public:
  virtual ~PointerHandler() = default;
  /// Whether this handler takes presses now (a handler that refuses still blocks what is below).
  virtual bool WantsPointer() const { return true; }
  virtual void OnPointerDown(const PointerEvent& /*e*/) {}
  /// The pointer it holds moved.
  virtual void OnPointerDrag(const PointerEvent& /*e*/) {}
  /// The pointer it holds went up; `over` is whether it was still above this control.
  virtual void OnPointerUp(const PointerEvent& /*e*/, bool /*over*/) {}
  /// The pointer was taken away (a scroll area began dragging it, or the control vanished).
  virtual void OnPointerCancel() {}
  /// Whether this handler takes over drags that begin on controls inside it (scroll areas).
  virtual bool ClaimsDrags() const { return false; }
  /// The mouse wheel turned above it (positive = away from the player).
  virtual void OnScroll(float /*notches*/) {}
};

}  // namespace vorlix
