#pragma once
// What the progress store asks of the subsystems above it: the analytics user properties, the
// restricted iOS mode (the global manager's `isIos` flag with the remote value `ios` at 0) and the
// re-check of the achievement quests. Provided to the engine context by the game; when nobody
// provides one, the calls do nothing and the mode is not restricted.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vorlix {

class ProgressHooks {
 public:
  virtual ~ProgressHooks() = default;
  /// Sets the analytics user property `name` ("current_coin", "level") to `value`.
  virtual void SetUserProperty(std::string_view name, std::string_view value) = 0;
  /// Whether the build runs in the restricted iOS mode.
  virtual bool IsRestrictedIos() const = 0;
  /// Re-evaluates the achievement quests (called while the menu is the active scene).
  virtual void RecheckAchievements() = 0;
};

/// Hooks that only remember what they were asked, for tests and headless runs.
class RecordingProgressHooks : public ProgressHooks {
 public:
  void SetUserProperty(std::string_view name, std::string_view value) override {
    userProperties.emplace_back(std::string(name), std::string(value));
  }
  bool IsRestrictedIos() const override { return restrictedIos; }
  void RecheckAchievements() override { ++achievementRechecks; }

  bool restrictedIos = false;                                       ///< the answer of IsRestrictedIos
  std::vector<std::pair<std::string, std::string>> userProperties;  ///< every property set, in order
  int achievementRechecks = 0;
};

}  // namespace vorlix
