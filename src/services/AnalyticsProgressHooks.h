#pragma once
// The progress store's hooks served by the services: user properties go to analytics, the restricted
// iOS mode comes from the build flag and the remote value `ios`, and the achievement re-check is
// handed to whoever keeps the quests.
#include <functional>
#include <string_view>

#include "data/ProgressHooks.h"

namespace vorlix {

class Engine;

class AnalyticsProgressHooks final : public ProgressHooks {
 public:
  /// Hooks for `engine`; `isIos` is the global manager's build flag, `recheckAchievements` may be empty.
  AnalyticsProgressHooks(Engine& engine, bool isIos, std::function<void()> recheckAchievements = {});

  /// Sets the analytics user property straight through the SDK.
  void SetUserProperty(std::string_view name, std::string_view value) override;
  /// The build flag with the remote value `ios` at 0.
  bool IsRestrictedIos() const override;
  /// Runs the re-check handed over at construction (nothing when none was).
  void RecheckAchievements() override;

 private:
  Engine& engine_;
  bool isIos_;
  std::function<void()> recheckAchievements_;
};

}  // namespace vorlix
