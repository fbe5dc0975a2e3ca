#pragma once
// A short message shown over the game for a moment ("No internet connection!", "Not enough orbs!").
// The phone builds show the system toast; the desktop one is drawn by the interface (ToastOverlay);
// the headless twin records.
#include <string>
#include <string_view>
#include <vector>

namespace vorlix {

class DeviceToast {
 public:
  virtual ~DeviceToast() = default;
  /// Shows `message` briefly; returns at once. Main thread only.
  virtual void Show(std::string_view message) = 0;
};

/// The headless toast: remembers every message shown, in order.
class RecordingToast final : public DeviceToast {
 public:
  void Show(std::string_view message) override { shown.emplace_back(message); }
  std::vector<std::string> shown;  ///< every message, oldest first
};

}  // namespace vorlix
