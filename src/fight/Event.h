#pragma once
// A multicast event: listeners added once (at start-up), raised many times without allocating.
#include <functional>
#include <utility>
#include <vector>

namespace vorlix {

template <typename... Args>
class Event {
 public:
  /// Adds a listener; returns its index for Remove.
  int Add(std::function<void(Args...)> fn) {
    listeners_.push_back(std::move(fn));
    return static_cast<int>(listeners_.size()) - 1;
  }
  void Remove(int index) {
    if (index >= 0 && index < static_cast<int>(listeners_.size())) listeners_[static_cast<std::size_t>(index)] = nullptr;
  }
  bool HasListeners() const {
    for (const auto& l : listeners_)
      if (l) return true;
    return false;
  }
  void Invoke(Args... args) const {
    for (std::size_t i = 0; i < listeners_.size(); ++i)
      if (listeners_[i]) listeners_[i](args...);
  }
  void Clear() { listeners_.clear(); }

 private:
  std::vector<std::function<void(Args...)>> listeners_;
};

}  // namespace vorlix
