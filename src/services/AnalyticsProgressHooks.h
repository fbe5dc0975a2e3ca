#pragma once
// The progress store's hooks served by the services: user properties go to analytics, the restricted
// iOS mode comes from the global manager's build flag and the remote value `ios`, and the achievement
// re-check is handed to whoever keeps the quests.
#include <functional>
#include <string_view>

#include "data/ProgressHooks.h"

namespace vorlix {

class Engine;

class AnalyticsProgressHooks final : public ProgressHooks {
 public:
  /// Hooks for `engine`; `recheckAchievements` may be empty.
  explicit AnalyticsProgressHooks(Engine& engine, std::function<void()> recheckAchievements = {});

  /// Sets the analytics user property straight through the SDK.
  void SetUserProperty(std::string_view name, std::string_view value) override;
  /// The global manager's build flag with the remote value `ios` at 0.
  bool IsRestrictedIos() const override;
  /// Runs the re-check handed over at construction (nothing when none was).
  void RecheckAchievements() override;

 private:
  Engine& engine_;
  std::function<void()> recheckAchievements_;
};

}  // namespace vorlix
